// The game on SDL's offscreen driver: screenshots of the loading screen, its prompt and
// the menu backdrop, checked against the sample pictures they are drawn from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/Screenshot.h"
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;
using e2e::LoadScreen;
using e2e::Near;
using e2e::Rgb;
using e2e::Screen;
using e2e::Texel;
using e2e::LoadPicture;

content::Image SamplePicture(const std::string& file)
{
    return LoadPicture(fs::path(TW_BINARY_DIR) / "data" / "textures" / file);
}

int Alpha(const content::Image& picture, int u, int v)
{
    return picture.At(u, v)[3];
}

// Sample points sit inside areas of one colour, so that scaling and filtering leave it alone.
bool UniformAround(const content::Image& picture, int u, int v, int radius = 3)
{
    const Rgb c = Texel(picture, u, v);
    for (int dv = -radius; dv <= radius; ++dv)
        for (int du = -radius; du <= radius; ++du) {
            const Rgb n = Texel(picture, u + du, v + dv);
            if (std::abs(n.r - c.r) > 12 || std::abs(n.g - c.g) > 12 || std::abs(n.b - c.b) > 12)
                return false;
        }
    return true;
}

Rgb Mix(Rgb over, Rgb under, float alpha)
{
    auto channel = [alpha](int a, int b) { return static_cast<int>(std::lround(a * alpha + b * (1.0f - alpha))); };
    return {channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b)};
}

const Rgb kWhite{255, 255, 255};

// Where the loading screen draws its logos and pictures (logical units).
constexpr float kLogoX = 336, kLogoY = 386;
constexpr float kMakerLogoX = 672, kMakerLogoY = 472;
constexpr float kBackgroundX = 100, kBackgroundWidth = 600;
constexpr float kTitleRightX = 386, kTitleRightY = 43;
constexpr float kBackdropTitleRightX = 385, kBackdropTitleRightY = 48;
// Two points on the rodent's face: the logo fills up from the bottom, so half-way through
// loading the lower one is coloured and the upper one still grey. Both lie inside the
// swirl's empty middle.
constexpr int kUpperFaceU = 56, kUpperFaceV = 52;
constexpr int kLowerFaceU = 68, kLowerFaceV = 84;
// A letter of the right half of the title text.
constexpr int kTitleLetterU = 210, kTitleLetterV = 126;

class StartupScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        e2e::SessionOptions options;
        options.video = "offscreen";
        debugLines = new std::vector<std::string>();
        // Loading takes some 2.6 s on the virtual clock: the first picture is taken half-way.
        session = new e2e::Session(e2e::RunWithDebugChannel(e2e::SharedSessionName("gl-startup"),
                                                            "1000 screenshot loading.png\n"
                                                            "4000 screenshot prompt.png\n"
                                                            "+100 keydown RETURN\n"
                                                            "+100 keyup RETURN\n"
                                                            "+1000 screenshot backdrop.png\n"
                                                            "+200 quit\n",
                                                            options, *debugLines));
    }

    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
        delete debugLines;
        debugLines = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(session->exitCode, 0) << session->log << session->err;
    }

    Screen Shot(const char* file) const
    {
        const fs::path path = session->dir / file;
        EXPECT_TRUE(fs::exists(path)) << path << " not written:\n" << session->log << session->err;
        return LoadScreen(path);
    }

    static e2e::Session* session;
    static std::vector<std::string>* debugLines;
};

e2e::Session* StartupScreens::session = nullptr;
std::vector<std::string>* StartupScreens::debugLines = nullptr;

