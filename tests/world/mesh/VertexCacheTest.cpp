/*
 * Checks that VertexCache turns a stream of triangle corners into shared vertices and indices, and
 * that its cache file is reused, replaced or ignored as it should be. A run opens the cache, adds
 * the corners and builds a RenderMesh. The corners are added even when a file was loaded, because
 * comparing them with it is how stale contents are found. Tests in the fixture share a file path
 * and a Graphics whose vertexCaching flag switches the file on and off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/graphics/Graphics.h"
#include "platform/files/Files.h"
#include "world/mesh/RenderMesh.h"
#include "world/mesh/VertexCache.h"

namespace {

// The texture coordinate u lets two vertices share a position and still differ.
MeshVertex V(float x, float z, float u = 0.0f)
{
    MeshVertex v;
    v.x = x;
    v.z = z;
    v.ny = 1.0f;
    v.u = u;
    return v;
}

class VertexCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("tw-vcache-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "quad.cached").string();
        graphics.vertexCaching = true;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Two triangles sharing the edge (1, 0)-(0, 1); the second is offset by shift.
    static void AddQuad(VertexCache& cache, float shift = 0.0f)
    {
        for (MeshVertex v : {V(0, 0), V(0, 1), V(1, 0), V(1, 0), V(0, 1), V(1 + shift, 1)}) cache.AddVertex(v);
    }

    // One run of a user: open, add, build, close.
    std::unique_ptr<RenderMesh> Run(float shift, bool* loaded = nullptr)
    {
        VertexCache cache;
        // The last argument is four bytes for each corner that will be added: six corners make 24.
        cache.Open(file.c_str(), &graphics, 4 * 6);
        // Loaded() is read before any corner is added, so it tells only whether Open accepted the
        // file, not whether the contents match.
        if (loaded) *loaded = cache.Loaded();
        AddQuad(cache, shift);
        auto mesh = cache.BuildMesh();
        // The cache is destroyed on return, so callers look at a mesh that has outlived it.
        return mesh;
    }

    std::filesystem::path dir;
    std::string file;
    Graphics graphics{nullptr};
};

} // namespace

TEST_F(VertexCacheTest, VerticesAreSharedOnlyFromTheWindowOn)
{
    VertexCache shared;
    shared.Open(nullptr, &graphics, 24);
    AddQuad(shared);
    EXPECT_EQ(shared.vertices.size(), 4u);
    // Corners 3 and 4 repeat vertices 2 and 1, so the six corners need four vertices.
    EXPECT_EQ(shared.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));

    VertexCache windowed;
    windowed.Open(nullptr, &graphics, 24);
    for (MeshVertex v : {V(0, 0), V(0, 1), V(1, 0)}) windowed.AddVertex(v);
    // Vertices from before the window are no longer candidates for sharing. (1, 0) and (0, 1) are
    // stored again, which makes six vertices instead of four.
    windowed.StartWindow();
    windowed.currentAttribute = 7;
    for (MeshVertex v : {V(1, 0), V(0, 1), V(1, 1)}) windowed.AddVertex(v);
    EXPECT_EQ(windowed.vertices.size(), 6u);
    // There is one attribute per triangle, taken from currentAttribute, so the change to 7 affects
    // only the second.
    EXPECT_EQ(windowed.attributes, (std::vector<int32_t>{0, 7}));

    VertexCache uv;
    uv.Open(nullptr, &graphics, 24);
    uv.AddVertex(V(0, 0));
    uv.AddVertex(V(0, 0, 0.5f));
    uv.AddVertex(V(0, 0));
    EXPECT_EQ(uv.vertices.size(), 2u);
    // The different u forces a new vertex, while the third corner still finds the first one,
    // although it is not the latest.
    EXPECT_EQ(uv.indices, (std::vector<uint32_t>{0, 1, 0}));
}

TEST_F(VertexCacheTest, FileIsWrittenOnceAndReadBackWhileItMatches)
{
    bool loaded = true;
    auto first = Run(0.0f, &loaded);
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(platform::FileExists(file));
    const int64_t size = platform::FileSize(file);

    auto second = Run(0.0f, &loaded);
    EXPECT_TRUE(loaded);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->indices, first->indices);
    EXPECT_EQ(second->VertexCount(), 4);
    EXPECT_EQ(platform::FileSize(file), size);

    // Changed geometry of the same size: the old file is noticed, rebuilt and replaced.
    auto changed = Run(5.0f, &loaded);
    // The stale file is well formed and has the expected size, so Open takes it. The difference
    // shows only at the last corner, whose x is now 1 + 5 = 6.
    EXPECT_TRUE(loaded);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->vertices.back().x, 6.0f);
    Run(5.0f, &loaded);
    EXPECT_TRUE(loaded);
    VertexCache check;
    check.Open(file.c_str(), &graphics, 24);
    ASSERT_TRUE(check.Loaded());
    // No corners are added here, so the 6 must have come from the file.
    EXPECT_EQ(check.vertices[3].x, 6.0f);
}

TEST_F(VertexCacheTest, DamagedOrForeignFilesAreRebuilt)
{
    Run(0.0f);
    std::vector<uint8_t> good;
    ASSERT_TRUE(platform::ReadWholeFile(file, good, SIZE_MAX));

    std::vector<std::vector<uint8_t>> bad;
    // The cuts leave less than the magic, a file that stops early in the vertex data, and a file
    // lacking just its final byte.
    for (size_t cut : {size_t(3), size_t(20), good.size() - 1}) bad.emplace_back(good.begin(), good.begin() + long(cut));
    bad.push_back(good);
    bad.back()[0] = 0xEE; // magic
    bad.push_back(good);
    bad.back()[4] ^= 0x01; // version
    bad.push_back(good);
    // The offset skips 12 leading bytes and four 32-byte vertices to reach the index data. With
    // four vertices the largest valid index is 3.
    bad.back()[12 + 4 * 32 + 4] = 9; // an index beyond the vertices
    bad.push_back(good);
    bad.back().push_back(0); // longer than its counts say
    for (uint32_t count : {0xFFFFFFFFu, 9u, 5u}) {
        bad.push_back(good); // a stream count that does not fit the six indices
        // Overwrites a 32-bit count 12 bytes before the end, low byte first. The shift amount is 8
        // * b, so 9 is written as 09 00 00 00.
        for (int b = 0; b < 4; b++) bad.back()[bad.back().size() - 12 + b] = uint8_t(count >> 8 * b);
    }
    for (size_t i = 0; i < bad.size(); i++) {
        ASSERT_TRUE(platform::WriteWholeFile(file, bad[i]));
        bool loaded = true;
        auto mesh = Run(0.0f, &loaded);
        EXPECT_FALSE(loaded) << i;
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->VertexCount(), 4) << i;
        std::vector<uint8_t> rewritten;
        ASSERT_TRUE(platform::ReadWholeFile(file, rewritten, SIZE_MAX));
        // Comparing whole files requires the writer to give identical bytes for identical
        // geometry.
        EXPECT_EQ(rewritten, good) << i;
    }
}

TEST_F(VertexCacheTest, WithCachingOffNoFileIsReadOrWritten)
{
    graphics.vertexCaching = false;
    Run(0.0f);
    EXPECT_FALSE(platform::FileExists(file));
    graphics.vertexCaching = true;
    // Puts a valid file in place, so the next run with caching off proves that an existing file is
    // ignored too.
    Run(0.0f);
    graphics.vertexCaching = false;
    bool loaded = true;
    Run(0.0f, &loaded);
    EXPECT_FALSE(loaded);
}

TEST_F(VertexCacheTest, MoreVerticesThanSixteenBitsKeepTheirIndices)
{
    // 90000 is beyond the 65536 values of a 16-bit index. Cut to 16 bits, the last index 89999
    // would turn into 24463.
    const int triangles = 30000; // 90000 distinct vertices
    auto fill = [&](VertexCache& cache) {
        for (int t = 0; t < triangles; t++)
            for (int k = 0; k < 3; k++) cache.AddVertex(V(float(t), float(k)));
    };
    std::vector<uint32_t> built;
    {
        VertexCache cache;
        // Four bytes for each of the 90000 corners, and the same size is needed when the file is
        // opened again.
        cache.Open(file.c_str(), &graphics, 4 * 3 * triangles);
        fill(cache);
        EXPECT_EQ(cache.vertices.size(), size_t(3 * triangles));
        auto mesh = cache.BuildMesh();
        ASSERT_TRUE(mesh);
        built = mesh->indices;
        EXPECT_EQ(*std::max_element(built.begin(), built.end()), uint32_t(3 * triangles - 1));
    }
    VertexCache again;
    again.Open(file.c_str(), &graphics, 4 * 3 * triangles);
    ASSERT_TRUE(again.Loaded());
    fill(again);
    auto mesh = again.BuildMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->indices, built);
}
