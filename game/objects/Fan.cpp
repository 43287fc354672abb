/*
 * Blows balls along the fan's own -x while its blades speed up, slow down or sink out of sight.
 * Reset sets the fan running; Update then goes through Run, or through Stop while stopping is set,
 * followed by Blow and the blade turn. Once Stop has sunk it the fan is off, and Update waits for
 * a ball near enough to call Reset again, unless stayOff is set. The constructor works out the
 * blow area, axis and direction once, so they do not follow a later change of position or heading.
 */
#include "game/objects/Fan.h"

#include <algorithm>

#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "world/mesh/Model.h"
#include "world/physics/Geometry.h"

namespace {

constexpr float kWakeReach = 550.0f;
constexpr int kStartTicks = 320;
constexpr int kRandomSpeeds = 25;
constexpr float kRiseFactor = 0.9f;
constexpr float kSpeedUp = 0.2f;
constexpr float kTopSpeed = 61.0f;
constexpr float kCycleSpeed = 31.0f;   // the speed cycles between this and the top
constexpr float kSlowTopSpeed = 8.0f;
constexpr float kSlowDown = 0.08f;
constexpr float kSinkBelowSpeed = 3.0f;
constexpr float kSinkStep = 10.0f;
constexpr float kBlowHeight = 350.0f;
constexpr float kAxisReach = 200.0f;
constexpr float kAxisCore = 60.0f;
constexpr float kBlowStrength = 3.25f;
constexpr float kSlowFactor = 0.75f;
constexpr float kSuperFactor = 1.9f;
constexpr float kArenaFactor = 2.75f;
constexpr float kSuperScale = 1.5f;
// The blow area in the fan's own frame: its tip ahead of the fan, its base behind.
constexpr float kTip = 420.0f;
constexpr float kArenaTip = 100.0f;
constexpr float kBase = -550.0f;
constexpr float kHalfBase = 750.0f;

Vector Through(const Matrix& m, float x, float z)
{
    Vector p(x, 0.0f, z);
    TransformPoint(p, m.Data());
    return p;
}

// The triangle lies on the ground plane, so world z goes into the vertex's y; Blow tests it with x
// and z to match.
void SetGroundCorner(MeshVertex& v, const Vector& p)
{
    v.x = p.x;
    v.y = p.z;
}

void SetVolume(SoundChannel* channel, float volume)
{
    if (channel && channel->HasBuffer())
        channel->SetVolume(volume);
}

} // namespace

Fan::Fan(Board* owner, const Vector& at, float angle)
    : LevelObject(owner), position(at), heading(360.0f - angle), bladeAngle(float(GlobalObjects::TheRandom().Get(360)))
{
    Matrix m;
    m.RotateY(heading);
    m.Translate(position.x, position.y, position.z);
    SetGroundCorner(blowArea.vertices[0], Through(m, board->host->arenaMode ? kArenaTip : kTip, 0.0f));
    SetGroundCorner(blowArea.vertices[1], Through(m, kBase, kHalfBase));
    SetGroundCorner(blowArea.vertices[2], Through(m, kBase, -kHalfBase));
    blowDirection = Through(m, -10.0f, 0.0f) - position;
    blowDirection.Normalize();
    axisFrom = Through(m, -200.0f, 0.0f);
    axisTo = Through(m, 0.0f, 0.0f);
}

Fan::~Fan()
{
    // The blow sound loops, so without this it would play on after the fan is gone.
    for (SoundChannel* channel : {startChannel, blowChannel}) {
        if (channel && channel->HasBuffer())
            channel->Stop();
    }
}

void Fan::Reset(bool randomSpeed)
{
    off = false;
    const GlobalResources* res = &Resources();
    startChannel = res->soundFanStart ? res->soundFanStart->NextChannel() : nullptr;
    blowChannel = res->soundFanBlow ? res->soundFanBlow->NextChannel() : nullptr;
    if (startChannel && startChannel->HasBuffer()) {
        startChannel->Stop();
        startChannel->Play(1.0f);
    }
    timer = kStartTicks;
    // Both channels are muted here; the next Run gives them the distance volume.
    SetVolume(blowChannel, 0.0f);
    SetVolume(startChannel, 0.0f);
    if (randomSpeed)
        speed = float(GlobalObjects::TheRandom().Get(kRandomSpeeds));
    stopping = false;
}

