/*
 * Builds, places, draws and drives a list of items in a panel anchored at the bottom right. Adding
 * items accumulates totalHeight and menuWidth and marks the layout dirty; the next Update calls
 * Layout, which places the mouse regions and resets the highlight. Draw repeats the same walk down
 * from kBottom, so item heights must be summed alike in both or the regions drift from the text.
 * Mouse, keys and sticks move current, and a click or controller press passes its id to OnSelect,
 * which may kill the menu. Fonts must be set before items are added, since heights are taken then.
 */
#include "shell/menus/SimpleMenu.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/Controller.h"
#include "shell/app/GameApp.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/MenuItem.h"

namespace {

// The panel hangs from the bottom right corner of the screen.
constexpr float kRight = 790.0f;
constexpr float kBottom = 575.0f;
constexpr float kPanelBottom = 590.0f;
constexpr int kPanelMargin = 20;
constexpr int kHeadingBand = 20;
constexpr float kHeadingBottom = 548.0f;
// Ten less than kRight, like the left edge in Layout, so drawn items start where their regions do.
constexpr float kTextLeft = 780.0f;
// Item heights and regions in parts of the font's line height.
constexpr float kItemHeight = 0.8f;
constexpr float kRegionTop = 0.23f;
constexpr float kRegionHeight = 0.75f;
constexpr int kPictureGap = 7;
constexpr int kTextGap = 2;
constexpr int kPictureTextGap = 5;
constexpr int kExtraPictureGap = 5;
constexpr float kPictureDrop = 10.0f;
constexpr float kShadowX = 2.0f, kShadowY = 1.0f;

const Color kPanelColour(0.0f, 0.0f, 1.0f, 0.75f);
const Color kHeadingBandColour(0.5f, 0.5f, 1.0f, 0.75f);
const Color kHeadingColour(1.0f, 1.0f, 1.0f, 0.65f);
const Color kHighlightColour(0.5f, 0.5f, 1.0f, 0.95f);

int LineHeight(const Font* font) { return font ? font->lineHeight : 0; }

}  // namespace

SimpleMenu::SimpleMenu(GameApp* game) : Gadget(game), game(game), itemFont(game->fontShowcard28)
{
    name = "Simple Menu";
    x = 0.0f;
    y = 0.0f;
    width = 800.0f;
    height = 600.0f;
}

SimpleMenu::~SimpleMenu()
{
    for (int i = 0; i < items.Count(); ++i)
        delete static_cast<MenuItem*>(items.Get(i));
}

MenuItem* SimpleMenu::Item(int index) const { return static_cast<MenuItem*>(items.Get(index)); }

const char* SimpleMenu::CurrentId() const { return current ? current->id.Text() : nullptr; }

int SimpleMenu::PanelLeft() const { return static_cast<int>(kRight - float(menuWidth + kPanelMargin)); }

Font* SimpleMenu::FontOf(const MenuItem& item) const { return item.small ? smallFont : itemFont; }

// A text 100 wide beside a picture 32 wide needs 100 + 32 + 7 = 139; without the picture it needs
// 102.
int SimpleMenu::ItemWidth(const MenuItem& item) const
{
    const Font* font = FontOf(item);
    const int text = font ? font->Width(item.text.Text()) : 0;
    return text + (item.picture ? item.picture->width + kPictureGap : kTextGap);
}

void SimpleMenu::Add(const char* text, const char* id, const Color& colour, Sprite* picture, bool small)
{
    auto* item = new MenuItem();
    item->text.Assign(text ? text : "");
    item->id.Assign(id ? id : "");
    item->colour = colour;
    item->picture = picture;
    item->small = small;
    item->region.handCursor = true;
    item->region.enabled = true;
    const int lineHeight = LineHeight(FontOf(*item));
    // Truncated: a line height of 28 gives 22, and a picture 30 high then raises the item to 30.
    item->height = static_cast<int>(kItemHeight * float(lineHeight));
    if (picture && picture->height > item->height)
        item->height = picture->height;
    items.Add(item);
    // The list keeps the address of a member, which holds because the item is its own heap object
    // and lives until the menu's destructor.
    regions.Add(&item->region);
    totalHeight += item->height;
    menuWidth = std::max({ItemWidth(*item), menuWidth, minimumWidth});
    layoutDirty = true;
}

