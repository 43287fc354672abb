/*
 * Drives a saw through waiting, rising and cutting, and draws it in two parts, blade and face.
 * Activate sets the cut going, but Update does nothing until Alert has ended the wait. After that
 * Update eases the blade up, adds spin, throws dust, moves a cutting saw and tests the balls. The
 * number picks the axis throughout: 2 runs along +x, other values along -z, so movement, distance,
 * break spot, dust and ball tests must agree on it.
 */
#include "game/objects/SawBlade.h"

#include <cmath>

#include "engine/app/GlobalObjects.h"
#include "engine/core/List.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"
#include "game/fx/DustParticle.h"
#include "game/objects/BreakableBridge.h"
#include "world/mesh/Model.h"

namespace {

constexpr float kRiseFactor = 0.95f;
constexpr float kSpinUp = 0.1f;
constexpr float kTopSpin = 25.0f;
constexpr float kCutAcceleration = 0.3f;
constexpr float kTrackLength = 5000.0f;
constexpr float kDustAhead = 75.0f;
constexpr float kDustBelow = 75.0f;
constexpr int kDustTicks = 10;
constexpr int kCuttingDustTicks = 2;
constexpr float kReach = 100.0f;       // beyond the ball's radius
constexpr float kFaceScale = 0.7f;
constexpr float kFaceDrop = 30.0f;
constexpr float kFaceBob = 2.5f;

} // namespace

SawBlade::SawBlade(Board* owner, const Vector& at)
    : LevelObject(owner), position(at), home(at),
      spinAngle(float(GlobalObjects::TheRandom().Get(360)))
{
}

void SawBlade::SetNumber(int n)
{
    number = n;
    if (n == 2)
        heading = -90.0f;
    if ((n == 1 || n == 2) && board->levelWorld)
        breakSpot = board->levelWorld->FindMarker(n == 1 ? "SAW1-BREAK" : "SAW2-BREAK");
}

void SawBlade::Alert()
{
    if (!waiting)
        return;
    waiting = false;
    PlayNear(Resources().soundSawstartup, position);
}

void SawBlade::Activate()
{
    cutting = true;
    PlayNear(Resources().soundSawcut, position);
}

bool SawBlade::Update()
{
    if (waiting)
        return true;
    // Sink shrinks by 5% a tick from 500 and snaps to 0 below 1, after about 122 ticks; without
    // the snap it would only creep toward 0.
    sink *= kRiseFactor;
    if (sink < 1.0f)
        sink = 0.0f;
    spinSpeed = std::min(spinSpeed + kSpinUp, kTopSpin);
    Dust();
    if (cutting) {
        if (number == 2)
            position.x += cutSpeed;
        else
            position.z -= cutSpeed;
        // Speed grows after the move, so the first cutting tick covers 0, the next 0.3, then 0.6;
        // the 5000 track is passed after about 184 ticks.
        cutSpeed += kCutAcceleration;
        if (Travelled() > kTrackLength)
            return false;
        if (!bridgeBroken && PastBreakSpot()) {
            // Set before the attempt, so a saw with no bridges tries only once.
            bridgeBroken = true;
            BreakBridge();
        }
    }
    BreakBalls();
    spinAngle -= spinSpeed;
    return true;
}

void SawBlade::Dust()
{
    // The timer drops on every call, even when no dust is due, because the decrement is tested
    // first. A saw not yet cutting makes dust only while its spin is between 2 and 8, roughly
    // ticks 21 to 79 after the alert.
    if (--dustTimer > 0 || !(cutting || (spinSpeed > 2.0f && spinSpeed < 8.0f)))
        return;
    auto* dust = new DustParticle(&Resources());
    const float dx = RandomOffset(5), dy = RandomOffset(10), dz = RandomOffset(5);
    if (number == 2)
        dust->position = Vector(position.x + kDustAhead + dx, position.y - kDustBelow + dy, position.z + dz);
    else
        dust->position = Vector(position.x + dx, position.y - kDustBelow + dy, position.z - kDustAhead + dz);
    Random& random = GlobalObjects::TheRandom();
    const float a = float(random.Get(10)), b = float(random.Get(10)), c = float(random.Get(10));
    dust->velocity = Vector(a, b + 10.0f, c) * 0.1f;
    board->effects.Add(dust);
    dustTimer = cutting ? kCuttingDustTicks : kDustTicks;
}

float SawBlade::Travelled() const
{
    return number == 2 ? position.x - home.x : home.z - position.z;
}

bool SawBlade::PastBreakSpot() const
{
    return number == 2 ? position.x > breakSpot.x : position.z < breakSpot.z;
}

void SawBlade::BreakBridge()
{
    // A coin picks one of the two; a group with fewer bridges loses one that is there.
    const int coin = GlobalObjects::TheRandom().Get(2);
    // With one bridge, coin 1 becomes index 0; with three or more, only the first two can be
    // picked.
    const int count = bridges ? bridges->Count() : 0;
    if (count == 0)
        return;
    static_cast<BreakableBridge*>(bridges->Get(coin < count ? coin : count - 1))->Break();
}

void SawBlade::BreakBalls()
{
    int slot = board->balls.NextCursor();
    for (void* item = board->balls.First(slot); item; item = board->balls.Next(slot)) {
        auto* ball = static_cast<Ball*>(item);
        // A ball must be within its radius plus 100 of the centre and also closer to the blade's
        // plane than its radius. With radius 30, a ball 90 from the centre but 40 to the side is
        // spared.
        if ((ball->position - position).Length() >= ball->radius + kReach)
            continue;
        const float across = number == 2 ? std::fabs(position.z - ball->position.z)
                                         : std::fabs(position.x - ball->position.x);
        if (across < ball->radius)
            ball->Break();
    }
}

void SawBlade::Draw(bool, int)
{
    const GlobalResources* res = &Resources();
    if (!graphics || !graphics->device)
        return;
    if (res->sawBladeMesh) {
        Matrix blade;
        blade.RotateX(spinAngle);
        blade.RotateY(heading);
        blade.Translate(position.x, position.y - sink, position.z);
        res->sawBladeMesh->DrawMeshAt(&blade, nullptr);
    }
    Model* faceMesh = number == 2 ? res->sawFace2Mesh : res->sawFaceMesh;
    if (!faceMesh)
        return;
    Matrix face;
    face.ScaleUniform(kFaceScale);
    face.RotateY(heading);
    // The sine takes twice the spin angle, so the face bobs two times per turn, by up to 2.5 each
    // way.
    face.Translate(position.x, position.y - sink - kFaceDrop - kFaceBob * std::sin(2.0f * spinAngle * kRadiansPerDegree),
                   position.z);
    graphics->SetCullSetting(Graphics::CullNone);
    graphics->BeginDepthBias();
    faceMesh->DrawMeshAt(&face, nullptr);
    graphics->EndDepthBias();
    // Set again so that later draws do not inherit CullNone.
    graphics->SetCullSetting(Graphics::CullCounterClockwise);
}
