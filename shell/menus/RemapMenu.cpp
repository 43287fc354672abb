/*
 * Rebinds six keys in place. One table ties an item's id to its texts and to a Keyboard member, so
 * the same loop shape writes the item texts and starts a capture. OnSelect points binding at the
 * chosen member and sets capturing and waitingForRelease; Update then polls the keyboard, first
 * for a moment with no key down, then for the new key. While capturing is set, key and mouse
 * events are swallowed and the normal menu update is skipped, so the highlight cannot leave the
 * prompt.
 */
#include "shell/menus/RemapMenu.h"

#include <cstdio>
#include <strings.h>

#include "engine/gadget/GadgetManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "shell/app/GameApp.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/OptionsMenu.h"

namespace {

// SetItemText does not measure again, so the capture prompts have to fit the width found at
// layout, which is at least this.
constexpr int kMinimumWidth = 350;
constexpr int kKeyboardController = 0;

// The six bindings: the item's id, its text with the key's name and its capture prompt.
struct Binding {
    const char* id;
    const char* format;
    const char* prompt;
    // A pointer to member lets one loop read or write six different fields.
    int Keyboard::*key;
    bool action;   // chosen by an action key, which must not select again
};
constexpr Binding kBindings[] = {
    {"UP", "Key Up:           %s", "Key Up:           ...PRESS KEY...", &Keyboard::KeyUp, false},
    {"DOWN", "Key Down:  %s", "Key Down:  ...PRESS KEY...", &Keyboard::KeyDown, false},
    {"LEFT", "Key Left:       %s", "Key Left:       ...PRESS KEY...", &Keyboard::KeyLeft, false},
    {"RIGHT", "Key Right:   %s", "Key Right:   ...PRESS KEY...", &Keyboard::KeyRight, false},
    {"ACTION1", "Key Action1:    %s", "Key Action1:    ...PRESS KEY...", &Keyboard::KeyAction1, true},
    {"ACTION2", "Key Action2:   %s", "Key Action2:   ...PRESS KEY...", &Keyboard::KeyAction2, true},
};

} // namespace

RemapMenu::RemapMenu(GameApp* owner, OptionsMenu* opener) : SimpleMenu(owner), options(opener)
{
    name = "Remap Menu";
    heading = "Remap Keyboard";
    minimumWidth = kMinimumWidth;
    // The font has to be set before the items are added, as Add takes an item's height from it.
    itemFont = game->fontShowcard16;
    AddItem("Key Up:", "UP", MenuColours::White);
    AddItem("Key Down:", "DOWN", MenuColours::White);
    AddItem("Key Left:", "LEFT", MenuColours::White);
    AddItem("Key Right:", "RIGHT", MenuColours::White);
    AddGap(5);
    AddItem("Key Action1:", "ACTION1", MenuColours::White);
    AddItem("Key Action2:", "ACTION2", MenuColours::White);
    AddGap(GapHeight);
    AddItem("BACK", "BACK", MenuColours::LightGrey);
    RefreshKeyTexts();
}

void RemapMenu::RefreshKeyTexts()
{
    Keyboard* keyboard = game->inputSystem ? game->inputSystem->keyboard : nullptr;
    char text[96];
    for (const Binding& b : kBindings) {
        std::snprintf(text, sizeof text, b.format, keyboard ? keyboard->KeyName(keyboard->*b.key) : "???");
        SetItemText(text, b.id);
    }
}

void RemapMenu::OnSelect(const char* id)
{
    if (killed)
        return;
    if (strcasecmp(id, "BACK") == 0) {
        Kill();
        options->remapOpen = false;
        return;
    }
    Keyboard* keyboard = game->inputSystem ? game->inputSystem->keyboard : nullptr;
    for (const Binding& b : kBindings) {
        if (strcasecmp(id, b.id) != 0 || !keyboard)
            continue;
        SetItemText(b.prompt, b.id);
        binding = &(keyboard->*b.key);
        capturing = true;
        // The key that chose the item may still be down and would otherwise be taken as the new
        // binding at once.
        waitingForRelease = true;
        if (b.action)
            game->pressLatch[kKeyboardController] = GameApp::PressLatched;
    }
}

void RemapMenu::Update()
{
    if (!capturing) {
        // OnSelect may have started a capture inside this call, and the sticks must not then move
        // the highlight.
        if (UpdateLayoutAndChoice() && !capturing)
            OptionsMenu::NavigateBySticks(*this, false);
        return;
    }
    Keyboard* keyboard = game->inputSystem ? game->inputSystem->keyboard : nullptr;
    if (!keyboard || !binding) {
        capturing = false;
        return;
    }
    if (waitingForRelease) {
        // Assumes the release, then a key still down sets the wait again. The update that finds no
        // key down ends the wait, and the scan for the new key begins on the next one.
        waitingForRelease = false;
        for (int code = 0; code < Keyboard::KeyCount; ++code)
            if (keyboard->IsKeyDown(code))
                waitingForRelease = true;
        return;
    }
    // The lowest code wins when two keys go down together: 30 and 32 in one update bind 30.
    for (int code = 0; code < Keyboard::KeyCount; ++code) {
        if (!keyboard->IsKeyDown(code))
            continue;
        *binding = code;
        capturing = false;
        RefreshKeyTexts();
        // The new key is still held and may now be an action key; the latch is set so that this
        // press does not also choose an item.
        game->pressLatch[kKeyboardController] = GameApp::PressLatched;
        return;
    }
}

void RemapMenu::KeyDown(int key)
{
    if (!capturing)
        SimpleMenu::KeyDown(key);
}

void RemapMenu::MouseMove(int mx, int my)
{
    if (!capturing)
        SimpleMenu::MouseMove(mx, my);
}

void RemapMenu::MouseDown(int mx, int my, int button)
{
    if (!capturing)
        SimpleMenu::MouseDown(mx, my, button);
}
