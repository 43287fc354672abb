#include "game/board/Popup.h"

#include <cstdio>

#include "engine/app/App.h"
#include "engine/core/Color.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"

namespace {

constexpr float kRowShadow = 3.0f;
constexpr float kPanelBorder = 8.0f;

} // namespace

Popup::Popup(Board* owner, PlayerRecord* player, int frames)
    : board(owner), record(player), host(owner->host), lifetime(frames)
{
    ++board->activePopupCount;
}

Popup::~Popup()
{
    // A popup deleted while it holds (the race end clears them all) must not leave the
    // count up for good.
    Release();
}

void Popup::Update()
{
    ++frame;
    if (frame > lifetime)
        Release();
}

void Popup::Release()
{
    if (!holding)
        return;
    holding = false;
    if (board->activePopupCount > 0)
        --board->activePopupCount;
}

bool Popup::NewPress()
{
    // From the first controller on: every one of the four, the mouse included.
    return host->AnyControllerPressed(0);
}

void Popup::RunSteps(int maxSteps)
{
    int count = 0;
    do {
        Step();
    } while (fastForward && ++count < maxSteps);
}

const GlobalResources& Popup::Resources() const { return *host->resources; }

Graphics* Popup::BoardGraphics() const { return board->app ? board->app->graphics : nullptr; }

void Popup::CountUp(int& shown, int target, int step)
{
    if (shown < target)
        shown = shown + step < target ? shown + step : target;
}

void Popup::FormatTime(int hundredths, char* out, size_t size)
{
    std::snprintf(out, size, "%d.%.1d", hundredths / 100, hundredths / 10 % 10);
}

void Popup::DrawRow(Font* font, const char* label, const char* value, float x, float y, const Color& colour)
{
    if (!font)
        return;
    const Color shadow(0.0f, 0.0f, 0.0f, colour.a);
    font->DrawShadowedRight(label, x, y, kRowShadow, kRowShadow, colour, shadow);
    if (value)
        font->DrawShadowed(value, x + float(font->spaceWidth), y, kRowShadow, kRowShadow, colour, shadow);
}

void Popup::DrawPanel(Graphics* graphics, float x, float y, float width, float height, float alpha)
{
    if (!graphics || alpha <= 0.0f)
        return;
    graphics->FillRect(Rect(x, y, width, height), Color(0.0f, 0.0f, 0.3f, 0.8f * alpha));
    graphics->FillRect(Rect(x + kPanelBorder, y + kPanelBorder, width - 2 * kPanelBorder, height - 2 * kPanelBorder),
                       Color(0.15f, 0.15f, 0.85f, 0.85f * alpha));
}

void Popup::DrawTitle(Font* font, const char* text, float x, float y, float d, const Color& colour)
{
    if (font)
        font->DrawShadowedCentered(text, x, y, d, d, colour, Color(0.0f, 0.0f, 0.0f, colour.a));
}
