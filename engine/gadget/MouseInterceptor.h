#pragma once

// Takes every mouse event from the App while it is set (positions in window pixels).
class MouseInterceptor {
public:
    virtual ~MouseInterceptor() = default;
    virtual void MouseMove(int x, int y) { (void)x; (void)y; }
    virtual void MouseDrag(int x, int y) { (void)x; (void)y; }
    virtual void MouseDown(int x, int y, int button) { (void)x; (void)y; (void)button; }
    virtual void MouseUp() {}
};
