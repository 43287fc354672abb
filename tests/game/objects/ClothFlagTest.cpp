/*
 * Checks a waving flag made of a strip of vertices: its shape, its normals, when it is rebuilt and
 * how it is drawn. Rebuild computes the vertices from the phase and amplitude at most once per
 * frame number and copies them to the device buffer; Draw rebuilds, then sends the strip from that
 * buffer, or from memory if there is none. Column i of the cloth is vertex 2i on the top edge and
 * 2i + 1 on the bottom edge, with column 0 on the pole. Because of the once-per-frame rule, tests
 * set a flag's fields before its first Rebuild, and use a new flag or raise the frame counter for
 * another shape.
 */
#include "game/objects/ClothFlag.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "tests/game/RecordingGraphicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

using platform::RecordedKind;

// Measures between positions only; normals and texture coordinates play no part.
float Distance(const MeshVertex& a, const MeshVertex& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class ClothFlagTest : public RecordingGraphicsFixture {};

} // namespace

TEST_F(ClothFlagTest, TenSegmentsMakeTwentyTwoVerticesInADeviceBuffer)
{
    ClothFlag flag(graphics.get());
    // Ten segments have eleven columns of two vertices each. At 32 bytes a vertex the buffer takes
    // 704 bytes.
    EXPECT_EQ(flag.vertexCount, 22);
    EXPECT_FLOAT_EQ(flag.segmentWidth, 10.0f);
    ASSERT_TRUE(flag.vertexBuffer);
    EXPECT_EQ(flag.vertexBuffer->Size(), 22u * 32u);
    EXPECT_EQ(flag.vertexBuffer->Format(), 0x112u);
    EXPECT_FALSE(flag.material.translucent);

    std::set<float> phases;
    // Each flag draws its own phase, so flags do not wave in step. Only the range and a wide
    // spread are checked, which does not depend on hitting 0 or 359 exactly.
    for (int i = 0; i < 300; ++i)
        phases.insert(ClothFlag(graphics.get()).phase);
    EXPECT_GE(*phases.begin(), 0.0f);
    EXPECT_LE(*phases.rbegin(), 359.0f);
    EXPECT_GT(phases.size(), 100u);

    flag.segments = 4;
    flag.width = 125;
    // Vertex count and segment width are worked out again here, so CreateBuffer has to follow a
    // change of segments or width: 4 segments give 5 columns and 10 vertices, and 125 / 4 = 31.25.
    flag.CreateBuffer();
    EXPECT_EQ(flag.vertexCount, 10);
    EXPECT_FLOAT_EQ(flag.segmentWidth, 31.25f);
    EXPECT_EQ(flag.vertexBuffer->Size(), 10u * 32u);
}

TEST_F(ClothFlagTest, PhaseIsTheNextRandomValueKeptToNineBitsModulo360)
{
    for (uint32_t seed : {1u, 77u, 4242u}) {
        GlobalObjects::TheRandom().Seed(seed);
        ClothFlag flag(graphics.get());
        // A draw below 512 is the next value shifted right by 6 and kept to its low 9 bits.
        GlobalObjects::TheRandom().Seed(seed);
        // Seeding again replays the draw the constructor made, which works only while the phase is
        // the first value it takes. Draws from 360 to 511 wrap round to 0 to 151; a draw of 400,
        // for example, gives phase 40.
        EXPECT_EQ(flag.phase, float(GlobalObjects::TheRandom().Get(512) % 360)) << seed;
    }
}

