// Writes the seeds of the harnesses whose inputs the sample data does not hold: collision
// meshes, ASE meshes, high-score files and tournament saves, made with the content writers.
//     fuzz_seeds FOLDER   (one sub-folder per harness)
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/writers/AseWriter.h"
#include "content/writers/CollisionWriter.h"
#include "content/writers/GameFileWriter.h"
#include "content/writers/Shapes.h"

namespace {

namespace fs = std::filesystem;

// Creates the harness's sub-folder when it is not there yet, so the calls in main can come in any
// order.
bool Save(const fs::path& folder, const std::string& harness, const std::string& name, const content::Bytes& bytes)
{
    fs::create_directories(folder / harness);
    return content::SaveFile((folder / harness / name).string(), bytes);
}

content::Bytes AsBytes(const std::string& text)
{
    return content::Bytes(text.begin(), text.end());
}

// Flattens the strips into one triangle list, keeping strip order.
std::vector<std::array<content::MeshVertex, 3>> Triangles(const content::Strips& strips)
{
    std::vector<std::array<content::MeshVertex, 3>> out;
    for (const content::Strip& strip : strips)
        for (const auto& t : content::StripTriangles(strip)) out.push_back(t);
    return out;
}

// Each record takes 260 bytes: the score as four bytes, lowest first, then the name padded with
// zeros to 256. Scores fall by 9000 a record, so five records run from 50000 down to 14000. The
// extra bytes follow the last record, as the start of one that is cut off.
content::Bytes HighScores(int records, size_t extra)
{
    content::Bytes bytes;
    for (int i = 0; i < records; i++) {
        const int32_t score = 50000 - 9000 * i;
        for (int b = 0; b < 4; b++) bytes.push_back(uint8_t(uint32_t(score) >> (8 * b)));
        std::string name = "Player " + std::to_string(i);
        name.resize(256, '\0');
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    bytes.insert(bytes.end(), extra, 'z');
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong call ends with 2, which keeps it apart from the 1 returned when a seed could not be
    // saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    bool ok = true;

    content::CollisionNode floor;
    floor.parts.push_back({"Floor", {}});
    for (const auto& t : Triangles({content::Quad({-100, 0, -100}, {0, 0, 200}, {200, 0, 0})}))
        floor.parts.back().triangles.push_back({t[0].Position(), t[1].Position(), t[2].Position()});
    // The children are copies, so renaming the part in the second one and giving it a box leaves
    // floor as it was for its own seed below.
    content::CollisionNode tree;
    tree.children = {floor, floor};
    tree.children[1].parts[0].name = "N:GOAL";
    tree.children[1].hasBox = true;
    tree.children[1].box = {{-100, -1, -100}, {100, 1, 100}};
    // Save stands before "&& ok" so that it runs even after an earlier failure; the other seeds
    // are still written and the failure still reaches the exit code.
    ok = Save(folder, "meshcollision", "floor.meshcollision", content::EncodeMeshCollision(floor)) && ok;
    ok = Save(folder, "meshcollision", "tree.meshcollision", content::EncodeMeshCollision(tree)) && ok;

    content::AseFile box;
    box.materials = {content::MakeMaterial(0.2f, 0.4f, 0.6f, "crate.png", 0.7f), content::MakeMaterial(1, 1, 1)};
    box.parts.push_back({0, Triangles(content::BoxShape({0, 0, 0}, {10, 20, 30}, 10)), {5, 6, 7}});
    box.parts.push_back({1, Triangles({content::Quad({0, 0, 0}, {0, 0, 5}, {5, 0, 0})}), {}});
    ok = Save(folder, "ase", "box.ase", AsBytes(content::EncodeAse(box))) && ok;
    // The same box again, without vertex normals and with its first part only; both materials stay
    // in the list.
    box.vertexNormals = false;
    box.parts.resize(1);
    ok = Save(folder, "ase", "facenormals.ase", AsBytes(content::EncodeAse(box))) && ok;

    ok = Save(folder, "highscores", "table.cfg", HighScores(5, 0)) && ok;
    // Two whole records and 100 bytes more, 620 in all, so the file ends inside a third record.
    ok = Save(folder, "highscores", "cut.cfg", HighScores(2, 100)) && ok;

    // Saves a tournament writes: before race 1, a NORMAL one before the Dizzy race, a lost
    // FRENZIED one rolled back, and a mirrored PIPSQUEAK one before the Master race; each
    // followed by the screens' ticks and the roll-back choice.
    content::TournamentSave save;
    ok = Save(folder, "tournament", "first.sav", content::EncodeTournamentSave(save)) && ok;
    save.raceIndex = 3;
    save.timeBonus = 1000;
    save.clock = 9000;
    save.score = 4200;
    // Entries 1 to 3 get times 11000, 10000 and 9000 and scores 1000, 2000 and 3000; the last time
    // equals the clock set above. Entry 0 keeps its default.
    for (int i = 1; i <= 3; i++) {
        save.raceStartTime[i] = 12000 - 1000 * i;
        save.raceStartScore[i] = 1000 * i;
    }
    save.stripScroll = 160;
    content::Bytes dizzy = content::EncodeTournamentSave(save);
    dizzy.insert(dizzy.end(), {30, 1});
    ok = Save(folder, "tournament", "dizzy.sav", dizzy) && ok;
    // The race index, clock, score and race starts carry over from the save before.
    save.difficulty = 2;
    save.timeBonus = 0;
    save.lost = true;
    save.rolledBack = true;
    save.brokenBalls = 4;
    ok = Save(folder, "tournament", "lost.sav", content::EncodeTournamentSave(save)) && ok;
    // Back to the defaults, so that the loss, the roll-back, the broken balls and the race starts
    // do not leak into this save.
    save = {};
    save.raceIndex = 11;
    save.difficulty = 0;
    save.mirrorMode = true;
    save.timeBonus = 10000;
    save.clock = 30000;
    save.score = 350000;
    save.stripScroll = 1402;
    ok = Save(folder, "tournament", "master.sav", content::EncodeTournamentSave(save)) && ok;
    return ok ? 0 : 1;
}
