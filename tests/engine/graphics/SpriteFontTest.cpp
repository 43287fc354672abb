/*
 * Draws sprites and text through Graphics and checks the vertices and render states that the
 * backend recorded. Pictures and font folders are written to disk first, then loaded by Sprite and
 * Font, whose 2D draws arrive as four-vertex quads that Quad copies out for comparison. Positions
 * are given in logical units and come out in pixels, with a factor of 1.28 unless a test sets the
 * logical resolution to 1024 x 768, where the factor is 1. Glyphs are sprites cut from a page
 * texture, so the font tests build on the rules that the sprite tests fix.
 */
#include "GraphicsFixture.h"

#include "content/writers/FontWriter.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/ScreenVertex.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "world/view/Camera.h"

#include <climits>
#include <cstring>
#include <limits>

using platform::RecordedKind;
using platform::RenderState;

namespace {

// The screen quad of a recorded 2D draw.
std::vector<ScreenVertex> Quad(const platform::RecordedCall* call) {
    // The recorded bytes must be whole ScreenVertex records, so this suits 2D draws alone;
    // billboards and 3D text use another layout and are read as floats instead.
    std::vector<ScreenVertex> quad(call->vertices.size() / sizeof(ScreenVertex));
    std::memcpy(quad.data(), call->vertices.data(), quad.size() * sizeof(ScreenVertex));
    return quad;
}

}  // namespace

class SpriteTest : public GraphicsFixture {};

TEST_F(SpriteTest, AWholePictureSpriteDrawsScaledToPixels) {
    WritePicture("textures/panel.png", 256, 128, false);
    Start();
    Sprite sprite(graphics.get(), "panel.png");
    EXPECT_EQ(sprite.width, 256);
    EXPECT_EQ(sprite.height, 128);
    sprite.Draw(10.0f, 20.0f, Color(1, 1, 1, 1));
    // The corners are scaled after the size is added: x runs from 10 x 1.28 = 12.8 to (10 + 256) x
    // 1.28 = 340.48, and y ends at (20 + 128) x 1.28 = 189.44.
    auto quad = Quad(backend->Calls(RecordedKind::DrawUP).back());
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_FLOAT_EQ(quad[0].x, 12.8f);
    EXPECT_FLOAT_EQ(quad[0].y, 25.6f);
    EXPECT_FLOAT_EQ(quad[3].x, 340.48f);
    EXPECT_FLOAT_EQ(quad[3].y, 189.44f);
    EXPECT_FLOAT_EQ(quad[3].u, 1.0f);
    EXPECT_EQ(quad[0].color, 0xffffffffu);
    EXPECT_EQ(backend->Calls(RecordedKind::DrawUP).back()->texture, sprite.material.texture->deviceTexture);
}

