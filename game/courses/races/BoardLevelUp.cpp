/*
 * Runs a race with lifters, speed cylinders, a time button and vacuum tubes. The first three are
 * built through the binder on worlds that the constructor preloads, while the tubes are made after
 * the base load, because each one needs three markers at once. The tubes are not among the
 * binder's objects, so the board itself updates them and tells them which balls to forget.
 * OnBallEvent sorts hits by exact part name, changes the ball or the object touched, and then
 * passes the hit to the base board.
 */
#include "game/courses/races/BoardLevelUp.h"

#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/board/NameMatch.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/SpeedCylinder.h"
#include "game/objects/TimeButton.h"
#include "game/objects/VacuumTube.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 6;
constexpr float kCameraLift = 50.0f;
constexpr float kHelpedGravityCap = 2.5f;
constexpr float kPoppedOutRadius = 26.0f;

void BuildSpeedCylinder(BoardLevelUp& board, const char*, MeshMarker& marker, MeshWorld** object,
                        MeshCollision** collider)
{
    // The heading is a whole number: a marker at 90.5 degrees gives 269.5, which is cut to 269.
    const int heading = int(360.0f - marker.rotation[1]);
    board.KeepObject(new SpeedCylinder(&board, marker.Position(), heading, board.speedCylinderWorld), object,
                     collider);
}

void BuildTimeButton(BoardLevelUp& board, const char*, MeshMarker& marker, MeshWorld** object,
                     MeshCollision** collider)
{
    board.KeepObject(new TimeButton(&board, marker.Position(), board.buttonWorld), object, collider);
}

const BinderRow<BoardLevelUp> kBinder[] = {
    {"LIFTER", Match::Prefix, false, BuildLifter},
    {"SPEEDCYLINDER", Match::Prefix, false, BuildSpeedCylinder},
    {"TIMEBUTTON", Match::Prefix, false, BuildTimeButton},
};

} // namespace

BoardLevelUp::BoardLevelUp(BoardHost* host) : RaceBoard(host, kRace)
{
    lifterWorld = PreloadWorld("levels\\levelup-lifter");
    speedCylinderWorld = PreloadWorld("levels\\levelup-speedcylinder");
    buttonWorld = PreloadWorld("levels\\levelup-button");
    binder = MarkerBinder(kBinder);
}

BoardLevelUp::~BoardLevelUp() = default;

void BoardLevelUp::Load()
{
    RaceBoard::Load();
    cameraOffset = Vector(0.0f, kCameraLift, 0.0f);
    cameraDistance = kCameraDistance;
    // The tubes look up their markers in the level world, so the base load has to come before
    // this.
    MakeVacuumTubes();
}

void BoardLevelUp::MakeVacuumTubes()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        if (!Matches(marker->name, "VAC-IN", Match::Prefix))
            continue;
        // Dropping the six characters of "VAC-IN" leaves the suffix that ties a tube's markers
        // together: "VAC-IN2" goes with "VAC-OUT2" and "VAC-VEC2".
        const std::string suffix = marker->name.substr(6);
        const Vector outlet = levelWorld->FindMarker(("VAC-OUT" + suffix).c_str());
        const Vector aim = levelWorld->FindMarker(("VAC-VEC" + suffix).c_str());
        vacuumTubes.push_back(std::make_unique<VacuumTube>(this, marker->Position(), outlet, aim));
    }
}

void BoardLevelUp::ForgetBall(Ball* ball)
{
    RaceBoard::ForgetBall(ball);
    for (auto& tube : vacuumTubes)
        tube->Forget(ball);
}

void BoardLevelUp::UpdateLevel()
{
    Board::UpdateLevel();
    for (auto& tube : vacuumTubes)
        tube->Update();
}

void BoardLevelUp::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part) {
        const std::string& part = hit.part->name;
        // The cap stays on the ball after it has left the trigger; an E:UNHELPINERTIA part puts
        // the default back.
        if (Matches(part, "E:HELPINERTIA", Match::Exact))
            ball->gravityCap = kHelpedGravityCap;
        if (Matches(part, "E:UNHELPINERTIA", Match::Exact))
            ball->gravityCap = Ball::kDefaultGravityCap;
        if (Matches(part, "E:VACPOPOUT", Match::Exact)) {
            // The ball gets this fixed radius whatever size it had before.
            ball->radius = kPoppedOutRadius;
            PlayAtDistance(*this, host->resources->soundPopout, ball->position);
        }
        if (Matches(part, "N:SPEEDCYLINDER", Match::Exact)) {
            if (auto* cylinder = TouchedObject<SpeedCylinder>(hit))
                cylinder->Touch(ball);
        }
        if (Matches(part, "N:EXTRATIME", Match::Exact)) {
            // The button pays once: a pressed one only stays down.
            auto* button = TouchedObject<TimeButton>(hit);
            // The button goes down in any race, but GiveExtraTime does nothing outside a
            // tournament race or for a player without a record.
            if (button && !button->pressed) {
                button->Press();
                GiveExtraTime(*ball);
            }
        }
    }
    Board::OnBallEvent(ball, hit);
}
