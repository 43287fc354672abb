// One frame of 2D drawing on the OpenGL device of an offscreen window: 500 sprites (plain,
// rotated and stretched) and 2,000 glyphs of bitmap text, then the present.

#include "bench/graphics/OffscreenGraphics.h"
#include "content/writers/FontWriter.h"
#include "content/writers/ImageWriter.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using graphics_bench::OffscreenGraphics;

constexpr int kSprites = 500;
constexpr int kGlyphs = 2000;
constexpr int kLineLength = 50;

struct Scene {
    OffscreenGraphics window;   // first in, last out: the sprites and font go before it
    Graphics* graphics = nullptr;
    std::unique_ptr<Sprite> sprites[4];
    std::unique_ptr<Font> font;
    std::string line;

    // recording: the recording device without its log, to count the engine's own work.
    bool Build(bool recording = false) {
        if (!window.Open(1024, 768, recording)) return false;
        graphics = window.graphics.get();
        for (int i = 0; i < 4; ++i) {
            content::Image picture(32 << (i % 2), 32, 0xff000000u | uint32_t(0x40 * (i + 1)) << 8);
            const std::string name = "sprite" + std::to_string(i) + ".png";
            content::WritePng(name, picture, i % 2 == 0);
            sprites[i] = std::make_unique<Sprite>(graphics, name.c_str());
        }
        // 64 glyphs of 10 x 14 on one 128 x 128 page.
        content::FontFile description;
        content::Image page(128, 128, 0xffffffffu);
        for (int c = 0; c < 64; ++c)
            description.glyphs.push_back({uint8_t('0' + c), 0, float(c % 12 * 10), float(c / 12 * 16), 9, 13, 11, 0, 1});
        content::WriteFont("font", description, {page});
        font = std::make_unique<Font>(graphics, "font");
        for (int i = 0; i < kLineLength; ++i) line.push_back(char('0' + i % 64));
        return true;
    }

    void Frame(bool draw) {
        platform::RenderDevice& device = *graphics->device;
        device.BeginScene();
        graphics->Clear(0.1f, 0.1f, 0.2f);
        for (int i = 0; draw && i < kSprites; ++i) {
            Sprite& sprite = *sprites[i % 4];
            const float x = float(i * 37 % 760), y = float(i * 53 % 560);
            switch (i % 3) {
                case 0: sprite.Draw(x, y, Color(1, 1, 1, 1)); break;
                case 1: sprite.DrawRotated(x, y, float(i % 360), 1.5f, Color(1, 1, 1, 0.8f)); break;
                default: sprite.DrawStretched(Rect(x, y, 60, 20), Color(1, 0.5f, 0.5f, 1)); break;
            }
        }
        for (int i = 0; draw && i < kGlyphs / kLineLength; ++i)
            font->Draw(line.c_str(), 10.0f + float(i % 3), float(i * 14 % 580), Color(1, 1, 0, 1));
        device.EndScene();
        device.Present();
    }
};

void BM_SpritesAndTextFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("no OpenGL device on the offscreen driver");
        return;
    }
    for (auto _ : state) scene.Frame(true);
    state.counters["draws"] = kSprites + kGlyphs;
}

// The same frame on the recording device: the engine's part of the work alone.
void BM_SpritesAndTextFrameEngineOnly(benchmark::State& state) {
    Scene scene;
    if (!scene.Build(true)) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) scene.Frame(true);
    state.counters["draws"] = kSprites + kGlyphs;
}

// The same frame without the sprites and text: what clearing and presenting cost alone.
void BM_ClearAndPresent(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("no OpenGL device on the offscreen driver");
        return;
    }
    for (auto _ : state) scene.Frame(false);
}

}  // namespace

// CPU: the whole process (the rasteriser's threads too); the plain form counts the drawing thread.
BENCHMARK(BM_SpritesAndTextFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SpritesAndTextFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesAndTextFrameEngineOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