TEST_F(SpriteTest, BlendingFollowsTheColourAlphaAndTheTexture) {
    WritePicture("textures/opaque.png", 8, 8, false);
    WritePicture("textures/clear.png", 8, 8, true);
    Start();
    Sprite opaque(graphics.get(), "opaque.png");
    Sprite clear(graphics.get(), "clear.png");
    opaque.Draw(0.0f, 0.0f, Color(1, 1, 1, 1.0f));
    EXPECT_EQ(backend->LastRenderState(RenderState::AlphaBlendEnable), 0u);
    // There is no tolerance around 1: an alpha of 0.999 already switches blending on.
    opaque.Draw(0.0f, 0.0f, Color(1, 1, 1, 0.999f));
    EXPECT_EQ(backend->LastRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(backend->state.stageStates[0][uint32_t(platform::TextureStageState::AlphaOp)],
              uint32_t(platform::TextureOp::Modulate));
    // A full-alpha draw of the opaque sprite comes in between, so that blending found on
    // afterwards is due to the clear texture and not left over from the 0.999 draw.
    opaque.Draw(0.0f, 0.0f, Color(1, 1, 1, 1.0f));
    clear.Draw(0.0f, 0.0f, Color(1, 1, 1, 1.0f));
    EXPECT_EQ(backend->LastRenderState(RenderState::AlphaBlendEnable), 1u);
}

TEST_F(SpriteTest, ASubRectangleTakesItsTextureCoordinates) {
    WritePicture("textures/sheet.png", 128, 128, true);
    Start();
    Texture* sheet = graphics->LoadTexture("sheet.png", true);
    // This constructor borrows the sheet: the sprite takes no reference, the count stays at 1, and
    // the test itself releases the texture.
    Sprite glyph(sheet, graphics.get(), 16, 0, 8, 8);
    const Rect uv = glyph.GetUVRect();
    EXPECT_FLOAT_EQ(uv.x, 0.125f);
    // The width and height of this Rect hold the far edges, not sizes. The last texel is 16 + 8 -
    // 1 = 23, giving 23/128, and down the sheet 0 + 8 - 1 = 7, giving 7/128.
    EXPECT_FLOAT_EQ(uv.width, 23.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv.height, 7.0f / 128.0f);
    EXPECT_EQ(glyph.width, 8);
    EXPECT_FALSE(glyph.ownsTexture);
    EXPECT_EQ(sheet->referenceCount, 1);
    sheet->Release();
}

TEST_F(SpriteTest, RotatingTurnsClockwiseAboutTheCentre) {
    WritePicture("textures/bar.png", 100, 50, false);
    app->SetLogicalResolution(1024, 768);
    Start();
    Sprite sprite(graphics.get(), "bar.png");
    // The position is the centre of the picture, unlike Draw, which takes the top left corner. A
    // 100 x 50 bar at (200, 300) therefore starts at (150, 275).
    sprite.DrawRotated(200.0f, 300.0f, 0.0f, 1.0f, Color(1, 1, 1, 1));
    auto plain = Quad(backend->Calls(RecordedKind::DrawUP).back());
    EXPECT_NEAR(plain[0].x, 150.0f, 1e-3f);
    EXPECT_NEAR(plain[0].y, 275.0f, 1e-3f);
    EXPECT_NEAR(plain[3].x, 250.0f, 1e-3f);
    EXPECT_NEAR(plain[3].y, 325.0f, 1e-3f);

    // With y pointing down, a clockwise quarter turn maps an offset (x, y) to (-y, x). The top
    // left corner (-50, -25) becomes (25, -50), which is (225, 250), and the top right (50, -25)
    // becomes (25, 50), which is (225, 350).
    sprite.DrawRotated(200.0f, 300.0f, 90.0f, 1.0f, Color(1, 1, 1, 1));
    auto turned = Quad(backend->Calls(RecordedKind::DrawUP).back());
    EXPECT_NEAR(turned[0].x, 225.0f, 1e-3f);
    EXPECT_NEAR(turned[0].y, 250.0f, 1e-3f);
    EXPECT_NEAR(turned[1].x, 225.0f, 1e-3f);
    EXPECT_NEAR(turned[1].y, 350.0f, 1e-3f);

    // Scaling also works from the centre: half the width doubled is 100, so the left edge moves to
    // 200 - 100 = 100.
    sprite.DrawRotated(200.0f, 300.0f, 0.0f, 2.0f, Color(1, 1, 1, 1));
    auto scaled = Quad(backend->Calls(RecordedKind::DrawUP).back());
    EXPECT_NEAR(scaled[0].x, 100.0f, 1e-3f);
    EXPECT_NEAR(scaled[3].y, 350.0f, 1e-3f);
}

TEST_F(SpriteTest, StretchingLeavesTheSpritesOwnVerticesAndViewportsMoveSprites) {
    WritePicture("textures/icon.png", 32, 32, false);
    Start();
    Sprite sprite(graphics.get(), "icon.png");
    sprite.Draw(0.0f, 0.0f, Color(1, 1, 1, 1));
    const ScreenVertex before = sprite.vertices[3];
    // The target Rect is x, y, width, height, so the right edge is 100 + 200 = 300 before scaling.
    // The sprite's stored vertices must come through untouched, or a later plain Draw would show
    // the stretched shape.
    sprite.DrawStretchedUV(Rect(100, 100, 200, 50), Rect(0.5f, 0.5f, 1.0f, 1.0f), Color(1, 1, 1, 1));
    auto stretched = Quad(backend->Calls(RecordedKind::DrawUP).back());
    EXPECT_FLOAT_EQ(stretched[0].u, 0.5f);
    EXPECT_FLOAT_EQ(stretched[3].x, 300 * 1.28f);
    EXPECT_EQ(std::memcmp(&before, &sprite.vertices[3], sizeof before), 0);

    // The viewport shift is in pixels and is added after scaling: logical x 0 ends at 512, half of
    // the 1024 pixel width.
    graphics->SetSplitViewport(0, +1);
    sprite.Draw(0.0f, 0.0f, Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(Quad(backend->Calls(RecordedKind::DrawUP).back())[0].x, 512.0f);
}

TEST_F(SpriteTest, SpritesOfOneFileShareItsTexture) {
    WritePicture("textures/coin.png", 16, 16, true);
    Start();
    auto first = std::make_unique<Sprite>(graphics.get(), "coin.png");
    // The name differs in case yet finds the listed texture, so both sprites hold the same object.
    // Each sprite gives up one reference when destroyed, and the last one takes the texture off
    // the list.
    auto second = std::make_unique<Sprite>(graphics.get(), "COIN.png");
    EXPECT_EQ(first->material.texture, second->material.texture);
    first.reset();
    EXPECT_EQ(graphics->textures.Count(), 1);
    EXPECT_EQ(second->material.texture->referenceCount, 1);
    second.reset();
    EXPECT_EQ(graphics->textures.Count(), 0);
}

TEST_F(SpriteTest, BillboardsFaceTheCamera) {
    WritePicture("textures/spark.png", 20, 10, true);
    Start();
    Camera camera;
    camera.SetPosition(0, 0, -100);
    camera.SetTarget(0, 0, 0);
    camera.Update();
    graphics->SetCamera(&camera);
    Sprite sprite(graphics.get(), "spark.png");
    // Sizes are halved about the given point: 20 x 2 / 2 = 20 along the camera's right and 10 x 2
    // / 2 = 10 along its up.
    sprite.DrawBillboard(5, 6, 7, 2.0f, nullptr);
    const platform::RecordedCall* draw = backend->Calls(RecordedKind::DrawUP).back();
    // A vertex is 32 bytes, read here as eight floats: the position comes first and the texture
    // coordinates are the last two.
    ASSERT_EQ(draw->stride, 32u);
    float first[8];
    std::memcpy(first, draw->vertices.data(), sizeof first);
    // P + R - U with R = right x 20 and U = up x 10.
    EXPECT_NEAR(first[0], 5 + 20 * camera.right.x - 10 * camera.up.x, 1e-4f);
    EXPECT_NEAR(first[1], 6 + 20 * camera.right.y - 10 * camera.up.y, 1e-4f);
    EXPECT_FLOAT_EQ(first[6], 1.0f);
    EXPECT_FLOAT_EQ(first[7], 1.0f);
    EXPECT_EQ(backend->state.vertexFormat, platform::kMeshVertexFormat);
}

class FontTest : public GraphicsFixture {
protected:
    // Writes a font with one 64 x 64 page. The records serve as the ruler for the tests below: A
    // advances 10 with offset (1, 2), B advances 12 with offset (0, 1), and the blank advances 7.
    // ASSERT_TRUE leaves just this helper when it fails, so the calling test still runs on.
    void WriteTestFont() {
        content::FontFile font;
        font.glyphs.push_back({'A', 0, 0, 0, 7, 9, 10, 1, 2});
        font.glyphs.push_back({'B', 0, 10, 0, 9, 8, 12, 0, 1});
        font.glyphs.push_back({' ', 0, 0, 0, 0, 0, 7, 0, 0});
        font.glyphs.push_back({'C', 5, 0, 0, 7, 9, 11, 0, 0});  // a page the font does not have
        content::Image page(64, 64, 0xffffffffu);
        ASSERT_TRUE(content::WriteFont("fonts\\small", font, {page}));
    }

    std::vector<const platform::RecordedCall*> Draws() const { return backend->Calls(RecordedKind::DrawUP); }
};

TEST_F(FontTest, LoadingReadsTheTableAndPages) {
    WriteTestFont();
    Start();
    Font font(graphics.get(), "fonts\\small");
    EXPECT_EQ(font.pages.Count(), 1);
    EXPECT_EQ(font.spaceWidth, 7);
    // The line height is the greatest glyph height in the table, here the 9 of A.
    EXPECT_EQ(font.lineHeight, 9);
    EXPECT_TRUE(font.glyphs[uint8_t(' ')].present);
    // A glyph can be present without a sprite: the blank has no size and C names page 5, so both
    // keep their record but have nothing to draw.
    EXPECT_EQ(font.glyphs[uint8_t(' ')].sprite, nullptr);
    ASSERT_NE(font.glyphs[uint8_t('A')].sprite, nullptr);
    // The sprite is one wider than the 7 in the record, and its far texture edge is 0 + 8 - 1 = 7,
    // so the two steps cancel out to 7/64.
    EXPECT_EQ(font.glyphs[uint8_t('A')].sprite->width, 8);
    EXPECT_FLOAT_EQ(font.glyphs[uint8_t('A')].sprite->GetUVRect().width, 7.0f / 64.0f);
    EXPECT_TRUE(font.glyphs[uint8_t('C')].present);
    EXPECT_EQ(font.glyphs[uint8_t('C')].sprite, nullptr);
    EXPECT_FALSE(font.glyphs[uint8_t('z')].present);
}

TEST_F(FontTest, MissingOrShortDescriptionsGiveAnEmptyFont) {
    Start();
    // A missing folder still gives a usable object: with no glyphs, Draw goes through the text and
    // issues no draw calls.
    Font missing(graphics.get(), "fonts\\none");
    EXPECT_EQ(missing.lineHeight, 0);
    missing.Draw("AB", 0, 0, Color(1, 1, 1, 1));
    EXPECT_EQ(Draws().size(), 0u);

    // Claims more glyph records than the file holds.
    const uint8_t bytes[12] = {1, 0, 0, 0, 50, 0, 0, 0, 'A', 0, 0, 0};
    std::filesystem::create_directories("fonts/short");
    FILE* file = std::fopen("fonts/short/font.description", "wb");
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    Font shortFont(graphics.get(), "fonts\\short");
    // A table that breaks off is rejected as a whole: the bytes do contain an 'A', yet neither
    // that glyph nor a page is kept.
    EXPECT_EQ(shortFont.pages.Count(), 0);
    EXPECT_FALSE(shortFont.glyphs[uint8_t('A')].present);
}

// Sizes and offsets no font has are held within a page's reach; drawing and measuring with
// them gives defined numbers.
TEST_F(FontTest, OddGlyphValuesGiveDefinedResults) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    content::FontFile description;
    // Each field gets a value that a plain conversion to int could not hold or that breaks
    // arithmetic: NaN, infinities, huge floats and the int limits.
    description.glyphs.push_back({'A', 0, nan, inf, 1e30f, 3e9f, INT_MAX, INT_MIN, INT_MAX});
    description.glyphs.push_back({'B', 0, -1e30f, -inf, -5.0f, nan, INT_MIN, INT_MAX, INT_MIN});
    description.glyphs.push_back({' ', 0, 0, 0, 0, 0, INT_MAX, 0, 0});
    ASSERT_TRUE(content::WriteFont("fonts\\odd", description, {content::Image(64, 64, 0xffffffffu)}));
    Start();
    Font font(graphics.get(), "fonts\\odd");
    // The limit is 65536 either way. The height of 3e9 becomes the line height 65536, the width of
    // 1e30 gives a sprite of 65536 + 1 = 65537, and INT_MIN as an offset becomes -65536.
    EXPECT_EQ(font.lineHeight, 65536);
    EXPECT_EQ(font.spaceWidth, 65536);
    ASSERT_NE(font.glyphs[uint8_t('A')].sprite, nullptr);
    EXPECT_EQ(font.glyphs[uint8_t('A')].sprite->width, 65537);
    EXPECT_EQ(font.glyphs[uint8_t('A')].xOffset, -65536);
    EXPECT_EQ(font.glyphs[uint8_t('B')].advance, -65536);
    const char* text = "AA B AA\nBA  B";
    for (float scale : {1.0f, 0.5f, 1e30f}) {
        SCOPED_TRACE(scale);
        font.scale = scale;
        font.Draw(text, 1e9f, -1e9f, Color(1, 1, 1, 1));
        EXPECT_GE(font.Width(text), 0);
    }
    // The scale is still 1e30 from the last pass, so the sum is far beyond int and must stop at
    // INT_MAX instead of overflowing.
    EXPECT_EQ(font.Width(text), INT_MAX);
    font.scale = 1.0f;
    // The first recorded draw dates from scale 1: the pen at 1e9 plus the x offset of -65536, then
    // the factor 1.28.
    EXPECT_FLOAT_EQ(Quad(Draws().front())[0].x, (1e9f - 65536.0f) * 1.28f);
}

TEST_F(FontTest, DrawingAdvancesThePenByScaleAndBreaksLines) {
    WriteTestFont();
    app->SetLogicalResolution(1024, 768);
    Start();
    Font font(graphics.get(), "fonts\\small");
    // A starts at its offset from the pen, (100 + 1, 50 + 2). The blank moves the pen without
    // drawing, so B is the second draw, at 100 + 10 + 7 = 117.
    font.Draw("A B", 100, 50, Color(1, 1, 1, 1));
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_FLOAT_EQ(Quad(Draws()[0])[0].x, 101.0f);
    EXPECT_FLOAT_EQ(Quad(Draws()[0])[0].y, 52.0f);
    EXPECT_FLOAT_EQ(Quad(Draws()[1])[0].x, 117.0f);

    font.scale = 0.5f;
    font.Draw("A B", 100, 50, Color(1, 1, 1, 1));
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_FLOAT_EQ(Quad(Draws()[2])[0].x, 100.5f);
    // 100 + 10 x 0.5 = 105, then the blank 7 x 0.5 to 108.
    EXPECT_FLOAT_EQ(Quad(Draws()[3])[0].x, 108.0f);
    // The stretched glyph: width (advance - x offset x s) x s, height (line - y offset x s) x s.
    EXPECT_FLOAT_EQ(Quad(Draws()[2])[3].x - Quad(Draws()[2])[0].x, (10.0f - 0.5f) * 0.5f);
    EXPECT_FLOAT_EQ(Quad(Draws()[2])[3].y - Quad(Draws()[2])[0].y, (9.0f - 1.0f) * 0.5f);
    EXPECT_EQ(font.Width("A B"), 18);  // 5 + 7 (the blank unscaled) + 6

    font.scale = 1.0f;
    // The line break returns the pen to x 100 and adds the line height: 50 + 9 + 2 = 61 for the
    // second A. The unknown z draws nothing, so two draws are added, not three.
    font.Draw("A\nAz", 100, 50, Color(1, 1, 1, 1));
    ASSERT_EQ(Draws().size(), 6u);
    EXPECT_FLOAT_EQ(Quad(Draws()[5])[0].x, 101.0f);
    EXPECT_FLOAT_EQ(Quad(Draws()[5])[0].y, 61.0f);
    // C has a record but no sprite, so the number of draws stays at six.
    font.Draw("C", 0, 0, Color(1, 1, 1, 1));
    EXPECT_EQ(Draws().size(), 6u);
}

TEST_F(FontTest, WidthAndMeasure) {
    WriteTestFont();
    Start();
    Font font(graphics.get(), "fonts\\small");
    // A character without a glyph adds nothing, so the two A's give 10 + 10 = 20.
    EXPECT_EQ(font.Width("AzA"), 20);
    EXPECT_EQ(font.Width(""), 0);
    float w = -1, h = -1;
    // Blanks at the end of a line and a final line break do not count: the width is 10 + 12 = 22
    // and the height one line. The outputs start at -1 to show that both are written.
    font.Measure("AB \n", w, h);
    EXPECT_FLOAT_EQ(w, 22.0f);
    EXPECT_FLOAT_EQ(h, 9.0f);
    // The width is that of the widest line, 12 + 12 = 24, and the height is two lines of 9.
    font.Measure("A\nBB", w, h);
    EXPECT_FLOAT_EQ(w, 24.0f);
    EXPECT_FLOAT_EQ(h, 18.0f);
    // Text made of blanks and breaks alone measures zero in both directions, even though it spans
    // two lines.
    font.Measure(" \n ", w, h);
    EXPECT_FLOAT_EQ(w, 0.0f);
    EXPECT_FLOAT_EQ(h, 0.0f);
}

TEST_F(FontTest, WordWrapBreaksAtBlanksOrForcesABreak) {
    WriteTestFont();
    Start();
    Font font(graphics.get(), "fonts\\small");
    char out[64];
    // With A at 10 and the blank at 7, the first case reaches 57 after the blank and 67 with the
    // next A, so the blank turns into the break. In the second no blank exists, and the fourth A
    // would reach 40 against 35, so a break is inserted after three.
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    } cases[] = {
        {"AAAAA AAAAA", 60, "AAAAA\nAAAAA"},
        {"AAAAAAAA", 35, "AAA\nAAA\nAA"},
        {"AA AA AA", 1000, "AA AA AA"},
        {"AA\nAAAA AA", 50, "AA\nAAAA\nAA"},
        {"AAAA AA", 45, "AAAA\n AA"},             // a blank that overflows breaks before itself
        {"A A\nAAAAAA", 55, "A A\nAAAAA\nA"},       // a blank on an earlier line is not used
    };
    for (const Case& c : cases) EXPECT_STREQ(font.WordWrap(c.text, c.width, out, sizeof out), c.wrapped) << c.text;
    char tiny[6];
    // The result is cut to fit the buffer with its terminator: five characters and the zero fill
    // the six bytes.
    EXPECT_STREQ(font.WordWrap("AAAAAAAA", 35, tiny, sizeof tiny), "AAA\nA");
}

TEST_F(FontTest, Draw3DLaysQuadsAndRestoresCulling) {
    WriteTestFont();
    Start();
    Font font(graphics.get(), "fonts\\small");
    // The right vector has length 2, yet B starts at 17 and not 34, so only its direction counts.
    font.Draw3D("A B", Vector(0, 0, 0), Vector(2, 0, 0), Vector(0, -1, 0), Vector(0, 0, -1), Color(1, 1, 1, 0.5f));
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    float second[8];
    std::memcpy(second, draws[1]->vertices.data(), sizeof second);
    EXPECT_FLOAT_EQ(second[0], 17.0f);  // 10 for A, 7 for the blank
    // Culling, its remembered setting and the tint must all be back to normal after the call, or
    // later 3D drawing would inherit the text's state. The current material is not put back and
    // still shows the tinted alpha.
    EXPECT_EQ(backend->LastRenderState(RenderState::CullMode), uint32_t(platform::CullMode::CounterClockwise));
    EXPECT_EQ(graphics->cullSetting, Graphics::CullCounterClockwise);
    EXPECT_FALSE(graphics->tint);
    EXPECT_FLOAT_EQ(graphics->currentMaterial.desc.diffuse.a, 0.5f);  // the glyphs were tinted
}
