#include "game/fx/TarBubble.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/List.h"
#include "engine/core/Random.h"
#include "world/level/MeshMarker.h"

namespace {

constexpr float kShrink = 0.95f;
constexpr float kGoneSize = 0.5f;
constexpr int kMinDelay = 25;
constexpr int kDelayRange = 25;

float RandomDelay()
{
    return float(kMinDelay + GlobalObjects::TheRandom().Get(kDelayRange));
}

} // namespace

TarBubble::TarBubble(GameApp* app, const List& points) : app(app)
{
    if (points.Count() > 0) {
        auto* marker = static_cast<const MeshMarker*>(points.Get(GlobalObjects::TheRandom().Get(points.Count())));
        position = Vector(marker->position[0], marker->position[1], marker->position[2]);
    } else {
        placed = false;
    }
    delay = RandomDelay();
}

TarBubble::TarBubble(GameApp* app, float x, float y, float z) : app(app), position(x, y, z)
{
    delay = RandomDelay();
}

bool TarBubble::Update()
{
    if (!placed)
        return false;
    size *= kShrink;
    if (size < kGoneSize)
        size = 0.0f;
    if (size != 0.0f)
        return true;
    delay -= 1.0f;
    return delay > 0.0f;
}
