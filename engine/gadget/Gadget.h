#pragma once

#include "engine/core/List.h"
#include "engine/gadget/Rect.h"
#include "platform/system/System.h"

class App;
class GadgetManager;
class Graphics;
class MouseRegion;

// The base of everything on screen. Positions handed to a gadget are logical units relative
// to its own top-left corner; buttons are 0 left, 1 right, 2 middle; keys are virtual-key codes.
class Gadget {
public:
    explicit Gadget(App* app);
    virtual ~Gadget();
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    virtual void Update() {}
    virtual void Draw(Graphics* graphics) { (void)graphics; }
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y, int button);
    virtual void MouseDown(int x, int y, int button);
    virtual void MouseUp(int x, int y, int button);
    virtual void MouseWheel(int x, int y, int delta) { (void)x; (void)y; (void)delta; }
    virtual void KeyDown(int key) { (void)key; }
    virtual void KeyUp(int key) { (void)key; }
    virtual void KeyChar(int character) { (void)character; }
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void OnActivate(bool active) { (void)active; }
    virtual void OnAdded(GadgetManager* manager);
    virtual void OnRemoved(GadgetManager* manager);
    virtual void Kill();
    // Takes the keyboard focus (the gadget must be listed) or gives it back.
    virtual void SetFocus(bool focus);

    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    App* app;
    Rect extraRect;
    bool killed = false;
    GadgetManager* manager = nullptr;
    List children;                        // Gadget*, not owned
    List regions;                         // MouseRegion*, not owned
    MouseRegion* currentRegion = nullptr;
    const char* name = "Generic Gadget";
    bool buttonHeld[3] = {};
    bool mouseOver = false;
    platform::Cursor cursor;
    bool paused = false;
};
