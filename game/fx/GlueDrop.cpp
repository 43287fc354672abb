/*
 * Shows a drop that waits, sinks and then ends. Its delay and size are picked at random at
 * construction; Update counts the delay down before it lets the drop sink, and Draw lowers the
 * mesh by the depth reached.
 */
#include "game/fx/GlueDrop.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/board/GlobalResources.h"
#include "world/mesh/Model.h"

namespace {

constexpr int kMinDelay = 200;
constexpr int kDelayRange = 100;
constexpr int kMinScalePercent = 50;
constexpr int kScalePercentRange = 50;
constexpr float kSinkPerTick = 0.1f;
// How deep a drop of scale 1 sinks before it is gone.
constexpr float kSinkDepth = 10.0f;
constexpr float kMeshScale = 0.35f;

} // namespace

GlueDrop::GlueDrop(const GlobalResources* resources, const Vector& position) : resources(resources), position(position)
{
    Random& random = GlobalObjects::TheRandom();
    // 200 to 299 ticks, so drops laid together do not all sink at once.
    delay = kMinDelay + random.Get(kDelayRange);
    scale = float(kMinScalePercent + random.Get(kScalePercentRange)) / 100.0f;
}

bool GlueDrop::Update()
{
    delay -= 1;
    if (delay >= 0)
        return true;
    sink += kSinkPerTick;
    // A smaller drop is gone sooner: scale 0.5 ends past a depth of 5, after about 50 ticks of
    // sinking.
    return sink <= kSinkDepth * scale;
}

void GlueDrop::Draw(Graphics* graphics)
{
    (void)graphics;
    if (!resources || !resources->tarBubbleMesh)
        return;
    Matrix at;
    at.ScaleUniform(kMeshScale * scale);
    at.Translate(position.x, position.y - sink, position.z);
    resources->tarBubbleMesh->DrawMeshAt(&at, nullptr);
}
