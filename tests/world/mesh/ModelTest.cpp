/*
 * Checks how a Model picks its source file and how it hands triangles over to another Model. The
 * first test puts a binary and a text mesh side by side under one base name and loads that name.
 * The second builds a source model in memory, moves or copies the triangles touching a box into
 * new models, and finally gathers the source's materials into a list. Its steps depend on each
 * other, since the first successful extraction shrinks the source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/writers/MeshWriter.h"
#include "content/writers/Shapes.h"
#include "engine/graphics/Material.h"
#include "world/mesh/MaterialList.h"
#include "world/mesh/Model.h"

namespace {

// Makes a right triangle in the plane y = 0 with its square corner at (x, z) and legs of 10 along
// +x and +z.
MeshTriangle Triangle(float x, float z)
{
    MeshTriangle t;
    const float corners[3][2] = {{0, 0}, {0, 10}, {10, 0}};
    for (int k = 0; k < 3; k++) {
        t.vertices[k].x = x + corners[k][0];
        t.vertices[k].z = z + corners[k][1];
        t.vertices[k].ny = 1.0f;
    }
    return t;
}

} // namespace

TEST(Model, BinaryMeshWinsOverTextMesh)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tw-model-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The name has no extension; Load finds the ".mesh" and ".ase" files from it.
    const std::string name = (dir / "thing").string();
    content::MeshFile file;
    content::MeshFilePart part;
    part.strips = content::BoxShape({0, 0, 0}, {10, 10, 10});
    file.parts = {part};
    ASSERT_TRUE(content::WriteMesh(name + ".mesh", file));
    std::ofstream(name + ".ase") << "*GEOMOBJECT {\r\n"; // would give an empty part if it were read
    Model model(nullptr);
    ASSERT_TRUE(model.Load(name.c_str(), true));
    EXPECT_FALSE(model.importedFromAse);
    ASSERT_EQ(model.mesh->parts.size(), 1u);
    EXPECT_EQ(model.mesh->parts[0]->strips.size(), 6u);
    EXPECT_TRUE(model.hasRenderMeshes);

    Model none(nullptr);
    EXPECT_FALSE(none.Load((dir / "nothing").string().c_str(), true));
    std::filesystem::remove_all(dir);
}

TEST(Model, ExtractFacesTakesWhatTouchesTheBox)
{
    Model source(nullptr);
    source.SetMesh(new Mesh(nullptr), true);
    source.mesh->SetMaterials(new Material[2], 2, true);
    // Triangles start at x = 0, 100 and 200, at z = 0 in part 0 and z = 100 in part 1, so a narrow
    // box can pick out one per part.
    for (int p = 0; p < 2; p++) {
        source.mesh->parts.push_back(std::make_unique<MeshPart>());
        source.mesh->parts.back()->materialIndex = p;
        for (int i = 0; i < 3; i++) source.mesh->parts.back()->triangles.push_back(Triangle(float(i) * 100, float(p) * 100));
    }

    BoundingBox far;
    far.minX = far.minY = far.minZ = 5000;
    far.maxX = far.maxY = far.maxZ = 6000;
    Model cell(nullptr);
    EXPECT_FALSE(cell.ExtractFaces(&source, far, false));
    // An extraction that finds nothing must leave the source as it was.
    EXPECT_EQ(source.mesh->parts[0]->triangles.size(), 3u);

    BoundingBox near; // touches the first triangle of each part
    near.minX = -5;
    near.maxX = 5;
    near.minY = -5;
    near.maxY = 5;
    near.minZ = -5;
    near.maxZ = 105;
    ASSERT_TRUE(cell.ExtractFaces(&source, near, false));
    ASSERT_EQ(cell.mesh->parts.size(), 2u);
    EXPECT_EQ(cell.mesh->parts[1]->materialIndex, 1);
    EXPECT_EQ(cell.mesh->parts[1]->triangles.size(), 1u);
    EXPECT_EQ(source.mesh->parts[0]->triangles.size(), 2u);
    // The cell borrows the source's material array instead of copying it, so the source mesh has
    // to outlive the cell.
    EXPECT_EQ(cell.mesh->materials, source.mesh->materials);
    EXPECT_FALSE(cell.mesh->ownsMaterials);
    // The box is measured from whole triangles, not clipped to the query: part 1's triangle runs
    // from z = 100 to 110 although the query ends at 105.
    EXPECT_EQ(cell.mesh->box.maxZ, 110.0f);

    // With keep the source holds on to what it gave.
    near.minX += 100;
    // Now x runs from 95 to 105, which touches the second triangle of each part, at x = 100.
    near.maxX += 100;
    Model kept(nullptr);
    ASSERT_TRUE(kept.ExtractFaces(&source, near, true));
    EXPECT_EQ(kept.mesh->parts.size(), 2u);
    EXPECT_EQ(source.mesh->parts[1]->triangles.size(), 2u);

    MaterialList list;
    source.CollectMaterials(&list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_NE(list.Get(0), &source.mesh->materials[0]); // copies, owned by the list
}
