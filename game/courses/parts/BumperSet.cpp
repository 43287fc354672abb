/*
 * Kicks balls off numbered bumpers and keeps one light for each. Collect must run before Draw has
 * parts to show; React sets a light to 1, Fade lowers it and Draw uses it as opacity. The lists
 * parts and glow share one index, the bumper's number less 1.
 */
#include "game/courses/parts/BumperSet.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "world/level/MeshWorld.h"

namespace {

constexpr const char* kBumperPrefix = "N:BUMPER";
// A full light is out after about 20 calls of Fade.
constexpr float kGlowFade = 0.05f;
// The glow is drawn this much farther away so that it passes over the bumper's own faces.
constexpr float kGlowPlaneShift = 0.1f;

} // namespace

BumperSet::BumperSet(int count, float kickFactor, float slowestSpeed, float fastestSpeed)
    : kick(kickFactor), slowest(slowestSpeed), fastest(fastestSpeed), parts(size_t(count)), glow(size_t(count), 0.0f)
{
}

void BumperSet::Collect(MeshWorld& level)
{
    for (int k = 1; k <= Count(); ++k) {
        // Emptied first, so a repeated Collect keeps no pointers from the level before.
        parts[size_t(k - 1)].clear();
        level.CollectPartsByName((kBumperPrefix + std::to_string(k)).c_str(), parts[size_t(k - 1)]);
        glow[size_t(k - 1)] = 0.0f;
    }
}

bool BumperSet::React(Board& board, Ball& ball, const std::string& name)
{
    const size_t prefix = std::strlen(kBumperPrefix);
    if (strncasecmp(name.c_str(), kBumperPrefix, prefix) != 0)
        return false;
    PlayAtDistance(board, board.host->resources->soundBumper, ball.position);
    Vector& velocity = ball.body->velocity;
    // The vertical speed is dropped, so the kick is purely horizontal.
    Vector v(kick * velocity.x, 0.0f, kick * velocity.z);
    const float speed = v.Length();
    // With a factor of 3 and bounds of 3 and 10, a ball at 0.5 comes to 1.5 and is raised to 3,
    // and one at 4 comes to 12 and is cut to 10. A speed of 0 has no direction to stretch, so that
    // ball stays still.
    if (speed < slowest && speed > 0.0f)
        v.SetLength(slowest);
    else if (speed > fastest)
        v.SetLength(fastest);
    velocity = v;
    const int k = std::atoi(name.c_str() + prefix);
    // A name without a valid number still kicks and sounds, but lights nothing.
    if (k >= 1 && k <= Count())
        glow[size_t(k - 1)] = 1.0f;
    return true;
}

void BumperSet::Fade()
{
    // The last step lands on exactly 0, which Draw relies on to skip dark bumpers.
    for (float& g : glow)
        g = g > kGlowFade ? g - kGlowFade : 0.0f;
}

void BumperSet::Draw(Graphics* graphics, MeshWorld& level) const
{
    if (!graphics)
        return;
    const float nearPlane = graphics->nearPlane, farPlane = graphics->farPlane;
    graphics->SetProjection(nearPlane + kGlowPlaneShift, farPlane + kGlowPlaneShift);
    Material light;
    for (int k = 0; k < Count(); ++k) {
        const float g = glow[size_t(k)];
        if (g == 0.0f)
            continue;
        light.SetDiffuse(Color(1.0f, 1.0f, 1.0f, g));
        light.SetAmbient(Color(1.0f, 1.0f, 1.0f, g));
        light.SetSpecular(Color(0.0f, 0.0f, 0.0f, 0.0f));
        light.SetEmissive(Color(1.0f, 1.0f, 1.0f, 1.0f));
        light.desc.power = 0.0f;
        light.texture = nullptr;
        // Only a light at full strength is drawn opaque; a fading one has to blend by its alpha.
        light.translucent = g != 1.0f;
        graphics->overrideMaterial = &light;
        level.DrawPartList(parts[size_t(k)]);
    }
    // The material is a local, so the pointer to it must be cleared before this method returns.
    graphics->overrideMaterial = nullptr;
    graphics->SetProjection(nearPlane, farPlane);
}
