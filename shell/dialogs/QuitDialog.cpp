/*
 * Lays out, draws and answers a yes/no question from a Text table, so a derived question supplies
 * its own table and its own OnYes and OnNo. Clicks, keys and controller presses all end in those
 * two virtual methods. Regions and text positions are stored relative to the dialog, and Draw adds
 * x and y. The constructor and Draw take the button row from the same ButtonRow, which keeps the
 * clickable areas under the picture.
 */
#include "shell/dialogs/QuitDialog.h"

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Controller.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/DialogFrame.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/ShadowedText.h"

namespace {

// With a 28-point line height of 40, the message lines start at 78 and 1 * 40 + 70 = 110 below the
// dialog's top, and the buttons at 3 * 40 + 43 = 163.
const QuitDialog::Text kQuitText = {
    "QUIT TO DESKTOP?",
    Rect(113, 150, 575, 300),
    false,
    5.0f,
    40.0f,
    {{"ARE YOU SURE YOU WANT", 0, 78}, {"TO QUIT TUMBLEWICK?", 1, 70}},
    2,
    0, 3, 43,
};

// Controllers whose left and right pick the highlight: all but the mouse.
constexpr int kSteeringControllers[] = {0, 2, 3};
constexpr float kTitleShadow = 5.0f;
constexpr float kButtonHeight = 55.0f;
constexpr float kButtonPadding = 30.0f;

// A font that isn't loaded measures 0, so the layout falls back to the bare offsets instead of
// reading through null.
int LineHeight(const Font* font) { return font ? font->lineHeight : 0; }
int TextWidth(const Font* font, const char* text) { return font ? font->Width(text) : 0; }

}  // namespace

QuitDialog::QuitDialog(GameApp* game) : QuitDialog(game, kQuitText) {}

// The text is kept by reference, so it must outlive the dialog; a file-scope constant such as
// kQuitText does.
QuitDialog::QuitDialog(GameApp* game, const Text& text)
    : Gadget(game), game(game), text(text)
{
    name = "Quit Dialog";
    x = text.rect.x;
    y = text.rect.y;
    width = text.rect.width;
    height = text.rect.height;
    // ButtonRect reads width, so the size has to be set before this loop.
    for (bool yes : {true, false}) {
        const Rect button = ButtonRect(yes);
        MouseRegion& region = yes ? yesRegion : noRegion;
        region = MouseRegion(button.x, button.y, button.width, button.height);
        region.handCursor = true;
    }
    regions.Add(&yesRegion);
    regions.Add(&noRegion);
    if (game->gadgetManager)
        game->gadgetManager->exclusive = this;
}

float QuitDialog::ButtonRow() const
{
    return float(text.rowSmallLines * LineHeight(game->fontShowcard14) +
                 text.rowLargeLines * LineHeight(game->fontShowcard28) + text.rowOffset);
}

Rect QuitDialog::ButtonRect(bool yes) const
{
    const int yesWidth = TextWidth(game->fontShowcard28, "YES");
    const float row = ButtonRow();
    const float centre = width / 2.0f;
    // For a 575 wide dialog and a "YES" 60 wide, the centre is 287.5: yes starts at 147.5 and no
    // at 345.5, each 90 wide with the padding.
    const float left = yes ? centre - 110.0f - float(yesWidth / 2) : centre + 88.0f - float(yesWidth / 2);
    return Rect(left, row, float(yesWidth) + kButtonPadding, kButtonHeight);
}

void QuitDialog::OnAdded(GadgetManager* gadgetManager)
{
    Gadget::OnAdded(gadgetManager);
    // Update ignores the controllers until the dialog holds the focus.
    SetFocus(true);
}

void QuitDialog::Update()
{
    // The mouse takes over from the controllers: once it has been on a button, their earlier pick
    // doesn't come back when it leaves.
    if (currentRegion == &yesRegion || currentRegion == &noRegion)
        highlighted = nullptr;
    if (!manager || manager->focus != this)
        return;
    if (game->AnyControllerPressed(GameApp::MenuControllers)) {
        if (highlighted)
            KeyDown(KeyHighlighted);
        else
            OnYes();
    }
    // Directions are read after the press, so a press is answered with the highlight of an earlier
    // update.
    for (int index : kSteeringControllers) {
        Controller* controller = game->controllers[index];
        if (!controller)
            continue;
        float dx = 0.0f, dy = 0.0f;
        controller->GetDirection(&dx, &dy);
        // A centred stick leaves the highlight alone. When two controllers disagree, the later
        // index in the list wins.
        if (dx < 0.0f)
            highlighted = &yesRegion;
        else if (dx > 0.0f)
            highlighted = &noRegion;
    }
}

void QuitDialog::MouseDown(int mx, int my, int button)
{
    if (button != 0)
        return;
    // The regions are relative to the dialog, so mx and my must be too.
    if (yesRegion.HitTest(mx, my))
        OnYes();
    else if (noRegion.HitTest(mx, my))
        OnNo();
}

void QuitDialog::KeyDown(int key)
{
    switch (key) {
    case KeyYes:
        OnYes();
        break;
    case KeyNo:
    case KeyEscape:
        OnNo();
        break;
    // With no highlight this key does nothing; Update calls OnYes itself in that case.
    case KeyHighlighted:
        if (highlighted == &yesRegion)
            OnYes();
        else if (highlighted == &noRegion)
            OnNo();
        break;
    default:
        break;
    }
}

void QuitDialog::OnYes() { game->Quit(); }

void QuitDialog::OnNo() { Kill(); }

void QuitDialog::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    Font* large = game->fontShowcard28;
    Font* small = game->fontShowcard14;
    const int large28 = LineHeight(large);
    const int small14 = LineHeight(small);
    const float cx = x + width / 2.0f;

    DialogFrame::Begin(graphics, Rect(x, y, width, height));
    graphics->FillRect(Rect(x + 15.0f, y + 15.0f, width - 30.0f, 55.0f), DialogFrame::TitleBand);
    ShadowedText::DrawCentred(large, text.title, cx, y + 15.0f, kTitleShadow, DialogFrame::TitleText);

    Font* messageFont = text.smallFont ? small : large;
    const int messageLine = text.smallFont ? small14 : large28;
    // Without the message font the loop is skipped, but the frame and the buttons are still drawn.
    for (int i = 0; messageFont && i < text.lineCount; ++i) {
        const Line& line = text.lines[i];
        ShadowedText::Draw(messageFont, line.text, x + text.messageLeft, y + float(line.lineHeights * messageLine + line.offset),
                           text.shadow);
    }

    const float row = y + ButtonRow();
    const bool hovering = currentRegion == &yesRegion || currentRegion == &noRegion;
    // A button under the mouse is lit in preference to the controllers' pick, so at most one is
    // lit.
    const MouseRegion* lit = hovering ? currentRegion : highlighted;
    for (const MouseRegion* region : {&yesRegion, &noRegion})
        graphics->FillRect(Rect(x + region->x, y + region->y, region->width, region->height),
                           lit == region ? DialogFrame::ButtonLit : DialogFrame::ButtonDark);
    ShadowedText::DrawCentred(large, "YES", cx - 100.0f, row, kTitleShadow, MenuColours::Green);
    ShadowedText::DrawCentred(large, "NO", cx + 100.0f, row, kTitleShadow, MenuColours::Pink);
    DialogFrame::End(graphics);
}
