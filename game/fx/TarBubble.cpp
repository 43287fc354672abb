/*
 * Runs a bubble through a rise, a short wait and a pop. size is the distance still to rise, not
 * the scale of the mesh: Update shrinks it to zero, then counts the delay down, plays the sound
 * and returns false.
 */
#include "game/fx/TarBubble.h"

#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/core/List.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshMarker.h"
#include "world/mesh/Model.h"

namespace {

constexpr float kShrink = 0.95f;
constexpr float kGoneSize = 0.5f;
constexpr int kMinDelay = 25;
constexpr int kDelayRange = 25;
constexpr float kMeshScale = 0.35f;
// The bubble stops this far below its point.
constexpr float kSinkOffset = 15.0f;
constexpr float kPopVolume = 0.25f;

float RandomDelay()
{
    return float(kMinDelay + GlobalObjects::TheRandom().Get(kDelayRange));
}

} // namespace

TarBubble::TarBubble(const GlobalResources* resources, const List& points) : resources(resources)
{
    // An empty list must not reach the random pick, which needs at least one point.
    if (points.Count() > 0) {
        auto* marker = static_cast<const MeshMarker*>(points.Get(GlobalObjects::TheRandom().Get(points.Count())));
        position = Vector(marker->position[0], marker->position[1], marker->position[2]);
    } else {
        placed = false;
    }
    delay = RandomDelay();
}

TarBubble::TarBubble(const GlobalResources* resources, float x, float y, float z) : resources(resources), position(x, y, z)
{
    delay = RandomDelay();
}

bool TarBubble::Update()
{
    if (!placed)
        return false;
    size *= kShrink;
    // Shrinking by a factor alone would take very long to reach zero. From 25, the 77th update
    // falls below 0.5 and snaps to 0.
    if (size < kGoneSize)
        size = 0.0f;
    if (size != 0.0f)
        return true;
    delay -= 1.0f;
    // A delay of 25 pops on the 25th update counted here.
    if (delay > 0.0f)
        return true;
    Pop();
    return false;
}

void TarBubble::Pop()
{
    const bool second = GlobalObjects::TheRandom().Get(2) == 1;
    Sound* sound = resources ? (second ? resources->soundBubble2 : resources->soundBubble1) : nullptr;
    if (sound)
        sound->PlayAt(position.x, position.y, position.z, kPopVolume);
}

void TarBubble::Draw(Graphics* graphics)
{
    (void)graphics;
    if (!placed || !resources || !resources->tarBubbleMesh)
        return;
    Matrix at;
    at.ScaleUniform(kMeshScale);
    // Starts 40 below the point (25 + 15) and rises to 15 below it.
    at.Translate(position.x, position.y - size - kSinkOffset, position.z);
    resources->tarBubbleMesh->DrawMeshAt(&at, nullptr);
}
