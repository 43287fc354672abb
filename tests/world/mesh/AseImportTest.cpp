/*
 * Writes small scenes as ASE text, imports them and compares the meshes with the scenes they came
 * from. TwoParts supplies the scene for most tests: one hand-made triangle and one box. Some tests
 * edit the encoded text before importing it, to show what the importer does with an empty line,
 * with indices out of range and with counts larger than the data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/writers/AseWriter.h"
#include "content/writers/Shapes.h"
#include "engine/graphics/Material.h"
#include "world/mesh/AseImport.h"
#include "world/mesh/Mesh.h"
#include "world/mesh/Model.h"
#include "world/mesh/RenderMesh.h"
#include "tests/support/AddressSpaceLimit.h"

namespace {

class AseImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("tw-ase-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its name is returned. Binary mode keeps the line ends exactly as the test wrote
        // them.
        std::ofstream(path + ".ase", std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir;
};

// The triangles of a box, as the game's frame has them.
std::vector<std::array<content::MeshVertex, 3>> BoxTriangles()
{
    std::vector<std::array<content::MeshVertex, 3>> out;
    for (const content::Strip& strip : content::BoxShape({0, 0, 0}, {10, 20, 30}, 10))
        for (auto& t : content::StripTriangles(strip)) out.push_back(t);
    return out;
}

content::AseFile TwoParts()
{
    content::AseFile file;
    file.materials = {content::MakeMaterial(0.2f, 0.4f, 0.6f, "", 0.7f), content::MakeMaterial(1, 1, 1)};
    file.materials[0].power = 25.0f;
    file.materials[1].stencil = 1;
    content::AsePart first;
    first.material = 1;
    first.position = {5, 6, 7};
    // The three corners differ in position, normal and texture pair, so a swapped corner or a
    // mixed-up index shows in the checks.
    first.triangles = {{content::MakeVertex({1, 3, 2}, {0, 1, 0}, 0.25f, 0.25f),
                        content::MakeVertex({4, 3, 2}, {0, 0, 1}, 0.5f, 0.75f),
                        content::MakeVertex({1, 3, 8}, {1, 0, 0}, 1.0f, 0.0f)}};
    content::AsePart second;
    second.triangles = BoxTriangles();
    file.parts = {first, second};
    return file;
}

} // namespace

TEST_F(AseImportTest, ConvertsTheFilesFrameAndMaterials)
{
    const std::string name = Write("two", content::EncodeAse(TwoParts()));
    Mesh mesh(nullptr);
    // With false as the last argument the triangles stay as they were read, so they can be
    // compared one by one.
    ASSERT_TRUE(ImportAse(name.c_str(), &mesh, false));
    ASSERT_EQ(mesh.parts.size(), 2u);
    ASSERT_EQ(mesh.materialCount, 2);

    // The file holds (1, 2, 3) for the game's (1, 3, 2), faces reversed, v flipped.
    const MeshPart& first = *mesh.parts[0];
    EXPECT_FALSE(first.stripped);
    EXPECT_FALSE(first.hasName);
    EXPECT_EQ(first.materialIndex, 1);
    // The part's position is kept in extra and is not added to the vertices: vertex 0 still has x
    // = 1 although the position's x is 5.
    EXPECT_EQ(first.extra[1], 6.0f);
    ASSERT_EQ(first.triangles.size(), 1u);
    const MeshTriangle& t = first.triangles[0];
    EXPECT_EQ(t.vertices[0].x, 1.0f);
    EXPECT_EQ(t.vertices[0].y, 3.0f);
    EXPECT_EQ(t.vertices[0].z, 2.0f);
    EXPECT_EQ(t.vertices[1].x, 4.0f);
    EXPECT_EQ(t.vertices[2].z, 8.0f);
    EXPECT_FLOAT_EQ(t.vertices[0].v, 0.25f);
    EXPECT_FLOAT_EQ(t.vertices[1].u, 0.5f);
    EXPECT_FLOAT_EQ(t.vertices[1].v, 0.75f);
    // Vertex normals replace the face normal, each on its own vertex.
    EXPECT_FLOAT_EQ(t.vertices[1].nz, 1.0f);
    EXPECT_FLOAT_EQ(t.vertices[2].nx, 1.0f);
    // The first triangle reaches only z = 8. The 30 comes from the box in the second part, so the
    // mesh's bounds cover all its parts.
    EXPECT_EQ(mesh.box.maxZ, 30.0f);

    const Material& translucent = mesh.materials[0];
    // The alpha of 0.7 is what makes this material translucent; the second one keeps the default
    // alpha and is opaque.
    EXPECT_TRUE(translucent.translucent);
    EXPECT_NEAR(translucent.desc.diffuse.a, 0.7f, 1e-4f);
    EXPECT_NEAR(translucent.desc.emissive.a, 0.7f, 1e-4f);
    EXPECT_NEAR(translucent.desc.diffuse.g, 0.4f, 1e-4f);
    EXPECT_NEAR(translucent.desc.power, 25.0f, 1e-3f);
    EXPECT_FALSE(mesh.materials[1].translucent);
    EXPECT_TRUE(mesh.materials[1].stencil);
}

TEST_F(AseImportTest, OptimiseStripsAndPacks)
{
    const std::string name = Write("box", content::EncodeAse(TwoParts()));
    Mesh mesh(nullptr);
    ASSERT_TRUE(ImportAse(name.c_str(), &mesh, true));
    const MeshPart& box = *mesh.parts[1];
    EXPECT_TRUE(box.stripped);
    EXPECT_TRUE(box.triangles.empty());
    int triangles = 0;
    // A box has six sides of two triangles. All 12 must survive, in fewer than 12 strips, which
    // proves that some were joined.
    for (auto& strip : box.strips) triangles += strip->triangleCount;
    EXPECT_EQ(triangles, 12);
    EXPECT_LT(box.strips.size(), 12u);
    size_t packed = 0;
    for (auto& part : mesh.parts)
        for (auto& strip : part->strips) packed += size_t(strip->VertexCount());
    // The packed array holds the vertices of all strips in all parts, one entry for each strip
    // vertex.
    EXPECT_EQ(mesh.packedVertices.size(), packed);

    // A model without a binary file falls back to the text mesh.
    Model model(nullptr);
    ASSERT_TRUE(model.Load(name.c_str(), true));
    EXPECT_TRUE(model.importedFromAse);
    ASSERT_TRUE(model.mesh->parts[1]->renderMesh);
    EXPECT_EQ(model.mesh->parts[1]->renderMesh->FaceCount(), 12);
}

TEST_F(AseImportTest, AnEmptyLineEndsTheImport)
{
    std::string text = content::EncodeAse(TwoParts());
    // The inner search finds the first object and the outer one starts a character later, so the
    // empty line goes right before the second object.
    text.insert(text.find("*GEOMOBJECT", text.find("*GEOMOBJECT") + 1), "\r\n");
    Mesh mesh(nullptr);
    ASSERT_TRUE(ImportAse(Write("cut", text).c_str(), &mesh, false));
    // Ending early still counts as success, and the part read before the empty line is kept. A
    // file that does not exist is a failure.
    ASSERT_EQ(mesh.parts.size(), 1u);
    EXPECT_EQ(mesh.parts[0]->triangles.size(), 1u);

    Mesh missing(nullptr);
    EXPECT_FALSE(ImportAse((dir / "none").string().c_str(), &missing, false));
}

TEST_F(AseImportTest, IndicesOutsideTheirArraysAreIgnored)
{
    std::string text = content::EncodeAse(TwoParts());
    // Point one face at a vertex, one texture face at a pair and one material reference at a
    // material the file does not have.
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        // Without this check an edit that finds nothing would leave the text intact, and the test
        // would no longer try the bad index. ASSERT leaves just the lambda, not the test.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("*MESH_FACE 0: A: 0 B: 2 C: 1", "*MESH_FACE 0: A: 0 B: 99999 C: 1");
    replace("*MESH_TFACE 0 0 2 1", "*MESH_TFACE 0 0 -5 1");
    replace("*MATERIAL_REF 1", "*MATERIAL_REF 7");
    // The trailing space in the pattern keeps it from matching indices such as 10 or 11.
    replace("*MESH_VERTEX 1 ", "*MESH_VERTEX 123456 ");
    Mesh mesh(nullptr);
    ASSERT_TRUE(ImportAse(Write("bad", text).c_str(), &mesh, true));
    ASSERT_EQ(mesh.parts.size(), 2u);
    // The part stays, but its single face is dropped because a corner has no vertex. Material 7 of
    // two falls back to 0.
    EXPECT_TRUE(mesh.parts[0]->triangles.empty() && mesh.parts[0]->strips.empty());
    EXPECT_EQ(mesh.parts[0]->materialIndex, 0);
}

// Counts say how large an array is, but only the lines after them can fill it: a file of a
// hundred bytes that claims millions of faces over and over costs what its lines hold.
TEST_F(AseImportTest, CountsAreBoundByWhatTheFileHolds)
{
    std::string text = "*GEOMOBJECT\r*MESH_NUMVERTEX 16000000\r*MESH_VERTEX 2 1 2 3\r";
    // If space were reserved from the count, three 4-byte indices for each of 16,777,215 faces
    // would take about 201 MB, far above the 64 MB limit used below.
    for (int i = 0; i < 6; i++) text += "*MESH_NUMFACES 16777215\r*MESH_NUMTVERTEX 16000000\r";
    text += "*MESH_FACE 0: A: 2 B: 2 C: 2\r";
    const std::string name = Write("claims", text);
    // The one face uses vertex 2 for all its corners. Its file position (1, 2, 3) becomes (1, 3,
    // 2) in the game's frame, hence y = 3.
    auto importsTheOneFace = [&name] {
        Mesh mesh(nullptr);
        return ImportAse(name.c_str(), &mesh, false) && mesh.parts.size() == 1 &&
               mesh.parts[0]->triangles.size() == 1 && mesh.parts[0]->triangles[0].vertices[0].y == 3.0f;
    };
    tw_test::ExpectWithLittleMemory(importsTheOneFace, size_t(64) << 20);
}
