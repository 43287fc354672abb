#include "game/fx/GlueDrop.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"

namespace {

constexpr int kMinDelay = 200;
constexpr int kDelayRange = 100;
constexpr int kMinScalePercent = 50;
constexpr int kScalePercentRange = 50;
constexpr float kSinkPerTick = 0.1f;
// How deep a drop of scale 1 sinks before it is gone.
constexpr float kSinkDepth = 10.0f;

} // namespace

GlueDrop::GlueDrop(GameApp* app, const Vector& position) : app(app), position(position)
{
    Random& random = GlobalObjects::TheRandom();
    delay = kMinDelay + random.Get(kDelayRange);
    scale = float(kMinScalePercent + random.Get(kScalePercentRange)) / 100.0f;
}

bool GlueDrop::Update()
{
    delay -= 1;
    if (delay >= 0)
        return true;
    sink += kSinkPerTick;
    return sink <= kSinkDepth * scale;
}
