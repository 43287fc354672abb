/*
 * Draws the shared backdrop of a dialog from back to front, so a dialog draws its contents after
 * Begin and then calls End to turn culling on again.
 */
#include "shell/dialogs/DialogFrame.h"

#include "engine/graphics/Graphics.h"
#include "shell/menus/MenuColours.h"

const Color DialogFrame::TitleText(1.0f, 1.0f, 0.0f, 1.0f);
const Color DialogFrame::TitleBand(0.0f, 1.0f, 1.0f, 0.5f);
const Color DialogFrame::ButtonLit(0.5f, 0.5f, 1.0f, 1.0f);
const Color DialogFrame::ButtonDark(0.0f, 0.0f, 0.5f, 0.75f);

void DialogFrame::Begin(Graphics* graphics, const Rect& rect)
{
    graphics->SetCullSetting(Graphics::CullNone);
    graphics->FillRect(0, 0, 800, 600, MenuColours::Dimmed);
    graphics->FillRect(rect, MenuColours::FrameBlue);
    // Moved in by 10 and shrunk by 20, which leaves a 10-unit border on all four sides.
    graphics->FillRect(Rect(rect.x + 10.0f, rect.y + 10.0f, rect.width - 20.0f, rect.height - 20.0f),
                       MenuColours::DeepBlue);
}

void DialogFrame::End(Graphics* graphics) { graphics->SetCullSetting(Graphics::CullCounterClockwise); }
