#pragma once

#include <cstdint>

#include "engine/gadget/SliderThumb.h"
#include "shell/menus/SimpleMenu.h"

// The settings screen. Display settings are collected while it is open and applied when it
// is left with BACK; the volumes and the mouse sensitivity take effect at once. BACK opens the
// screen the return tag names.
class OptionsMenu : public SimpleMenu {
public:
    static constexpr float kThumbWidth = 80.0f;
    static constexpr int kVerticalRepeat = 15;
    static constexpr int kHorizontalRepeat = 10;

    // returnTag: "MAIN", "PAUSETOURNEY", "PAUSEPRACTICE", "PAUSETT", "PAUSERR" or "TOURNAMENT".
    OptionsMenu(GameApp* game, const char* returnTag);

    void Update() override;
    // The menu's layout, with each slider's track placed right of its item's text.
    void Layout() override;
    void Draw(Graphics* graphics) override;
    void OnSelect(const char* id) override;
    void OnAdjust(const char* id, int direction) override;
    // Writes the pending settings back; a changed display resets the device once.
    void Apply();

    // The display mode after width x height in the cycle 640 x 480, 800 x 600, 1024 x 768,
    // 1280 x 1024, skipping to 640 x 480 where the next mode is not offered.
    static void NextMode(const Graphics* graphics, int& width, int& height);
    // Moves the highlight by the sticks (and the keyboard's arrows), with a repeat counter;
    // horizontal pushes adjust only when asked.
    static void NavigateBySticks(SimpleMenu& menu, bool horizontal);

    const char* returnTag;   // not owned
    bool rightButtonPause;
    bool fullscreen;
    int32_t windowWidth;
    int32_t windowHeight;
    bool color16;
    bool safeMode;
    SliderThumb soundSlider;
    SliderThumb musicSlider;
    SliderThumb mouseSlider;
    bool remapOpen = false;

private:
    void RefreshTexts();
    // The display has one colour depth only: COLOR QUALITY names it and offers no other.
    bool OneDepth() const;
    void PlaceSliders();
    void ApplySliders();
    void OpenReturnScreen();
    SliderThumb* SliderOf(const char* id);
};
