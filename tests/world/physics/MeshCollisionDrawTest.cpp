/*
 * Draws a small collision mesh through a recording render device and reads back, from the recorded
 * calls, which material colour was current at each draw.
 */
#include "PhysicsFixtures.h"

#include "engine/graphics/Graphics.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "tests/support/TestPlatform.h"
#include "world/view/Camera.h"

using namespace physics_test;

namespace {

TEST(MeshCollisionDraw, EachTriangleInItsPartsColour)
{
    tw_test::TestPlatform testPlatform({.recordingDevice = true});
    const auto& backend = testPlatform.backend;
    {
        // The inner block destroys the graphics, camera and mesh before testPlatform, whose
        // recording device they run on.
        Graphics graphics(nullptr);
        graphics.Initialize(nullptr, 800, 600, false);
        ASSERT_TRUE(graphics.device);
        Camera camera;
        camera.SetTarget(0, 0, 0);
        camera.SetPosition(0, 800, -600);
        graphics.SetCamera(&camera);

        content::CollisionNode root, group;
        group.parts = {Part("floor", Quad({0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0})),
                       Part("N:GOAL", {{Vec3{0, 0, 0}, Vec3{0, 0, 5}, Vec3{5, 0, 0}}})};
        root.children = {group};
        content::Bytes bytes = content::EncodeMeshCollision(root);
        platform::ByteReader reader(bytes);
        MeshCollision collision(&graphics);
        ASSERT_TRUE(collision.Read(reader));

        // Calls recorded during set-up are skipped, so only those made by Draw are counted.
        size_t from = backend->calls.size();
        collision.Draw(true, 1);
        std::vector<std::pair<float, float>> colours;
        // Material calls and draws are separate records, so the last colour seen is carried
        // forward; -1 would show a draw that came before its material.
        float red = -1, green = -1;
        for (size_t i = from; i < backend->calls.size(); ++i) {
            const platform::RecordedCall& call = backend->calls[i];
            if (call.kind == platform::RecordedKind::Material) {
                red = call.material.diffuse.r;
                green = call.material.diffuse.g;
            }
            if (call.kind == platform::RecordedKind::DrawUP)
                colours.push_back({red, green});
        }
        // Two red draws for the floor's two triangles, then one green for the trigger's.
        std::vector<std::pair<float, float>> expected = {{1, 0}, {1, 0}, {0, 1}};
        EXPECT_EQ(colours, expected);
    }
}

} // namespace