TEST_F(StartupScreens, LoadingScreenShowsTheLogoFillingUp)
{
    const Screen screen = Shot("loading.png");
    const content::Image coloured = SamplePicture("Loader.png");
    const content::Image grey = SamplePicture("Loader(Grey).png");
    const content::Image background = SamplePicture("loaderbkg.png");
    const content::Image title = SamplePicture("titletext-right.png");
    const content::Image maker = SamplePicture("quorvanelogo.png");
    for (auto [u, v] : {std::pair{kUpperFaceU, kUpperFaceV}, std::pair{kLowerFaceU, kLowerFaceV}}) {
        ASSERT_EQ(Alpha(coloured, u, v), 255);
        ASSERT_EQ(Alpha(grey, u, v), 255);
        ASSERT_TRUE(UniformAround(coloured, u, v) && UniformAround(grey, u, v));
    }

    EXPECT_TRUE(Near(screen.At(kLogoX + kUpperFaceU, kLogoY + kUpperFaceV), Texel(grey, kUpperFaceU, kUpperFaceV)));
    EXPECT_TRUE(Near(screen.At(kLogoX + kLowerFaceU, kLogoY + kLowerFaceV), Texel(coloured, kLowerFaceU, kLowerFaceV)));

    // White beside the background, the background at half strength over white.
    EXPECT_TRUE(Near(screen.At(50, 300), kWhite, 2));
    const float bx = 150, by = 350;
    const int bu = static_cast<int>((bx - kBackgroundX) / kBackgroundWidth * background.width);
    const int bv = static_cast<int>(by / 600 * background.height);
    ASSERT_TRUE(UniformAround(background, bu, bv));
    EXPECT_TRUE(Near(screen.At(bx, by), Mix(Texel(background, bu, bv), kWhite, 0.5f)));

    // The title text is there from the first frames on, slightly see-through.
    ASSERT_TRUE(UniformAround(title, kTitleLetterU, kTitleLetterV));
    const float tx = kTitleRightX + kTitleLetterU, ty = kTitleRightY + kTitleLetterV;
    const Rgb underTitle = Mix(Texel(background, static_cast<int>((tx - kBackgroundX) / kBackgroundWidth * background.width),
                                     static_cast<int>(ty / 600 * background.height)),
                               kWhite, 0.5f);
    EXPECT_TRUE(Near(screen.At(tx, ty), Mix(Texel(title, kTitleLetterU, kTitleLetterV), underTitle, 0.85f)));

    // The default maker logo in the corner: its yellow letter and its dark face.
    for (auto [u, v] : {std::pair{48, 48}, std::pair{102, 56}}) {
        ASSERT_TRUE(UniformAround(maker, u, v));
        EXPECT_TRUE(Near(screen.At(kMakerLogoX + u, kMakerLogoY + v), Texel(maker, u, v))) << u << ", " << v;
    }

    // No prompt yet: its underline's place shows the background.
    EXPECT_GT(screen.At(400, 586).r, 128);
}

TEST_F(StartupScreens, PromptShowsTheWholeColouredLogoAndTheUnderline)
{
    const Screen screen = Shot("prompt.png");
    const content::Image coloured = SamplePicture("Loader.png");
    EXPECT_TRUE(Near(screen.At(kLogoX + kUpperFaceU, kLogoY + kUpperFaceV), Texel(coloured, kUpperFaceU, kUpperFaceV)));
    EXPECT_TRUE(Near(screen.At(kLogoX + kLowerFaceU, kLogoY + kLowerFaceV), Texel(coloured, kLowerFaceU, kLowerFaceV)));
    // "CLICK HERE TO PLAY!" is underlined in blue at 585 to 588.
    EXPECT_TRUE(Near(screen.At(400, 586), Rgb{0, 0, 255}));
}

TEST_F(StartupScreens, BackdropShowsTheTitlePictureInItsQuadrants)
{
    const Screen screen = Shot("backdrop.png");
    struct Point {
        float x, y;
    };
    // Points in each quadrant, outside the title text; (392, 438) is where the loading
    // screen's logo was.
    const Point points[] = {{12, 9}, {780, 280}, {412, 9}, {200, 478}, {20, 590}, {392, 438}, {420, 470}};
    for (const Point& point : points) {
        const int quadrant = (point.x >= 400 ? 1 : 0) + (point.y >= 300 ? 2 : 0);
        const content::Image picture = SamplePicture("title" + std::to_string(quadrant + 1) + ".png");
        const int u = static_cast<int>((point.x - (quadrant % 2) * 400) / 400 * picture.width);
        const int v = static_cast<int>((point.y - (quadrant / 2) * 300) / 300 * picture.height);
        ASSERT_TRUE(UniformAround(picture, u, v)) << point.x << ", " << point.y;
        EXPECT_TRUE(Near(screen.At(point.x, point.y), Texel(picture, u, v))) << point.x << ", " << point.y;
    }

    // The title text, opaque now.
    const content::Image title = SamplePicture("titletext-right.png");
    EXPECT_TRUE(Near(screen.At(kBackdropTitleRightX + kTitleLetterU, kBackdropTitleRightY + kTitleLetterV),
                     Texel(title, kTitleLetterU, kTitleLetterV)));

    // The version text, green with a black shadow, near (525, 265).
    bool green = false, black = false;
    for (float y = 262; y < 295; y += 1 / screen.scale)
        for (float x = 522; x < 600; x += 1 / screen.scale) {
            const Rgb c = screen.At(x, y);
            green = green || (c.g > 200 && c.r < 60 && c.b < 60);
            black = black || (c.r < 30 && c.g < 30 && c.b < 30);
        }
    EXPECT_TRUE(green);
    EXPECT_TRUE(black);
}

TEST_F(StartupScreens, DebugChannelCarriesTheSessionAndNoLoadFailure)
{
    const std::vector<std::string>& lines = *debugLines;
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "*** BEGIN SESSION ***");
    EXPECT_EQ(lines.back(), "*** END SESSION NORMALLY ***");
    const char* const failures[] = {"Cannot read", "Damaged", "Bad Cache Version", "Could not write",
                                    "Initialization Error", "refused", "<no terminator>"};
    for (const std::string& line : lines)
        for (const char* failure : failures)
            EXPECT_EQ(line.find(failure), std::string::npos) << line;
}

}  // namespace
