/*
 * Moves the banner in by 20 units a step and calls Through when the lifetime ends.
 */
#include "game/board/BannerPopup.h"

#include <algorithm>

namespace {

constexpr float kSlideStep = 20.0f;

} // namespace

BannerPopup::BannerPopup(Board* owner, PlayerRecord* player) : Popup(owner, player, kLifetime) {}

void BannerPopup::Update()
{
    if (slide == 0.0f && !fastForward && NewPress())
        fastForward = true;
    RunSteps(kMaxStepsPerTick);
}

void BannerPopup::Step()
{
    Popup::Update();
    slide = std::max(slide - kSlideStep, 0.0f);
    // The flag stops a second call while frame stays past lifetime.
    if (frame >= lifetime && !through) {
        through = true;
        fastForward = false;
        Through();
    }
}
