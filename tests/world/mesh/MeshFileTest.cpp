/*
 * Builds mesh files with the content writers, loads them back through Mesh::LoadMesh and compares
 * the result with what was put in. The fixture gives each test a scratch folder, so a test writes
 * its file, loads it by full path and leaves nothing behind. Most meshes get a null Graphics and
 * are checked for geometry, materials and the cache name; the texture test needs a real Graphics
 * and an installed test platform. Damaged input is made by cutting or patching the encoded bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/writers/MeshWriter.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "platform/files/Files.h"
#include "tests/support/TestPlatform.h"
#include "world/mesh/Mesh.h"

namespace {

// Plain unsynchronised writes: a damaged-file sweep writes hundreds of them.
bool WriteBytes(const std::string& path, const void* data, size_t size)
{
    // Truncating makes the file hold exactly size bytes whatever was at the path before. A size of
    // zero leaves an empty file, which is the first case of the sweep.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

// Owns one scratch folder per test. SetUp makes it and TearDown deletes it with all its contents,
// so tests must keep their files under Path().
class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent test processes apart, and the test name keeps tests
        // within one process apart.
        dir = std::filesystem::temp_directory_path() /
              ("tw-meshfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids get reused, so a folder
        // with this name may still hold old files.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

// Makes a zigzag strip in the plane y = 0, with x rising by one per vertex. A strip of n triangles
// takes n + 2 vertices: StripOf(3, 0) gives five, with x from 0 to 4 and z going 0, 1, 0, 1, 0.
content::Strip StripOf(int triangles, float x)
{
    content::Strip strip;
    for (int i = 0; i < triangles + 2; i++)
        strip.push_back(content::MakeVertex({x + float(i), 0, float(i % 2)}, {0, 1, 0}, 0, 0));
    return strip;
}

} // namespace

TEST_F(MeshFileTest, StripsArePackedInPartAndStripOrder)
{
    content::MeshFile file;
    content::MeshFilePart part;
    part.name = "Body";
    // Three triangles take 5 vertices and one takes 3, so 8 are packed and the second strip starts
    // at index 5. Starting that strip at x = 100 makes its first vertex easy to recognise.
    part.strips = {StripOf(3, 0), StripOf(1, 100)};
    file.parts.push_back(part);
    ASSERT_TRUE(content::WriteMesh(Path("two.mesh"), file));

    Mesh mesh(nullptr);
    ASSERT_TRUE(mesh.LoadMesh(Path("two.mesh").c_str()));
    ASSERT_EQ(mesh.parts.size(), 1u);
    const MeshPart& loaded = *mesh.parts[0];
    EXPECT_EQ(loaded.name, "Body");
    EXPECT_TRUE(loaded.stripped);
    ASSERT_EQ(loaded.strips.size(), 2u);
    EXPECT_EQ(mesh.packedVertices.size(), 8u);
    EXPECT_EQ(loaded.strips[0]->firstPackedVertex, 0);
    EXPECT_EQ(loaded.strips[1]->firstPackedVertex, 5);
    EXPECT_EQ(mesh.packedVertices[5].x, 100.0f);
    EXPECT_EQ(mesh.cacheName, Mesh::CacheNameFor(Path("two.mesh")));
}

TEST_F(MeshFileTest, NoPartsGiveAnEmptyMeshWithTheFilesBox)
{
    content::MeshFile file;
    // Without parts there are no vertices to measure, so the box checked below can only have come
    // from the file.
    file.hasBox = true;
    file.box = {{-1, -2, -3}, {4, 5, 6}};
    ASSERT_TRUE(content::WriteMesh(Path("empty.mesh"), file));
    Mesh mesh(nullptr);
    ASSERT_TRUE(mesh.LoadMesh(Path("empty.mesh").c_str()));
    EXPECT_EQ(mesh.materialCount, 0);
    EXPECT_TRUE(mesh.parts.empty());
    EXPECT_EQ(mesh.box.minX, -1.0f);
    EXPECT_EQ(mesh.box.minZ, -3.0f);
    EXPECT_EQ(mesh.box.maxY, 5.0f);
}

TEST_F(MeshFileTest, MaterialsFollowTheFile)
{
    content::MeshFile file;
    // The two parts differ only in alpha, so the differing translucent flags must come from it:
    // 0.5 is translucent, 1.0 is not. Each part brings its own material, hence part 1 uses
    // material 1.
    for (float alpha : {0.5f, 1.0f}) {
        content::MeshFilePart part;
        part.material = content::MakeMaterial(0.25f, 0.5f, 0.75f, "", alpha);
        part.material.power = 12.0f;
        part.material.stencil = 1;
        part.strips = {StripOf(1, 0)};
        file.parts.push_back(part);
    }
    ASSERT_TRUE(content::WriteMesh(Path("m.mesh"), file));
    Mesh mesh(nullptr);
    ASSERT_TRUE(mesh.LoadMesh(Path("m.mesh").c_str()));
    ASSERT_EQ(mesh.materialCount, 2);
    EXPECT_TRUE(mesh.materials[0].translucent);
    EXPECT_FALSE(mesh.materials[1].translucent);
    EXPECT_EQ(mesh.materials[1].desc.diffuse.g, 0.5f);
    EXPECT_EQ(mesh.materials[1].desc.power, 12.0f);
    EXPECT_TRUE(mesh.materials[1].stencil);
    EXPECT_EQ(mesh.parts[1]->materialIndex, 1);
}

TEST(MeshCacheName, IsThePathUpToItsFirstDot)
{
    // The cut is made at the first dot of the whole path, not of the file name. A dot in a folder
    // name therefore drops everything after it: "data.v2\\Meshes\\Sphere.mesh" becomes
    // "data.cached", so paths sharing that prefix share one cache name.
    const std::pair<const char*, const char*> cases[] = {
        {"Meshes\\Sphere.mesh", "Meshes\\Sphere.cached"},
        {"levels\\level1.meshworld", "levels\\level1.cached"},
        {"data.v2\\Meshes\\Sphere.mesh", "data.cached"},
        {"NoExtension", "NoExtension.cached"},
    };
    for (auto& [path, cache] : cases) EXPECT_EQ(Mesh::CacheNameFor(path), cache) << path;
}

TEST_F(MeshFileTest, DamagedFilesFailWithoutReadingPastThem)
{
    content::MeshFile file;
    content::MeshFilePart part;
    part.name = "P";
    part.material.texture = "wood.png";
    part.strips = {StripOf(2, 0), StripOf(4, 10)};
    file.parts = {part, part};
    // The undamaged bytes stay in memory as the source for the cuts and for the patched part
    // count.
    const content::Bytes good = content::EncodeMesh(file);

    // Every cut of a good file fails cleanly.
    for (size_t cut = 0; cut < good.size(); cut++) {
        ASSERT_TRUE(WriteBytes(Path("cut.mesh"), good.data(), cut));
        Mesh mesh(nullptr);
        EXPECT_FALSE(mesh.LoadMesh(Path("cut.mesh").c_str())) << cut;
        // A cut in the second part comes after a complete first one, so a failed load must also
        // drop the parts it had already read.
        EXPECT_TRUE(mesh.parts.empty());
    }

    // Counts and lengths that the file cannot hold.
    content::MeshFilePart longName = part;
    // The writer accepts this 300-character name; it is the loader that has to refuse it.
    longName.material.texture = std::string(300, 'a');
    content::MeshFile badTexture;
    badTexture.parts = {longName};
    ASSERT_TRUE(content::WriteMesh(Path("texture.mesh"), badTexture));
    content::Bytes hugeStrip = content::EncodeMesh(file);
    // The terms add up to 118, the top byte of a 32-bit count stored low byte first. The count 2
    // becomes 0x7f000002, still positive as a signed number, so a check for negative counts alone
    // would let it through.
    hugeStrip[4 + 4 + 2 + 12 + 64 + 4 + 4 + 4 + 4 + 9 + 4 + 3] = 0x7f; // first strip's triangle count
    ASSERT_TRUE(platform::WriteWholeFile(Path("strip.mesh"), hugeStrip));
    content::Bytes hugeCount = good;
    // Sets the top byte of the leading part count, turning 2 into 0x40000002.
    hugeCount[3] = 0x40;
    ASSERT_TRUE(platform::WriteWholeFile(Path("count.mesh"), hugeCount));
    // The last name is never written, so it covers a file that cannot be opened.
    for (const char* name : {"texture.mesh", "strip.mesh", "count.mesh", "missing.mesh"}) {
        Mesh mesh(nullptr);
        EXPECT_FALSE(mesh.LoadMesh(Path(name).c_str())) << name;
    }
}

// A texture name that leaves the data folder is not looked for; the mesh loads untextured.
TEST_F(MeshFileTest, TextureNamesOutsideTheDataFolderAreRefused)
{
    tw_test::TestPlatform testPlatform;
    testPlatform.Install();
    const std::string outside = Path("secret.png");
    content::MeshFile file;
    // Only the first name stays inside the data folder. The others leave it by an absolute path,
    // by a leading "..", by climbing out after entering a subfolder, and by a drive letter.
    for (const std::string& name : {std::string("wood.png"), outside, std::string("..\\secret.png"),
                                    std::string("textures\\..\\..\\secret.png"), std::string("C:\\secret.png")}) {
        content::MeshFilePart part;
        part.material.texture = name;
        part.strips = {StripOf(1, 0)};
        file.parts.push_back(part);
    }
    ASSERT_TRUE(content::WriteMesh(Path("outside.mesh"), file));
    Graphics graphics(nullptr);
    {
        // The inner block destroys the mesh before the textures are counted, so the count of zero
        // shows that the mesh released its texture.
        Mesh mesh(&graphics);
        ASSERT_TRUE(mesh.LoadMesh(Path("outside.mesh").c_str()));
        ASSERT_EQ(mesh.materialCount, 5);
        ASSERT_TRUE(mesh.materials[0].texture);
        EXPECT_STREQ(mesh.materials[0].texture->name.Text(), "wood.png");
        for (int i = 1; i < 5; i++)
            EXPECT_EQ(mesh.materials[i].texture, nullptr) << file.parts[size_t(i)].material.texture;
    }
    EXPECT_EQ(graphics.textures.Count(), 0) << "only the one texture inside was asked for, and it is given back";
}
