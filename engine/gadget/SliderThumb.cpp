/*
 * Turns mouse input into a slider value from 0 to 1. HitTest accepts points on the thumb alone,
 * not on the bare track. MouseDown notes where the thumb was gripped and makes drag the App's
 * interceptor, so MouseDrag gets the moves until MouseUp lets go.
 */
#include "engine/gadget/SliderThumb.h"

#include "engine/app/App.h"

SliderThumb::SliderThumb(App* app, float x, float y, float width, float height, float thumbWidth, float value)
    : MouseRegion(x, y, width, height), app(app), value(value), thumbWidth(thumbWidth), drag(this)
{
}

SliderThumb::~SliderThumb()
{
    // A thumb that goes while it is dragged must not leave the App sending mouse events to it.
    if (app && app->mouseInterceptor == &drag)
        app->mouseInterceptor = nullptr;
}

bool SliderThumb::HitTest(int px, int py)
{
    if (!MouseRegion::HitTest(px, py))
        return false;
    const float along = static_cast<float>(px) - x;
    const float center = ThumbCenter();
    return center - thumbWidth / 2.0f <= along && along <= center + thumbWidth / 2.0f;
}

void SliderThumb::MouseDown(int px, int py, int button)
{
    (void)py;
    (void)button;
    // The grip's distance from the thumb's centre as a share of the free track, so the thumb does
    // not jump; width must exceed thumbWidth.
    grabOffset = (static_cast<float>(px) - ThumbCenter()) / (width - thumbWidth);
    app->mouseInterceptor = &drag;
}

void SliderDrag::MouseDrag(int px, int py)
{
    (void)py;
    const float scale = thumb->app->mouseScaleX;
    const int t = static_cast<int>(static_cast<float>(px) - (thumb->thumbWidth / 2.0f + thumb->x) * scale);
    // With x 100, width 220, thumbWidth 20 and scale 2, pixel 420 gives t = 200 and 200 / 400 =
    // 0.5, before the grip is taken off.
    float value = static_cast<float>(t) / ((thumb->width - thumb->thumbWidth) * scale) - thumb->grabOffset;
    if (value < 0.0f)
        value = 0.0f;
    if (value > 1.0f)
        value = 1.0f;
    thumb->value = value;
    thumb->changed = true;
}

void SliderDrag::MouseUp() { thumb->app->mouseInterceptor = nullptr; }
