// The OpenGL device on SDL's offscreen driver, driven directly: texture contents kept in GL
// alone, and states that must take effect on their own.

#include "platform/render/DrawCount.h"
#include "platform/render/FragmentCount.h"
#include "platform/render/RenderDevice.h"
#include "platform/system/System.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace platform;

constexpr int kSize = 64;

struct Rgb {
    int r, g, b;
};

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};

struct ColouredVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};

class GlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testPlatform.Install({.video = tw_test::Video::Offscreen, .clock = tw_test::Clock::Real});
        WindowDesc desc;
        desc.title = "device";
        desc.width = kSize;
        desc.height = kSize;
        ASSERT_TRUE(CurrentSystem().CreateMainWindow(desc));
        system = CreateRenderSystem();
        ASSERT_TRUE(system);
        parameters.backBufferWidth = kSize;
        parameters.backBufferHeight = kSize;
        parameters.window = CurrentSystem().NativeWindow();
        parameters.autoDepthStencil = true;
        device = system->CreateDevice(parameters.window, VertexProcessing::Hardware, parameters, nullptr);
        ASSERT_TRUE(device) << "no OpenGL device";
        Begin();
    }

    void TearDown() override {
        device.reset();
        system.reset();
        CurrentSystem().DestroyMainWindow();
    }

    void Begin() {
        device->SetRenderState(RenderState::CullMode, uint32_t(CullMode::None));
        device->SetRenderState(RenderState::ZEnable, 0);
        device->Clear(ClearTarget | ClearZBuffer, 0xff000000u, 1.0f, 0);
    }

    std::unique_ptr<DeviceTexture> MakeTexture(uint32_t argb, PixelFormat format = PixelFormat::A8R8G8B8) {
        auto texture = device->CreateTexture(2, 2, 1, format, Pool::Managed, nullptr);
        if (!texture) return nullptr;
        LockedRect locked;
        if (texture->Lock(0, locked, LockDiscard) != RenderResult::Ok) return nullptr;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &argb, 4);
        texture->Unlock(0);
        return texture;
    }

    // A screen quad over the whole target with the given texture coordinates.
    void DrawScreenQuad(uint32_t argb, float u0 = 0.0f, float u1 = 1.0f, float z = 0.5f) {
        const float e = float(kSize);
        const ScreenVertex quad[4] = {{0, 0, z, 1, argb, u0, 0}, {e, 0, z, 1, argb, u1, 0},
                                      {0, e, z, 1, argb, u0, 1}, {e, e, z, 1, argb, u1, 1}};
        device->SetVertexFormat(kScreenVertexFormat);
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
    }

    // A lit square over the middle of clip space facing the viewer (identity transforms).
    void DrawLitSquare() {
        const LitVertex square[4] = {{-0.8f, 0.8f, 0.25f, 0, 0, -1}, {0.8f, 0.8f, 0.25f, 0, 0, -1},
                                     {-0.8f, -0.8f, 0.25f, 0, 0, -1}, {0.8f, -0.8f, 0.25f, 0, 0, -1}};
        device->SetVertexFormat(kMeshVertexFormat);
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, square, sizeof(LitVertex));
    }

    void DrawColouredSquare(uint32_t argb) {
        const ColouredVertex square[4] = {{-0.8f, 0.8f, 0.25f, 0, 0, -1, argb, 0, 0},
                                          {0.8f, 0.8f, 0.25f, 0, 0, -1, argb, 0, 0},
                                          {-0.8f, -0.8f, 0.25f, 0, 0, -1, argb, 0, 0},
                                          {0.8f, -0.8f, 0.25f, 0, 0, -1, argb, 0, 0}};
        device->SetVertexFormat(kUnlitVertexFormat);
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, square, sizeof(ColouredVertex));
    }

    // One white light shining straight into the screen, a material of the given diffuse colour.
    void LightTheScene(ColorValue diffuse) {
        LightDesc light;
        light.type = LightType::Directional;
        light.diffuse = {1, 1, 1, 1};
        light.specular = {1, 1, 1, 1};
        light.direction[2] = 1.0f;
        device->SetLight(0, light);
        device->LightEnable(0, true);
        MaterialDesc material;
        material.diffuse = diffuse;
        device->SetMaterial(material);
        device->SetRenderState(RenderState::Lighting, 1);
    }

    Rgb Centre() {
        FrameImage frame;
        EXPECT_TRUE(device->ReadBackBuffer(frame));
        const uint32_t p = frame.pixels.empty() ? 0 : frame.pixels[size_t(kSize / 2) * frame.width + kSize / 2];
        return {int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    }

    static void ExpectNear(Rgb got, Rgb want, int tolerance = 3) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    tw_test::TestPlatform testPlatform;
    std::unique_ptr<RenderSystem> system;
    std::unique_ptr<RenderDevice> device;
    PresentParameters parameters;
};

