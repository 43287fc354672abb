/*
 * Scrolls the credit lines in a loop over a backdrop that fades to blue, with a one-item menu
 * drawn on top. The constructor turns the text table into owned Line objects, whose kind follows
 * from the first character and settles font, colour and whether the line is enabled for the mouse.
 * Layout places the lines and registers them as regions, Update moves them and Draw shows them.
 * The small font belongs to the game, so its scale, changed for links, has to be put back to 1
 * after use.
 */
#include "shell/screens/CreditsGadget.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Color.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/LinkGadget.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "shell/app/GameApp.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/ShadowedText.h"

namespace {

// The credit lines in display order: "-" a heading, "*" a web link (its target is its text),
// "" a spacer, anything else a name.
const char* const kCredits[] = {
    "-QUORVANE GAMES PRESENTS",
    "TUMBLEWICK",
    "",
    "",
    "-GAME DESIGN",
    "The Tumblewick developers",
    "",
    "-PROGRAMMING",
    "The Tumblewick developers",
    "",
    "-PHYSICS",
    "The Tumblewick developers",
    "*https://en.wikipedia.org/wiki/Collision_detection",
    "",
    "-LEVEL AND CREATURE DESIGN",
    "The Tumblewick developers",
    "and their level generator",
    "*https://en.wikipedia.org/wiki/Procedural_generation",
    "",
    "-MUSIC",
    "The Tumblewick developers",
    // The library that plays the music.
    "*https://lib.openmpt.org",
    "",
    "-RODENT MODELS",
    "The Tumblewick developers",
    "*https://en.wikipedia.org/wiki/Procedural_modeling",
    "",
    "-LEVEL MODELS",
    "The Tumblewick developers",
    "",
    "-PLAY BALANCING",
    "The Tumblewick developers",
    "*https://en.wikipedia.org/wiki/Game_balance",
    "",
    "-GAME INSTALLER",
    "The Tumblewick developers",
    // scripts/run sets the game up from the distribution's packages.
    "*https://www.debian.org",
    "",
    "",
    "-AND SPECIAL THANKS TO",
    "-ALL THE FINE FOLKS AT",
    "-LIBSDL.ORG",
    "",
    "",
};

constexpr int kLinkLifetime = 1000;
constexpr float kLinkScale = 0.75f;
constexpr float kStartY = 300.0f;
constexpr float kLinkDrop = 3.0f;
constexpr float kLineStep = 0.85f;
constexpr int kWrapBack = 200;
constexpr float kBlueStep = 0.002f;
constexpr float kBlueMax = 0.75f;
constexpr int kScrollEvery = 3;
constexpr float kTopLimit = -100.0f;
constexpr float kShadow = 3.0f;
constexpr int kLeftButton = 0;

// References rather than copies: the colours are read when a line is drawn, so the order in which
// source files initialise their constants does not matter.
const Color& kNameColour = MenuColours::White;
const Color& kHeadingColour = MenuColours::Blue;
const Color& kLinkColour = MenuColours::Yellow;
const Color& kHoveredLinkColour = MenuColours::Green;

} // namespace

CreditsGadget::Line::Line(const char* shownText, Kind lineKind) : text(shownText), kind(lineKind)
{
    enabled = kind == Link;
    handCursor = kind == Link;
}

// Skips the marker, so a link's shown text is also the address to open.
const char* CreditsGadget::Line::Shown() const { return kind == Heading || kind == Link ? text + 1 : text; }

CreditsGadget::Line::Kind CreditsGadget::KindOf(const char* text)
{
    if (text[0] == '-')
        return Line::Heading;
    if (text[0] == '*')
        return Line::Link;
    return text[0] == '\0' ? Line::Spacer : Line::Name;
}

CreditsGadget::CreditsGadget(GameApp* owner) : SimpleMenu(owner)
{
    name = "Credits Gadget";
    x = 0.0f;
    y = 0.0f;
    width = 800.0f;
    height = 600.0f;
    for (const char* text : kCredits)
        lines.Add(new Line(text, KindOf(text)));
    AddItem("DONE", "BACK", MenuColours::Pink);
}

