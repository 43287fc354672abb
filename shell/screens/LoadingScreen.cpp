/*
 * Shows how far loading has come and holds the game at the end until the player confirms. Update
 * watches the progress kept by LoaderGadget; at 1 it shows the prompt and enables its region. A
 * click on the prompt or a controller press then goes through Confirm to the base class's OK. The
 * constructor makes the sprites and reads extra logos from the registry, and Draw skips any sprite
 * that is not there.
 */
#include "shell/screens/LoadingScreen.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/audio/Music.h"
#include "engine/core/RegistryKey.h"
#include "engine/core/XmlReader.h"
#include "engine/diag/DebugLog.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/LinkGadget.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "platform/files/Files.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "shell/menus/MenuColours.h"

namespace {

constexpr const char* kPrompt = "CLICK HERE TO PLAY!";
constexpr const char* kMakerWebSite = "https://www.quorvane.com/";
constexpr int kLinkLifetime = 1000;
constexpr const char* kDefaultLogoPicture = "textures\\quorvanelogo.png";
constexpr const char* kColouredLogoPicture = "Loader.png";
constexpr const char* kGreyLogoPicture = "Loader(Grey).png";
constexpr const char* kSwirlPicture = "Loadingswirl.png";
constexpr const char* kBackgroundPicture = "loaderbkg.png";
constexpr int kDefaultLogoX = 672;
constexpr int kDefaultLogoY = 472;
constexpr uint32_t kLogoTextSize = 1024;
constexpr size_t kLongestPicturePath = 255;
constexpr uint32_t kSwirlTicksPerDegree = 200;

constexpr int kLogoX = 336;
// The grey logo's top and the coloured logo's bottom belong together: the two pictures cover each
// other when they are 128 high, as 386 + 128 = 514.
constexpr int kGreyLogoY = 386;
constexpr float kColouredLogoBottom = 514.0f;
constexpr float kSwirlX = 400.0f, kSwirlY = 450.0f;
constexpr float kPromptX = 400.0f, kPromptY = 560.0f;
constexpr int kUnderlineY = 585;
constexpr int kUnderlineHeight = 3;

const Color kPromptHoverColour(0.0f, 0.0f, 0.5f, 1.0f);

const char* const kPictureExtensions[] = {"png", "jpg", "jpeg", "bmp"};

// Whole-number text as an int, saturated instead of overflowing.
int ToInt(const char* text)
{
    // Text without a number at its start gives 0. Where long is wider than int, the tests below
    // cut the value: 3000000000 becomes 2147483647.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::vector<std::string> LoadingScreen::FirstFramePictures()
{
    std::vector<std::string> paths;
    // These are the constants the constructor uses for its own sprites. The default logo is listed
    // although it is used only when the registry names no logo.
    for (const char* name : {kColouredLogoPicture, kGreyLogoPicture, kSwirlPicture, kBackgroundPicture,
                             kDefaultLogoPicture})
        paths.push_back(Texture::PicturePath(nullptr, name));
    return paths;
}

LoadingScreen::LoadingScreen(GameApp* game)
    : LoaderGadget(game), game(game), promptRegion(290, 560, 220, 30), makerRegion(736, 536, 64)
{
    name = "LoadingScreen Gadget";
    if (Graphics* graphics = game->graphics) {
        colouredLogo = new Sprite(graphics, kColouredLogoPicture);
        greyLogo = new Sprite(graphics, kGreyLogoPicture);
        swirl = new Sprite(graphics, kSwirlPicture);
        background = new Sprite(graphics, kBackgroundPicture);
    }
    // From here on the game holds these two sprites, and the destructor leaves them alone;
    // TourneyMenu still draws with them later.
    game->loaderSprite = colouredLogo;
    game->loaderBackgroundSprite = background;
    promptRegion.enabled = false;
    regions.Add(&promptRegion);
    regions.Add(&makerRegion);

    ReadLogos();
    // This counts entries, not usable pictures: a LOGO1 whose picture was refused still keeps the
    // default logo away.
    if (logos.Count() == 0) {
        auto* logo = new LoadingLogo();
        logo->x = kDefaultLogoX;
        logo->y = kDefaultLogoY;
        if (game->graphics)
            logo->sprite = new Sprite(game->graphics, kDefaultLogoPicture);
        logos.Add(logo);
    }

    x = 0.0f;
    y = 0.0f;
    width = 800.0f;
    height = 600.0f;
    if (game->loadingMusic)
        game->loadingMusic->FadeInSong("Loading", 2.0f, true);
}

LoadingScreen::~LoadingScreen()
{
    delete greyLogo;
    delete swirl;
    for (int i = 0; i < logos.Count(); ++i) {
        auto* logo = static_cast<LoadingLogo*>(logos.Get(i));
        delete logo->sprite;
        delete logo;
    }
    game->FadeOutMusic(game->loadingMusic, 1.0f);
    // The game's pointer is cleared only while it still means this screen, so a newer one stays
    // registered.
    if (game->loadingScreen == this)
        game->loadingScreen = nullptr;
}

bool LoadingScreen::IsLogoPicturePath(const char* path)
{
    if (!path || std::strlen(path) > kLongestPicturePath || !platform::StaysInsideFolder(path))
        return false;
    // The walk leaves name at the last path component, so the extension is sought in the file name
    // alone: "a.png/readme" is refused although a dot comes earlier in the path.
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        // As a signed char, a byte above 0x7f would be negative and would be refused as a control
        // character.
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (ch == ':' || ch < 0x20 || ch == 0x7f)
            return false;
        if (ch == '/' || ch == '\\')
            name = c + 1;
    }
    // The last dot decides, so "logo.png.txt" counts as txt and is refused, while "logo.PNG"
    // passes because case is ignored.
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return false;
    for (const char* extension : kPictureExtensions)
        if (strcasecmp(dot + 1, extension) == 0)
            return true;
    return false;
}

void LoadingScreen::ReadLogos()
{
    RegistryKey* key = game->registryKey;
    key->Open();
    // Numbering starts at 1 and stops at the first gap: with LOGO1 and LOGO3 present, only LOGO1
    // is read.
    for (int n = 1;; ++n) {
        char valueName[24];
        std::snprintf(valueName, sizeof valueName, "LOGO%d", n);
        if (!key->ValueExists(valueName))
            break;
        // One zeroed byte more than the query is told about, so a text that fills all 1024 still
        // has an end mark.
        char text[kLogoTextSize + 1] = {};
        if (!key->QueryValue(valueName, text, kLogoTextSize))
            text[0] = '\0';

        auto* logo = new LoadingLogo();
        XmlReader reader;
        reader.OpenString(text);
        // The loop owns each element and deletes it at the end of the round; tag and content come
        // from it and are not kept beyond that.
        while (XmlElement* element = reader.NextElement()) {
            const char* tag = element->Name();
            const char* content = element->Content();
            if (strcasecmp(tag, "XPOS") == 0) {
                logo->x = ToInt(content);
            } else if (strcasecmp(tag, "YPOS") == 0) {
                logo->y = ToInt(content);
            } else if (strcasecmp(tag, "IMAGE") == 0) {
                // A second IMAGE in one text replaces the first. The pointer is cleared as well,
                // because a refused path would otherwise leave it on a deleted sprite that the
                // destructor deletes again.
                delete logo->sprite;
                logo->sprite = nullptr;
                // The text comes from outside the game: only its own pictures may be opened.
                if (!IsLogoPicturePath(content))
                    DebugLog::Global().Log("%s: picture \"%s\" refused", valueName, content);
                else if (game->graphics)
                    logo->sprite = new Sprite(game->graphics, content);
            }
            delete element;
        }
        logos.Add(logo);
    }
    key->Close();
}

void LoadingScreen::Confirm()
{
    if (killed)
        return;
    // The qualified call is needed: a plain OK() would reach this class's empty override and the
    // screen would never finish.
    LoaderGadget::OK();
}

void LoadingScreen::Update()
{
    LoaderGadget::Update();
    // The angle follows the clock and not the number of updates, so slow loading does not slow the
    // turn. The whole-number division moves it one step per 200 ticks.
    swirlAngle = static_cast<float>(platform::CurrentSystem().GetTickCount() / kSwirlTicksPerDegree);
    if (progress < 1.0f)
        return;
    progress = 1.0f;
    promptShown = true;
    promptRegion.enabled = true;
    // A controller press counts only while this is the manager's sole gadget, so a press made
    // while a LinkGadget is open does not start the game.
    if (game->AnyControllerPressedExceptMouse() && manager && manager->gadgets.Count() == 1)
        Confirm();
}

void LoadingScreen::MouseDown(int px, int py, int button)
{
    (void)button;
    if (promptShown && promptRegion.HitTest(px, py)) {
        Confirm();
        return;
    }
    if (makerRegion.HitTest(px, py) && manager)
        manager->Add(new LinkGadget(app, kMakerWebSite, kLinkLifetime));
}

void LoadingScreen::Draw(Graphics* graphics)
{
    // The base call stands before the null test, so it runs even when there is nothing to draw on.
    LoaderGadget::Draw(graphics);
    if (!graphics)
        return;
    graphics->Clear(1.0f, 1.0f, 1.0f);
    graphics->SetBlend(true);
    if (background)
        background->DrawStretched(Rect(100, 0, 600, 600), Color(1.0f, 1.0f, 1.0f, 0.5f));

    // The halves are tested on each frame and drawn only as a pair. Clamping keeps the smoothed
    // edges from picking up colour from the opposite side at the seam, x 130 + 256 = 386.
    if (game->titleTextLeftSprite && game->titleTextRightSprite) {
        const Color titleColour(1.0f, 1.0f, 1.0f, 0.85f);
        graphics->SetPointFilter(false);
        graphics->SetTextureClamp();
        game->titleTextLeftSprite->DrawStretched(Rect(130, 40, 256, 256), titleColour);
        game->titleTextRightSprite->DrawStretched(Rect(386, 43, 256, 256), titleColour);
        graphics->SetTextureWrap();
    }

    // Above 1 the strip below would be taller than the picture and its texture would start below
    // 0.
    const float p = progress > 1.0f ? 1.0f : progress;
    if (greyLogo)
        greyLogo->Draw(kLogoX, kGreyLogoY);
    if (colouredLogo) {
        const float w = static_cast<float>(colouredLogo->width);
        const float h = static_cast<float>(colouredLogo->height);
        // Height and texture shrink together, so the picture is uncovered from the bottom and not
        // squashed. For h 128 and p 0.25 the strip runs from y 482 to 514 and shows the texture
        // from 0.75 to 1; the second Rect holds edges, not sizes.
        colouredLogo->DrawStretchedUV(Rect(kLogoX, kColouredLogoBottom - h * p, w, h * p), Rect(0.0f, 1.0f - p, 1.0f, 1.0f),
                                      MenuColours::White);
    }

    if (p < 1.0f) {
        if (swirl)
            swirl->DrawRotated(kSwirlX, kSwirlY, swirlAngle, 1.0f, MenuColours::White);
    } else if (promptShown && game->fontShowcard16) {
        const Color& colour = currentRegion == &promptRegion ? kPromptHoverColour : MenuColours::DeepBlue;
        Font* font = game->fontShowcard16;
        font->DrawCentered(kPrompt, kPromptX, kPromptY, colour);
        const int w = font->Width(kPrompt);
        // The underline takes its width from the text and so stays centred under it.
        graphics->FillRect(static_cast<int>(kPromptX) - w / 2, kUnderlineY, w, kUnderlineHeight, colour);
    }

    for (int i = 0; i < logos.Count(); ++i) {
        auto* logo = static_cast<LoadingLogo*>(logos.Get(i));
        if (logo->sprite)
            logo->sprite->Draw(logo->x, logo->y);
    }
    graphics->SetBlend(false);
}
