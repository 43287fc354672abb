/*
 * Checks a generated data set from the outside: its files, the names and geometry of its worlds,
 * its fonts, songs, race times and pictures, and whether running the data step again gives the
 * same bytes. The DataSet fixture makes or reuses one set on disk before a process runs its first
 * test; the static root, own and result then serve the tests, which find files with Find() and
 * read them back with the content readers. Helpers walk a world's node tree or measure the opaque
 * pixels of a picture. The regeneration test writes to a folder of its own.
 */
#include "content/generator/Generator.h"
#include "content/writers/FontWriter.h"
#include "content/writers/MeshWorldWriter.h"
#include "content/writers/MeshWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include "BuildPaths.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char is needed: tolower() is undefined for most negative values, which a
// char above 127 has where char is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The data set is generated once per build of this test and shared by its test processes:
// a fresh copy is made in a private folder and renamed into place, so parallel runs never see half a set,
// and the processes take turns (a lock file), so that one generates it while the others wait for it.
class DataSet : public ::testing::Test {
protected:
    // True when the folder holds a finished set no older than the test binary. It also fills
    // result from the stamp, whose text is the file count, so a process that reuses a set still
    // knows how many files were generated.
    static bool Current(const fs::path& folder, fs::file_time_type built) {
        std::error_code error;
        fs::path stamp = folder / "data" / ".generated";
        // On failure last_write_time() returns the smallest file time, which counts as too old and
        // leads to a new set.
        if (!fs::exists(stamp, error) || fs::last_write_time(stamp, error) < built) return false;
        Bytes count = LoadFile(stamp.string());
        result.ok = true;
        result.files = std::atoi(std::string(count.begin(), count.end()).c_str());
        return true;
    }