void SimpleMenu::AddItem(const char* text, const char* id, const Color& colour, Sprite* picture)
{
    Add(text, id, colour, picture, false);
}

void SimpleMenu::AddSmallItem(const char* text, const char* id, const Color& colour, Sprite* picture)
{
    Add(text, id, colour, picture, true);
}

void SimpleMenu::Open(Gadget* screen) { game->gadgetManager->Add(screen); }

// A gap gets no region, so the mouse cannot reach it, and the keys step over it.
void SimpleMenu::AddGap(int gapHeight)
{
    auto* item = new MenuItem();
    item->height = gapHeight;
    items.Add(item);
    totalHeight += gapHeight;
    layoutDirty = true;
}

void SimpleMenu::AddRow(const Row& row)
{
    if (row.text)
        AddItem(row.text, row.id, row.colour);
    else
        AddGap(GapHeight);
}

// Marks the layout dirty because extra pictures widen the item; Layout counts them, ItemWidth does
// not.
void SimpleMenu::AddItemPicture(const char* id, Sprite* picture)
{
    for (int i = 0; i < items.Count(); ++i) {
        MenuItem* item = Item(i);
        if (!item->IsGap() && id && std::strcmp(item->id.Text(), id) == 0)
            item->extraPictures.Add(picture);
    }
    layoutDirty = true;
}

void SimpleMenu::SetItemText(const char* text, const char* id)
{
    for (int i = 0; i < items.Count(); ++i) {
        MenuItem* item = Item(i);
        if (!item->IsGap() && id && strcasecmp(item->id.Text(), id) == 0)
            item->text.Assign(text ? text : "");
    }
}

void SimpleMenu::SetItemColor(float r, float g, float b, float a, const char* id)
{
    for (int i = 0; i < items.Count(); ++i) {
        MenuItem* item = Item(i);
        if (!item->IsGap() && id && strcasecmp(item->id.Text(), id) == 0)
            item->colour = Color(r, g, b, a);
    }
}

MenuItem* SimpleMenu::FindItem(const char* id) const
{
    for (int i = 0; i < items.Count(); ++i) {
        MenuItem* item = Item(i);
        if (!item->IsGap() && id && strcasecmp(item->id.Text(), id) == 0)
            return item;
    }
    return nullptr;
}

Rect SimpleMenu::GetItemRect(const char* id) const
{
    const MenuItem* item = FindItem(id);
    if (!item)
        return Rect(0, 0, 0, 0);
    return Rect(item->region.x, item->region.y, item->region.width, item->region.height);
}

Rect SimpleMenu::GetItemTextRect(const char* id) const
{
    const MenuItem* item = FindItem(id);
    if (!item)
        return Rect(0, 0, 0, 0);
    const Font* font = itemFont;
    return Rect(item->region.x, item->region.y, float(font ? font->Width(item->text.Text()) : 0), item->region.height);
}

