/*
 * Builds small worlds in memory, has the content writers put them on disk, loads them through
 * MeshWorld and compares the result with the input. The fixture gives each test its own directory
 * and a Write helper whose return value goes straight to the MeshWorld constructor. Tests of
 * broken input call ReadFile instead, because it reports failure as a return value while the
 * constructor shows a message box and exits. The last test needs no file: it fills a mesh by hand
 * and checks how Subdivide hands its triangles to child worlds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/writers/MeshWorldWriter.h"
#include "content/writers/Shapes.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "platform/files/Files.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/TestPlatform.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/RenderMesh.h"

namespace {

// Plain unsynchronised writes: a damaged-file sweep writes hundreds of them.
bool WriteBytes(const std::string& path, const void* data, size_t size)
{
    // Truncation lets the sweep reuse one path: a shorter prefix fully replaces what the file held
    // before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

class MeshWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files. The removal below clears what an earlier process with the same id may
        // have left behind.
        dir = std::filesystem::temp_directory_path() /
              ("tw-world-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes name.meshworld and gives the name to load it by.
    std::string Write(const std::string& name, const content::WorldFile& world)
    {
        const std::string path = (dir / name).string();
        // The check is EXPECT because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a string. The extension is added just for writing;
        // the constructor takes the name without it, while ReadFile takes the full file name.
        EXPECT_TRUE(content::WriteMeshWorld(path + ".meshworld", world));
        return path;
    }

    std::filesystem::path dir;
};

// A floor quad at height y as one strip of two triangles.
content::Strip Floor(float y, float size = 100.0f)
{
    // With the default size the corner is (-100, y, -100) and the edges run 200 units along z and
    // x, so the quad is centred on the y axis.
    return content::Quad({-size, y, -size}, {0, 0, 2 * size}, {2 * size, 0, 0});
}

content::WorldFile LevelWithParts(std::vector<content::WorldPart> parts)
{
    content::WorldFile world;
    world.root.parts = std::move(parts);
    return world;
}

} // namespace

TEST_F(MeshWorldTest, EmptyFileLoadsAnEmptyWorld)
{
    // The string that Write returns lives until the end of this declaration, so the pointer from
    // c_str() stays valid for the whole constructor call.
    MeshWorld world(nullptr, Write("empty", content::WorldFile()).c_str());
    EXPECT_TRUE(world.data->markers.empty());
    EXPECT_TRUE(world.data->paths.empty());
    EXPECT_TRUE(world.data->lights.empty());
    // An empty world still gets a mesh object, just one without parts. ASSERT stops the test here,
    // before the next line would go through a null pointer.
    ASSERT_NE(world.mesh, nullptr);
    EXPECT_TRUE(world.mesh->parts.empty());
    EXPECT_FALSE(world.hasChildren);
    EXPECT_TRUE(world.data->worldVertexMode);
    EXPECT_EQ(world.root, &world);
    ASSERT_NE(world.transform, nullptr);
    // Rows and columns of At count from 1, so this is the last diagonal element, which an identity
    // matrix has as 1.
    EXPECT_EQ(world.transform->At(4, 4), 1.0f);
}

TEST_F(MeshWorldTest, LightsOfOtherTypesAreOneWord)
{
    content::WorldFile file;
    content::WorldLight other;
    other.type = 2;
    content::WorldLight directional;
    directional.position = {1, 2, 3};
    directional.target = {4, 5, 6};
    directional.diffuse = {0.5f, 0.25f, 0.125f, 1};
    other.type = 1;
    // The list copies other while its type is 1, and the next line changes the third entry alone
    // to 2. The directional light keeps the default type and sits between the two, so reading too
    // much or too little for the first entry would shift its fields.
    file.lights = {other, directional, other};
    file.lights[2].type = 2;
    file.fog = {0.1f, 0.2f, 0.3f};
    file.ambient = {0.7f, 0.8f, 0.9f};
    MeshWorld world(nullptr, Write("lights", file).c_str());
    ASSERT_EQ(world.data->lights.size(), 1u);
    const Light& light = *world.data->lights[0];
    EXPECT_EQ(light.position, Vector(1, 2, 3));
    EXPECT_EQ(light.target, Vector(4, 5, 6));
    EXPECT_EQ(light.diffuse.g, 0.25f);
    EXPECT_EQ(light.specular.r, 0.75f);
    EXPECT_EQ(light.ambient.a, 1.0f);
    EXPECT_EQ(world.data->fogColor.b, 0.3f);
    EXPECT_EQ(world.data->ambientColor.r, 0.7f);
    // The test gives the fog three components. The alpha is expected as 255 although the colour
    // channels stay fractions, such as 0.3 for b.
    EXPECT_EQ(world.data->fogColor.a, 255.0f);
}

TEST_F(MeshWorldTest, LookupsByName)
{
    content::WorldFile file = LevelWithParts({content::MakePart("N:Goal", content::Material(), {Floor(0)}),
                                              content::MakePart("N:Goal", content::Material(), {Floor(10)})});
    // The two names differ in case alone. Looking up "Start" must give (1, 2, 3) and not (9, 9,
    // 9), so marker lookup ignores case and the first match in file order wins.
    file.markers = {content::MakeMarker("START", {1, 2, 3}, {0, 90, 0}), content::MakeMarker("start", {9, 9, 9})};
    file.paths = {{"Loop", {{0, 50, 0}, {10, -20, 5}, {30, 999, 0}}}};
    MeshWorld world(nullptr, Write("names", file).c_str());

    bool found = false;
    EXPECT_EQ(world.FindMarker("Start", &found), Vector(1, 2, 3));
    EXPECT_TRUE(found);
    EXPECT_EQ(world.data->markers[0]->rotation[1], 90.0f);
    // A failed lookup returns the zero vector, which could also be a real position, so callers
    // need the flag to tell the two apart. The flag is still true from the lookup above, which
    // shows that a miss clears it.
    EXPECT_EQ(world.FindMarker("FINISH", &found), Vector(0, 0, 0));
    EXPECT_FALSE(found);

    PathSpline* path = world.FindPath("LOOP");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(world.FindPath("hoop"), nullptr);
    // The file's y is dropped: the path lies in the x-z plane through the points.
    EXPECT_EQ(path->PointAt(1.0f).y, 0.0f);
    // Parameter 1 is the second point, (10, -20, 5) in the file. The tolerance is there because
    // the value comes out of a fitted cubic.
    EXPECT_NEAR(path->PointAt(1.0f).x, 10.0f, 1e-4f);
    EXPECT_NEAR(path->PointAt(1.0f).z, 5.0f, 1e-4f);

    std::vector<MeshPart*> parts;
    world.CollectPartsByName("n:goal", parts);
    // Part names, unlike marker and path names, are matched with case.
    EXPECT_TRUE(parts.empty());
    world.CollectPartsByName("N:Goal", parts);
    EXPECT_EQ(parts.size(), 2u);
}

TEST_F(MeshWorldTest, PartNamesSetTheirFlags)
{
    struct Case {
        const char* name;
        bool overlay, transparent, event, noShadow;
    };
    // The one-letter prefix counts in either case, as "o:" and "T:" show, but the colon must
    // follow directly: "TX:not" sets nothing. "(NOSHADOW)" counts in capitals alone.
    const Case cases[] = {
        {"o:sky", true, false, false, false},     {"T:glass", false, true, false, false},
        {"e:JUMP", false, false, true, false},    {"Floor(NOSHADOW)", false, false, false, true},
        {"Floor(noshadow)", false, false, false, false}, {"TX:not", false, false, false, false},
    };
    std::vector<content::WorldPart> parts;
    for (const Case& c : cases) parts.push_back(content::MakePart(c.name, content::Material(), {Floor(0)}));
    MeshWorld world(nullptr, Write("flags", LevelWithParts(parts)).c_str());
    // Parts keep their file order, so index i below pairs a part with its case. ASSERT keeps the
    // loop from running past a shorter list.
    ASSERT_EQ(world.mesh->parts.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) {
        const MeshPart& part = *world.mesh->parts[i];
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(part.overlay, cases[i].overlay);
        EXPECT_EQ(part.transparent, cases[i].transparent);
        EXPECT_EQ(part.event, cases[i].event);
        EXPECT_EQ(part.noShadow, cases[i].noShadow);
    }
}

TEST_F(MeshWorldTest, ClonesMoveApartAndLeaveTheSourceWhole)
{
    content::WorldFile file;
    content::WorldNode a, b;
    // The parts hang on the two children and the root has none, so finding "B" further down proves
    // that the search descends into children.
    a.parts = {content::MakePart("A", content::Material(), {Floor(0)})};
    b.parts = {content::MakePart("B", content::Material(), {Floor(5)})};
    file.root.children = {a, b};
    file.markers = {content::MakeMarker("M", {1, 1, 1})};
    file.paths = {{"P", {{0, 0, 0}, {10, 0, 0}}}};
    MeshWorld source(nullptr, Write("tree", file).c_str());
    ASSERT_TRUE(source.hasChildren);

    // The first clone lives on the heap so that it can be destroyed while the source and the
    // second clone are still in use.
    auto first = std::make_unique<MeshWorld>(nullptr);
    MeshWorld second(nullptr);
    first->CloneShared(&source);
    second.CloneShared(&source);
    Matrix move;
    move.Translate(100, 0, 0);
    first->MultiplyTransform(move);
    // Row 4 holds the translation, with x in column 1. The source and the second clone stay at 0
    // because each clone has its own transform.
    EXPECT_EQ(first->transform->At(4, 1), 100.0f);
    EXPECT_EQ(second.transform->At(4, 1), 0.0f);
    EXPECT_EQ(source.transform->At(4, 1), 0.0f);
    ASSERT_EQ(first->children.size(), 2u);
    // A child points at its clone root's transform and has no copy, so moving the root moves the
    // whole tree. Root and transform belong to the clone, while meshes and data are the source's
    // own objects.
    EXPECT_EQ(first->children[1]->transform, first->transform);
    EXPECT_EQ(first->children[1]->root, first.get());
    EXPECT_EQ(first->children[1]->mesh, source.children[1]->mesh);
    EXPECT_EQ(first->data, source.data);

    // Destroying a clone must not release what it shares. The lookups that follow go through the
    // source's data and meshes and through the second clone, and would touch freed memory if it
    // did.
    first.reset();
    bool found = false;
    source.FindMarker("m", &found);
    EXPECT_TRUE(found);
    ASSERT_NE(source.FindPath("p"), nullptr);
    EXPECT_EQ(source.children[0]->mesh->parts.size(), 1u);
    std::vector<MeshPart*> parts;
    second.CollectPartsByName("B", parts);
    EXPECT_EQ(parts.size(), 1u);
}

TEST_F(MeshWorldTest, VerticesInABoxAreListedOncePerTriangle)
{
    // One strip of three triangles: its third vertex is used by all three.
    content::Strip strip;
    // The vertices lie at x = 0, 10, 20, 30, 40 with z alternating between 0 and 10. The triangles
    // are (0,1,2), (1,2,3) and (2,3,4), so vertex 2 at (20, 0, 0) is in each of them.
    for (int i = 0; i < 5; i++) strip.push_back(content::MakeVertex({float(i) * 10, 0, float(i % 2) * 10}, {0, 1, 0}, 0, 0));
    content::WorldFile file = LevelWithParts({content::MakePart("Floor", content::Material(), {strip}),
                                              content::MakePart("E:Zone", content::Material(), {strip}),
                                              content::MakePart("X(NOSHADOW)", content::Material(), {strip})});
    MeshWorld world(nullptr, Write("box", file).c_str());
    BoundingBox box;
    box.minX = 15;
    box.maxX = 20; // the bound itself counts
    box.minY = box.minZ = -1;
    box.maxY = box.maxZ = 1;
    std::vector<MeshVertex*> list;
    world.CollectVerticesInBox(box, list);
    // Only vertex 2 is inside the box: its neighbours at x = 10 and 30 are outside on both x and
    // z. The event part and the no-shadow part have the same strip but add nothing; with them the
    // list would hold nine entries.
    ASSERT_EQ(list.size(), 3u);
    for (MeshVertex* v : list) EXPECT_EQ(v, &world.data->vertices[2]);
}

TEST_F(MeshWorldTest, DamagedFilesAreNotLoaded)
{
    content::WorldFile file = LevelWithParts({content::MakePart("Floor", content::MakeMaterial(1, 1, 1, "t.png"), {Floor(0)})});
    // Together with the textured part, the marker with its material, the path and the light put
    // several kinds of record in the file, so the cuts below fall inside each of them.
    file.markers = {content::MakeMarker("M", {1, 1, 1}, {}, content::MakeMaterial(1, 0, 0))};
    file.paths = {{"P", {{0, 0, 0}, {10, 0, 0}}}};
    file.lights.resize(1);
    const content::Bytes good = content::EncodeMeshWorld(file);
    const std::string path = (dir / "bad.meshworld").string();
    // Every proper prefix is tried, from the empty file to the one that lacks a single byte. Even
    // that last one must be refused.
    for (size_t cut = 0; cut < good.size(); cut++) {
        ASSERT_TRUE(WriteBytes(path, good.data(), cut));
        MeshWorld world(nullptr);
        EXPECT_FALSE(world.ReadFile(path.c_str())) << cut;
    }

    content::WorldFile farStrip = LevelWithParts({content::WorldPart()});
    farStrip.root.parts[0].name = "Far";
    // A strip of n triangles uses n + 2 vertices, so three triangles need 3 + 2 = 5 and the file
    // holds 4.
    farStrip.rawVertices.resize(4);
    farStrip.root.parts[0].rawStrips = {{3, 0}}; // needs five vertices
    content::WorldFile longName = LevelWithParts({content::MakePart(std::string(300, 'n'), content::Material(), {Floor(0)})});
    content::WorldFile deep;
    content::WorldNode* node = &deep.root;
    // Each step goes down into the child just made, which gives a chain 300 levels deep. A node's
    // child list is resized once, so the pointer into it stays valid.
    for (int i = 0; i < 300; i++) {
        node->children.resize(1);
        node = &node->children[0];
    }
    // These files are written whole by the normal writer, so they must be refused for the values
    // they hold and not for ending early.
    for (const content::WorldFile* bad : {&farStrip, &longName, &deep}) {
        ASSERT_TRUE(content::WriteMeshWorld(path, *bad));
        MeshWorld world(nullptr);
        EXPECT_FALSE(world.ReadFile(path.c_str()));
    }
}

TEST_F(MeshWorldTest, AWorldThatCannotBeLoadedSaysSo)
{
    tw_test::TestPlatform testPlatform;
    // The platform must be in place before a world is loaded: it turns the exit into an
    // ExitRequest exception and records message boxes instead of showing them.
    testPlatform.Install();
    platform::HeadlessSystem* headless = testPlatform.headless;

    content::WorldFile file = LevelWithParts({content::MakePart("Floor", content::Material(), {Floor(0)})});
    content::Bytes damaged = content::EncodeMeshWorld(file);
    damaged.resize(damaged.size() - 5);
    const std::string damagedName = (dir / "damaged").string();
    ASSERT_TRUE(platform::WriteWholeFile(damagedName + ".meshworld", damaged));
    const std::string missingName = (dir / "missing").string();

    for (const std::string& name : {damagedName, missingName}) {
        // The value -1 stays if no exit was requested, so the two checks below tell a world that
        // loaded silently from one that exited with the success code.
        int code = -1;
        try {
            MeshWorld world(nullptr, name.c_str());
        } catch (const platform::ExitRequest& exit) {
            code = exit.code;
        }
        EXPECT_NE(code, -1) << name;
        EXPECT_NE(code, 0) << name;
        // Both passes add to the same list, so back() is the box of the current name. It shows the
        // name as the caller gave it, without the extension.
        ASSERT_FALSE(headless->MessageBoxes().empty());
        EXPECT_EQ(headless->MessageBoxes().back().first, "COULD NOT LOAD");
        EXPECT_EQ(headless->MessageBoxes().back().second, name);
    }
}

// The file holds the path's points; fitting them needs several times that much memory.
TEST_F(MeshWorldTest, AWorldWhosePathDoesNotFitInMemoryCannotBeLoaded)
{
    if (!TW_ADDRESS_SPACE_LIMITS) GTEST_SKIP() << "sanitizer runtimes cannot run under an address-space limit";
    content::WorldFile file;
    content::WorldPath path{"LONG", {}};
    for (int i = 0; i < 500000; i++) path.points.push_back({float(i % 50), 0.0f, float(i)});
    file.paths.push_back(path);
    const std::string name = Write("long-path", file);
    path.points.clear();
    file.paths.clear();
    // In this style gtest starts the test binary again for the child and runs this test from its
    // beginning up to the death statement, instead of carrying on in a forked copy of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit codes keep the outcomes apart: 99 if the limit could not be set, 0 if the world
    // loaded after all, 1 for the expected failure. Exits are not intercepted here because the
    // child process really has to end, and the text is matched against its stderr.
    EXPECT_EXIT(
        {
            tw_test::TestPlatform testPlatform({.interceptExit = false});
            if (!tw_test::LimitAddressSpace(size_t(64) << 20)) std::_Exit(99);
            MeshWorld world(nullptr, name.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "COULD NOT LOAD");
}

TEST_F(MeshWorldTest, SecondLoadReadsTheCacheAndAStaleOneIsRebuilt)
{
    Graphics graphics(nullptr);
    graphics.vertexCaching = true;
    content::WorldFile file = LevelWithParts({content::MakePart("A", content::Material(), {Floor(0)}),
                                              content::MakePart("B", content::Material(), {Floor(10)})});
    const std::string name = Write("cached", file);
    const std::string cache = name + ".cached";
    {
        // The inner scope destroys the world before the cache file is examined. Two floors of two
        // triangles each give the 4 faces, and the second part gets attribute id 1.
        MeshWorld first(&graphics, name.c_str());
        ASSERT_TRUE(first.data->renderMesh);
        EXPECT_EQ(first.data->renderMesh->FaceCount(), 4);
        EXPECT_EQ(first.mesh->parts[1]->attributeId, 1);
    }
    ASSERT_TRUE(platform::FileExists(cache));
    const auto written = std::filesystem::last_write_time(cache);

    // Unchanged: the file is read and left alone.
    std::filesystem::last_write_time(cache, written - std::chrono::hours(1));
    // The time is read back because a file system may store it more coarsely than it was set. A
    // rewritten cache would carry a time about an hour later than this one.
    const auto aged = std::filesystem::last_write_time(cache);
    {
        MeshWorld second(&graphics, name.c_str());
        ASSERT_TRUE(second.data->renderMesh);
        EXPECT_EQ(second.data->renderMesh->FaceCount(), 4);
    }
    EXPECT_EQ(std::filesystem::last_write_time(cache), aged);

    // The level changed under the same name: the cache is rebuilt from the new geometry.
    file.root.parts[1].strips = {Floor(10), Floor(20)};
    // The second part now has two floors, so the rebuilt mesh has 2 + 4 = 6 faces. A stale cache
    // would still give 4.
    Write("cached", file);
    {
        MeshWorld third(&graphics, name.c_str());
        ASSERT_TRUE(third.data->renderMesh);
        EXPECT_EQ(third.data->renderMesh->FaceCount(), 6);
    }
    EXPECT_NE(std::filesystem::last_write_time(cache), aged);
}

TEST(MeshWorldSubdivide, FacesGoToTheFirstCellTheyTouch)
{
    MeshWorld world(nullptr);
    world.SetMesh(new Mesh(nullptr), true);
    world.mesh->SetMaterials(new Material[1], 1, true);
    world.mesh->parts.push_back(std::make_unique<MeshPart>());
    // Nine small triangles on a 3 x 3 grid, 100 units apart.
    for (int i = 0; i < 9; i++) {
        MeshTriangle t;
        const float x = float(i % 3) * 100.0f + 10.0f, z = float(i / 3) * 100.0f + 10.0f;
        const float corners[3][2] = {{0, 0}, {0, 10}, {10, 0}};
        for (int k = 0; k < 3; k++) {
            t.vertices[k].x = x + corners[k][0];
            t.vertices[k].z = z + corners[k][1];
            // No loader runs here, so the box has to be grown by hand. It ends up spanning 10 to
            // 220 on x and z; an even split in three gives cells 70 wide, and the triangles at 10,
            // 110 and 210 each fit inside one.
            world.mesh->box.Include(t.vertices[k].x, 0.0f, t.vertices[k].z);
        }
        world.mesh->parts[0]->triangles.push_back(t);
    }
    world.Subdivide(3, 1, 3, false);
    EXPECT_TRUE(world.hasChildren);
    ASSERT_EQ(world.children.size(), 9u);
    // Triangles are moved to the children, not copied, so the parent's part is left empty.
    EXPECT_TRUE(world.mesh->parts[0]->triangles.empty());
    for (auto& child : world.children) {
        ASSERT_EQ(child->mesh->parts.size(), 1u);
        EXPECT_EQ(child->mesh->parts[0]->triangles.size(), 1u);
        EXPECT_EQ(child->transform, world.transform);
    }
}