// Every upload format, with the bits of each that carry nothing masked out of the comparison.
struct FormatCase {
    PixelFormat format;
    uint32_t meaningful;   // of each pixel's bytes, as a little-endian value
};

const FormatCase kFormats[] = {
    {PixelFormat::A8R8G8B8, 0xffffffffu}, {PixelFormat::X8R8G8B8, 0x00ffffffu},
    {PixelFormat::R5G6B5, 0xffffu},       {PixelFormat::X1R5G5B5, 0x7fffu},
    {PixelFormat::A1R5G5B5, 0xffffu},     {PixelFormat::A4R4G4B4, 0xffffu},
    {PixelFormat::X4R4G4B4, 0x0fffu},     {PixelFormat::L8, 0xffu},
    {PixelFormat::A8, 0xffu},             {PixelFormat::A8L8, 0xffffu},
};

std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed) {
    std::vector<uint8_t> pattern(bytes);
    for (size_t i = 0; i < bytes; ++i) pattern[i] = uint8_t(seed + i * 37);
    return pattern;
}

// The level's bytes as a lock shows them, masked to what the format keeps.
std::vector<uint8_t> LockedBytes(DeviceTexture& texture, uint32_t level, const FormatCase& format) {
    uint32_t w = 0, h = 0;
    PixelFormat pixel;
    texture.LevelDesc(level, w, h, pixel);
    const uint32_t bytes = PixelFormatBytes(pixel);
    LockedRect locked;
    if (texture.Lock(level, locked, 0) != RenderResult::Ok) return {};
    std::vector<uint8_t> out(static_cast<uint8_t*>(locked.bits), static_cast<uint8_t*>(locked.bits) + size_t(w) * h * bytes);
    texture.Unlock(level);
    for (size_t i = 0; i < out.size(); ++i) out[i] &= uint8_t(format.meaningful >> (8 * (i % bytes)));
    return out;
}

void Mask(std::vector<uint8_t>& bytes, const FormatCase& format) {
    const uint32_t size = PixelFormatBytes(format.format);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] &= uint8_t(format.meaningful >> (8 * (i % size)));
}

TEST_F(GlRenderDeviceTest, TextureLevelsKeepWhatWasWrittenAcrossLocksCopiesAndAReset) {
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(int(format.format));
        const uint32_t bytes = PixelFormatBytes(format.format);
        auto texture = device->CreateTexture(5, 3, 2, format.format, Pool::Managed, nullptr);
        ASSERT_TRUE(texture);
        // A new level reads as zeros.
        EXPECT_EQ(LockedBytes(*texture, 0, format), std::vector<uint8_t>(5 * 3 * bytes));

        std::vector<uint8_t> level0 = Pattern(5 * 3 * bytes, 11), level1 = Pattern(2 * 1 * bytes, 200);
        LockedRect locked;
        ASSERT_EQ(texture->Lock(0, locked, 0), RenderResult::Ok);
        EXPECT_EQ(locked.pitch, 5 * bytes);
        std::memcpy(locked.bits, level0.data(), level0.size());
        ASSERT_EQ(texture->Unlock(0), RenderResult::Ok);
        ASSERT_EQ(texture->Lock(1, locked, LockDiscard), RenderResult::Ok);
        std::memcpy(locked.bits, level1.data(), level1.size());
        ASSERT_EQ(texture->Unlock(1), RenderResult::Ok);
        EXPECT_EQ(texture->Unlock(1), RenderResult::InvalidCall) << "not locked";
        Mask(level0, format);
        Mask(level1, format);

        auto copy = device->CreateTexture(5, 3, 1, format.format, Pool::Managed, nullptr);
        ASSERT_TRUE(copy);
        EXPECT_EQ(device->CopyTextureLevel(*texture, 0, *copy, 0), RenderResult::Ok);
        EXPECT_EQ(device->CopyTextureLevel(*texture, 1, *copy, 0), RenderResult::InvalidCall) << "sizes differ";

        ASSERT_EQ(device->Reset(parameters), RenderResult::Ok);
        EXPECT_EQ(LockedBytes(*texture, 0, format), level0);
        EXPECT_EQ(LockedBytes(*texture, 1, format), level1);
        EXPECT_EQ(LockedBytes(*copy, 0, format), level0);
    }
}