    // Runs once per process, before the first test. It looks for a current set without the lock,
    // then again with it, and generates one only if both looks fail. When generation fails,
    // result.ok is false and each test stops at its first assertion.
    static void SetUpTestSuite() {
        fs::path tests = fs::path(TW_BINARY_DIR) / "tests";
        root = tests / "content-data";
        std::error_code error;
        // This path leads to the running test binary, so building the test again makes the stored
        // set stale.
        fs::file_time_type built = fs::last_write_time("/proc/self/exe", error);
        // With an unknown build time no stamp is new enough, so the set is generated anew.
        if (error) built = fs::file_time_type::max();
        if (Current(root, built)) return;
        fs::create_directories(tests, error);
        struct Turn {
            int fd;
            ~Turn() { if (fd >= 0) ::close(fd); }  // closing gives the turn to the next process
        } turn{::open((tests / "content-data.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)};
        // Waits until no other process holds the lock. If the lock file could not be opened, the
        // process goes on without a turn, and the last look before the rename covers a set that
        // was finished meanwhile.
        if (turn.fd >= 0) ::flock(turn.fd, LOCK_EX);
        // The process that held the lock may have finished the set during the wait.
        if (Current(root, built)) return;
        // The process id keeps the folder apart from those of other running processes. One left
        // behind by an earlier process with the same id is cleared first.
        fs::path fresh = tests / ("content-data-" + std::to_string(::getpid()));
        fs::remove_all(fresh, error);
        result = GenerateContent((fresh / "data").string());
        // A failed run gets no stamp and is not moved into place, so a later process tries again.
        // The private folder becomes root and is marked own, so that it is removed at the end.
        if (!result.ok) {
            root = fresh;
            own = true;
            return;
        }
        // Written after the generator is done, so a stamp stands for a complete set.
        SaveText((fresh / "data" / ".generated").string(), std::to_string(result.files));
        if (Current(root, built)) {  // another test process finished first
            fs::remove_all(fresh, error);
            return;
        }
        // A rename does not replace a folder that still holds files, so the old set has to go
        // first.
        fs::remove_all(root, error);
        fs::rename(fresh, root, error);
        // If the set cannot be moved into place, it is used from the private folder, by this
        // process alone.
        if (error) {
            root = fresh;
            own = true;
        }
    }
    static void TearDownTestSuite() {
        // The shared set stays for other processes and later runs; only a private one is deleted.
        if (own) fs::remove_all(root);
    }

    // The game's lookup: backslashes separate folders, every component matches regardless of case.
    static std::string Find(const std::string& gameName) {
        fs::path at = root / "data";
        // Each round of the loop resolves one component. "fonts\showcardgothic28\data0.png" needs
        // three: two folders, then the file, after which no backslash is left and the real path is
        // returned. An empty string means that a component is missing, also when a file stands
        // where a folder is needed.
        std::size_t start = 0;
        while (true) {
            std::size_t slash = gameName.find('\\', start);
            std::string part = gameName.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            bool found = false;
            if (fs::is_directory(at))
                for (const auto& entry : fs::directory_iterator(at))
                    if (Lower(entry.path().filename().string()) == Lower(part)) {
                        at = entry.path();
                        found = true;
                        break;
                    }
            if (!found) return "";
            if (slash == std::string::npos) return at.string();
            start = slash + 1;
        }
    }
    // Pictures are looked for under "textures\" first, then as named.
    static bool PictureExists(const std::string& name) { return !Find("textures\\" + name).empty() || !Find(name).empty(); }
    // A world that is missing or unreadable is reported here, and the caller goes on with what it
    // gets. EXPECT is used because the fatal ASSERT forms of GoogleTest work only in functions
    // that return void.
    static WorldFile World(const std::string& name) {
        WorldFile world;
        std::string path = Find(name + ".meshworld");
        EXPECT_FALSE(path.empty()) << name;
        if (!path.empty()) {
            EXPECT_TRUE(ReadMeshWorld(LoadFile(path), world)) << name;
        }
        return world;
    }

    // Static because GoogleTest makes a new fixture object for each test, while the set is made
    // once for the process.
    static fs::path root;
    static bool own;
    static GeneratorResult result;
};

fs::path DataSet::root;
bool DataSet::own = false;
GeneratorResult DataSet::result;

// The kind decides which files an item stands for: a picture is looked up as named, a font is a
// folder with two files to find, and the others get an extension added.
enum Kind { kPicture, kFont, kMesh, kWorld, kSound };

struct Item {
    Kind kind;
    const char* name;
};

// Every file of the start-up queue, plus what the game loads directly at start-up.
const Item kStartUp[] = {
    {kPicture, "titletext-left.png"}, {kPicture, "titletext-right.png"}, {kFont, "fonts\\showcardgothic28"},
    {kFont, "fonts\\arialnarrow12bold"}, {kFont, "fonts\\showcardgothic14"}, {kFont, "fonts\\showcardgothic72"},
    {kPicture, "textures\\mascot1.png"}, {kFont, "fonts\\showcardgothic16"}, {kPicture, "textures\\mascot2.png"},
    {kPicture, "textures\\mascot3.png"}, {kPicture, "blueblot.png"}, {kPicture, "blueblot2.png"},
    {kPicture, "bluecircle.png"}, {kPicture, "sign-bewarethetar.png"}, {kPicture, "sign-bewarethetar-mirrored.png"},
    {kPicture, "goal.png"}, {kPicture, "goal-lit.png"}, {kPicture, "goal-mirrored.png"},
    {kPicture, "goal-lit-mirrored.png"}, {kPicture, "locktile.png"}, {kPicture, "locktile2.png"},
    {kPicture, "goal-round.png"}, {kPicture, "goal-round-lit.png"}, {kPicture, "goal-round-mirrored.png"},
    {kPicture, "goal-round-lit-mirrored.png"}, {kPicture, "arrow1.png"}, {kPicture, "arrow1-mirrored.png"},
    {kPicture, "pinkchecker.bmp"}, {kPicture, "bluechecker.bmp"}, {kPicture, "bluebrick.png"},
    {kPicture, "greenchecker.bmp"}, {kPicture, "greenbrick.png"}, {kPicture, "yelllowchecker.png"},
    {kPicture, "greyoutlinechecker.png"}, {kPicture, "redchecker.bmp"}, {kPicture, "redbrick.png"},
    {kPicture, "orangechecker.bmp"}, {kPicture, "orangebrick.png"}, {kPicture, "brightgreenchecker.bmp"},
    {kPicture, "brightgreenbrick.png"}, {kPicture, "toobchecker.png"}, {kPicture, "toobbrick.png"},
    {kPicture, "skychecker.png"}, {kPicture, "purplechecker.bmp"}, {kPicture, "purplebrick.png"},
    {kPicture, "brownbrick.png"},
    {kMesh, "Meshes\\Sphere"}, {kMesh, "Meshes\\SphereBreak1"}, {kMesh, "Meshes\\SphereBreak2"}, {kMesh, "Meshes\\RBGlare"},
    {kMesh, "Meshes\\Sphere+Tar"}, {kMesh, "Meshes\\Whiskit-Waiting"}, {kMesh, "Meshes\\Whiskit-trot1"},
    {kMesh, "Meshes\\Whiskit-trot2"}, {kMesh, "Meshes\\Whiskit-trot3"}, {kMesh, "Meshes\\8Ball"},
    {kMesh, "Meshes\\FunBall"}, {kMesh, "Meshes\\Bell"}, {kMesh, "Meshes\\Dizzy"},
    {kWorld, "Levels\\MouseTrap"}, {kWorld, "Levels\\Secret"}, {kWorld, "Levels\\Secret-Unlock"},
    {kWorld, "Levels\\Level4-Trapdoor1"}, {kWorld, "Levels\\Level4-Trapdoor2"}, {kWorld, "Levels\\PopupSign"},
    {kMesh, "Meshes\\tarbubble"}, {kMesh, "Meshes\\fanblades"}, {kMesh, "Meshes\\fanbody"}, {kMesh, "Meshes\\sawblade"},
    {kMesh, "Meshes\\dawgshoe"}, {kMesh, "Meshes\\dawgshoe2"}, {kMesh, "Meshes\\dawgshadow"}, {kMesh, "Meshes\\sawface"},
    {kMesh, "Meshes\\sawface2"}, {kMesh, "Meshes\\mousetrapshadow"}, {kWorld, "Levels\\Level6-Lifter"},
    {kPicture, "weaselbox.png"}, {kPicture, "ballborder.png"}, {kPicture, "ballburner.png"}, {kPicture, "sweat.png"},
    {kPicture, "quorvanelogo.png"}, {kPicture, "star.png"}, {kPicture, "dust.png"}, {kPicture, "timerblot.png"},
    {kPicture, "chrome.png"}, {kPicture, "chromeshadow.png"}, {kPicture, "safecircle.png"}, {kPicture, "lock.png"},
    {kPicture, "bronze-small.png"}, {kPicture, "silver-small.png"}, {kPicture, "gold-small.png"},
    {kPicture, "goldenweasel.png"}, {kPicture, "bronze-icon.png"}, {kPicture, "silver-icon.png"},
    {kPicture, "gold-icon.png"}, {kPicture, "goldenweasel-icon.png"},
    {kPicture, "tourney-beginner.png"}, {kPicture, "tourney-cascade.png"}, {kPicture, "tourney-intermediate.png"},
    {kPicture, "tourney-dizzy.png"}, {kPicture, "tourney-Tower.png"}, {kPicture, "tourney-Up.png"},
    {kPicture, "tourney-Expert.png"}, {kPicture, "tourney-Odd.png"}, {kPicture, "tourney-Toob.png"},
    {kPicture, "tourney-Wobbly.png"}, {kPicture, "tourney-Sky.png"}, {kPicture, "tourney-Master.png"},
    {kPicture, "tournament.png"}, {kPicture, "timetrials.png"}, {kPicture, "partyrace.png"},
    {kPicture, "vuzudovazozi.png"}, {kPicture, "mirror.png"}, {kPicture, "Burst.png"}, {kPicture, "Lost.png"},
    {kPicture, "Winner.png"}, {kPicture, "Winner2p.png"}, {kPicture, "title1.png"}, {kPicture, "title2.png"},
    {kPicture, "title3.png"}, {kPicture, "title4.png"}, {kPicture, "unlock.png"}, {kPicture, "scoreball.png"},
    {kSound, "sounds\\collide"}, {kSound, "sounds\\roll"}, {kSound, "sounds\\whistle"}, {kSound, "sounds\\bumper"},
    {kSound, "sounds\\ballbreak"}, {kSound, "sounds\\ballbreaksmall"}, {kSound, "sounds\\thwomp"}, {kSound, "sounds\\snap"},
    {kSound, "sounds\\popup"}, {kSound, "sounds\\dropin"}, {kSound, "sounds\\dropinshort"}, {kSound, "sounds\\popout"},
    {kSound, "sounds\\pipebump1"}, {kSound, "sounds\\pipebump2"}, {kSound, "sounds\\pipebump3"},
    {kSound, "sounds\\gearclank"}, {kSound, "sounds\\bridgeslam"}, {kSound, "sounds\\platformtick"},
    {kSound, "sounds\\gluestuck"}, {kSound, "sounds\\bubble1"}, {kSound, "sounds\\bubble2"}, {kSound, "sounds\\wheelcreak"},
    {kSound, "sounds\\catapult"}, {kSound, "sounds\\trapdoor"}, {kSound, "sounds\\fwing"}, {kSound, "sounds\\clink"},
    {kSound, "sounds\\whoosh"}, {kSound, "sounds\\chomp"}, {kSound, "sounds\\fan-start"}, {kSound, "sounds\\fan-blow"},
    {kSound, "sounds\\crack"}, {kSound, "sounds\\crumble"}, {kSound, "sounds\\sawstartup"}, {kSound, "sounds\\sawcut"},
    {kSound, "sounds\\minipop"}, {kSound, "sounds\\bell"}, {kSound, "sounds\\zip"}, {kSound, "sounds\\ting"},
    {kSound, "sounds\\shrink"}, {kSound, "sounds\\grow"}, {kSound, "sounds\\tweet"}, {kSound, "sounds\\creakyplatform"},
    {kSound, "sounds\\wubba"}, {kSound, "sounds\\saw"}, {kSound, "sounds\\sawspeedy"}, {kSound, "sounds\\dawgstep1"},
    {kSound, "sounds\\dawgstep2"}, {kSound, "sounds\\dawgsmash"}, {kSound, "sounds\\sizzle"}, {kSound, "sounds\\explode"},
    {kSound, "sounds\\vac-o-sux"}, {kSound, "sounds\\speedcylinder"}, {kSound, "sounds\\bonuspop"},
    {kSound, "sounds\\buzzbonus"}, {kSound, "sounds\\breakbridge"}, {kSound, "sounds\\unlock"},
    {kPicture, "readytext.png"}, {kPicture, "settext.png"}, {kPicture, "gotext.png"},
    // loaded directly, by screens and by boards
    {kPicture, "shadow.png"}, {kPicture, "Loader.png"}, {kPicture, "Loader(Grey).png"}, {kPicture, "Loadingswirl.png"},
    {kPicture, "loaderbkg.png"}, {kPicture, "textures\\quorvanelogo.png"}, {kPicture, "textures\\ranks\\weasel.png"},
    {kPicture, "textures\\clouds.png"},
    {kPicture, "Textures\\practice-level1.png"}, {kPicture, "Textures\\practice-cascade.png"},
    {kPicture, "Textures\\practice-level2.png"}, {kPicture, "Textures\\practice-level3.png"},
    {kPicture, "Textures\\practice-level4.png"}, {kPicture, "Textures\\practice-up.png"},
    {kPicture, "Textures\\practice-level5.png"}, {kPicture, "Textures\\practice-level6.png"},
    {kPicture, "Textures\\practice-level8.png"}, {kPicture, "Textures\\practice-level7.png"},
    {kPicture, "Textures\\practice-level9.png"}, {kPicture, "Textures\\practice-level10.png"},
    {kMesh, "Meshes\\YellowLink"}, {kMesh, "Meshes\\Chomper"}, {kMesh, "meshes\\furryjudge"}, {kMesh, "meshes\\skypillar"},
    {kMesh, "meshes\\magnifyingglass"},
};

// Levels are named without their extension. The list a level stands in decides which rules it is
// held to: races need START1-1 and N:GOAL, arenas need two more starts, a camera marker and spawn
// platforms.
const char* const kRaceLevels[] = {"levels\\level1", "levels\\levelcascade", "levels\\level2", "levels\\level3",
                                   "levels\\level4", "levels\\levelup",      "levels\\level5", "levels\\level6",
                                   "levels\\level8", "levels\\level7",       "levels\\level9", "levels\\level10"};
const char* const kArenaLevels[] = {"levels\\arena-WarmUp", "levels\\arena-beginner", "levels\\arena-intermediate",
                                    "levels\\arena-dizzy",  "levels\\arena-tower",    "levels\\arena-up",
                                    "levels\\arena-expert", "levels\\arena-Odd",      "levels\\arena-Toob",
                                    "levels\\arena-Wobbly", "levels\\arena-Sky",      "levels\\arena-Master"};
// This list is only used to check that the files are there; the rules for starts, safe spots and
// kill zones are not applied to it.
const char* const kBoardWorlds[] = {
    "levels\\arena-spawnplatform", "levels\\arena-stands", "Levels\\Level2-Bridge", "Levels\\Level3-Tipper",
    "Levels\\Level3-WaterWheel", "Levels\\Level3-Swirl", "Levels\\Level3-Gluebie", "Levels\\Level4-Catapult",
    "Levels\\Level4-Drawbridge", "Levels\\Level4-Mace", "Levels\\Level4-Windmill", "Levels\\Level4-Turret",
    "levels\\levelup-lifter", "levels\\levelup-speedcylinder", "levels\\levelup-button", "Levels\\Level5-Bridge",
    "Levels\\Level8-Spinny", "Levels\\Level8-Saw", "Levels\\Level8-Fallout", "Levels\\Level8-Blockdawg1",
    "Levels\\Level8-Blockdawg2", "Levels\\Level7-Wobbly1", "Levels\\Level7-Wobbly2", "Levels\\Level7-Wobbly3",
    "Levels\\Level7-Wobbly4", "Levels\\Level7-Wobbly5", "Levels\\Level7-Wobbly6", "Levels\\Level7-Wobbly7",
    "Levels\\Level7-Wobbly8", "levels\\level9-popcylinder1", "levels\\level9-popcylinder2", "levels\\level9-trapdoor",
    "Levels\\Level10-2PBridge", "Levels\\Level10-Bridge1", "Levels\\Level10-Bridge2", "levels\\level5-bonk",
    "Levels\\Level7-Wavy1"};

// The loops use EXPECT, so one run lists the missing files together. The first check is fatal,
// since without a set the rest would only repeat the same failure.
TEST_F(DataSet, EveryStartUpFileAndEveryBoardWorldExists) {
    ASSERT_TRUE(result.ok) << result.message;
    for (const Item& item : kStartUp) {
        std::string n = item.name;
        switch (item.kind) {
            case kPicture: EXPECT_TRUE(PictureExists(n)) << n; break;
            // The description and the first page are enough here; the font test opens the further
            // pages.
            case kFont:
                EXPECT_FALSE(Find(n + "\\font.description").empty()) << n;
                EXPECT_FALSE(Find(n + "\\data0.png").empty()) << n;
                break;
            case kMesh: EXPECT_FALSE(Find(n + ".mesh").empty()) << n; break;
            case kWorld: EXPECT_FALSE(Find(n + ".meshworld").empty()) << n; break;
            // A sound may be stored in either format, so one of the two files is enough.
            case kSound: EXPECT_TRUE(!Find(n + ".ogg").empty() || !Find(n + ".wav").empty()) << n; break;
        }
    }
    for (int rank = 1; rank <= 16; ++rank) EXPECT_TRUE(PictureExists("textures\\ranks\\" + std::to_string(rank) + ".jpg"));
    for (const char* names : {"music\\music.mo3", "jukebox.xml", "racedata.xml"}) EXPECT_FALSE(Find(names).empty()) << names;
    for (const auto* list : {&kRaceLevels, &kArenaLevels})
        for (const char* level : *list) EXPECT_FALSE(Find(std::string(level) + ".meshworld").empty()) << level;
    for (const char* world : kBoardWorlds) EXPECT_FALSE(Find(std::string(world) + ".meshworld").empty()) << world;
    // A folder must not contain a dot: cache names are cut at the first one.
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        if (entry.is_directory()) {
            EXPECT_EQ(entry.path().filename().string().find('.'), std::string::npos);
        }
    }
}

// What Walk() gathers from a world. The heights start at 1e9, which stands for nothing found, and
// shrink to the lowest value met. The names also take in parts that are only drawn, so a name can
// be found even when its part has no collision.
struct Parts {
    std::set<std::string> names;
    // The top of the lowest limit: the kill zone under everything (an arena may have more, to
    // the side, for balls whose gravity points sideways).
    float lowestSolid = 1e9f, lowestLimitTop = 1e9f;
    // Solid triangles a ball can stand on, by gravity mode (down, toward -x, toward +z), turned
    // so that the mode's up is +y.
    std::array<std::vector<std::array<Vec3, 3>>, 3> floors;
};

// A point seen in a gravity mode's frame, its up turned to +y.
Vec3 Upright(Vec3 v, int mode) {
    // Mode 1 swaps x and y, so (10, 2, 3) becomes (2, 10, 3). That swap mirrors the space, while
    // mode 2 is a true rotation that turns (1, 2, -5) into (1, 5, 2).
    if (mode == 1) return {v.y, v.x, v.z};
    if (mode == 2) return {v.x, -v.z, v.y};
    return v;
}

// Adds a node and everything below it to out, which has to start fresh for each world. The order
// of the visits makes no difference, as names is a set, the heights are minima and the floors are
// searched as a whole.
void Walk(const WorldNode& node, const std::vector<MeshVertex>& vertices, Parts& out) {
    for (const WorldNode& child : node.children) Walk(child, vertices, out);
    for (const WorldPart& part : node.parts) {
        out.names.insert(part.name);
        // Parts whose names begin with E: in either letter case count neither as floor nor as
        // solid. Of these, only E:LIMIT has its height kept.
        bool event = part.name.size() > 1 && (part.name[0] == 'E' || part.name[0] == 'e') && part.name[1] == ':';
        // Drawn-only parts (scenery, dressing) are not in the collision mesh: nothing stands on them.
        if (part.name.find("(NOCOLLIDE)") != std::string::npos) continue;
        float limitTop = -1e9f;
        for (const WorldStripRef& ref : part.rawStrips) {
            // A strip of n triangles uses n + 2 consecutive vertices: two to begin with and one
            // more for each triangle.
            Strip strip(vertices.begin() + ref.first, vertices.begin() + ref.first + ref.triangles + 2);
            for (const auto& t : StripTriangles(strip)) {
                for (const MeshVertex& v : t) {
                    if (part.name == "E:LIMIT") limitTop = std::max(limitTop, v.y);
                    else if (!event) out.lowestSolid = std::min(out.lowestSolid, v.y);
                }
                Vec3 a = t[0].Position(), b = t[1].Position(), c = t[2].Position();
                for (int mode = 0; mode < 3 && !event; ++mode) {
                    Vec3 ua = Upright(a, mode), ub = Upright(b, mode), uc = Upright(c, mode);
                    // The normal is taken from the unturned corners and its up component is picked
                    // by mode, because the mirrored corners of mode 1 would give a normal that
                    // points the other way.
                    Vec3 normal = Cross(b - a, c - a);
                    float up = mode == 1 ? normal.x : mode == 2 ? -normal.z : normal.y;
                    // The sign alone decides, so a steep slope still counts as floor while upright
                    // walls and ceilings do not.
                    if (up > 0) out.floors[mode].push_back({ua, ub, uc});
                }
            }
        }
        // A limit's own top is its highest vertex, and the lowest of these tops is kept. A tall
        // limit at an arena's side with its top at 300 therefore does not hide one under the floor
        // with its top at -400.
        if (part.name == "E:LIMIT") out.lowestLimitTop = std::min(out.lowestLimitTop, limitTop);
    }
}

// Whether something to stand on lies under p (in the gravity its name gives) within the distance.
bool FloorBelow(const Parts& parts, const std::string& spot, Vec3 world, float within) {
    // These are the same three modes by which Walk() sorted the triangles. A spot with neither
    // mark in its name is tested with gravity pointing down.
    const int mode = spot.find("[X]") != std::string::npos ? 1 : spot.find("[Z]") != std::string::npos ? 2 : 0;
    const Vec3 p = Upright(world, mode);
    for (const auto& t : parts.floors[mode]) {
        Vec3 a = t[0], b = t[1], c = t[2];
        // This is twice the signed area of the triangle seen from above. Near zero the triangle is
        // seen edge-on and the divisions below would blow up. The three weights are the
        // barycentric coordinates of p: none below 0 means that p lies over the triangle, and the
        // same weights then give the triangle's height at that point.
        float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-6f) continue;
        float w0 = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
        float w1 = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
        float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        float y = w0 * a.y + w1 * b.y + w2 * c.y;
        // The floor may lie up to 1 above the spot. With p.y = 30 and within = 40, heights from
        // -10 to 31 are accepted.
        if (y <= p.y + 1 && y >= p.y - within) return true;
    }
    return false;
}

TEST_F(DataSet, LevelsHaveStartsSafeSpotsGoalsAndAKillZoneUnderEverything) {
    ASSERT_TRUE(result.ok) << result.message;
    // An ASSERT that fails inside the lambda leaves only the lambda, so the levels after it are
    // still checked.
    auto check = [](const char* level, bool arena) {
        WorldFile world = World(level);
        Parts parts;
        Walk(world.root, world.rawVertices, parts);
        std::set<std::string> markers;
        int safeSpots = 0;
        // An arena's safe spots are the tops of its spawn platforms (15 above the marker).
        auto onPlatform = [&world](const Vec3& p) {
            for (const WorldMarker& m : world.markers) {
                // A match needs a marker whose name begins with "platform" in any letter case, and
                // the spot has to be within 1 unit, on each axis, of the point 15 above it.
                if (Lower(m.name).rfind("platform", 0) == 0 && std::fabs(m.position.x - p.x) < 1 &&
                    std::fabs(m.position.z - p.z) < 1 && std::fabs(m.position.y + 15 - p.y) < 1)
                    return true;
            }
            return false;
        };
        for (const WorldMarker& m : world.markers) {
            markers.insert(m.name);
            if (Lower(m.name).rfind("safespot", 0) == 0) {
                ++safeSpots;
                if (arena)
                    EXPECT_TRUE(onPlatform(m.position)) << level << " " << m.name << " is not on a spawn platform";
                else
                    EXPECT_TRUE(FloorBelow(parts, m.name, m.position, 40)) << level << " " << m.name << " has no floor under it";
            }
        }
        // Spots are counted marker by marker, so several with the same name count separately,
        // which the markers set would not do.
        EXPECT_GE(safeSpots, arena ? 4 : 3) << level;
        for (const char* start : {"START2-1", "START2-2"}) EXPECT_TRUE(markers.count(start)) << level << " " << start;
        if (arena) {
            for (const char* name : {"START2-3", "START2-4", "CAMERALOOKAT", "PLATFORM"})
                EXPECT_TRUE(markers.count(name)) << level << " " << name;
        } else {
            EXPECT_TRUE(markers.count("START1-1")) << level;
            EXPECT_TRUE(parts.names.count("N:GOAL")) << level;
        }
        // Without a limit the height compared next would still be 1e9 and its message would
        // mislead, so the check of this level ends here.
        ASSERT_TRUE(parts.names.count("E:LIMIT")) << level;
        // The kill zone has to begin more than 100 below the lowest solid vertex: with that vertex
        // at -50, the limit's top must be under -150.
        EXPECT_LT(parts.lowestLimitTop, parts.lowestSolid - 100) << level;
        EXPECT_FALSE(world.lights.empty()) << level;
        for (float f : {world.fog.x, world.fog.y, world.fog.z, world.ambient.x, world.ambient.y, world.ambient.z}) {
            EXPECT_GE(f, 0) << level;
            EXPECT_LE(f, 1) << level;
        }
        // A name of 255 characters still passes and one of 256 fails.
        for (const std::string& name : parts.names) EXPECT_LE(name.size() + 1, 256u) << level;
    };
    for (const char* level : kRaceLevels) check(level, false);
    for (const char* level : kArenaLevels) check(level, true);
}

// Every vertex of the world's parts whose names hold the text, with its part's name.
void VerticesOf(const WorldNode& node, const std::vector<MeshVertex>& vertices, const std::string& text,
                std::vector<std::pair<std::string, Vec3>>& out) {
    for (const WorldNode& child : node.children) VerticesOf(child, vertices, text, out);
    for (const WorldPart& part : node.parts) {
        // The text may stand anywhere in the name, so "N:BUMPER1" would also take a part called
        // N:BUMPER10. A vertex that several strips share is listed once for each of them.
        if (part.name.find(text) == std::string::npos) continue;
        for (const WorldStripRef& ref : part.rawStrips)
            for (std::size_t i = 0; i < std::size_t(ref.triangles) + 2; ++i) out.push_back({part.name, vertices[ref.first + i].Position()});
    }
}

// The Toob arena's floor is solid all over, its glass ring as well, and what is only drawn keeps
// out of the space the balls roll in but for the fittings that hug the valves' bumpers.
TEST_F(DataSet, TheToobArenaIsSolidWhereItLooksSolid) {
    ASSERT_TRUE(result.ok) << result.message;
    // The ball's diameter, 54, bounds the height that is searched for obstacles. The second number
    // is the distance from a bumper's axis within which drawn parts may stand.
    constexpr float kBall = 2 * 27, kFittings = 38;
    const WorldFile world = World("levels\\arena-Toob");
    Parts parts;
    Walk(world.root, world.rawVertices, parts);
    int holes = 0;
    // Samples seven circles at every 10 degrees, 252 points in all, each half a unit above height
    // 0. FloorBelow() then accepts a floor between -0.5 and 1.5.
    for (float r : {20.0f, 150.0f, 205.0f, 250.0f, 295.0f, 420.0f, 590.0f})
        for (int a = 0; a < 360; a += 10) {
            const Vec3 p{r * std::cos(a * 3.14159265f / 180), 0.5f, r * std::sin(a * 3.14159265f / 180)};
            // The misses are all counted, but only the first five are reported one by one, so a
            // missing ring does not flood the output.
            if (!FloorBelow(parts, "floor", p, 1) && holes++ < 5) ADD_FAILURE() << "no floor at radius " << r << ", " << a << " degrees";
        }
    EXPECT_EQ(holes, 0);
    std::vector<std::pair<std::string, Vec3>> bumper, drawn;
    std::vector<Vec3> axes;
    for (int n = 1; n <= 5; ++n) {
        bumper.clear();
        VerticesOf(world.root, world.rawVertices, "N:BUMPER" + std::to_string(n), bumper);
        ASSERT_FALSE(bumper.empty()) << n;
        Vec3 axis;
        // The mean of a bumper's vertices serves as its axis; only x and z of it are used below.
        for (const auto& v : bumper) axis = axis + v.second * (1.0f / static_cast<float>(bumper.size()));
        axes.push_back(axis);
    }
    VerticesOf(world.root, world.rawVertices, "(NOCOLLIDE)", drawn);
    int astray = 0;
    for (const auto& [name, v] : drawn) {
        // What is left to look at lies between heights 1 and 54 and within 627 of the middle,
        // which is 600 plus a ball's radius.
        if (std::hypot(v.x, v.z) > 600 + kBall / 2 || v.y <= 1 || v.y >= kBall) continue;
        float nearest = 1e9f;
        for (const Vec3& axis : axes) nearest = std::min(nearest, std::hypot(v.x - axis.x, v.z - axis.z));
        // A vertex still here stands where balls roll, so one of the five axes has to be within
        // reach of it. As with the holes, five reports at most are printed.
        if (nearest > kFittings && astray++ < 5) ADD_FAILURE() << name << " stands in the balls' way at " << v.x << ", " << v.y << ", " << v.z;
    }
    EXPECT_EQ(astray, 0);
}

TEST_F(DataSet, RacesCarryTheNamesTheirBoardsLookUp) {
    ASSERT_TRUE(result.ok) << result.message;
    // Names are compared whole, with their letter case and the tags inside them, so a changed
    // number in a BADBALL marker fails the test too.
    struct Need {
        const char* level;
        std::vector<std::string> markers, parts;
    } needs[] = {
        {"levels\\level1", {"BADBALL<SIZE>15</SIZE><HOME>250</HOME><SPINDISTANCE>40</SPINDISTANCE><CHASE>300</CHASE>"},
         {"N:NOCONTROL"}},
        {"levels\\levelcascade", {}, {"N:BUMPER1", "N:BUMPER8"}},
        {"levels\\level2", {"BRIDGE"}, {}},
        {"levels\\level3", {"TIPPER", "WATERWHEEL", "SWIRL", "GLUEBIE", "SIGN-TARPIT", "TarBubble1"}, {"N:TARPIT", "N:WATER"}},
        {"levels\\level4", {"CATAPULT", "MACE", "DRAWBRIDGE", "WINDMILL", "TRAPDOOR", "CHOMPER", "TURRET"},
         {"E:OPENSESAME", "E:BITE", "E:MACETRIGGER"}},
        {"levels\\levelup", {"LIFTER300", "SPEEDCYLINDER", "TIMEBUTTON", "VAC-IN1", "VAC-OUT1", "VAC-VEC1"}, {}},
        {"levels\\level5", {"BONK", "FAN", "SAWBLADE1", "SAWBLADE2", "SAW1-BREAK", "SAW2-BREAK", "BRIDGE1", "BRIDGE2",
                            "JUDGE", "BELL", "HAMMERSAFESMACK", "HAMMERAREA1", "HAMMERAREA4"},
         {"E:CALLHAMMER", "E:BELL", "E:ALERTJUDGES"}},
        {"levels\\level6", {"LIFTER", "LAUNCH01", "LAUNCH03", "CHROMESHADOW", "JUMPPIPE1", "JUMPPIPE2", "SHRINKCENTER",
                            "PIPERANDOM1", "PIPERANDOM2"},
         {"E:DROPLIFT", "E:PIPEBONK"}},
        {"levels\\level8", {"SPINNY", "SAW", "SAW2", "FALLOUT1", "BLOCKDAWG1", "BLOCKDAWG3", "BRANCH(A)-POS01",
                            "BRANCH(A)-VECTOR01"},
         {"E:BRANCH(A)", "N:BUMPER1"}},
        {"levels\\level7", {"WOBBLY1", "WOBBLY7", "WAVY1"}, {}},
        {"levels\\level9", {"POPCYLINDER1", "POPCYLINDER16", "TRAPDOOR", "PILLAR", "MAGNIFYER", "CLOUDSCAPE",
                            "FOLLOWBALLSPOT"},
         {"E:TRAPPOP"}},
        {"levels\\level10", {"TIPPER", "BONK", "BBRIDGE1", "BBRIDGE2", "POPCYLINDER1", "BLOCKDAWG1", "BLOCKDAWG2",
                             "CATAPULT", "GLUEBIE", "LAUNCHPOINT", "EXPLODEHELPER", "HAMMERAREA1"},
         {"N:BUMPER1", "N:BUMPER4", "E:LAUNCH", "N:TARPIT"}},
        {"levels\\arena-Sky", {"POPCYLINDER36", "EDGECYLINDER24"}, {}},
        {"levels\\arena-Toob", {}, {"N:BUMPER5"}},
        {"levels\\arena-intermediate", {"BADBALL<CHASE>400</CHASE>", "MOUSETRAP"}, {}},
    };
    // A level without an entry here has no paths checked.
    const std::map<std::string, std::vector<std::string>> paths = {
        {"levels\\level8", {"SAWPATH", "SMALLSAWPATH", "DAWGPATH1", "DAWGPATH2", "DAWGPATH3"}},
        {"levels\\level9", {"BallPath"}}, {"levels\\level10", {"DAWGPATH1", "DAWGPATH2"}}};
    for (const Need& need : needs) {
        WorldFile world = World(need.level);
        std::set<std::string> markers, pathNames;
        for (const WorldMarker& m : world.markers) markers.insert(m.name);
        for (const WorldPath& p : world.paths) pathNames.insert(p.name);
        Parts parts;
        Walk(world.root, world.rawVertices, parts);
        for (const std::string& m : need.markers) EXPECT_TRUE(markers.count(m)) << need.level << " marker " << m;
        for (const std::string& p : need.parts) EXPECT_TRUE(parts.names.count(p)) << need.level << " part " << p;
        auto wanted = paths.find(need.level);
        if (wanted != paths.end()) {
            for (const std::string& p : wanted->second) EXPECT_TRUE(pathNames.count(p)) << need.level << " path " << p;
        }
    }
    // Object pieces keep everything in one leaf root and carry the parts their classes react to.
    const std::pair<const char*, const char*> pieces[] = {
        {"Levels\\MouseTrap", "N:MOUSETRAP"}, {"Levels\\Level4-Trapdoor1", "N:TRAPDOOR"},
        {"Levels\\Level4-Trapdoor2", "N:TRAPDOOR"}, {"Levels\\Secret-Unlock", "N:UNLOCKSECRET"},
        {"Levels\\Level4-Catapult", "E:CATAPULTBOTTOM"}, {"Levels\\Level4-Mace", "N:MACE"},
        {"Levels\\Level2-Bridge", "N:BRIDGE"}, {"Levels\\Level3-WaterWheel", "N:WHEELEMBED"},
        {"Levels\\Level8-Saw", "N:SAWTEETH"}, {"levels\\arena-spawnplatform", "N:SINKPLATFORM"},
        {"Levels\\Level7-Wavy1", "N:WAVY"}, {"Levels\\Level7-Wobbly8", "N:SQUAREWOBBLY"}};
    for (const auto& [file, part] : pieces) {
        WorldFile world = World(file);
        // With no child nodes, looking through the root's own parts is enough to find the part
        // named in the table.
        EXPECT_TRUE(world.root.children.empty()) << file;
        bool found = false;
        for (const WorldPart& p : world.root.parts) found = found || p.name == part;
        EXPECT_TRUE(found) << file << " " << part;
    }
    EXPECT_GE(World("Levels\\PopupSign").root.parts.size(), 3u);
}

TEST_F(DataSet, FontsCoverThePrintableCharactersOnPowerOfTwoPages) {
    ASSERT_TRUE(result.ok) << result.message;
    for (const char* folder : {"fonts\\showcardgothic28", "fonts\\arialnarrow12bold", "fonts\\showcardgothic14",
                               "fonts\\showcardgothic72", "fonts\\showcardgothic16"}) {
        FontFile font;
        ASSERT_TRUE(ReadFontDescription(LoadFile(Find(std::string(folder) + "\\font.description")), font)) << folder;
        std::vector<Image> pages;
        // The pages are named data0.png, data1.png and so on. They are stored in that order so
        // that a glyph's page number can index the vector.
        for (int p = 0; p < font.pageCount; ++p) {
            Image page;
            ASSERT_TRUE(ReadPng(LoadFile(Find(std::string(folder) + "\\data" + std::to_string(p) + ".png")), page)) << folder;
            // A power of two has a single bit set: 256 & 255 is 0, while 192 & 191 leaves 128.
            EXPECT_EQ(page.width & (page.width - 1), 0) << folder;
            EXPECT_EQ(page.height & (page.height - 1), 0) << folder;
            pages.push_back(page);
        }
        std::set<int> codes;
        for (const FontGlyph& g : font.glyphs) {
            codes.insert(g.code);
            // A space has no ink to measure; it only has to move the pen on.
            if (g.code == ' ') {
                EXPECT_GT(g.advance, 0);
                continue;
            }
            // Fatal, because the page number is used as an index on the next line.
            ASSERT_LT(g.page, font.pageCount);
            const Image& page = pages[g.page];
            // A glyph's cell has to leave at least one pixel free before the page's right and
            // lower edges.
            EXPECT_LE(g.x + g.width + 1, page.width) << folder << " " << g.code;
            EXPECT_LE(g.y + g.height + 1, page.height) << folder << " " << g.code;
            // Adds up the alpha values of the cell, so a sum of zero means a glyph that would draw
            // nothing at all.
            int ink = 0;
            for (int y = 0; y < static_cast<int>(g.height); ++y)
                for (int x = 0; x < static_cast<int>(g.width); ++x) ink += page.At(static_cast<int>(g.x) + x, static_cast<int>(g.y) + y)[3];
            EXPECT_GT(ink, 0) << folder << " glyph " << g.code << " is blank";
        }
        // The codes run from the space to the tilde, 95 in all. They were collected before the
        // space skipped the ink check, so it is among them.
        for (int c = 32; c <= 126; ++c) EXPECT_TRUE(codes.count(c)) << folder << " lacks " << c;
    }
}

TEST_F(DataSet, SongsRaceTimesAndPictureSizes) {
    ASSERT_TRUE(result.ok) << result.message;
    Bytes jukebox = LoadFile(Find("jukebox.xml"));
    std::string text(jukebox.begin(), jukebox.end());
    // An XML declaration, or another processing instruction, is not allowed anywhere in the file.
    EXPECT_EQ(text.find("<?"), std::string::npos);
    std::vector<std::string> songs = {"Loading", "Main Theme", "Main Theme - No Intro", "TOURNAMENT", "HIGH SCORES",
                                      "Goal!", "Game Over"};
    for (const char* race : {"Whiskit Nation", "Cascade Race", "Gerbil Groove", "Dizzy!", "Happy Rush", "Up Race",
                             "Fight!", "Ninja Whiskit", "Rodenthood", "Whiskit Chase", "Bucky Break", "Master Theme"}) {
        // Each of the twelve races brings two songs, which with the seven general ones makes 31
        // names to find.
        songs.push_back(race);
        songs.push_back(std::string(race) + " - No Intro");
    }
    Bytes module = LoadFile(Find("music\\music.mo3"));
    // The size is checked first because a byte at a fixed place is read next. That byte is the
    // limit below which each song's position has to lie.
    ASSERT_GT(module.size(), 1084u);
    const int orders = module[950];
    std::set<int> starts;
    for (const std::string& name : songs) {
        // The two tags have to follow each other with nothing between them. strtol() then reads
        // hexadecimal digits up to the next tag, so 1F gives position 31.
        std::string open = "<SONG><NAME>" + name + "</NAME><HEX>";
        std::size_t at = text.find(open);
        ASSERT_NE(at, std::string::npos) << name;
        int position = static_cast<int>(std::strtol(text.c_str() + at + open.size(), nullptr, 16));
        EXPECT_LT(position, orders) << name;
        // insert() returns false in second when the position is already in the set, so no two
        // songs may begin at the same one.
        EXPECT_TRUE(starts.insert(position).second) << name << " shares its start";
    }
    Bytes race = LoadFile(Find("racedata.xml"));
    std::string races(race.begin(), race.end());
    for (const char* key : {"BEGINNERRACE", "CASCADERACE", "INTERMEDIATERACE", "DIZZYRACE", "TOWERRACE", "UPRACE",
                            "EXPERTRACE", "ODDRACE", "TOOBRACE", "WOBBLYRACE", "SKYRACE", "MASTERRACE"}) {
        std::size_t at = races.find(std::string("<") + key + ">");
        ASSERT_NE(at, std::string::npos) << key;
        // Takes the first such tag after the race's own key and reads the number behind it. The 2
        // added to the tag's length stand for its angle brackets.
        auto value = [&](const char* tag) {
            std::size_t p = races.find(std::string("<") + tag + ">", at);
            return std::strtod(races.c_str() + p + std::strlen(tag) + 2, nullptr);
        };
        EXPECT_GT(value("TIME"), 0) << key;
        // These are times, so the better medal needs the smaller number, and two neighbouring
        // medals may not share the same time.
        EXPECT_LT(value("WEASEL"), value("GOLD")) << key;
        EXPECT_LT(value("GOLD"), value("SILVER")) << key;
        EXPECT_LT(value("SILVER"), value("BRONZE")) << key;
    }
    // Pictures are drawn at their own size, so every PNG and BMP has power-of-two sides.
    for (const auto& entry : fs::recursive_directory_iterator(root / "data" / "textures")) {
        std::string ext = Lower(entry.path().extension().string());
        Bytes bytes = LoadFile(entry.path().string());
        std::uint32_t w = 0, h = 0;
        // The sizes are read straight from the file headers. PNG keeps width and height big-endian
        // from bytes 16 and 20. For BMP the two low bytes of the little-endian fields at 18 and 22
        // are used. Files of other types, such as the JPG ranks, are passed over.
        if (ext == ".png" && bytes.size() > 24) {
            w = (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
            h = (bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23];
        } else if (ext == ".bmp" && bytes.size() > 26) {
            w = bytes[18] | (bytes[19] << 8);
            h = bytes[22] | (bytes[23] << 8);
        } else {
            continue;
        }
        // Zero is ruled out separately, because 0 & (0 - 1) is 0 and would pass as a power of two.
        EXPECT_TRUE(w && (w & (w - 1)) == 0 && h && (h & (h - 1)) == 0) << entry.path() << " " << w << "x" << h;
    }
}

// Collects the texture names of a node and everything under it. The set drops repeats, so a
// texture shared by many parts is looked up once.
void Textures(const WorldNode& node, std::set<std::string>& out) {
    for (const WorldNode& child : node.children) Textures(child, out);
    for (const WorldPart& part : node.parts)
        if (!part.material.texture.empty()) out.insert(part.material.texture);
}

// A texture a mesh names but the data set lacks would stop the game with a message box.
TEST_F(DataSet, EveryTextureThatAMeshOrWorldNamesExists) {
    ASSERT_TRUE(result.ok) << result.message;
    std::set<std::string> names;
    int meshes = 0, worlds = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        std::string ext = entry.path().extension().string();
        if (ext == ".mesh") {
            MeshFile mesh;
            ASSERT_TRUE(ReadMesh(LoadFile(entry.path().string()), mesh)) << entry.path();
            for (const MeshFilePart& part : mesh.parts)
                if (!part.material.texture.empty()) names.insert(part.material.texture);
            ++meshes;
        } else if (ext == ".meshworld") {
            WorldFile world;
            ASSERT_TRUE(ReadMeshWorld(LoadFile(entry.path().string()), world)) << entry.path();
            Textures(world.root, names);
            // A marker's material is looked at only where hasMaterial is set; its texture then has
            // to exist like that of a part.
            for (const WorldMarker& m : world.markers)
                if (m.hasMaterial && !m.material.texture.empty()) names.insert(m.material.texture);
            ++worlds;
        }
    }
    // The two counts guard against an empty pass: a set without meshes and worlds would name no
    // textures and so have nothing to fail on.
    EXPECT_GT(meshes, 20);
    EXPECT_GT(worlds, 60);
    for (const std::string& name : names) EXPECT_TRUE(PictureExists(name)) << name;
}

// The data step run again on a set gives the same bytes, and keeps byte for byte what a game of
// an older layout wrote into it: its Data folder (played high scores and a saved tournament) and
// its vertex caches. A file the generator no longer writes goes with the old set.
TEST_F(DataSet, RegenerationIsDeterministicAndKeepsWhatTheGameWrote) {
    ASSERT_TRUE(result.ok) << result.message;
    // The folder carries the process id, so test processes that run side by side do not share it
    // and the common set is left alone.
    fs::path again = fs::path(TW_BINARY_DIR) / "tests" / ("content-again-" + std::to_string(::getpid()));
    fs::remove_all(again);
    Bytes played(151);
    // Since 37 is odd, i * 37 modulo 256 repeats no value within the 151 bytes, so bytes that
    // changed places would show in the comparison.
    for (std::size_t i = 0; i < played.size(); ++i) played[i] = static_cast<std::uint8_t>(i * 37);
    const std::map<std::string, Bytes> kept = {
        {"Data/HS.CFG", Bytes(5 * 260, 0x5a)},
        {"Data/TOURNAMENT.SAV", played},
        {"levels/level1.cached", {0xef, 0xbe, 0, 0}},
    };
    for (const auto& [path, bytes] : kept) {
        fs::create_directories((again / path).parent_path());
        ASSERT_TRUE(SaveFile((again / path).string(), bytes));
    }
    ASSERT_TRUE(SaveText((again / "textures" / "gone.png").string(), "old"));
    // The command comes from the environment, so running this test binary by hand needs the
    // variable set first.
    const char* cmake = std::getenv("TW_CMAKE_COMMAND");
    ASSERT_NE(cmake, nullptr) << "TW_CMAKE_COMMAND names the cmake that runs the data step";
    // The single quotes allow spaces in the paths. Only normal output is dropped; what the step
    // writes to the error stream still appears.
    const std::string step = std::string("'") + cmake + "' -DGENERATOR='" + TW_BINARY_DIR +
                             "/tw-content-gen' -DDATA='" + again.string() + "' -P '" + TW_SOURCE_DIR +
                             "/cmake/GenerateData.cmake' > /dev/null";
    ASSERT_EQ(std::system(step.c_str()), 0) << step;
    // The kept files are compared after the step has run, against the bytes in memory and not
    // against a second file.
    for (const auto& [path, bytes] : kept) EXPECT_EQ(LoadFile((again / path).string()), bytes) << path;
    EXPECT_FALSE(fs::exists(again / "textures" / "gone.png"));
    // The step may not leave a folder with this ending behind when it has succeeded.
    EXPECT_FALSE(fs::exists(again.string() + ".new"));
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "data")) {
        if (!entry.is_regular_file()) continue;
        fs::path other = again / fs::relative(entry.path(), root / "data");
        // The stamp is written by the fixture once the generator has finished, so it is neither
        // compared nor counted.
        if (entry.path().filename() == ".generated") continue;
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(LoadFile(entry.path().string()), LoadFile(other.string())) << entry.path();
        ++compared;
    }
    // The set on disk has to hold exactly as many files as the generator reported, the stamp
    // aside.
    EXPECT_EQ(compared, result.files);
    // Reached only when no assertion above has ended the test, so a stopped run leaves its folder
    // to be looked at. The two sheets lie beside the folder, and remove() raises no error if they
    // do not exist.
    fs::remove_all(again);
    fs::remove(again.parent_path() / "contact-sheet.png");
    fs::remove(again.parent_path() / "contact-sheet-levels.png");
}

