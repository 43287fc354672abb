/*
 * Plays the start-up sequence as a small state machine that is counted in Update calls and painted
 * by Draw. The constructor picks the first state: Waiting when the brand picture's file exists,
 * otherwise the Logo state the member starts with. Update moves through the brand states and then
 * hands over to UpdateLogo, which shrinks the logo to size, fades the caption in, holds it and
 * ends the gadget. Draw does not advance the sequence; it reads the alphas and the scale that
 * Update left.
 */
#include "engine/gadget/LogoScreen.h"

#include "engine/app/App.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "platform/files/Files.h"

namespace {

constexpr const char* kLogoPicture = "textures\\quorvanelogo.png";
constexpr const char* kBrandPicture = "textures\\brand.png";
constexpr const char* kCaptionFont = "fonts\\showcardgothic16";

// Waits count Update calls and fades are steps per call: 0.08 takes the brand from 1 to below 0 in
// 13 calls.
constexpr int kBrandWait = 50;
constexpr int kBrandHold = 150;
constexpr float kBrandFadeIn = 0.008f;
constexpr float kBrandFadeOut = 0.08f;
constexpr float kLogoShrink = 0.9f;
constexpr float kCaptionFadeIn = 0.005f;
constexpr int kFinalUpdates = 100;

constexpr int kWideSpace = 25;
constexpr int kNarrowSpace = 12;
constexpr float kCaptionOffset = 150.0f;
constexpr float kSubCaptionOffset = 180.0f;

}  // namespace

LogoScreen::LogoScreen(App* app) : Gadget(app)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    if (platform::FileExists(kBrandPicture)) {
        if (graphics)
            brand = new Sprite(graphics, kBrandPicture);
        state = Waiting;
        brandAlpha = 0.0f;
        wait = kBrandWait;
    }
    if (graphics) {
        logo = new Sprite(graphics, kLogoPicture);
        font = new Font(graphics, kCaptionFont);
    }
}

LogoScreen::~LogoScreen()
{
    delete logo;
    delete brand;
    delete font;
}

void LogoScreen::Update()
{
    // Once ended it stays ended, even if something keeps calling it.
    if (killed)
        return;
    switch (state) {
    case Waiting:
        // The old value is tested, so a wait of 50 ends on the 50th call.
        if (wait-- <= 1)
            state = BrandFadingIn;
        break;
    case BrandFadingIn:
        brandAlpha += kBrandFadeIn;
        if (brandAlpha > 1.0f) {
            brandAlpha = 1.0f;
            wait = kBrandHold;
            state = BrandHolding;
        }
        break;
    case BrandHolding:
        if (wait-- <= 1)
            state = BrandFadingOut;
        break;
    case BrandFadingOut:
        brandAlpha -= kBrandFadeOut;
        if (brandAlpha < 0.0f) {
            brandAlpha = 0.0f;
            state = Logo;
        }
        break;
    default:
        UpdateLogo();
        break;
    }
}

void LogoScreen::UpdateLogo()
{
    // Starting at 100 and losing a tenth per call, the scale drops below 1 on the 44th call. After
    // that it is multiplied and set back to 1 every time, which lets control go on to the caption.
    logoScale *= kLogoShrink;
    if (logoScale >= 1.0f)
        return;
    logoScale = 1.0f;
    captionAlpha += kCaptionFadeIn;
    if (captionAlpha <= 1.0f)
        return;
    captionAlpha = 1.0f;
    // captionAlpha passes 1 again on each later call, so this counts the hold; the 101st such call
    // ends the screen.
    if (++finishedUpdates > kFinalUpdates) {
        Kill();
        if (app)
            app->OnLogoDone();
    }
}

void LogoScreen::Draw(Graphics* graphics)
{
    if (!graphics || !app)
        return;
    // The whole logical screen, whatever the window's size.
    graphics->FillRect(0, 0, app->logicalWidth, app->logicalHeight, Color(0.0f, 0.0f, 0.0f, 1.0f));
    const float centerX = static_cast<float>(app->logicalWidth / 2);
    const float centerY = static_cast<float>(app->logicalHeight / 2);
    if (brandAlpha > 0.0f) {
        if (brand)
            brand->DrawCentered(centerX, centerY, Color(1.0f, 1.0f, 1.0f, brandAlpha));
        return;
    }
    if (logo)
        logo->DrawRotated(centerX, centerY, 0.0f, logoScale, Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (!font)
        return;
    const Color caption(1.0f, 1.0f, 1.0f, captionAlpha);
    // The font has a single spaceWidth, used for both centring and drawing, so it is set before
    // each line.
    font->spaceWidth = kWideSpace;
    font->DrawCentered("Q U O R V A N E", centerX, centerY + kCaptionOffset, caption);
    font->spaceWidth = kNarrowSpace;
    font->DrawCentered("P R E S E N T S", centerX, centerY + kSubCaptionOffset, caption);
}
