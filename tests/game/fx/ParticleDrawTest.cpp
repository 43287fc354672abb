/*
 * Checks what the effects send to the graphics device, using a backend that records calls and
 * keeps the last material and render states. A small white picture is written to disk and loaded
 * as a sprite, then particles are drawn with it and the recorded draws, vertices and material are
 * read back. The tar bubble and glue drop draw a mesh instead, so a spy model logs the matrix they
 * pass. The recorded calls are cleared just before a draw whose calls are counted, since setup and
 * earlier draws leave calls of their own.
 */
#include "game/fx/Particle.h"

#include "content/writers/ImageWriter.h"
#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/graphics/Sprite.h"
#include "game/fx/BurnParticle.h"
#include "game/fx/DustParticle.h"
#include "game/fx/GlueDrop.h"
#include "game/fx/ScreenStarParticle.h"
#include "game/fx/SmokeParticle.h"
#include "game/fx/TarBubble.h"
#include "game/board/GlobalResources.h"
#include "tests/game/RecordingGraphicsFixture.h"
#include "tests/game/SpyModel.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using platform::RecordedKind;

// Draws as the star does: white.
class WhiteParticle : public Particle {
public:
    using Particle::Particle;
    // Takes the picture from its own field, so a particle built with null resources can still be
    // drawn.
    void Draw(Graphics* graphics) override { DrawBillboard(graphics, picture, Color(1, 1, 1, 1)); }
    // Not owned; the sprite must outlive each Draw call.
    Sprite* picture = nullptr;
};

class ParticleDrawTest : public RecordingGraphicsFixture {
protected:
    void SetUp() override
    {
        // Must come first, because the sprite below is created on the graphics object that the
        // base fixture sets up.
        RecordingGraphicsFixture::SetUp();
        folder = tw_test::NewTemporaryFolder("particle");
        ASSERT_TRUE(content::WritePng(folder + "/star.png", content::Image(16, 8, 0xffffffffu), true));
        star = std::make_unique<Sprite>(graphics.get(), (folder + "/star.png").c_str());
        // A width of 16 shows that the picture really was read from the file.
        ASSERT_EQ(star->width, 16);
    }
    void TearDown() override
    {
        // Released while the graphics object it was made with still exists.
        star.reset();
        RecordingGraphicsFixture::TearDown();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<Sprite> star;
};

} // namespace

TEST_F(ParticleDrawTest, BillboardCarriesTheAlphaWithoutWritingDepth)
{
    // Depth writing starts on, so the draw has a state to switch off and then put back: the two
    // recorded changes must be 0 followed by 1.
    graphics->SetDepthWrite(true);
    WhiteParticle particle(nullptr);
    particle.picture = star.get();
    particle.position = Vector(5, 6, 7);
    particle.alpha = 0.25f;
    backend->calls.clear();
    particle.Draw(graphics.get());

    auto draws = backend->Calls(RecordedKind::DrawUP);
    ASSERT_EQ(draws.size(), 1u);
    auto depth = backend->RenderStates(platform::RenderState::ZWriteEnable);
    ASSERT_EQ(depth.size(), 2u);
    EXPECT_EQ(depth[0]->value, 0u);
    EXPECT_EQ(depth[1]->value, 1u);
    EXPECT_TRUE(graphics->depthWrite);

    const platform::MaterialDesc& material = backend->state.material;
    // The particle's alpha of 0.25 replaces the alpha of 1 in the colour passed to the billboard.
    EXPECT_FLOAT_EQ(material.diffuse.a, 0.25f);
    EXPECT_FLOAT_EQ(material.ambient.a, 0.25f);
    EXPECT_FLOAT_EQ(material.emissive.r, 1.0f);
    EXPECT_EQ(backend->LastRenderState(platform::RenderState::AlphaBlendEnable), 1u);

    // Centred on the position, facing the camera: the four corners average to it.
    const auto* corners = reinterpret_cast<const float*>(draws[0]->vertices.data());
    float x = 0, y = 0, z = 0;
    for (int i = 0; i < 4; ++i) {
        x += corners[i * 8];
        y += corners[i * 8 + 1];
        z += corners[i * 8 + 2];
    }
    EXPECT_NEAR(x / 4, 5, 1e-4f);
    EXPECT_NEAR(y / 4, 6, 1e-4f);
    EXPECT_NEAR(z / 4, 7, 1e-4f);
}

TEST_F(ParticleDrawTest, AlphaAboveOneIsDrawnOpaque)
{
    WhiteParticle particle(nullptr);
    particle.picture = star.get();
    // An alpha above 1 is limited when drawn: 1.5 reaches the material as 1.
    particle.alpha = 1.5f;
    particle.Draw(graphics.get());
    EXPECT_FLOAT_EQ(backend->state.material.diffuse.a, 1.0f);
}