TEST_F(GlRenderDeviceTest, AWrittenLevelTakesTheCallersRowsWhateverTheirPitch) {
    auto texture = device->CreateTexture(3, 2, 1, PixelFormat::A8R8G8B8, Pool::Managed, nullptr);
    ASSERT_TRUE(texture);
    // Rows five pixels apart, of which the level takes the first three.
    std::vector<uint32_t> rows(10);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = 0xff000000u | uint32_t(i * 0x010203);
    ASSERT_EQ(texture->Write(0, rows.data(), 5 * 4), RenderResult::Ok);
    const FormatCase whole{PixelFormat::A8R8G8B8, 0xffffffffu};
    std::vector<uint8_t> want;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint32_t p = rows[size_t(y) * 5 + x];
            for (int b = 0; b < 4; ++b) want.push_back(uint8_t(p >> (8 * b)));
        }
    EXPECT_EQ(LockedBytes(*texture, 0, whole), want);
    // Rows shorter than the level, a level that is not there and a locked level are refused.
    EXPECT_EQ(texture->Write(0, rows.data(), 2 * 4), RenderResult::InvalidCall);
    EXPECT_EQ(texture->Write(1, rows.data(), 3 * 4), RenderResult::InvalidCall);
    LockedRect locked;
    ASSERT_EQ(texture->Lock(0, locked, 0), RenderResult::Ok);
    EXPECT_EQ(texture->Write(0, rows.data(), 3 * 4), RenderResult::InvalidCall);
    texture->Unlock(0);
}

TEST_F(GlRenderDeviceTest, AManagedTextureStillDrawsAfterAReset) {
    auto red = MakeTexture(0xffff0000u);
    ASSERT_TRUE(red);
    ASSERT_EQ(device->Reset(parameters), RenderResult::Ok);
    Begin();
    device->SetTexture(0, red.get());
    DrawScreenQuad(0xffffffffu);
    ExpectNear(Centre(), {255, 0, 0});
}

TEST_F(GlRenderDeviceTest, WritingAnotherTextureLeavesTheSetOneDrawing) {
    auto red = MakeTexture(0xffff0000u);
    auto green = MakeTexture(0xff00ff00u);
    auto blue = MakeTexture(0xff0000ffu);
    ASSERT_TRUE(red && green && blue);
    device->SetTexture(0, red.get());
    DrawScreenQuad(0xffffffffu);
    ExpectNear(Centre(), {255, 0, 0});
    // Rewrite (and so bind) another texture, then draw again with nothing else changed.
    LockedRect locked;
    ASSERT_EQ(green->Lock(0, locked, 0), RenderResult::Ok);
    ASSERT_EQ(green->Unlock(0), RenderResult::Ok);
    device->Clear(ClearTarget, 0xff000000u, 1.0f, 0);
    DrawScreenQuad(0xffffffffu);
    ExpectNear(Centre(), {255, 0, 0});
    ASSERT_EQ(device->CopyTextureLevel(*blue, 0, *green, 0), RenderResult::Ok);
    device->Clear(ClearTarget, 0xff000000u, 1.0f, 0);
    DrawScreenQuad(0xffffffffu);
    ExpectNear(Centre(), {255, 0, 0});
}

