/*
 * Runs a race whose water wheel and swirl move the balls that touch them. The constructor preloads
 * the meshes, the marker builders hand over the wheel and the swirl and note their centres, and
 * each unhalted tick turns both about those centres. A touch on either only sets a ride flag on
 * the ball; TurnWheel and TurnSwirl read the flags and shift the riders by the same step as the
 * mesh under them.
 */
#include "game/courses/races/BoardLevel3.h"

#include <cstdio>

#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/courses/parts/Turning.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 4;
constexpr float kWheelStep = 0.5f;
constexpr float kEmbedTurn = -5.0f;
constexpr int kEmbedNoControlTicks = 50;
constexpr float kSwirlStep = 0.5f;
constexpr float kEasySwirlStep = 0.25f;
constexpr int kSwirlLeaveTicks = 5;
constexpr float kSpeedScale = 10000.0f;
constexpr float kSwirlPull = 0.1f;

// The wheel and the swirl are single pieces: a second marker of either is ignored.
void BuildWaterWheel(BoardLevel3& board, const char*, MeshMarker& marker, MeshWorld** object,
                     MeshCollision** collider)
{
    // When the piece is refused the centre stays with the first marker, so the mesh and its riders
    // keep one axis.
    if (!board.HandOverPiece(board.wheelWorld, board.wheelCollision, object, collider))
        return;
    board.wheelCentre = marker.Position();
    board.wheelAngle = 0.0f;
}

void BuildSwirl(BoardLevel3& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    if (board.HandOverPiece(board.swirlWorld, board.swirlCollision, object, collider))
        board.swirlCentre = marker.Position();
}

const BinderRow<BoardLevel3> kBinder[] = {
    {"WATERWHEEL", Match::Prefix, false, BuildWaterWheel},
    {"SWIRL", Match::Prefix, false, BuildSwirl},
    {"GLUEBIE", Match::Prefix, true, BuildGluebie},
};

} // namespace

BoardLevel3::BoardLevel3(BoardHost* host) : RaceBoard(host, kRace, Deferred)
{
    // Each breadcrumb is set before the steps it numbers, so the last one tells how far
    // construction got: 6, for instance, covers both the wheel mesh and its collision.
    Crumb(1);
    TakeName();
    Crumb(2);
    TakeTitle();
    Crumb(3);
    TakeUnlock();
    Crumb(4);
    tipperWorld = PreloadWorld("Levels\\Level3-Tipper");
    Crumb(5);
    tipperCollision = PreloadCollision(tipperWorld);
    Crumb(6);
    wheelWorld = PreloadWorld("Levels\\Level3-WaterWheel");
    wheelCollision = PreloadCollision(wheelWorld);
    Crumb(7);
    swirlWorld = PreloadWorld("Levels\\Level3-Swirl");
    Crumb(8);
    swirlCollision = PreloadCollision(swirlWorld);
    Crumb(9);
    gluebieWorld = PreloadWorld("Levels\\Level3-Gluebie");
    Crumb(10);
    // The creak loops at zero volume from the start; TurnWheel then only has to set its volume by
    // distance.
    if (Sound* creak = host->resources->soundWheelcreak) {
        wheelCreak = creak->NextChannel();
        if (wheelCreak && wheelCreak->HasBuffer())
            wheelCreak->PlayLooping(0.0f);
    }
    Crumb(11);
    cursor = platform::Cursor::Blank;
    Crumb(12);
    wheelAngle = 0.0f;
    swirlAngle = 0.0f;
    Crumb(13);
    TakeColour();
    Crumb(14);
    TakeRaceTimes();
    Crumb(15);
    TakeSong();
    Crumb(16);
    binder = MarkerBinder(kBinder);
}

BoardLevel3::~BoardLevel3()
{
    // Ends the loop begun in the constructor, since the channel belongs to its sound and not to
    // the board.
    if (wheelCreak)
        wheelCreak->Stop();
}

void BoardLevel3::Crumb(int step)
{
    char text[40];
    std::snprintf(text, sizeof text, "BoardLevel3::BoardLevel3(%d)", step);
    host->SetBreadcrumb(text);
}

void BoardLevel3::Load()
{
    RaceBoard::Load();
    // The points are read from the level mesh, so this follows the base load and is skipped when
    // there is no mesh.
    if (levelWorld)
        tarAndGlue.CollectBubblePoints(*levelWorld);
}