bool Fan::Update()
{
    if (off) {
        if (stayOff)
            return true;
        for (int i = 0; i < board->balls.Count(); ++i) {
            auto* ball = static_cast<Ball*>(board->balls.Get(i));
            if (!ball->fadingOut && (ball->position - position).Length() <= kWakeReach) {
                // Speed and depth are kept, so the fan rises from where it sank.
                Reset(false);
                break;
            }
        }
        return true;
    }
    const float volume = DistanceVolume(position);
    if (stopping)
        Stop(volume);
    else
        Run(volume);
    if (!off)
        Blow();
    bladeAngle -= speed;
    return true;
}

void Fan::Run(float volume)
{
    // Shrinking by a tenth a tick would only creep toward 0, so the last unit is cut off.
    depth *= kRiseFactor;
    if (depth < 1.0f)
        depth = 0.0f;
    speed += kSpeedUp;
    // At 0.2 a tick the climb from 31 to 61 takes about 150 ticks, then starts over. A slow fan is
    // held at 8 and never gets there.
    if (speed > kTopSpeed)
        speed = kCycleSpeed;
    if (slow)
        speed = std::min(speed, kSlowTopSpeed);
    // This hits 0 once, on the 320th Run after a Reset, as the count then goes on below 0. The
    // loop's full volume is replaced just below.
    if (--timer == 0 && blowChannel && blowChannel->HasBuffer())
        blowChannel->PlayLooping(1.0f);
    SetVolume(startChannel, volume);
    SetVolume(blowChannel, volume);
}

void Fan::Stop(float volume)
{
    speed -= kSlowDown;
    // From 31 it takes about 350 ticks to get below 3; the fan then sinks 10 a tick while the
    // blades go on slowing.
    if (speed < kSinkBelowSpeed) {
        speed = std::max(speed, 0.0f);
        depth += kSinkStep;
    }
    if (depth >= kHiddenDepth) {
        off = true;
        SetVolume(blowChannel, 0.0f);
    } else {
        SetVolume(blowChannel, speed / kCycleSpeed * volume);
    }
}

void Fan::Blow()
{
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        // The axis lies level at the fan's height, so the 200 limit further down is stricter on
        // height than this 350.
        if (ball->respawnHold || std::fabs(ball->position.y - position.y) > kBlowHeight ||
            !PointInTriangle2D(blowArea, ball->position.x, ball->position.z))
            continue;
        float d = (ball->position - ClosestPointOnLine(ball->position, axisFrom, axisTo)).Length();
        if (d > kAxisReach)
            continue;
        d = std::clamp(d, kAxisCore, kAxisReach);
        // Full strength holds up to 60 from the axis and fades to none at 200: at 130 it is (1 -
        // 70 / 140) * 3.25 = 1.625.
        float strength = (1.0f - (d - kAxisCore) / (kAxisReach - kAxisCore)) * kBlowStrength;
        if (slow)
            strength *= kSlowFactor;
        if (super)
            strength *= kSuperFactor;
        // Blade speed counts in arena mode alone: 15.5 gives a factor of 2.75 * 0.5 = 1.375, and
        // speeds above 31 add nothing.
        if (board->host->arenaMode)
            strength *= kArenaFactor * std::min(speed, kCycleSpeed) / kCycleSpeed;
        // The push is added, not set, so several fans can act on one ball.
        ball->wind.x += strength * blowDirection.x;
        ball->wind.z += strength * blowDirection.z;
    }
}

void Fan::Draw(bool, int)
{
    const GlobalResources* res = &Resources();
    if (!graphics || !graphics->device)
        return;
    // Scaling by 1.5 stretches the normals too; normalizing them keeps the lighting right.
    if (super)
        graphics->device->SetRenderState(platform::RenderState::NormalizeNormals, 1);
    const float scale = super ? kSuperScale : 1.0f;
    if (res->fanBodyMesh) {
        Matrix body;
        body.ScaleUniform(scale);
        body.RotateY(heading);
        body.Translate(position.x, position.y - depth, position.z);
        res->fanBodyMesh->DrawMeshAt(&body, nullptr);
    }
    if (res->fanBladesMesh) {
        Matrix blades;
        blades.ScaleUniform(scale);
        // The spin has to come before the heading, while the blades' axle still lies along x.
        blades.RotateX(bladeAngle);
        blades.RotateY(heading);
        blades.Translate(position.x, position.y - depth, position.z);
        res->fanBladesMesh->DrawMeshAt(&blades, nullptr);
    }
    if (super)
        graphics->device->SetRenderState(platform::RenderState::NormalizeNormals, 0);
}
