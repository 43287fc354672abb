#pragma once
// The game over the headless backends and the recording device, with the fonts and the menu
// pictures of the generated sample data, and no screen listed: each test adds its own.

#include <gtest/gtest.h>

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "shell/app/GameApp.h"
#include "tests/support/SampleDataGameTest.h"
#include "tests/support/MenuGame.h"

class MenuFixture : public SampleDataGameTest<MenuGame> {
protected:
    static constexpr int kUpKey = Keyboard::DefaultUp;
    static constexpr int kDownKey = Keyboard::DefaultDown;
    static constexpr int kLeftKey = Keyboard::DefaultLeft;
    static constexpr int kRightKey = Keyboard::DefaultRight;
    static constexpr int kActionKey = Keyboard::DefaultAction1;

    const char* Joysticks() const override { return "Pad One;Pad Two"; }

    platform::HeadlessInputDevice& Input()
    {
        return static_cast<platform::HeadlessInputDevice&>(*game->inputSystem->device);
    }

    template <class T>
    T& Add(T* gadget)
    {
        game->gadgetManager->Add(gadget);
        return *gadget;
    }

    // The screen of the type listed last with the manager, or null.
    template <class T>
    T* Listed() const
    {
        T* found = nullptr;
        for (int i = 0; i < game->gadgetManager->gadgets.Count(); ++i) {
            auto* gadget = static_cast<Gadget*>(game->gadgetManager->gadgets.Get(i));
            if (auto* match = dynamic_cast<T*>(gadget); match && !gadget->killed)
                found = match;
        }
        return found;
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            game->Update();
    }

    // Down for one update turn, then up for one.
    void Tap(int key)
    {
        Input().SetKey(key, true);
        game->Update();
        Input().SetKey(key, false);
        game->Update();
    }

    platform::JoystickState& Stick(int index) { return Input().Script().joysticks[size_t(index)].state; }

    // The pointer at a logical position, in window pixels.
    void MoveTo(float lx, float ly)
    {
        game->MouseMove(int(lx * game->mouseScaleX + 0.5f), int(ly * game->mouseScaleY + 0.5f));
    }
    void Click(float lx, float ly, int button = 0)
    {
        MoveTo(lx, ly);
        const int px = int(lx * game->mouseScaleX + 0.5f), py = int(ly * game->mouseScaleY + 0.5f);
        game->MouseDown(px, py, button);
        game->MouseUp(px, py, button);
    }

};