void BoardLevel3::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (!ball || !hit.part) {
        Board::OnBallEvent(ball, hit);
        return;
    }
    const std::string& part = hit.part->name;
    if (Matches(part, "N:WATERWHEEL", Match::Exact)) {
        ball->touchFlags[kWheelRideFlag] = 1;
    } else if (Matches(part, "N:WHEELEMBED", Match::Exact)) {
        // Moves the ball ten wheel steps ahead, 10 x -0.5 = -5 degrees, in the direction the wheel
        // turns, and takes its control away for 50 ticks.
        ball->teleportPoint = TurnedAbout(ball->position, wheelCentre, Axis::X, kEmbedTurn);
        ball->teleport = true;
        ball->noControlTicks = kEmbedNoControlTicks;
    } else if (Matches(part, "N:SWIRL", Match::Exact)) {
        ball->touchFlags[kSwirlRideFlag] = 1;
    } else {
        Board::OnBallEvent(ball, hit);
    }
}

void BoardLevel3::Update()
{
    const bool halted = LevelHalted();
    Board::Update();
    if (halted)
        return;
    tarAndGlue.Update(*this);
    TurnWheel();
    TurnSwirl();
}

void BoardLevel3::TurnWheel()
{
    wheelAngle -= kWheelStep;
    // Kept positive although the angle falls, so the riders below are turned by its negative to
    // match the wheel.
    wheelTurnSpeed = kWheelStep;
    // The mesh is placed afresh from the whole angle: rotation first, then the move to the centre,
    // so that it spins about its own axle.
    Matrix place = RotationAbout(Axis::X, wheelAngle);
    place.Translate(wheelCentre.x, wheelCentre.y, wheelCentre.z);
    wheelWorld->ResetTransform();
    wheelWorld->MultiplyTransform(place);
    if (wheelCreak && wheelCreak->HasBuffer())
        wheelCreak->SetVolume(DistanceVolumeAt(*this, wheelCentre));
    for (int i = 0; i < balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(balls.Get(i));
        if (ball->touchFlags[kWheelRideFlag])
            ball->position = TurnedAbout(ball->position, wheelCentre, Axis::X, -wheelTurnSpeed);
    }
}

void BoardLevel3::TurnSwirl()
{
    // The one step turns both the mesh and the riders, which keeps them together on either
    // difficulty.
    const float step = Hard() ? kSwirlStep : kEasySwirlStep;
    swirlAngle += step;
    Matrix place = RotationAbout(Axis::Y, swirlAngle);
    place.Translate(swirlCentre.x, swirlCentre.y, swirlCentre.z);
    swirlWorld->ResetTransform();
    swirlWorld->MultiplyTransform(place);
    for (int i = 0; i < balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(balls.Get(i));
        int32_t& carried = ball->boardValues[kSwirlSpeedValue];
        int32_t& leave = ball->boardValues[kSwirlLeaveValue];
        Vector& velocity = ball->body->velocity;
        if (ball->touchFlags[kSwirlRideFlag]) {
            // Refilled on each riding tick, so the countdown starts only once the ball is off.
            leave = kSwirlLeaveTicks;
            const Vector r = ball->position - swirlCentre;
            const Vector turned = Vec3TransformNormal(r, RotationAbout(Axis::Y, step).Data());
            const Vector d = turned - r;
            // Board values are integers, hence the scale. A ball 100 units from the axis at a step
            // of 0.5 degrees moves about 0.8727 a tick, stored as 8726.
            carried = int32_t(d.Length() * kSpeedScale);
            const float speed = velocity.Length();
            Vector u = velocity, e = d;
            u.Normalize();
            e.Normalize();
            // Bends the direction toward the swirl's motion and then restores the old speed. With
            // the motion at right angles to the velocity, the bend is about 5.7 degrees a tick.
            velocity = u + e * kSwirlPull;
            velocity.SetLength(speed);
            ball->position = swirlCentre + turned;
        } else if (leave > 0 && --leave == 0) {
            // On the fifth tick off the swirl a ball slower than it was carried is raised to that
            // speed; a faster one is left alone.
            const float carriedSpeed = float(carried) / kSpeedScale;
            if (velocity.Length() < carriedSpeed)
                velocity.SetLength(carriedSpeed);
        }
    }
}