// Works in two passes: the widest item or the heading settles menuWidth, then the regions get the
// left edge that follows from it. menuWidth can grow here but not shrink. With a width of 350 and
// a totalHeight of 200 the items start at x 430 and y 375.
void SimpleMenu::Layout()
{
    layoutDirty = false;
    // Empties the whole list, including regions a derived class has added, which must add them
    // again after this call.
    while (regions.Count() > 0)
        regions.Remove(regions.Get(0));

    for (int i = 0; i < items.Count(); ++i) {
        const MenuItem* item = Item(i);
        if (item->IsGap())
            continue;
        int w = ItemWidth(*item);
        if (item->extraPictures.Count() > 0) {
            w += kExtraPictureGap;
            for (int p = 0; p < item->extraPictures.Count(); ++p)
                w += static_cast<const Sprite*>(item->extraPictures.Get(p))->width;
        }
        menuWidth = std::max({w, menuWidth, minimumWidth});
    }
    // A heading wider than the items widens the panel, so that it stays on the screen.
    if (heading && game->fontShowcard14)
        menuWidth = std::max(menuWidth, game->fontShowcard14->Width(heading));

    // A new layout puts the highlight back on the first entry.
    current = nullptr;
    float top = float(static_cast<int>(kBottom - float(totalHeight)));
    const float left = float(static_cast<int>(kRight - float(menuWidth + 10)));
    for (int i = 0; i < items.Count(); ++i) {
        MenuItem* item = Item(i);
        if (i == 0)
            current = item;
        if (!item->IsGap()) {
            const float lineHeight = float(LineHeight(FontOf(*item)));
            item->region.x = left;
            // The region is a band inside the line: at a line height of 40 it starts 9.2 below the
            // item's top and is 30 high.
            item->region.y = top + kRegionTop * lineHeight;
            item->region.width = float(menuWidth);
            item->region.height = kRegionHeight * lineHeight;
            regions.Add(&item->region);
        }
        top += float(item->height);
    }
    // There is no focus to take before a manager holds the menu.
    if (manager)
        SetFocus(true);
}

void SimpleMenu::Update()
{
    if (UpdateLayoutAndChoice())
        RepeatStick();
}

bool SimpleMenu::UpdateLayoutAndChoice()
{
    // Layout goes before the focus test because it asks for the focus itself.
    if (layoutDirty)
        Layout();
    if (!manager || manager->focus != this)
        return false;
    if (current && game->AnyControllerPressed(GameApp::MenuControllers)) {
        OnSelect(current->id.Text());
        // OnSelect may have closed the menu, and the false tells the caller to stop there.
        if (killed)
            return false;
    }
    return true;
}

// ReadSticks writes ControllerCount entries into arrays of kStickControllers, so a smaller array
// would be overrun.
static_assert(SimpleMenu::kStickControllers == GameApp::ControllerCount);

SimpleMenu::StickDirections SimpleMenu::ReadSticks() const
{
    StickDirections directions;
    for (int i = 0; i < GameApp::ControllerCount; ++i) {
        Controller* controller = game->controllers[i];
        if (controller && controller->type != Controller::MouseType)
            controller->GetDirection(&directions.x[i], &directions.y[i]);
    }
    return directions;
}

// A push moves the highlight at once, then again after RepeatDelay updates for as long as it is
// held. stickRepeat starts at FirstRepeatDelay, so a stick already held when the menu opens moves
// nothing until the 75th update here; letting go clears the wait, and the next push acts at once.
void SimpleMenu::RepeatStick()
{
    // Up or down only: a diagonal push, or the mouse, does not move the highlight.
    int pushes[GameApp::ControllerCount] = {};
    bool anyPush = false;
    StickDirections directions = ReadSticks();
    for (int i = 0; i < GameApp::ControllerCount; ++i) {
        const float dx = directions.x[i], dy = directions.y[i];
        if (dy != 0.0f && dx == 0.0f) {
            pushes[i] = dy > 0.0f ? NavigateDown : NavigateUp;
            anyPush = true;
        }
    }
    if (stickRepeat != 0 && !anyPush)
        stickRepeat = 0;
    if (--stickRepeat > 0)
        return;
    stickRepeat = 0;
    // Two controllers pushing the same way move the highlight two steps in one update, and
    // opposite pushes cancel out.
    for (int code : pushes) {
        if (code == 0)
            continue;
        KeyDown(code);
        stickRepeat = RepeatDelay;
    }
}

MenuItem* SimpleMenu::FirstSelectable() const
{
    for (int i = 0; i < items.Count(); ++i)
        if (!Item(i)->IsGap())
            return Item(i);
    return nullptr;
}

