#pragma once

#include "engine/gadget/Rect.h"

// A part of a gadget that reacts to the mouse and may choose the cursor. Its rectangle is in
// the owning gadget's own coordinates.
class MouseRegion : public Rect {
public:
    MouseRegion() = default;
    MouseRegion(float x, float y, float width, float height) : Rect(x, y, width, height) {}

    virtual bool HitTest(int x, int y);
    virtual void MouseDown(int x, int y, int button) { (void)x; (void)y; (void)button; }
    virtual void MouseUp() {}
    virtual void MouseDrag() {}

    bool handCursor = false;
    bool ibeamCursor = false;
    bool enabled = true;
};
