#include "game/fx/Particle.h"

#include "content/writers/ImageWriter.h"
#include "engine/core/Color.h"
#include "engine/graphics/Sprite.h"
#include "tests/game/RecordingGraphicsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::RecordedKind;

// Draws as the star does: white.
class WhiteParticle : public Particle {
public:
    using Particle::Particle;
    void Draw(Graphics* graphics) override { DrawBillboard(graphics, picture, Color(1, 1, 1, 1)); }
    Sprite* picture = nullptr;
};

class ParticleDrawTest : public RecordingGraphicsFixture {
protected:
    void SetUp() override
    {
        RecordingGraphicsFixture::SetUp();
        char pattern[] = "/tmp/tw-particle-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_TRUE(content::WritePng(folder + "/star.png", content::Image(16, 8, 0xffffffffu), true));
        star = std::make_unique<Sprite>(graphics.get(), (folder + "/star.png").c_str());
        ASSERT_EQ(star->width, 16);
    }
    void TearDown() override
    {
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
    particle.alpha = 1.5f;
    particle.Draw(graphics.get());
    EXPECT_FLOAT_EQ(backend->state.material.diffuse.a, 1.0f);
}
