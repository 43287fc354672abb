#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/Rect.h"

class Font;
class GameApp;
class Sprite;
struct MenuItem;

// A vertical list of items in a translucent panel at the bottom right of the screen, with an
// optional heading. The highlight moves with the mouse, the keyboard's up and down keys and
// joysticks; a click, an action key or a joystick button chooses. Every menu of the game
// derives from it and acts on the chosen id in OnSelect.
class SimpleMenu : public Gadget {
public:
    // Navigation codes given to KeyDown: 1000 plus the virtual-key code of the arrow.
    static constexpr int NavigateLeft = 1037;
    static constexpr int NavigateUp = 1038;
    static constexpr int NavigateRight = 1039;
    static constexpr int NavigateDown = 1040;
    // Update turns a push held from the previous screen waits, and between repeats.
    static constexpr int FirstRepeatDelay = 75;
    static constexpr int RepeatDelay = 15;

    // The gap the game's menus put between groups of items.
    static constexpr int GapHeight = 10;

    // One row of a menu's table: an item, or a gap when it has no text.
    struct Row {
        const char* text;
        const char* id;
        Color colour;
    };

    explicit SimpleMenu(GameApp* game);
    ~SimpleMenu() override;

    void Update() override;
    void Draw(Graphics* graphics) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void KeyDown(int key) override;

    virtual void OnSelect(const char* id) { (void)id; }
    virtual void OnAdjust(const char* id, int direction) { (void)id; (void)direction; }
    // One row of a menu's choice table: an item's id and what choosing it does.
    template <class Menu>
    struct Choice {
        const char* id;
        void (*choose)(Menu& menu);
    };
    // Runs the table's choice of the id (compared exactly); false when the table has none.
    template <class Menu, size_t N>
    static bool Choose(Menu& menu, const Choice<Menu> (&choices)[N], const char* id)
    {
        for (const Choice<Menu>& choice : choices) {
            if (std::strcmp(id, choice.id) == 0) {
                choice.choose(menu);
                return true;
            }
        }
        return false;
    }
    // Adds the screen over this menu.
    void Open(Gadget* screen);
    // Closes this menu, then opens the screen made of the game and args; returns the screen.
    template <class Screen, class... Args>
    Screen* CloseAndOpen(Args&&... args)
    {
        Kill();
        Screen* screen = new Screen(game, std::forward<Args>(args)...);
        Open(screen);
        return screen;
    }

    // Measures the items and places their regions; takes the keyboard focus.
    virtual void Layout();
    // The answer of a yes/no dialog opened by this menu: "YES", "NO" or null.
    virtual void OnDialogResult(const char* answer) { (void)answer; }

    void AddItem(const char* text, const char* id, const Color& colour, Sprite* picture = nullptr);
    void AddSmallItem(const char* text, const char* id, const Color& colour, Sprite* picture = nullptr);
    void AddGap(int height);
    void AddRow(const Row& row);
    template <size_t N>
    void AddRows(const Row (&rows)[N])
    {
        for (const Row& row : rows)
            AddRow(row);
    }
    // Every item with the id (compared exactly) gets the picture after its text.
    void AddItemPicture(const char* id, Sprite* picture);
    // Every item whose id matches ignoring case; the width is not measured again.
    void SetItemText(const char* text, const char* id);
    void SetItemColor(float r, float g, float b, float a, const char* id);
    // The region of the first item whose id matches ignoring case; all zero when none.
    Rect GetItemRect(const char* id) const;
    // The same with the width of the item's text.
    Rect GetItemTextRect(const char* id) const;

    // The item at index (gaps count), or null.
    MenuItem* Item(int index) const;
    const char* CurrentId() const;
    // The left edge of the panel as it is drawn.
    int PanelLeft() const;

    GameApp* game;                 // not owned
    Font* itemFont;                // the game's; showcard 28 by default
    Font* smallFont = nullptr;     // set by menus that add small items
    const char* heading = nullptr; // not owned; null draws no heading
    List items;                    // MenuItem*, owned, in display order
    int minimumWidth = 0;
    int menuWidth = 0;
    int totalHeight = 0;
    int stickRepeat = FirstRepeatDelay;
    bool layoutDirty = true;
    MenuItem* current = nullptr;   // the highlighted item

    // Where each controller but the mouse points (0, 0 for the mouse and the missing ones).
    static constexpr int kStickControllers = 4;   // the game's controllers
    struct StickDirections {
        float x[kStickControllers] = {};
        float y[kStickControllers] = {};
    };
    StickDirections ReadSticks() const;

protected:
    // Lays the menu out when it is dirty and, while it has the focus, chooses the current item
    // on a new press; false when it has no focus or the choice killed it.
    bool UpdateLayoutAndChoice();
    Font* FontOf(const MenuItem& item) const;
    // Text width of the item in its font plus its picture's room.
    int ItemWidth(const MenuItem& item) const;

private:
    void Add(const char* text, const char* id, const Color& colour, Sprite* picture, bool small);
    void RepeatStick();
    // The next item with text from the current one in direction step, wrapping.
    MenuItem* Neighbour(int step) const;
    MenuItem* FirstSelectable() const;
    MenuItem* FindItem(const char* id) const;
};
