/*
 * Shows a titled, word-wrapped message with one button, sized to its text and centred on an 800 by
 * 600 screen. The constructor fixes the layout, and OnAdded makes the dialog the manager's
 * exclusive gadget with the focus. A new key or controller press found by Update, or a click on
 * the button, leads to Close.
 */
#include "shell/dialogs/OkayDialog.h"

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Controller.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/ShadowedText.h"

namespace {

constexpr const char* kOkay = "OKAY!";
constexpr int kButtonPadding = 40;
constexpr int kButtonBottom = 30;
constexpr float kTextOffset = 5.0f;


}  // namespace

OkayDialog::OkayDialog(GameApp* game, const char* title, const char* text, float wrapWidth)
    : Gadget(game), game(game), title(title ? title : "")
{
    name = "Okay Dialog";
    Font* font = game->fontShowcard28;
    // Zeroed so that without a font it is still a valid empty string for message.
    char wrapped[WrapBufferSize] = {};
    if (font)
        font->WordWrap(text ? text : "", wrapWidth, wrapped, sizeof wrapped);
    message.Assign(wrapped);

    float w = 0.0f, h = 0.0f;
    if (font)
        font->Measure(wrapped, w, h);
    const int lineHeight = font ? font->lineHeight : 0;
    // Text 300 wide and 100 high with a line height of 30 gives a box of 360 by 265 at x 220, y
    // 167.5.
    width = w + 60.0f;
    height = h + float(2 * lineHeight) + 105.0f;
    x = 400.0f - width / 2.0f;
    y = 300.0f - height / 2.0f;

    const int buttonWidth = (font ? font->Width(kOkay) : 0) + kButtonPadding;
    // The region is relative to the dialog's corner; Draw adds x and y to place the button on the
    // screen.
    okayRegion = MouseRegion(width / 2.0f - float(buttonWidth / 2), height - float(kButtonBottom + lineHeight),
                             float(buttonWidth), float(lineHeight + 10));
    okayRegion.handCursor = true;
    regions.Add(&okayRegion);
}

void OkayDialog::OnAdded(GadgetManager* gadgetManager)
{
    Gadget::OnAdded(gadgetManager);
    gadgetManager->exclusive = this;
    SetFocus(true);
}

bool OkayDialog::TakePress()
{
    // A press counts only while its latch is 0, and counting it sets the latch, so a key kept down
    // is not counted again until the latch clears. The loop does not stop at the first press
    // found: controllers pressed in the same update are all latched.
    bool pressed = false;
    Keyboard* keyboard = game->inputSystem ? game->inputSystem->keyboard : nullptr;
    if (keyboard && game->pressLatch[0] == 0 &&
        (keyboard->IsKeyDown(keyboard->KeyAction1) || keyboard->IsKeyDown(keyboard->KeyAction2))) {
        game->pressLatch[0] = GameApp::PressLatched;
        pressed = true;
    }
    for (int i = GameApp::MenuControllers; i < GameApp::ControllerCount; ++i) {
        Controller* controller = game->controllers[i];
        if (controller && game->pressLatch[i] == 0 && controller->IsButtonDown(Controller::AnyButton)) {
            game->pressLatch[i] = GameApp::PressLatched;
            pressed = true;
        }
    }
    return pressed;
}

void OkayDialog::Update()
{
    if (TakePress()) {
        // While held is set, a new press is used up without closing. The first update with no new
        // press clears held, and the next press closes the dialog.
        if (!held)
            Close();
    } else {
        held = false;
    }
}

void OkayDialog::MouseDown(int mx, int my, int button)
{
    if (button == 0 && okayRegion.HitTest(mx, my))
        Close();
}

void OkayDialog::Close()
{
    Kill();
    // The closing press is not seen by the gadget underneath.
    game->LatchAllPresses();
}

void OkayDialog::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    Font* font = game->fontShowcard28;
    const int lineHeight = font ? font->lineHeight : 0;
    DialogFrame::Begin(graphics, Rect(x, y, width, height));
    graphics->FillRect(Rect(x + 20.0f, y + 25.0f, width - 40.0f, 55.0f), DialogFrame::TitleBand);
    if (font) {
        ShadowedText::DrawCentred(font, title.Text(), x + width / 2.0f, y + 25.0f, kTextOffset, DialogFrame::TitleText);
        ShadowedText::Draw(font, message.Text(), x + 30.0f, y + float(lineHeight) + 50.0f, kTextOffset);
    }
    const Rect button(x + okayRegion.x, y + okayRegion.y, okayRegion.width, okayRegion.height);
    graphics->FillRect(button, currentRegion == &okayRegion ? DialogFrame::ButtonLit : DialogFrame::ButtonDark);
    ShadowedText::DrawCentred(font, kOkay, button.x + button.width / 2.0f, button.y + 2.0f, kTextOffset, MenuColours::Green);
    DialogFrame::End(graphics);
}
