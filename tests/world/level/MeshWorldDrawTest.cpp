/*
 * Draws small generated worlds and models on the recording device and checks the calls it logged.
 * Typically a test writes a content file into its scratch folder, loads it, notes
 * backend->calls.size() as a mark, draws, and reads the calls from that mark on. The mark must
 * come before the draw, since the log also holds what set-up and earlier draws recorded. Many
 * tests give each part its own red, so that DrawnReds turns the log into a drawing order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/writers/AseWriter.h"
#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"
#include "content/writers/MeshWriter.h"
#include "content/writers/Shapes.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "tests/support/TestPlatform.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MaterialList.h"
#include "world/mesh/RenderMesh.h"
#include "world/view/Camera.h"

namespace {

using platform::RecordedCall;
using platform::RecordedKind;

// A Graphics on the recording device, looking down at the origin from above.
class MeshWorldDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install({.recordingDevice = true});
        backend = testPlatform.backend;
        // Process id and test name keep tests that run side by side apart; remove_all then clears
        // what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() /
              ("tw-draw-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        graphics = std::make_unique<Graphics>(nullptr);
        graphics->Initialize(nullptr, 800, 600, false);
        ASSERT_TRUE(graphics->device);
        // The eye stands 1000 from the origin (800 up, 600 back) and looks down and towards +z, so
        // points far along -z are behind it; the culling and shadow tests rely on that.
        camera.SetTarget(0, 0, 0);
        camera.SetPosition(0, 800, -600);
        graphics->SetCamera(&camera);
    }
    void TearDown() override
    {
        graphics.reset();
        std::filesystem::remove_all(dir);
    }

    std::string Write(const std::string& name, const content::WorldFile& world)
    {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(content::WriteMeshWorld(path + ".meshworld", world));
        return path;
    }

    // The red channel of the material in force at each indexed draw: the tests give each
    // part its own red value.
    std::vector<float> DrawnReds(size_t from = 0) const
    {
        std::vector<float> reds;
        // Stays -1 until a Material call is seen, so a draw whose material was set before `from`
        // reports -1. The number of entries is right even then.
        float red = -1.0f;
        for (size_t i = from; i < backend->calls.size(); i++) {
            const RecordedCall& call = backend->calls[i];
            if (call.kind == RecordedKind::Material) red = call.material.diffuse.r;
            if (call.kind == RecordedKind::DrawIndexed || call.kind == RecordedKind::DrawUP) reds.push_back(red);
        }
        return reds;
    }

    tw_test::TestPlatform testPlatform;
    std::shared_ptr<platform::RecordingBackend> backend;
    std::unique_ptr<Graphics> graphics;
    Camera camera;
    std::filesystem::path dir;
};

content::Material Red(float r, float alpha = 1.0f)
{
    return content::MakeMaterial(r, 0.5f, 0.5f, "", alpha);
}

// A level square centred on the origin; size is half its side, so Floor(0) spans -100 to 100 in x
// and z.
content::Strip Floor(float y, float size = 100.0f)
{
    return content::Quad({-size, y, -size}, {0, 0, 2 * size}, {2 * size, 0, 0});
}

} // namespace

TEST_F(MeshWorldDrawTest, DeferredPartsComeLastAndEventPartsNever)
{
    content::WorldFile file;
    content::WorldNode a, b;
    // The name prefix picks the pass: plain parts go first, T: parts wait until the plain parts of
    // both nodes are out, and E: parts are skipped. Solid B, in the second node, therefore
    // precedes the glass of the first: 0.1, 0.5, 0.2.
    a.parts = {content::MakePart("Solid A", Red(0.1f), {Floor(0)}), content::MakePart("T:glass", Red(0.2f, 0.5f), {Floor(5)}),
               content::MakePart("E:zone", Red(0.3f), {Floor(6)})};
    b.parts = {content::MakePart("o:cloud", Red(0.4f), {Floor(7)}), content::MakePart("Solid B", Red(0.5f), {Floor(8)})};
    file.root.children = {a, b};
    MeshWorld world(graphics.get(), Write("order", file).c_str());
    graphics->frameCounter = 7;

    const size_t start = backend->calls.size();
    world.Draw(true, 1);
    EXPECT_EQ(DrawnReds(start), (std::vector<float>{0.1f, 0.5f, 0.2f}));
    // The translucent pass writes no depth and keeps the stencil.
    auto writes = backend->RenderStates(platform::RenderState::ZWriteEnable);
    // Read from the end, since the log may hold earlier writes of the same state: the last but one
    // belongs to the start of the translucent pass, the last to its end. The size check keeps
    // size() - 2 from wrapping.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[writes.size() - 2]->value, 0u);
    EXPECT_EQ(writes.back()->value, 1u);
    auto stencil = backend->RenderStates(platform::RenderState::StencilPass);
    ASSERT_GE(stencil.size(), 2u);
    EXPECT_EQ(stencil[stencil.size() - 2]->value, uint32_t(platform::StencilOp::Keep));
    EXPECT_EQ(stencil.back()->value, uint32_t(platform::StencilOp::Replace));

    const size_t overlays = backend->calls.size();
    world.DrawOverlays();
    EXPECT_EQ(DrawnReds(overlays), (std::vector<float>{0.4f}));

    // Each part drew once this frame; the event part never.
    for (auto& child : world.children)
        for (auto& part : child->mesh->parts) EXPECT_EQ(part->frameStamp, part->event ? 0u : 7u) << part->name;

    // Drawing again picks only the parts drawn in this frame.
    std::vector<MeshPart*> list = {world.children[0]->mesh->parts[0].get(), world.children[0]->mesh->parts[2].get()};
    // The list names Solid A, stamped 7, and the zone, still stamped 0; the frame counter is
    // unchanged, so 0.1 alone comes out.
    const size_t again = backend->calls.size();
    world.DrawPartList(list);
    EXPECT_EQ(DrawnReds(again), (std::vector<float>{0.1f}));
}

// The backdrop hook runs once, as soon as the solid parts before the first blended one are
// drawn (a tint with alpha makes every part blended), or first of all when depth writes are off;
// the parts keep their order.
TEST_F(MeshWorldDrawTest, TheBackdropWaitsForTheSolidPartsBeforeTheFirstBlendedOne)
{
    // The heights run -600, 0, -100, -900, 100, so sorting by distance from the camera would
    // reorder the reds; 0.1 to 0.5 in sequence shows that the file's order holds.
    content::WorldFile file;
    content::WorldNode low, high, glass, lower, top;
    low.parts = {content::MakePart("low", Red(0.1f), {Floor(-600)})};
    high.parts = {content::MakePart("high", Red(0.2f), {Floor(0)})};
    glass.parts = {content::MakePart("glass", Red(0.3f, 0.5f), {Floor(-100)})};
    lower.parts = {content::MakePart("lower", Red(0.4f), {Floor(-900)})};
    top.parts = {content::MakePart("top", Red(0.5f), {Floor(100)})};
    file.root.children = {low, high, glass, lower, top};
    MeshWorld world(graphics.get(), Write("backdrop", file).c_str());
    const std::vector<float> all = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    const struct {
        bool depthWrites;
        float tintAlpha;
        size_t before;   // the parts drawn before the hook
    } cases[] = {{true, 1.0f, 2}, {false, 1.0f, 0}, {true, 0.5f, 0}};
    for (const auto& c : cases) {
        graphics->SetDepthWrite(c.depthWrites);
        graphics->tint = c.tintAlpha != 1.0f;
        graphics->tintColor = Color(1.0f, 1.0f, 1.0f, c.tintAlpha);
        const size_t start = backend->calls.size();
        size_t hookAt = 0;
        int hooks = 0;
        // Set anew for each case because Draw leaves the function empty. The hook notes the log's
        // length, which marks its place among the draws.
        world.drawBehindSolidParts = [&] {
            hookAt = backend->calls.size();
            ++hooks;
        };
        world.Draw(true, 1);
        EXPECT_EQ(hooks, 1);
        EXPECT_FALSE(world.drawBehindSolidParts);
        EXPECT_EQ(DrawnReds(start), all) << c.depthWrites << " " << c.tintAlpha;
        // Reds from the start less reds from the hook gives the parts drawn ahead of it. In the
        // first case that is 5 - 3 = 2, low and high, as glass is the first blended part; in the
        // other two it is 5 - 5 = 0.
        EXPECT_EQ(DrawnReds(start).size() - DrawnReds(hookAt).size(), c.before) << c.depthWrites << " " << c.tintAlpha;
    }
    graphics->tint = false;
}

TEST_F(MeshWorldDrawTest, InvisiblePartsAndTintAlphaZero)
{
    content::WorldFile file;
    // Hidden has alpha 0 and is dropped. The T: part is opaque yet still goes by its name, and O:
    // works like the lower-case o:, so it waits for DrawOverlays.
    file.root.parts = {content::MakePart("Hidden", Red(0.1f, 0.0f), {Floor(0)}), content::MakePart("Shown", Red(0.2f), {Floor(1)}),
                       content::MakePart("T:glass", Red(0.3f), {Floor(2)}), content::MakePart("O:top", Red(0.4f), {Floor(3)})};
    MeshWorld world(graphics.get(), Write("alpha", file).c_str());
    size_t start = backend->calls.size();
    world.Draw(true, 1);
    EXPECT_EQ(DrawnReds(start), (std::vector<float>{0.2f, 0.3f}));

    // A tint alpha of 0 hides Shown but not the T: and O: parts, which leaves 0.3 from Draw and
    // 0.4 from DrawOverlays.
    graphics->SetTintAlpha(0.0f);
    start = backend->calls.size();
    world.Draw(true, 1);
    world.DrawOverlays();
    graphics->tint = false;
    EXPECT_EQ(DrawnReds(start), (std::vector<float>{0.3f, 0.4f})); // the ordinary part vanished
}

TEST_F(MeshWorldDrawTest, AnAttachedObjectOutOfViewDrawsNothingAndOneInViewDraws)
{
    content::WorldFile levelFile, objectFile;
    content::WorldNode ground;
    ground.parts = {content::MakePart("ground", Red(0.1f), {Floor(0)})};
    levelFile.root.children = {ground};
    objectFile.root.parts = {content::MakePart("post", Red(0.2f), {Floor(10, 20)}),
                             content::MakePart("T:pane", Red(0.3f, 0.5f), {Floor(12, 20)})};
    MeshWorld level(graphics.get(), Write("level", levelFile).c_str());
    const std::string object = Write("object", objectFile);
    // Two instances of one file: near stays at the origin and far is moved out of view. Had far
    // been drawn as well, 0.2 and 0.3 would appear twice.
    MeshWorld near(graphics.get(), object.c_str()), far(graphics.get(), object.c_str());
    Matrix away;
    away.Translate(0, 0, -5000); // behind the camera
    far.MultiplyTransform(away);
    level.data->attachedObjects = {&far, &near};

    const size_t start = backend->calls.size();
    level.Draw(true, 1);
    EXPECT_EQ(DrawnReds(start), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    // The list holds the addresses of near and far, which are destroyed before level because they
    // were declared later; emptying it here leaves level no dangling pointers.
    level.data->attachedObjects.clear();
}

TEST_F(MeshWorldDrawTest, StripTrianglesKeepOneWinding)
{
    content::WorldFile file;
    // x equals the vertex index, so a triangle can be read back as three numbers; z alternates
    // between 0 and 1 to give the strip its zigzag.
    for (int i = 0; i < 6; i++) file.rawVertices.push_back(content::MakeVertex({float(i), 0, float(i % 2)}, {0, 1, 0}, 0, 0));
    file.root.parts.resize(1);
    file.root.parts[0].name = "Strip";
    file.root.parts[0].rawStrips = {{4, 0}};
    MeshWorld world(graphics.get(), Write("strip", file).c_str());
    const MeshStrip& strip = *world.mesh->parts[0]->strips[0];
    using Tri = std::array<int, 3>;
    std::vector<Tri> got;
    for (int t = 0; t < 4; t++) {
        const MeshVertex* v[3];
        ASSERT_TRUE(world.StripTriangle(strip, t, v));
        got.push_back({int(v[0]->x), int(v[1]->x), int(v[2]->x)});
    }
    // Triangle t uses vertices t, t+1 and t+2, with the last two swapped when t is odd, because a
    // strip flips its winding at each step: t = 1 gives 1, 3, 2.
    EXPECT_EQ(got, (std::vector<Tri>{{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}}));

    // The device mesh holds the same triangles, whatever order the cache optimiser chose.
    const RenderMesh& mesh = *world.data->renderMesh;
    std::vector<Tri> built;
    for (int f = 0; f < mesh.FaceCount(); f++) {
        Tri t;
        // Each triangle is then rotated until its smallest number leads. Rotating keeps the
        // winding, so 3, 2, 1 becomes 1, 3, 2 and matches, while a flipped 1, 2, 3 would not.
        // Sorting the list afterwards takes the order of the faces out of the comparison.
        for (int k = 0; k < 3; k++) t[k] = int(mesh.vertices[mesh.indices[f * 3 + k]].x);
        while (t[0] != std::min({t[0], t[1], t[2]})) t = {t[1], t[2], t[0]};
        built.push_back(t);
    }
    std::sort(built.begin(), built.end());
    EXPECT_EQ(built, (std::vector<Tri>{{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}}));
}

TEST_F(MeshWorldDrawTest, BlobShadowFadesWithHeight)
{
    content::WorldFile file;
    file.root.parts = {content::MakePart("Floor", Red(0.5f), {Floor(0, 300)})};
    MeshWorld world(graphics.get(), Write("shadow", file).c_str());
    content::WorldFile events;
    events.root.parts = {content::MakePart("E:Floor", Red(0.5f), {Floor(0, 300)})};
    MeshWorld eventWorld(graphics.get(), Write("events", events).c_str());

    struct Case {
        float height;
        float alpha; // expected vertex alpha, 0 for no shadow at all
    };
    const float strength = 0.8f;
    // Full strength still holds at 50. The second value puts the fade between 65 and 140: at 100
    // it is (100 - 65) / 75 of the way, leaving about 0.533 * 0.8 = 0.427. The floor is at y = 0,
    // so the ball's y is its height.
    const Case cases[] = {{50.0f, strength}, {100.0f, (1.0f - 35.0f / 75.0f) * strength}, {140.0f, 0.0f}, {200.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const size_t start = backend->calls.size();
        world.DrawShadow(Vector(0, c.height, 0), 40, nullptr, strength, true);
        std::vector<const RecordedCall*> draws;
        for (size_t i = start; i < backend->calls.size(); i++)
            if (backend->calls[i].kind == RecordedKind::DrawUP) draws.push_back(&backend->calls[i]);
        if (c.alpha == 0.0f) {
            // At 140 the vertices still go out, at full transparency; beyond, none.
            for (const RecordedCall* d : draws)
                for (size_t v = 0; v + 36 <= d->vertices.size(); v += 36) EXPECT_EQ(d->vertices[v + 27], 0);
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->stride, 36u);
        // Six vertices of 36 bytes make two loose triangles, the whole floor quad. The colour sits
        // in bytes 24 to 27 of a vertex, so byte 27 is its alpha on a little-endian machine.
        ASSERT_EQ(draws[0]->vertices.size(), 6u * 36u);
        const uint8_t alpha = draws[0]->vertices[27]; // top byte of the colour
        EXPECT_EQ(alpha, uint8_t(Color::PackChannel(c.alpha)));
    }

    const size_t start = backend->calls.size();
    eventWorld.DrawShadow(Vector(0, 50, 0), 40, nullptr, strength, true);
    for (size_t i = start; i < backend->calls.size(); i++) EXPECT_NE(backend->calls[i].kind, RecordedKind::DrawUP);
}

TEST_F(MeshWorldDrawTest, AShadowOnOneLargeFloorPieceIsHeldToThePixelsAroundTheBall)
{
    content::WorldFile file;
    file.root.parts = {content::MakePart("Floor", Red(0.5f), {Floor(0, 3000)})};
    MeshWorld world(graphics.get(), Write("arena", file).c_str());
    const Vector ball(200, 50, -100);
    const int radius = 40;
    const size_t start = backend->calls.size();
    world.DrawShadow(ball, radius, nullptr, 0.8f, true);
    std::vector<const RecordedCall*> calls;
    for (size_t i = start; i < backend->calls.size(); i++)
        if (backend->calls[i].kind == RecordedKind::Scissor || backend->calls[i].kind == RecordedKind::DrawUP)
            calls.push_back(&backend->calls[i]);
    // Three calls in this order: the scissor goes on, the floor is drawn once, the scissor goes
    // off. Leaving it on would clip later draws.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]->kind, RecordedKind::Scissor);
    EXPECT_TRUE(calls[0]->enable);
    EXPECT_EQ(calls[1]->kind, RecordedKind::DrawUP);
    EXPECT_EQ(calls[2]->kind, RecordedKind::Scissor);
    EXPECT_FALSE(calls[2]->enable);
    EXPECT_FALSE(backend->state.scissor);
    // The square the shadow picture covers on the floor lies inside; the rest of the floor,
    // which fills the view, does not.
    const platform::PixelRect rect = calls[0]->rect;
    // The four corners of the 80 by 80 square under the ball, at floor height, are projected to
    // the screen; a rectangle that missed one would cut the shadow's edge.
    for (float dx : {-1.0f, 1.0f})
        for (float dz : {-1.0f, 1.0f}) {
            const Vector corner = graphics->Project(Vector(ball.x + dx * radius, 0, ball.z + dz * radius));
            EXPECT_GE(corner.x, float(rect.x));
            EXPECT_LE(corner.x, float(rect.x + rect.width));
            EXPECT_GE(corner.y, float(rect.y));
            EXPECT_LE(corner.y, float(rect.y + rect.height));
        }
    EXPECT_LT(rect.width * rect.height, 800u * 600u / 20u) << rect.width << " x " << rect.height;

    // A ball behind the camera: its box is behind the eye, so nothing holds the draw.
    const size_t behind = backend->calls.size();
    // This point lies about 240 behind the eye along the view direction, yet still above the
    // floor, which reaches to z = -3000. So the floor piece is drawn once, with neither scissor
    // call.
    world.DrawShadow(Vector(0, 50, -2000), radius, nullptr, 0.8f, true);
    size_t draws = 0;
    for (size_t i = behind; i < backend->calls.size(); i++) {
        EXPECT_NE(backend->calls[i].kind, RecordedKind::Scissor);
        draws += backend->calls[i].kind == RecordedKind::DrawUP;
    }
    EXPECT_EQ(draws, 1u);
}

TEST_F(MeshWorldDrawTest, ModelOverridesApplyPartByPart)
{
    content::MeshFile file;
    for (float red : {0.1f, 0.2f, 0.3f}) {
        content::MeshFilePart part;
        part.material = Red(red);
        part.strips = {Floor(red * 10)};
        file.parts.push_back(part);
    }
    const std::string name = (dir / "three").string();
    ASSERT_TRUE(content::WriteMesh(name + ".mesh", file));
    Model model(graphics.get());
    ASSERT_TRUE(model.Load(name.c_str(), true));
    ASSERT_TRUE(model.mesh->allStripped);

    Material first, second;
    first.desc.diffuse = {0.7f, 0, 0, 1};
    second.desc.diffuse = {0.8f, 0, 0, 1};
    MaterialList overrides;
    overrides.Add(&first);
    overrides.Add(&second);
    // Overrides pair with parts by index, and the third part, having none, keeps its own 0.3. The
    // second pass shows that drawing does not use up the list.
    for (int pass = 0; pass < 2; pass++) {
        const size_t start = backend->calls.size();
        model.DrawMesh(&overrides);
        EXPECT_EQ(DrawnReds(start), (std::vector<float>{0.7f, 0.8f, 0.3f})) << pass;
    }

    // Looking away: nothing at all reaches the device.
    camera.SetPosition(0, 0, 5000);
    camera.SetTarget(0, 0, 10000);
    graphics->SetCamera(&camera);
    graphics->SetWorld(nullptr);
    // Counted after SetCamera and SetWorld, which may send calls of their own; from here on the
    // culled model must add none.
    const size_t away = backend->calls.size();
    model.DrawMesh(nullptr);
    EXPECT_EQ(backend->calls.size(), away);
}

TEST_F(MeshWorldDrawTest, LightsTakeTheEightSlotsInOrder)
{
    content::WorldFile file;
    file.lights.resize(10);
    for (int i = 0; i < 10; i++) file.lights[i].position = {float(i), 100, 0};
    MeshWorld world(graphics.get(), Write("lights", file).c_str());
    const size_t before = backend->calls.size();
    world.data->lights[9]->SetTarget(1, 2, 3); // no slot yet: nothing is sent
    EXPECT_EQ(backend->calls.size(), before);

    world.ApplyLights();
    for (int i = 0; i < Graphics::kLightSlots; i++) {
        EXPECT_EQ(graphics->lights[i], world.data->lights[i].get());
        EXPECT_TRUE(backend->state.lightEnabled[i]);
        EXPECT_EQ(backend->state.lights[i].position[0], float(i));
    }
    EXPECT_EQ(world.data->lights[8]->slot, -1);

    world.data->lights[3]->SetTarget(3, 0, 0); // straight down from (3, 100, 0)
    EXPECT_FLOAT_EQ(backend->state.lights[3].direction[1], -1.0f);

    // Erasing the third light frees slot 2 alone. The others keep their slots though their list
    // index moves: the light in slot 3 is now at index 2.
    world.data->lights.erase(world.data->lights.begin() + 2);
    EXPECT_FALSE(backend->state.lightEnabled[2]);
    EXPECT_EQ(graphics->lights[2], nullptr);
    EXPECT_TRUE(backend->state.lightEnabled[1]);
    EXPECT_TRUE(backend->state.lightEnabled[3]);
}

TEST_F(MeshWorldDrawTest, TextMeshWorldDrawsItsTriangles)
{
    const auto previous = std::filesystem::current_path();
    // The texture and the world are named without a folder, so they are written to and looked up
    // in the current one.
    std::filesystem::current_path(dir);
    ASSERT_TRUE(content::WritePng("floor.png", content::Image(4, 4, 0x808080ffu), false));
    content::AseFile ase;
    ase.materials = {content::MakeMaterial(0.6f, 0.5f, 0.5f, "C:\\art\\..\\floor.png")};
    content::AsePart part;
    for (auto& t : content::StripTriangles(Floor(0))) part.triangles.push_back(t);
    ase.parts = {part};
    ASSERT_TRUE(content::WriteAse("flat.ase", ase));

    MeshWorld world(graphics.get(), "flat");
    EXPECT_TRUE(world.importedFromAse);
    ASSERT_NE(world.mesh->materials[0].texture, nullptr);
    EXPECT_STREQ(world.mesh->materials[0].texture->name.Text(), "floor.png"); // the folders are dropped
    const size_t start = backend->calls.size();
    world.Draw(true, 1);
    size_t triangles = 0;
    for (size_t i = start; i < backend->calls.size(); i++)
        if (backend->calls[i].kind == RecordedKind::DrawUP) triangles += backend->calls[i].value;
    EXPECT_EQ(triangles, 2u);
    std::filesystem::current_path(previous);
}

TEST_F(MeshWorldDrawTest, ModelPartDrawsItsStripsFromThePackedBuffer)
{
    content::MeshFile file;
    content::MeshFilePart part;
    part.material = Red(0.6f);
    part.strips = {content::Quad({0, 0, 0}, {0, 0, 50}, {50, 0, 0}), content::Quad({0, 0, 0}, {0, 0, 20}, {20, 0, 0})};
    part.strips[0].push_back(part.strips[0].back()); // three triangles: five vertices
    file.parts = {part};
    const std::string name = (dir / "part").string();
    ASSERT_TRUE(content::WriteMesh(name + ".mesh", file));
    Model model(graphics.get());
    ASSERT_TRUE(model.Load(name.c_str(), true));
    const size_t start = backend->calls.size();
    model.DrawPartAt(nullptr, model.mesh->parts[0].get());
    std::vector<std::pair<uint32_t, uint32_t>> draws; // start vertex, triangles
    for (size_t i = start; i < backend->calls.size(); i++)
        if (backend->calls[i].kind == RecordedKind::Draw) draws.push_back({backend->calls[i].extra, backend->calls[i].value});
    // The second strip starts at 5, right after the first one's five vertices in the same buffer;
    // n vertices make n - 2 triangles, hence 3 and 2.
    EXPECT_EQ(draws, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}, {5, 2}}));
}