TEST_F(ParticleDrawTest, EachKindDrawsItsPictureInItsColour)
{
    Sprite dust(graphics.get(), (folder + "/star.png").c_str());
    GlobalResources resources;
    resources.starSprite = star.get();
    resources.dustSprite = &dust;
    resources.ballBurnerSprite = star.get();
    struct Case {
        const char* what;
        std::unique_ptr<Particle> particle;
        Color colour;
    };
    // The burn colour has three different channels, so a swapped red, green or blue would show.
    // Each colour has alpha 1, which keeps it apart from the particle's own 0.5.
    Case cases[] = {
        {"star", std::make_unique<Particle>(&resources), Color(1, 1, 1, 1)},
        {"dust", std::make_unique<DustParticle>(&resources), Color(1, 1, 1, 1)},
        {"smoke", std::make_unique<SmokeParticle>(&resources), Color(0, 0, 0, 1)},
        {"burn", std::make_unique<BurnParticle>(&resources, Color(1, 0.5f, 0, 1)), Color(1, 0.5f, 0, 1)},
    };
    for (Case& c : cases) {
        c.particle->alpha = 0.5f;
        backend->calls.clear();
        c.particle->Draw(graphics.get());
        EXPECT_EQ(backend->Count(RecordedKind::DrawUP), 1u) << c.what;
        const platform::MaterialDesc& m = backend->state.material;
        EXPECT_FLOAT_EQ(m.diffuse.r, c.colour.r) << c.what;
        EXPECT_FLOAT_EQ(m.diffuse.g, c.colour.g) << c.what;
        EXPECT_FLOAT_EQ(m.emissive.b, c.colour.b) << c.what;
        EXPECT_FLOAT_EQ(m.diffuse.a, 0.5f) << c.what;
    }

    // A screen star is a 2D picture at its x and y.
    ScreenStarParticle screen(&resources);
    screen.position = Vector(100, 50, 0);
    backend->calls.clear();
    screen.Draw(graphics.get());
    auto draws = backend->Calls(RecordedKind::DrawUP);
    ASSERT_EQ(draws.size(), 1u);
    float xy[2];
    // Reads x and y of the first vertex. The picture's corner lies at the position: were the 16 by
    // 8 picture centred there, the corner would be near 92, 46 and outside the tolerance of 1.
    std::memcpy(xy, draws[0]->vertices.data(), sizeof xy);
    EXPECT_NEAR(xy[0], 100, 1.0f);
    EXPECT_NEAR(xy[1], 50, 1.0f);

    // Without the pictures nothing is drawn.
    GlobalResources empty;
    backend->calls.clear();
    // Covers both ways to lack a picture: resources with no sprite set, and no resources at all.
    Particle(&empty).Draw(graphics.get());
    Particle(nullptr).Draw(graphics.get());
    EXPECT_EQ(backend->Count(RecordedKind::DrawUP), 0u);
}

TEST_F(ParticleDrawTest, TarBubbleRisesAndGlueDropSinksAsTheTarMesh)
{
    std::vector<SpyDraw> log;
    SpyModel tar(graphics.get(), "tar", &log);
    GlobalResources resources;
    resources.tarBubbleMesh = &tar;

    TarBubble bubble(&resources, 10, 100, 20);
    bubble.Draw(graphics.get());
    GlueDrop drop(&resources, Vector(10, 100, 20));
    drop.scale = 0.5f;
    drop.sink = 3.0f;
    drop.Draw(graphics.get());
    ASSERT_EQ(log.size(), 2u);
    // Matrix indices start at 1, and row 4 holds the translation. The bubble is scaled by 0.35 and
    // placed at height 100 - 40 = 60. The drop multiplies the same 0.35 by its own scale, giving
    // 0.175, and sits lower by its sink: 100 - 3 = 97.
    EXPECT_NEAR(log[0].at.At(1, 1), 0.35f, 1e-6f);
    EXPECT_NEAR(log[0].at.At(4, 2), 100 - 25 - 15, 1e-4f) << "40 below its point while full size";
    EXPECT_NEAR(log[0].at.At(4, 3), 20, 1e-4f);
    EXPECT_NEAR(log[1].at.At(1, 1), 0.175f, 1e-6f);
    EXPECT_NEAR(log[1].at.At(4, 2), 97, 1e-4f);

    // An empty marker list gives the bubble no place to rise, so the log must stay at the two
    // earlier draws.
    TarBubble nowhere(&resources, List());
    nowhere.Draw(graphics.get());
    EXPECT_EQ(log.size(), 2u) << "a bubble without a point draws nothing";
}