// The blob shadow's stage: alpha = (1 - texture alpha) x vertex alpha, clamped addressing.
TEST_F(GlRenderDeviceTest, ComplementedTextureAlphaWithClampedAddressing) {
    // Left texel opaque, right texel clear.
    auto texture = device->CreateTexture(2, 1, 1, PixelFormat::A8R8G8B8, Pool::Managed, nullptr);
    ASSERT_TRUE(texture);
    LockedRect locked;
    ASSERT_EQ(texture->Lock(0, locked, LockDiscard), RenderResult::Ok);
    const uint32_t texels[2] = {0xffffffffu, 0x00ffffffu};
    std::memcpy(locked.bits, texels, sizeof texels);
    texture->Unlock(0);
    device->SetTexture(0, texture.get());
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
    device->SetRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
    device->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::Modulate));
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArgTexture | TextureArgComplement);
    device->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArgDiffuse);
    device->SetTextureStageState(0, TextureStageState::AddressU, uint32_t(TextureAddress::Clamp));
    device->SetTextureStageState(0, TextureStageState::AddressV, uint32_t(TextureAddress::Clamp));

    struct Case {
        float u0, u1;   // across the quad; outside 0..1 the edge texel repeats when clamped
        Rgb want;
    };
    // A white quad at half vertex alpha over black.
    const Case cases[] = {
        {-3.0f, -2.0f, {0, 0, 0}},       // the opaque texel: complement 0
        {3.0f, 4.0f, {127, 127, 127}},   // the clear texel: complement 1, times 0.5
    };
    for (const Case& c : cases) {
        device->Clear(ClearTarget, 0xff000000u, 1.0f, 0);
        DrawScreenQuad(0x80ffffffu, c.u0, c.u1);
        ExpectNear(Centre(), c.want, 4);
    }
}

// The ball's depth pass: no colour, but the depth still written.
TEST_F(GlRenderDeviceTest, TheColourWriteMaskKeepsChannelsAndDepthIsStillWritten) {
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZFunc, uint32_t(CompareFunc::Less));
    struct Step {
        uint32_t mask;
        uint32_t argb;
        float z;
        Rgb want;
    };
    const Step steps[] = {
        {ColorWriteRed, 0xffffffffu, 0.5f, {255, 0, 0}},   // red alone
        {0, 0xff00ff00u, 0.25f, {255, 0, 0}},             // nothing shows, depth becomes 0.25
        {ColorWriteAll, 0xff0000ffu, 0.4f, {255, 0, 0}},   // behind that depth
        {ColorWriteAll, 0xff00ff00u, 0.1f, {0, 255, 0}},   // in front of it
    };
    for (const Step& step : steps) {
        device->SetRenderState(RenderState::ColorWriteEnable, step.mask);
        DrawScreenQuad(step.argb, 0.0f, 1.0f, step.z);
        ExpectNear(Centre(), step.want);
    }
}

// A presented frame's fragments: those behind what is already drawn fail the depth test and
// are not counted as passed; the driver's invocations count both quads whatever their order.
TEST_F(GlRenderDeviceTest, EachPresentedFrameCountsTheFragmentsThatPassTheDepthTest) {
    FragmentCounts counts;
    EXPECT_FALSE(LastFragmentCounts(*device, counts));
    ASSERT_TRUE(CountFragments(*device, true));
    device->SetRenderState(RenderState::ZEnable, 1);
    const struct {
        float first, second;
        uint64_t passed;
    } frames[] = {{0.25f, 0.5f, kSize * kSize}, {0.5f, 0.25f, 2 * kSize * kSize}};
    for (const auto& frame : frames) {
        device->Clear(ClearTarget | ClearZBuffer, 0xff000000u, 1.0f, 0);
        DrawScreenQuad(0xffff0000u, 0.0f, 1.0f, frame.first);
        DrawScreenQuad(0xff00ff00u, 0.0f, 1.0f, frame.second);
        ASSERT_EQ(device->Present(), RenderResult::Ok);
        ASSERT_TRUE(LastFragmentCounts(*device, counts));
        EXPECT_EQ(counts.passed, frame.passed) << frame.first;
        if (counts.invocations) {
            EXPECT_GE(counts.invocations, uint64_t(2 * kSize * kSize)) << frame.first;
        }
    }
    EXPECT_TRUE(CountFragments(*device, false));
    EXPECT_TRUE(LastFragmentCounts(*device, counts));
    EXPECT_EQ(counts.passed, uint64_t(2 * kSize * kSize));
}