TEST_F(ClothFlagTest, FirstColumnFollowsTheWaveFormula)
{
    // Column 1 sits 10 from the pole: angle (36 - phase) x 1.5 degrees, swing 2; the top edge
    // takes the sine and the bottom edge the cosine, then each is pulled back to 10 from the pole.
    const struct {
        float phase;
        float angle;   // degrees
    } cases[] = {{36, 0}, {0, 54}, {96, -90}, {276, -360}};
    // With phase 96 the angle is -90 degrees: the top edge swings to x = -2 and is scaled by 10 /
    // sqrt(104), about 0.981, to x = -1.96 and z = 9.81. The cosine is 0 there, so the bottom edge
    // stays at x = 0 and z = 10.
    for (const auto& c : cases) {
        ClothFlag flag(graphics.get());
        flag.phase = c.phase;
        flag.Rebuild();
        const float radians = MathHelper::Radians(c.angle);
        const float topX = 2 * std::sin(radians), bottomX = 2 * std::cos(radians);
        const float topScale = 10 / std::sqrt(topX * topX + 100), bottomScale = 10 / std::sqrt(bottomX * bottomX + 100);
        const MeshVertex* v = flag.vertices.get();
        EXPECT_NEAR(v[2].x, topX * topScale, 1e-4f) << c.phase;
        EXPECT_NEAR(v[2].z, 10 * topScale, 1e-4f) << c.phase;
        EXPECT_EQ(v[2].y, 0.0f);
        EXPECT_NEAR(v[3].x, bottomX * bottomScale, 1e-4f) << c.phase;
        EXPECT_NEAR(v[3].z, 10 * bottomScale, 1e-4f) << c.phase;
        EXPECT_EQ(v[3].y, -75.0f);
    }

    // Straight along z: the first segment's normal is (10, 13, 0) made unit and halved, on the
    // pole and on column 1.
    ClothFlag flag(graphics.get());
    flag.phase = 36;
    // Without amplitude the cloth has no swing, which leaves a normal that can be worked out by
    // hand: the length is sqrt(269), about 16.4, so nx is about 0.305 and ny about 0.396.
    flag.amplitude = 0;
    flag.Rebuild();
    const float length = std::sqrt(10.0f * 10.0f + 13.0f * 13.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(flag.vertices[i].nx, 0.5f * 10 / length, 1e-5f) << i;
        EXPECT_NEAR(flag.vertices[i].ny, 0.5f * 13 / length, 1e-5f) << i;
        EXPECT_NEAR(flag.vertices[i].nz, 0.0f, 1e-6f) << i;
    }
}

TEST_F(ClothFlagTest, ClothHangsFromAStraightPoleAndKeepsItsLength)
{
    for (float phase : {0.0f, 77.0f, 200.0f}) {
        ClothFlag flag(graphics.get());
        flag.phase = phase;
        flag.Rebuild();
        const MeshVertex* v = flag.vertices.get();
        EXPECT_EQ(v[0].x, 0.0f);
        EXPECT_EQ(v[0].y, 0.0f);
        EXPECT_EQ(v[1].x, 0.0f);
        EXPECT_EQ(v[1].y, -75.0f);
        // Each edge is measured from column to column in space. A swing to the side must shorten
        // the step along z, or the cloth would stretch as it waves.
        for (int i = 1; i <= flag.segments; ++i) {
            EXPECT_NEAR(Distance(v[2 * i], v[2 * i - 2]), 10.0f, 1e-3f) << "top " << i;
            EXPECT_NEAR(Distance(v[2 * i + 1], v[2 * i - 1]), 10.0f, 1e-3f) << "bottom " << i;
            EXPECT_EQ(v[2 * i].v, 0.0f);
            EXPECT_EQ(v[2 * i + 1].v, 1.0f);
            EXPECT_FLOAT_EQ(v[2 * i].u, float(i) / 10.0f);
        }
        // The free end swings; top and bottom a quarter wave apart.
        EXPECT_NE(v[20].x, v[21].x);
        // Normals are half a unit long on purpose of the shape code, and their y part stays
        // positive at each phase tried.
        for (int i = 0; i < flag.vertexCount; ++i) {
            float length = std::sqrt(v[i].nx * v[i].nx + v[i].ny * v[i].ny + v[i].nz * v[i].nz);
            EXPECT_NEAR(length, 0.5f, 1e-5f);
            EXPECT_GT(v[i].ny, 0.0f);
        }
        EXPECT_EQ(v[0].nx, v[2].nx);   // the pole takes the first segment's normal
        EXPECT_EQ(v[1].nz, v[2].nz);
    }
}

TEST_F(ClothFlagTest, PennantNarrowsToAPointAtHalfHeight)
{
    ClothFlag flag(graphics.get());
    flag.pennant = true;
    flag.Rebuild();
    const MeshVertex* v = flag.vertices.get();
    EXPECT_EQ(v[0].y, 0.0f);
    EXPECT_EQ(v[1].y, -75.0f);
    // Both edges meet at the free end at half of -75. The narrowing is linear: at column 5 of 10
    // the top edge, vertex 10, has come down half of 37.5, which is 18.75.
    EXPECT_FLOAT_EQ(v[20].y, -37.5f);
    EXPECT_FLOAT_EQ(v[21].y, -37.5f);
    EXPECT_FLOAT_EQ(v[10].y, -18.75f);
}