CreditsGadget::~CreditsGadget()
{
    for (int i = 0; i < lines.Count(); ++i)
        delete static_cast<Line*>(lines.Get(i));
}

Font* CreditsGadget::FontOf(const Line& line) const
{
    switch (line.kind) {
    case Line::Heading:
        return game->fontShowcard16;
    case Line::Link:
        return game->fontShowcard14;
    // Spacers land here too, so an empty line takes the height of a name.
    default:
        return game->fontShowcard28;
    }
}

void CreditsGadget::Layout()
{
    // The base goes first because it empties the region list, which would drop the lines added
    // below.
    SimpleMenu::Layout();
    Font* small = game->fontShowcard14;
    // Links are drawn at this scale, so they are measured at it too.
    if (small)
        small->scale = kLinkScale;
    float lineY = kStartY;
    for (int i = 0; i < lines.Count(); ++i) {
        auto* line = static_cast<Line*>(lines.Get(i));
        Font* font = FontOf(*line);
        if (line->kind == Line::Link)
            lineY += kLinkDrop;
        const int w = font ? font->Width(line->Shown()) : 0;
        line->x = float(400 - w / 2);
        line->y = lineY;
        line->width = float(w);
        line->height = font ? float(font->lineHeight) : 0.0f;
        regions.Add(line);
        lineY = float(int(lineY + kLineStep * line->height));
    }
    wrapPosition = int(lineY) - kWrapBack;
    if (small)
        small->scale = 1.0f;
}

void CreditsGadget::Update()
{
    SimpleMenu::Update();
    backdropBlue = std::min(backdropBlue + kBlueStep, kBlueMax);
    // The lines move in one update out of three, while the backdrop gains 0.002 in each and is
    // full after about 375.
    if (++tick % kScrollEvery != 0)
        return;
    for (int i = 0; i < lines.Count(); ++i) {
        auto* line = static_cast<Line*>(lines.Get(i));
        line->y -= 1.0f;
        // Lines wrap one at a time but with the same jump, so their spacing holds.
        if (line->y < kTopLimit)
            line->y = float(wrapPosition);
    }
}

void CreditsGadget::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    Color background = MenuColours::Black;
    background.b = backdropBlue;   // from black to dark blue
    graphics->FillRect(0, 0, 800, 600, background);
    for (int i = 0; i < lines.Count(); ++i) {
        auto* line = static_cast<Line*>(lines.Get(i));
        Font* font = FontOf(*line);
        if (!font || line->kind == Line::Spacer)
            continue;
        Color colour = kNameColour;
        if (line->kind == Line::Heading)
            colour = kHeadingColour;
        if (line->kind == Line::Link) {
            colour = currentRegion == line ? kHoveredLinkColour : kLinkColour;
            font->scale = kLinkScale;
        }
        ShadowedText::DrawCentred(font, line->Shown(), 400, line->y, kShadow, colour);
        font->scale = 1.0f;
    }
    // Drawn last, so that the DONE panel lies over the lines passing behind it.
    SimpleMenu::Draw(graphics);
}

void CreditsGadget::MouseDown(int mx, int my, int button)
{
    SimpleMenu::MouseDown(mx, my, button);
    // The base may just have chosen DONE, and a closing screen must not open a link as well.
    if (killed || button != kLeftButton)
        return;
    for (int i = 0; i < lines.Count(); ++i) {
        auto* line = static_cast<Line*>(lines.Get(i));
        // The lines move under a still pointer: the one under it now counts.
        if (line->kind == Line::Link && line->HitTest(mx, my)) {
            game->gadgetManager->Add(new LinkGadget(game, line->Shown(), kLinkLifetime));
            return;
        }
    }
}

void CreditsGadget::OnSelect(const char* id)
{
    // The killed test keeps a second choice from calling ShowMainMenu again.
    if (std::strcmp(id, "BACK") == 0 && !killed) {
        Kill();
        game->ShowMainMenu();
    }
}