// Indexed draws from device buffers that go on where the previous one's indices end are handed
// to the driver as one, while each still draws what it was given: a state change or a write to
// the vertices in between keeps them apart.
TEST_F(GlRenderDeviceTest, IndexedDrawsThatContinueEachOtherAreOneDrawOfWhatEachWasGiven) {
    // Two squares side by side in clip space, red on the left and green on the right.
    auto square = [](float left, uint32_t argb, ColouredVertex* out) {
        const float right = left + 0.9f;
        const float corners[4][2] = {{left, 0.8f}, {right, 0.8f}, {left, -0.8f}, {right, -0.8f}};
        for (int i = 0; i < 4; ++i) out[i] = {corners[i][0], corners[i][1], 0.25f, 0, 0, -1, argb, 0, 0};
    };
    ColouredVertex vertices[8];
    square(-0.95f, 0xffff0000u, vertices);
    square(0.05f, 0xff00ff00u, vertices + 4);
    const uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    auto vertexBuffer = device->CreateVertexBuffer(sizeof vertices, UsageWriteOnly, kUnlitVertexFormat, Pool::Managed, nullptr);
    auto indexBuffer = device->CreateIndexBuffer(sizeof indices, UsageWriteOnly, IndexFormat::Index16, Pool::Managed, nullptr);
    ASSERT_TRUE(vertexBuffer && indexBuffer);
    void* bits = nullptr;
    ASSERT_EQ(indexBuffer->Lock(0, 0, &bits, LockDiscard), RenderResult::Ok);
    std::memcpy(bits, indices, sizeof indices);
    indexBuffer->Unlock();
    auto fill = [&] {
        ASSERT_EQ(vertexBuffer->Lock(0, 0, &bits, LockDiscard), RenderResult::Ok);
        std::memcpy(bits, vertices, sizeof vertices);
        vertexBuffer->Unlock();
    };
    fill();
    auto pixelAt = [this](int x, int y) {
        FrameImage frame;
        EXPECT_TRUE(device->ReadBackBuffer(frame));
        const uint32_t p = frame.pixels.empty() ? 0 : frame.pixels[size_t(y) * frame.width + x];
        return Rgb{int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    };
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetVertexFormat(kUnlitVertexFormat);
    device->SetStreamSource(vertexBuffer.get(), sizeof(ColouredVertex));
    device->SetIndices(indexBuffer.get(), 0);
    ASSERT_TRUE(CountDraws(*device, true));

    enum Between { Nothing, NewMaterial, NewVertices };
    const struct {
        Between between;
        uint64_t draws;
        Rgb left;
    } frames[] = {{Nothing, 1, {255, 0, 0}}, {NewMaterial, 2, {255, 0, 0}}, {NewVertices, 2, {255, 0, 0}}};
    for (const auto& frame : frames) {
        Begin();
        fill();
        ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), RenderResult::Ok);
        if (frame.between == NewMaterial) {
            MaterialDesc material;
            material.diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
            device->SetMaterial(material);
        } else if (frame.between == NewVertices) {
            // The left square turns blue for later draws only.
            ColouredVertex blue[4];
            square(-0.95f, 0xff0000ffu, blue);
            ASSERT_EQ(vertexBuffer->Lock(0, sizeof blue, &bits, 0), RenderResult::Ok);
            std::memcpy(bits, blue, sizeof blue);
            vertexBuffer->Unlock();
        }
        ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 4, 6, 2), RenderResult::Ok);
        ExpectNear(pixelAt(kSize / 4, kSize / 2), frame.left);
        ExpectNear(pixelAt(3 * kSize / 4, kSize / 2), {0, 255, 0});
        ASSERT_EQ(device->Present(), RenderResult::Ok);
        DrawCounts counts;
        ASSERT_TRUE(LastDrawCounts(*device, counts));
        EXPECT_EQ(counts.draws, frame.draws) << frame.between;
        EXPECT_EQ(counts.primitives, 4u) << frame.between;
        EXPECT_EQ(counts.vertices, 12u) << frame.between;
    }
    EXPECT_TRUE(CountDraws(*device, false));
}