TEST_F(ClothFlagTest, RebuildsOncePerFrame)
{
    ClothFlag flag(graphics.get());
    flag.phase = 10;
    flag.Rebuild();
    // Vertex 20 is the top of the free end, where a change of phase shows clearly.
    const float before = flag.vertices[20].x;

    flag.phase = 100;   // the board moves the wave every tick
    flag.Rebuild();
    EXPECT_EQ(flag.vertices[20].x, before);

    // Only a new frame number lets the changed phase through; the Rebuild before it returned with
    // the old shape.
    ++graphics->frameCounter;
    flag.Rebuild();
    EXPECT_NE(flag.vertices[20].x, before);

    // What the device buffer holds is the rebuilt shape.
    void* bits = nullptr;
    ASSERT_EQ(flag.vertexBuffer->Lock(0, 0, &bits, 0), platform::RenderResult::Ok);
    // An EXPECT and not an ASSERT, so a mismatch does not leave the buffer locked.
    EXPECT_EQ(std::memcmp(bits, flag.vertices.get(), 22 * sizeof(MeshVertex)), 0);
    flag.vertexBuffer->Unlock();
}

TEST_F(ClothFlagTest, DrawsTwoSidedStripAndRestoresCulling)
{
    ClothFlag flag(graphics.get());
    graphics->SetCullSetting(Graphics::CullCounterClockwise);
    graphics->Set3DMode();
    const uint32_t culling = backend->LastRenderState(platform::RenderState::CullMode);
    // If culling were already off, switching it off and restoring it could not be told apart.
    ASSERT_NE(culling, uint32_t(platform::CullMode::None));
    backend->calls.clear();

    flag.Draw(nullptr, nullptr);
    auto draws = backend->Calls(RecordedKind::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->id, uint32_t(platform::PrimitiveType::TriangleStrip));
    // A strip of 22 vertices makes 22 - 2 = 20 triangles.
    EXPECT_EQ(draws[0]->value, 20u);
    auto culls = backend->RenderStates(platform::RenderState::CullMode);
    ASSERT_EQ(culls.size(), 2u);
    EXPECT_EQ(culls[0]->value, uint32_t(platform::CullMode::None));
    EXPECT_EQ(culls[1]->value, culling);
    EXPECT_FLOAT_EQ(backend->state.material.diffuse.r, 1.0f);

    // A given material and transform are used instead of the flag's own.
    Material red;
    red.SetDiffuse(Color(1, 0, 0, 1));
    Matrix moved;
    moved.Translate(50, 0, 0);
    flag.Draw(&moved, &red);
    EXPECT_EQ(backend->state.material.diffuse.g, 0.0f);
    // Element 12 is the x translation in the flat 4 by 4 matrix. Green at 0 shows that the given
    // material was used, since the flag's own is white.
    EXPECT_EQ(backend->state.transforms[int(platform::TransformKind::World)][12], 50.0f);
}

TEST_F(ClothFlagTest, WithoutADeviceBufferDrawsFromMemory)
{
    // Has to be set before the flag is built, because the constructor creates the buffer. The flag
    // then keeps no buffer and still draws the same 20 triangles, passing its vertices with the
    // call.
    backend->config.failCreateVertexBuffer = 1;
    ClothFlag flag(graphics.get());
    ASSERT_FALSE(flag.vertexBuffer);
    backend->calls.clear();
    flag.Draw(nullptr, nullptr);
    auto draws = backend->Calls(RecordedKind::DrawUP);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->value, 20u);
    EXPECT_EQ(draws[0]->stride, 32u);
    EXPECT_EQ(backend->Count(RecordedKind::Draw), 0u);
}

TEST_F(ClothFlagTest, OutOfViewIsNotDrawnButStillRebuilt)
{
    ClothFlag flag(graphics.get());
    // A new frame number makes the last check meaningful: lastFrame can equal it only if this Draw
    // did the rebuild.
    ++graphics->frameCounter;
    Matrix behind;
    behind.Translate(0, 0, -3000);
    backend->calls.clear();
    flag.Draw(&behind, nullptr);
    EXPECT_EQ(backend->Count(RecordedKind::Draw), 0u);
    EXPECT_EQ(flag.lastFrame, int64_t(graphics->frameCounter));
}

TEST_F(ClothFlagTest, FreedBufferLeavesTheStreamSourceCache)
{
    auto flag = std::make_unique<ClothFlag>(graphics.get());
    flag->Draw(nullptr, nullptr);
    // The graphics object remembers the bound buffer by its address. If a freed buffer stayed
    // there, a new one at the same address would look already bound and its binding would be
    // skipped.
    ASSERT_EQ(graphics->streamSource, flag->vertexBuffer.get());

    // A new buffer is bound again before its first draw.
    flag->CreateBuffer();
    EXPECT_EQ(graphics->streamSource, nullptr);
    backend->calls.clear();
    flag->Draw(nullptr, nullptr);
    EXPECT_EQ(backend->Count(RecordedKind::StreamSource), 1u);
    EXPECT_EQ(graphics->streamSource, flag->vertexBuffer.get());

    // Destroying the flag must clear the remembered address too, not only replacing its buffer.
    flag.reset();
    EXPECT_EQ(graphics->streamSource, nullptr);
}