// What the race's heads-up display must show, in 800 x 600 units: the clock's seconds drawn
// right-aligned 38 right of the timer panel's middle, which reaches 88 left of it (6 of that is
// the panel's round end), tenths drawn left-aligned there within the panel's 92 (with their
// shadow, 5 to the right); the corner score readable at 0.8 of that size (a 640 x 480 screen).
TEST_F(DataSet, TheHeadsUpDisplayFontsFitTheirPanelAndStayReadable) {
    ASSERT_TRUE(result.ok) << result.message;
    // Only the first page is loaded, so a glyph that is measured in pixels has to lie on that
    // page.
    auto load = [&](const char* folder, FontFile& font, Image& page) {
        ASSERT_TRUE(ReadFontDescription(LoadFile(Find(std::string(folder) + "\\font.description")), font)) << folder;
        ASSERT_TRUE(ReadPng(LoadFile(Find(std::string(folder) + "\\data0.png")), page)) << folder;
    };
    // A character the font lacks gives a default glyph here; it is the font test that demands the
    // full printable range.
    auto glyph = [](const FontFile& font, char c) {
        for (const FontGlyph& g : font.glyphs)
            if (g.code == static_cast<std::uint8_t>(c)) return g;
        return FontGlyph{};
    };
    auto widest = [&](const FontFile& font) {
        int most = 0;
        for (char c = '0'; c <= '9'; ++c) most = std::max(most, glyph(font, c).advance);
        return most;
    };
    FontFile big, small, score;
    Image bigPage, smallPage, scorePage;
    load("fonts\\showcardgothic72", big, bigPage);
    load("fonts\\showcardgothic28", small, smallPage);
    load("fonts\\showcardgothic14", score, scorePage);
    // The bound comes to 120, so the widest digit may advance by 40 at most.
    EXPECT_LE(3 * widest(big), 88 + 38 - 6) << "three-digit seconds spill out of the panel";
    // The bound is 54. With 5 of it taken by the shadow, 49 are left for the point and one digit.
    EXPECT_LE(glyph(small, '.').advance + widest(small) + 5, 92 - 38) << "tenths spill out of the panel";
    // The ink height of a digit of the score font, on a 640 x 480 screen.
    const FontGlyph zero = glyph(score, '0');
    // The first and last row of the digit's cell with a pixel above half alpha. A top that is
    // still -1 after the loop means that none was found.
    int top = -1, bottom = -1;
    for (int y = 0; y < static_cast<int>(zero.height); ++y)
        for (int x = 0; x < static_cast<int>(zero.width); ++x)
            if (scorePage.At(static_cast<int>(zero.x) + x, static_cast<int>(zero.y) + y)[3] > 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    // Both rows are inclusive, hence the + 1. Eleven rows give 8.8 and fail, twelve give 9.6 and
    // pass; together with the check below, 12 to 18 rows are allowed.
    EXPECT_GE((bottom - top + 1) * 0.8, 9.5) << "score digits too small to read at 640 x 480";
    // Score and value lines stand 18 apart: the digits must not reach into the line below.
    EXPECT_LE(bottom + 1, 18 + top);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// The rows of an image's columns x0..x1 that hold ink (alpha above half), as top and bottom; -1
// when none.
struct Rows {
    int top = -1, bottom = -1;
};

// The ends x1 and y1 are exclusive, and a negative y1 means the image's full height. The rows
// returned are inclusive and count from the image's top, not from y0, so a caller that measures
// one glyph has to subtract the glyph's own y.
Rows InkRows(const Image& image, int x0, int x1, int y0 = 0, int y1 = -1) {
    Rows rows;
    if (y1 < 0) y1 = image.height;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.At(x, y)[3] > 128) {
                if (rows.top < 0) rows.top = y;
                rows.bottom = y;
            }
    return rows;
}

// The screens stack their rows by the fonts' line heights and centre texts where the bands
// leave room: the sample fonts must fit those places.
TEST_F(DataSet, TheDialogRowsAndTheDifficultyTitleFitTheSampleFonts) {
    ASSERT_TRUE(result.ok) << result.message;
    FontFile large, small;
    ASSERT_TRUE(ReadFontDescription(LoadFile(Find("fonts\\showcardgothic28\\font.description")), large));
    ASSERT_TRUE(ReadFontDescription(LoadFile(Find("fonts\\showcardgothic14\\font.description")), small));
    // The tallest glyph of the font stands for its line height.
    auto lineHeight = [](const FontFile& font) {
        int most = 0;
        for (const FontGlyph& g : font.glyphs) most = std::max(most, static_cast<int>(g.height));
        return most;
    };
    // Adds up the advances; a character the font lacks adds nothing. For the title measured with
    // it the nearer band sets the bound: 400 - 167 = 233 on the left against 660 - 400 = 260 on
    // the right, so it may be 466 wide.
    auto width = [](const FontFile& font, const std::string& text) {
        int sum = 0;
        for (char c : text)
            for (const FontGlyph& g : font.glyphs)
                if (g.code == static_cast<std::uint8_t>(c)) sum += g.advance;
        return sum;
    };
    // Centred on 400, between the chooser's bands (the left one 167 wide, the right one from 660).
    EXPECT_LE(width(large, "CHOOSE A TOURNAMENT DIFFICULTY!"), 2 * (400 - 167));
    const int l28 = lineHeight(large), l14 = lineHeight(small);
    // The yes/no questions: the button row's top and the dialog's height.
    const struct {
        const char* name;
        int row, height;
    } dialogs[] = {
        {"quit", 3 * l28 + 43, 300},
        {"abort and roll back", 7 * l14 + l28 + 30, 350},
        {"continue", 4 * l28 + 50, 350},
    };
    // With a large line of 40 the quit dialog has its buttons at 3 * 40 + 43 = 163. They end at
    // 218, which leaves 300 - 10 - 218 = 72 below them. A taller font eats into this space and a
    // smaller one widens it, so both ends are bounded.
    for (const auto& d : dialogs) {
        // Below the 55-unit buttons, inside the inner box (10 in from the edge).
        const int below = d.height - 10 - (d.row + 55);
        EXPECT_GE(below, 10) << d.name << ": the buttons reach the frame";
        EXPECT_LE(below, 80) << d.name << ": the buttons stand high in an empty box";
    }
}

TEST_F(DataSet, MenuLettersStayInsideTheirHighlightAndClearOfTheNeighbours) {
    ASSERT_TRUE(result.ok) << result.message;
    for (const char* folder : {"fonts\\showcardgothic28", "fonts\\showcardgothic16"}) {
        FontFile font;
        Image page;
        ASSERT_TRUE(ReadFontDescription(LoadFile(Find(std::string(folder) + "\\font.description")), font)) << folder;
        ASSERT_TRUE(ReadPng(LoadFile(Find(std::string(folder) + "\\data0.png")), page)) << folder;
        // The height of the last glyph in the description is taken as the font's line height.
        const float line = font.glyphs.back().height;
        // A menu item is 0.8 of a line high; its highlight runs from 0.23 of a line less 2 to
        // 0.98 of a line; the text's shadow lies 1 lower.
        const float pitch = std::floor(0.8f * line), top = 0.23f * line - 2, bottom = 0.98f * line;
        for (const FontGlyph& g : font.glyphs) {
            // Only letters and digits on the loaded first page are measured; punctuation is not
            // held to these bounds.
            if (g.page != 0 || !std::isalnum(g.code) || g.width <= 0) continue;
            const Rows ink = InkRows(page, int(g.x), int(g.x + g.width), int(g.y), int(g.y + g.height));
            if (ink.top < 0) continue;
            // Turns rows of the page into rows of the glyph's cell. The + 1 makes inkBottom the
            // first row below the ink.
            const int inkTop = ink.top - int(g.y), inkBottom = ink.bottom - int(g.y) + 1;
            // For a line of 40 the pitch is 32 and the highlight runs from 7.2 to 39.2. The ink
            // may then begin no higher than row 8, and inkBottom can be 38 at most, since the
            // shadow lowers it to 39.
            EXPECT_GE(inkTop, top) << folder << " '" << char(g.code) << "' above its highlight";
            EXPECT_GT(inkTop, bottom - pitch) << folder << " '" << char(g.code) << "' touches the highlight above";
            EXPECT_LT(inkBottom + 1, pitch + top) << folder << " '" << char(g.code) << "' touches the highlight below";
        }
    }
}

TEST_F(DataSet, TournamentScreenPicturesFitTheirPlaces) {
    ASSERT_TRUE(result.ok) << result.message;
    auto picture = [&](const char* name) {
        Image image;
        EXPECT_TRUE(ReadPng(LoadFile(Find(std::string("textures\\") + name)), image)) << name;
        return image;
    };
    // A race picture fills its 128-unit square to the edges, over the black square that shows
    // beside and below it as its shadow.
    for (const char* race : {"tourney-beginner.png", "tourney-dizzy.png", "tourney-Master.png"}) {
        const Image tile = picture(race);
        ASSERT_EQ(tile.width, 128) << race;
        ASSERT_EQ(tile.height, 128) << race;
        int clear = 0;
        // Follows the four edges at once and counts pixels that are not fully opaque. The corners
        // are visited twice, which does no harm because the count has to be zero.
        for (int i = 0; i < 128; ++i)
            for (const auto& [x, y] : {std::pair{i, 0}, std::pair{i, 127}, std::pair{0, i}, std::pair{127, i}})
                clear += tile.At(x, y)[3] < 255;
        EXPECT_EQ(clear, 0) << race << " lets the square behind it show at its edges";
    }
    // A burst is centred 45 below a row's top; rows are 155 apart and a picture 128 high, so
    // it must stay between the picture above (27 over the row) and the next row.
    const Image burst = picture("Burst.png");
    const Rows star = InkRows(burst, 0, burst.width);
    ASSERT_GE(star.top, 0);
    // Measured from this row's top, the picture above ends at 128 - 155 = -27. A burst 128 high
    // begins at 45 - 64 = -19, which clears it even with ink in the first row.
    EXPECT_GT(45 - burst.height / 2 + star.top, -27);
    EXPECT_LT(45 - burst.height / 2 + star.bottom, 155);
    // The LOST! stamp centred at x 196 stays right of the mode picture's 128-unit column.
    EXPECT_LE(picture("Lost.png").width, 2 * (196 - 128));
    // The tournament picture's right half, drawn at y 125, starts below the logo (146).
    const Image mode = picture("tournament.png");
    const Rows right = InkRows(mode, mode.width / 2, mode.width);
    // The rows are scaled because the picture is drawn 256 high whatever its own height. With 256
    // rows the right half may have no ink above row 21, as 125 + 21 = 146.
    EXPECT_GE(125 + right.top * 256 / mode.height, 146);
    // The arena picture's two parts, the right one over the left: right at 75 .. 331 and left
    // at 205 .. 461, both clear of the four-player score balls (above 190, below 410).
    const Image arena = picture("vuzudovazozi.png");
    // The picture is split at 53 percent of its width, and the columns at the cut are left out of
    // both measurements. For a width of 256 the cut is 135: the left part ends with column 133 and
    // the right part begins with 136.
    const int cut = int(arena.width * 0.53f);
    const Rows top = InkRows(arena, cut + 1, arena.width), low = InkRows(arena, 0, cut - 1);
    const float scale = 256.0f / arena.height;
    EXPECT_GE(75 + top.top * scale, 190);
    // Both sides are in screen units here: the right part's last row of ink may not come lower
    // than the left part's first.
    EXPECT_LE(75 + top.bottom * scale, 205 + low.top * scale) << "the parts overlap";
    EXPECT_LE(205 + low.bottom * scale, 410);
}

// The score balls of the party choosers and the arena's corners: at its own size centred 75 in
// from the edges, and stretched to 150 x 150 at the three- and four-player places of the arena
// chooser, a ball keeps inside the screen and the chooser's yellow band, and no two meet.
TEST_F(DataSet, ScoreBallsKeepInsideTheScreenAndClearOfEachOther) {
    ASSERT_TRUE(result.ok) << result.message;
    Image ball;
    ASSERT_TRUE(ReadPng(LoadFile(Find("textures\\scoreball.png")), ball));
    const Rows rows = InkRows(ball, 0, ball.width);
    ASSERT_GE(rows.top, 0);
    // InkRows() gives no columns, so the rows with ink are scanned again. The two ends start
    // crossed over, which lets the first opaque pixel set both of them.
    int left = ball.width, right = -1;
    for (int y = rows.top; y <= rows.bottom; ++y)
        for (int x = 0; x < ball.width; ++x)
            if (ball.At(x, y)[3] > 128) left = std::min(left, x), right = std::max(right, x);
    struct Disc {
        float x, y, radius;
    };
    // The ink as a disc on the screen when the picture is drawn over the rectangle (x, y, w, h).
    auto drawn = [&](float x, float y, float w, float h) {
        const float sx = w / float(ball.width), sy = h / float(ball.height);
        // Ink from column 10 to 117 has its middle at (10 + 117 + 1) / 2 = 64 and is 108 wide. The
        // radius is half the larger side, so the disc is at least as wide and as high as the ink.
        return Disc{x + (float(left + right + 1) / 2) * sx, y + (float(rows.top + rows.bottom + 1) / 2) * sy,
                    std::max(float(right + 1 - left) * sx, float(rows.bottom + 1 - rows.top) * sy) / 2};
    };
    auto inside = [](const Disc& d, float x0, float y0, float x1, float y1) {
        return d.x - d.radius >= x0 && d.y - d.radius >= y0 && d.x + d.radius <= x1 && d.y + d.radius <= y1;
    };
    const float w = float(ball.width), h = float(ball.height);
    for (const auto& [x, y] : {std::pair{75.0f, 75.0f}, std::pair{75.0f, 525.0f}, std::pair{725.0f, 75.0f}, std::pair{725.0f, 525.0f}}) {
        const Disc d = drawn(x - float(ball.width / 2), y - float(ball.height / 2), w, h);
        // On the left a ball has to stay within the band, 167 wide; on the right only the screen's
        // edge bounds it.
        EXPECT_TRUE(inside(d, 0, 0, x < 400 ? 167 : 800, 600)) << "the ball centred at " << x << ", " << y;
    }
    std::vector<Disc> small;
    // These are two diagonal pairs, one at the upper left and one at the lower left. With the ink
    // centred in its picture, the middles of a pair are 65 apart on both axes, about 91.9 in a
    // straight line, so each radius has to stay below about 46.
    for (const auto& [x, y] : {std::pair{-25.0f, -25.0f}, std::pair{40.0f, 40.0f}, std::pair{-25.0f, 475.0f}, std::pair{40.0f, 410.0f}}) {
        small.push_back(drawn(x, y, 150, 150));
        EXPECT_TRUE(inside(small.back(), 0, 0, 167, 600)) << "the small ball at " << x << ", " << y;
    }
    // Starting j after i compares each of the six pairs once and no ball with itself.
    for (std::size_t i = 0; i < small.size(); ++i)
        for (std::size_t j = i + 1; j < small.size(); ++j)
            EXPECT_GT(std::hypot(small[i].x - small[j].x, small[i].y - small[j].y), small[i].radius + small[j].radius)
                << "small balls " << i + 1 << " and " << j + 1 << " meet";
}

// A won tournament's screen draws "Winner.png" stretched to (276, 15, 458, 303) and the mascot at
// its own size centred at (401, 95): the mascot stands on the picture, where no lettering is.
TEST_F(DataSet, TheWinnersMascotStandsOnItsPictureClearOfTheLettering) {
    ASSERT_TRUE(result.ok) << result.message;
    Image winner, mascot;
    ASSERT_TRUE(ReadPng(LoadFile(Find("textures\\Winner.png")), winner));
    ASSERT_TRUE(ReadPng(LoadFile(Find("textures\\mascot1.png")), mascot));
    // The whole mascot picture is placed, clear borders included. Centred at (401, 95) it may be
    // 250 wide and 160 high at most; the right and lower bounds leave more room than that.
    const float left = 401 - mascot.width / 2.0f, top = 95 - mascot.height / 2.0f;
    EXPECT_GE(left, 276);
    EXPECT_GE(top, 15);
    EXPECT_LE(left + mascot.width, 276 + 458);
    EXPECT_LE(top + mascot.height, 15 + 303);
    // The lettering is outlined in black; nothing else on the picture is that dark.
    int lettering = 0;
    for (int y = 0; y < winner.height; ++y)
        for (int x = 0; x < winner.width; ++x) {
            // The middle of each pixel is carried to the screen by the same stretch the picture
            // gets, and only pixels under the mascot's rectangle are counted. Opaque ones with all
            // three colours below 60 pass for lettering.
            const float sx = 276 + (x + 0.5f) * 458 / winner.width, sy = 15 + (y + 0.5f) * 303 / winner.height;
            const std::uint8_t* p = winner.At(x, y);
            if (sx >= left && sx < left + mascot.width && sy >= top && sy < top + mascot.height && p[3] > 128 &&
                p[0] < 60 && p[1] < 60 && p[2] < 60)
                ++lettering;
        }
    EXPECT_EQ(lettering, 0) << "the mascot covers the lettering";
}

// The time-trial chooser draws a race's medal icons after its name, 10 below the item's top:
// their ink must stay in the item's row, above the next item's highlight (0.23 of a line less 2
// below that row's top), and off the picture's top row, which filtering wraps to its foot.
TEST_F(DataSet, MedalIconsStayInTheirMenuRow) {
    ASSERT_TRUE(result.ok) << result.message;
    FontFile font;
    ASSERT_TRUE(ReadFontDescription(LoadFile(Find("fonts\\showcardgothic28\\font.description")), font));
    const float line = font.glyphs.back().height;
    // For a line of 40 the next highlight begins at 32 + 7.2 = 39.2. An icon's last row of ink can
    // then be 28, since 10 + 28 + 1 = 39.
    const float nextHighlight = std::floor(0.8f * line) + 0.23f * line - 2;
    for (const char* name : {"bronze-icon.png", "silver-icon.png", "gold-icon.png", "goldenweasel-icon.png"}) {
        Image icon;
        ASSERT_TRUE(ReadPng(LoadFile(Find(std::string("textures\\") + name)), icon)) << name;
        const Rows ink = InkRows(icon, 0, icon.width);
        ASSERT_GE(ink.top, 0) << name;
        // Stricter than the line before, which only makes sure that the icon has ink: row 0 itself
        // has to stay empty.
        EXPECT_GE(ink.top, 1) << name;
        EXPECT_LE(10 + ink.bottom + 1, nextHighlight) << name << " reaches into the next item";
    }
}

TEST_F(DataSet, TheTimeTrialTargetPlateMeetsNotTheRaceClock) {
    ASSERT_TRUE(result.ok) << result.message;
    Image blot;
    ASSERT_TRUE(ReadPng(LoadFile(Find("textures\\timerblot.png")), blot));
    // The clock's panel is the picture at (312, 10) stretched to 180 x 105, the target's at
    // (460, 17) stretched to 80 x 46.67: where their x ranges meet, their rows must not.
    const float clockX = 312, clockY = 10, clockW = 180, clockH = 105;
    const float plateX = 460, plateY = 17, plateW = 80, plateH = 46.67f;
    // The two panels share the screen columns from 460 to 492. On the clock's picture these begin
    // at 148 / 180 of the width, on the plate's they end at 32 / 80. With a picture 256 wide that
    // means column 210 onward for the clock and the columns before 102 for the plate.
    const int from = int((plateX - clockX) / clockW * blot.width);
    const Rows clockRows = InkRows(blot, from, blot.width);
    const int to = int((clockX + clockW - plateX) / plateW * blot.width);
    const Rows plateRows = InkRows(blot, 0, to);
    // Without ink the row would be -1 and the comparison at the end would say nothing, so both
    // strips have to hold some.
    ASSERT_GE(clockRows.top, 0);
    ASSERT_GE(plateRows.top, 0);
    // Each panel's rows become screen heights through its own stretch. The + 1 gives the lower
    // edge of the plate's last row of ink, which has to lie above the top of the clock's first.
    EXPECT_GT(clockY + clockRows.top * clockH / blot.height, plateY + (plateRows.bottom + 1) * plateH / blot.height);
}

}  // namespace
}  // namespace content
