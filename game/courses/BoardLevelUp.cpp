/*
 * Runs race 6, whose vacuum tubes are built from groups of three level markers and updated with
 * the level. Load must finish the common race loading first, because the tubes are read from the
 * loaded level's markers. After that UpdateLevel ticks each tube, ForgetBall clears a departing
 * ball from them, and OnBallEvent changes a ball's gravity cap or radius when it touches a named
 * part.
 */
#include "game/courses/BoardLevelUp.h"


#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/board/NameMatch.h"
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

} // namespace

BoardLevelUp::BoardLevelUp(BoardHost* host) : RaceBoard(host, kRace)
{
    lifterWorld = PreloadWorld("levels\\levelup-lifter");
    speedCylinderWorld = PreloadWorld("levels\\levelup-speedcylinder");
    buttonWorld = PreloadWorld("levels\\levelup-button");
}

// Defined here because the header only forward-declares VacuumTube, and the unique_ptr members
// need the full type to delete it.
BoardLevelUp::~BoardLevelUp() = default;

void BoardLevelUp::Load()
{
    RaceBoard::Load();
    cameraOffset = Vector(0.0f, kCameraLift, 0.0f);
    cameraDistance = kCameraDistance;
    MakeVacuumTubes();
}

void BoardLevelUp::MakeVacuumTubes()
{
    if (!levelWorld)
        return;
    for (auto& marker : levelWorld->data->markers) {
        if (!Matches(marker->name, "VAC-IN", Match::Prefix))
            continue;
        // VAC-IN is six characters long, so the rest of the name ties the three markers together:
        // VAC-IN2 gives suffix 2 and looks up VAC-OUT2 and VAC-VEC2.
        const std::string suffix = marker->name.substr(6);
        const Vector outlet = levelWorld->FindMarker(("VAC-OUT" + suffix).c_str());
        const Vector aim = levelWorld->FindMarker(("VAC-VEC" + suffix).c_str());
        vacuumTubes.push_back(std::make_unique<VacuumTube>(this, marker->Position(), outlet, aim));
    }
}

// A tube may still refer to the ball, so each one is told to drop it as well as the base board.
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

void BoardLevelUp::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                      MeshMarker* marker)
{
    Board::CreateMarkerObject(name, object, collider, marker);
}

void BoardLevelUp::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part) {
        const std::string& part = hit.part->name;
        // The cap of 2.5 stays on the ball until it touches an E:UNHELPINERTIA part, which puts
        // the default back.
        if (Matches(part, "E:HELPINERTIA", Match::Exact))
            ball->gravityCap = kHelpedGravityCap;
        if (Matches(part, "E:UNHELPINERTIA", Match::Exact))
            ball->gravityCap = Ball::kDefaultGravityCap;
        if (Matches(part, "E:VACPOPOUT", Match::Exact)) {
            ball->radius = kPoppedOutRadius;
            PlayAtDistance(*this, host->resources->soundPopout, ball->position);
        }
    }
    Board::OnBallEvent(ball, hit);
}