// Tries at most count places, so it comes back to current when that is the one item with text, and
// a list of gaps cannot keep it looping.
MenuItem* SimpleMenu::Neighbour(int step) const
{
    const int count = items.Count();
    int at = 0;
    while (at < count && Item(at) != current)
        ++at;
    for (int n = 1; n <= count; ++n) {
        // The remainder of a negative number is not positive in C++, hence the added count: from
        // index 0 of 5, step -1 gives (-1 + 5) % 5 = 4, the last entry.
        MenuItem* item = Item(((at + step * n) % count + count) % count);
        if (!item->IsGap())
            return item;
    }
    return current;
}

void SimpleMenu::KeyDown(int key)
{
    switch (key) {
    case NavigateDown:
    case NavigateUp:
        if (items.Count() == 0)
            return;
        // current is null until Layout has run; either key then picks the first item with text.
        current = current ? Neighbour(key == NavigateDown ? 1 : -1) : FirstSelectable();
        break;
    case NavigateLeft:
    case NavigateRight:
        if (current)
            OnAdjust(current->id.Text(), key == NavigateLeft ? -1 : 1);
        break;
    default:
        break;
    }
}

void SimpleMenu::MouseMove(int mx, int my)
{
    Gadget::MouseMove(mx, my);
    // Off the items the last highlight stays, so keys and buttons go on from there.
    if (!currentRegion)
        return;
    for (int i = 0; i < items.Count(); ++i)
        if (&Item(i)->region == currentRegion)
            current = Item(i);
}

void SimpleMenu::MouseDown(int mx, int my, int button)
{
    Gadget::MouseDown(mx, my, button);
    // The pointer must be over the highlighted item; a click elsewhere on the panel chooses
    // nothing.
    if (button == 0 && current && currentRegion == &current->region)
        OnSelect(current->id.Text());
}

// For a width of 350 and a height of 200 the panel covers x 420 to 790 and y 370 to 590, with the
// heading band on top of it from y 350.
void SimpleMenu::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    const int w = menuWidth, h = totalHeight;
    const int panelX = PanelLeft();
    const int panelY = static_cast<int>(kPanelBottom - float(h + kPanelMargin));
    graphics->FillRect(panelX, panelY, w + kPanelMargin, h + kPanelMargin, kPanelColour);
    if (heading) {
        graphics->FillRect(panelX, panelY - kHeadingBand, w + kPanelMargin, kHeadingBand, kHeadingBandColour);
        if (Font* font = game->fontShowcard14)
            font->Draw(heading, kTextLeft - float(w), kHeadingBottom - float(h), kHeadingColour);
    }

    const float left = kTextLeft - float(w);
    float top = kBottom - float(h);
    for (int i = 0; i < items.Count(); ++i) {
        const MenuItem* item = Item(i);
        if (!item->IsGap()) {
            if (item == current) {
                const MouseRegion& r = item->region;
                // Two units larger on the left, right and top; the bottom edge stays where the
                // region ends.
                graphics->FillRect(Rect(r.x - 2.0f, r.y - 2.0f, r.width + 4.0f, r.height + 2.0f), kHighlightColour);
            }
            float textX = left;
            if (item->picture) {
                item->picture->Draw(left, top + kPictureDrop, MenuColours::White);
                textX += float(item->picture->width + kPictureTextGap);
            }
            // Without a font the extra pictures go undrawn too, since their place follows from the
            // text's width.
            if (Font* font = FontOf(*item)) {
                font->DrawShadowed(item->text.Text(), textX, top, kShadowX, kShadowY, item->colour, MenuColours::Black);
                float pictureX = textX + float(font->Width(item->text.Text()) + kExtraPictureGap);
                for (int p = 0; p < item->extraPictures.Count(); ++p) {
                    auto* picture = static_cast<Sprite*>(item->extraPictures.Get(p));
                    picture->Draw(pictureX, top + kPictureDrop, MenuColours::White);
                    pictureX += float(picture->width);
                }
            }
        }
        top += float(item->height);
    }
}
