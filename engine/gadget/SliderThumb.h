#pragma once

#include "engine/gadget/MouseInterceptor.h"
#include "engine/gadget/MouseRegion.h"

class App;
class SliderThumb;

// Follows the mouse while a thumb is dragged. The track's left edge is taken as a logical
// screen position, so sliders belong on gadgets placed at the origin.
class SliderDrag : public MouseInterceptor {
public:
    explicit SliderDrag(SliderThumb* thumb) : thumb(thumb) {}
    void MouseDrag(int x, int y) override;
    void MouseUp() override;

    SliderThumb* thumb;
};

// A slider: the region is the track, the thumb slides along it; value runs from 0 to 1.
class SliderThumb : public MouseRegion {
public:
    SliderThumb(App* app, float x, float y, float width, float height, float thumbWidth, float value = 0.0f);
    ~SliderThumb() override;
    SliderThumb(const SliderThumb&) = delete;
    SliderThumb& operator=(const SliderThumb&) = delete;

    bool HitTest(int x, int y) override;
    void MouseDown(int x, int y, int button) override;

    // From the track's left edge.
    float ThumbCenter() const { return thumbWidth / 2.0f + (width - thumbWidth) * value; }

    App* app;
    float value;
    float thumbWidth;
    float grabOffset = 0.0f;  // a fraction of the free track length
    bool changed = false;     // raised on every drag step; the owner clears it
    SliderDrag drag;
};