TEST_F(GlRenderDeviceTest, NormalizeNormalsTakesEffectOnItsOwn) {
    LightTheScene({1, 1, 1, 1});
    // Doubling the world halves the transformed normals: the light falls off by half.
    const float twice[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    device->SetTransform(TransformKind::World, twice);
    DrawLitSquare();
    ExpectNear(Centre(), {127, 127, 127});
    device->SetRenderState(RenderState::NormalizeNormals, 1);
    DrawLitSquare();
    ExpectNear(Centre(), {255, 255, 255});
}

TEST_F(GlRenderDeviceTest, SpecularLightShowsOverTheTextureWheneverMaterialAndLightHaveSome) {
    // A black picture on a black material: what shows is the specular light alone, which is
    // added after the texture.
    LightTheScene({0, 0, 0, 1});
    auto black = MakeTexture(0xff000000u);
    ASSERT_TRUE(black);
    device->SetTexture(0, black.get());
    MaterialDesc shiny;
    shiny.diffuse = {0, 0, 0, 1};
    shiny.specular = {1, 1, 1, 1};
    shiny.power = 1.0f;
    MaterialDesc dull = shiny;
    dull.specular = {0, 0, 0, 1};
    struct Step {
        const MaterialDesc* material;
        bool specularOn;
        bool shows;
    };
    const Step steps[] = {{&shiny, true, true}, {&dull, true, false}, {&shiny, false, false}, {&shiny, true, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        device->SetMaterial(*step.material);
        device->SetRenderState(RenderState::SpecularEnable, step.specularOn ? 1 : 0);
        DrawLitSquare();
        // Lit at the corners and spread between them, the highlight is not full at the centre.
        const Rgb centre = Centre();
        if (step.shows) {
            EXPECT_GT(centre.r, 150);
            EXPECT_EQ(centre.r, centre.b);
        } else {
            ExpectNear(centre, {0, 0, 0}, 0);
        }
    }
}

TEST_F(GlRenderDeviceTest, VertexColoursStandInForTheMaterialColoursTheSourcesName) {
    LightTheScene({0, 1, 0, 1});
    // Diffuse from the vertex (the default source): a red vertex lights red.
    DrawColouredSquare(0xffff0000u);
    ExpectNear(Centre(), {255, 0, 0});
    // Without vertex colours the material's green is back.
    DrawLitSquare();
    ExpectNear(Centre(), {0, 255, 0});
    // A new material after vertex colours is taken too.
    DrawColouredSquare(0xffff0000u);
    MaterialDesc blue;
    blue.diffuse = {0, 0, 1, 1};
    device->SetMaterial(blue);
    DrawLitSquare();
    ExpectNear(Centre(), {0, 0, 255});

    // Emissive from the vertex, diffuse from the material, no light: the vertex colour glows.
    device->LightEnable(0, false);
    device->SetRenderState(RenderState::DiffuseMaterialSource, uint32_t(MaterialSource::Material));
    device->SetRenderState(RenderState::EmissiveMaterialSource, uint32_t(MaterialSource::Color1));
    device->Clear(ClearTarget, 0xff000000u, 1.0f, 0);
    DrawColouredSquare(0xff00ffffu);
    ExpectNear(Centre(), {0, 255, 255});
    // With vertex colours switched off, the material (no emission, no light) is black.
    device->SetRenderState(RenderState::ColorVertex, 0);
    DrawColouredSquare(0xff00ffffu);
    ExpectNear(Centre(), {0, 0, 0});
}

}  // namespace

// A window larger than the back buffer (full screen on a larger desktop) shows the whole back
// buffer scaled to fit, between black bars where the aspects differ.
TEST_F(GlRenderDeviceTest, TheBackBufferFillsALargerWindowBetweenBars) {
    struct Case {
        int width, height;
        int barX, barY;   // the picture's top-left corner in the window
    };
    const Case cases[] = {{128, 128, 0, 0}, {256, 128, 64, 0}, {128, 192, 0, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        device.reset();
        WindowDesc desc;
        desc.title = "device";
        desc.width = c.width;
        desc.height = c.height;
        ASSERT_TRUE(CurrentSystem().CreateMainWindow(desc));
        parameters.window = CurrentSystem().NativeWindow();
        device = system->CreateDevice(parameters.window, VertexProcessing::Hardware, parameters, nullptr);
        ASSERT_TRUE(device);
        device->BeginScene();
        device->Clear(ClearTarget | ClearZBuffer, 0xffff0000u, 1.0f, 0);
        FrameImage frame;
        ASSERT_TRUE(device->ReadBackBuffer(frame));
        ASSERT_EQ(int(frame.width), c.width);
        ASSERT_EQ(int(frame.height), c.height);
        auto at = [&](int x, int y) { return frame.pixels[size_t(y) * frame.width + size_t(x)] & 0xffffffu; };
        const int pictureWidth = c.width - 2 * c.barX, pictureHeight = c.height - 2 * c.barY;
        const int right = c.barX + pictureWidth - 1, bottom = c.barY + pictureHeight - 1;
        EXPECT_EQ(at(c.barX, c.barY), 0xff0000u);
        EXPECT_EQ(at(right, bottom), 0xff0000u);
        // A screen quad over the whole back buffer covers the picture to its four edges.
        DrawScreenQuad(0xff0000ffu);
        ASSERT_TRUE(device->ReadBackBuffer(frame));
        for (const auto& [x, y] : {std::pair{c.barX, c.barY}, {right, c.barY}, {c.barX, bottom}, {right, bottom}})
            EXPECT_EQ(at(x, y), 0x0000ffu) << "at " << x << "," << y;
        if (c.barX > 0) {
            EXPECT_EQ(at(c.barX - 1, c.height / 2), 0u);
            EXPECT_EQ(at(c.width - c.barX, c.height / 2), 0u);
        }
        if (c.barY > 0) {
            EXPECT_EQ(at(c.width / 2, c.barY - 1), 0u);
            EXPECT_EQ(at(c.width / 2, c.height - c.barY), 0u);
        }
    }
}

TEST_F(GlRenderDeviceTest, TheScissorRectangleHoldsDrawsButNotClears) {
    auto pixelAt = [this](int x, int y) {
        FrameImage frame;
        EXPECT_TRUE(device->ReadBackBuffer(frame));
        const uint32_t p = frame.pixels.empty() ? 0 : frame.pixels[size_t(y) * frame.width + x];
        return Rgb{int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)};
    };
    // A screen quad gathered before the rectangle is set is drawn whole.
    DrawScreenQuad(0xff0000ffu);
    const PixelRect middle{16, 16, 32, 32};
    device->SetScissorRect(&middle);
    ExpectNear(pixelAt(4, 4), {0, 0, 255});
    DrawScreenQuad(0xffffffffu);
    ExpectNear(pixelAt(32, 32), {255, 255, 255});
    ExpectNear(pixelAt(4, 4), {0, 0, 255});
    ExpectNear(pixelAt(60, 60), {0, 0, 255});
    // A clear takes the whole viewport, and the rectangle still holds the next draw.
    device->Clear(ClearTarget, 0xff00ff00u, 1.0f, 0);
    ExpectNear(pixelAt(4, 4), {0, 255, 0});
    DrawScreenQuad(0xffff0000u);
    ExpectNear(pixelAt(32, 32), {255, 0, 0});
    ExpectNear(pixelAt(60, 4), {0, 255, 0});
    device->SetScissorRect(nullptr);
    DrawScreenQuad(0xffffffffu);
    ExpectNear(pixelAt(4, 60), {255, 255, 255});
    // A reset lifts it.
    device->SetScissorRect(&middle);
    ASSERT_EQ(device->Reset(parameters), RenderResult::Ok);
    Begin();
    DrawScreenQuad(0xffffffffu);
    ExpectNear(pixelAt(4, 4), {255, 255, 255});
}
