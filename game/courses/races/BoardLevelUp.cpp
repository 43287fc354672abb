#include "game/courses/races/BoardLevelUp.h"

#include <cstdlib>

#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/board/NameMatch.h"
#include "game/courses/parts/MarkerBinder.h"
#include "game/objects/Lifter.h"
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

constexpr size_t kLifterKeyword = 6;

} // namespace

struct BoardLevelUp::Binder {
    // The number after the keyword is the lifter's climb (0: the default).
    static void Lifter(BoardLevelUp& board, const char* name, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
    {
        auto* lifter = new ::Lifter(&board, marker.Position(), board.lifterWorld, std::atoi(name + kLifterKeyword));
        board.ListObject(lifter);
        *object = lifter;
        *collider = lifter->collision;
    }

    static void SpeedCylinder(BoardLevelUp& board, const char*, MeshMarker& marker, MeshWorld** object,
                              MeshCollision** collider)
    {
        const int heading = int(360.0f - marker.rotation[1]);
        auto* cylinder = new ::SpeedCylinder(&board, marker.Position(), heading, board.speedCylinderWorld);
        board.ListObject(cylinder);
        *object = cylinder;
        *collider = cylinder->collision;
    }

    static void TimeButton(BoardLevelUp& board, const char*, MeshMarker& marker, MeshWorld** object,
                           MeshCollision** collider)
    {
        auto* button = new ::TimeButton(&board, marker.Position(), board.buttonWorld);
        board.ListObject(button);
        *object = button;
        *collider = button->collision;
    }

    static constexpr BinderRow<BoardLevelUp> kRows[] = {
        {"LIFTER", Match::Prefix, false, Lifter},
        {"SPEEDCYLINDER", Match::Prefix, false, SpeedCylinder},
        {"TIMEBUTTON", Match::Prefix, false, TimeButton},
    };
};

BoardLevelUp::BoardLevelUp(BoardHost* host) : RaceBoard(host, kRace)
{
    lifterWorld = PreloadWorld("levels\\levelup-lifter");
    speedCylinderWorld = PreloadWorld("levels\\levelup-speedcylinder");
    buttonWorld = PreloadWorld("levels\\levelup-button");
}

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

void BoardLevelUp::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                      MeshMarker* marker)
{
    Board::CreateMarkerObject(name, object, collider, marker);
    BindMarker(*this, Binder::kRows, name, object, collider, marker);
}

void BoardLevelUp::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part) {
        const std::string& part = hit.part->name;
        if (Matches(part, "E:HELPINERTIA", Match::Exact))
            ball->gravityCap = kHelpedGravityCap;
        if (Matches(part, "E:UNHELPINERTIA", Match::Exact))
            ball->gravityCap = Ball::kDefaultGravityCap;
        if (Matches(part, "E:VACPOPOUT", Match::Exact)) {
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
            if (button && !button->pressed) {
                button->Press();
                GiveExtraTime(*ball);
            }
        }
    }
    Board::OnBallEvent(ball, hit);
}
