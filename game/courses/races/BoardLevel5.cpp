/*
 * Runs a race whose trigger parts call up a hammer, two saws, a row of judges and a bell. The
 * marker builders create these objects and leave the board pointers or lists through which
 * OnBallEvent later reaches them. Digits in the marker names pair each saw with its group of
 * breakable bridges. The hammer and saw triggers react only on the harder setting, while judges,
 * scores and the bell work on both.
 */
#include "game/courses/races/BoardLevel5.h"

#include <cstdlib>

#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/Bell.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/BreakableBridge.h"
#include "game/objects/Judge.h"
#include "game/objects/SawBlade.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/mesh/Model.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 7;
// The length of "E:SCORE", so that reading starts at the character after it.
constexpr size_t kScoreKeyword = 7;

void BuildSawBlade(BoardLevel5& board, const char* name, MeshMarker& marker, MeshWorld** object,
                   MeshCollision** collider)
{
    auto* saw = board.KeepObject(new SawBlade(&board, marker.Position()), object, collider);
    if (NameHas(name, "1")) {
        board.saw1 = saw;
        saw->SetNumber(1);
        // The saw gets the address of the group, not a copy, so bridges whose markers are bound
        // after the saw still belong to it.
        saw->bridges = &board.bridgeGroup1;
    }
    if (NameHas(name, "2")) {
        board.saw2 = saw;
        saw->SetNumber(2);
        saw->bridges = &board.bridgeGroup2;
    }
}

// Not listed: a bridge piece waits for its saw.
void BuildBreakableBridge(BoardLevel5& board, const char* name, MeshMarker& marker, MeshWorld** object,
                          MeshCollision** collider)
{
    auto* bridge = new BreakableBridge(&board, marker.Position(), marker.rotation[1], board.bridgeWorld);
    // The digit must match that of the saw. A name with neither digit joins no group, so no saw
    // reaches the piece through one.
    if (NameHas(name, "1"))
        board.bridgeGroup1.Add(bridge);
    if (NameHas(name, "2"))
        board.bridgeGroup2.Add(bridge);
    // Tilts the piece the opposite way.
    if (NameHas(name, "NEG"))
        bridge->tiltSign = -1.0f;
    *object = bridge;
    *collider = bridge->collision;
}

// Judges wait hidden and unlisted until the alert; each takes the next of the three models.
void BuildJudge(BoardLevel5& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision**)
{
    // The count is read before the judge is added, so judges 0, 1, 2 and 3 take models 0, 1, 2 and
    // 0.
    Model* model = board.judgeModels[board.judges.Count() % BoardLevel5::kJudgeModels].get();
    auto* judge = new Judge(&board, marker.Position(), model);
    board.judges.Add(judge);
    *object = judge;
}

void BuildBell(BoardLevel5& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    // A later bell marker replaces the pointer, so only the last bell is rung.
    board.bell = board.KeepObject(new Bell(&board, marker.Position()), object, collider);
}

const BinderRow<BoardLevel5> kBinder[] = {
    {"BONK", Match::Prefix, true, BuildBonkHammer},
    {"FAN", Match::Prefix, true, BuildFan},
    {"SAWBLADE", Match::Prefix, true, BuildSawBlade},
    {"BRIDGE", Match::Prefix, false, BuildBreakableBridge},
    {"JUDGE", Match::Prefix, false, BuildJudge},
    {"BELL", Match::Prefix, false, BuildBell},
};

} // namespace

BoardLevel5::BoardLevel5(BoardHost* host) : RaceBoard(host, kRace), bridgeWorld(PreloadWorld("Levels\\Level5-Bridge"))
{
    // Called for its preloading alone; each bridge piece brings its own collision pointer.
    PreloadCollision(bridgeWorld);
    Graphics* graphics = app ? app->graphics : nullptr;
    // Each slot loads its own copy of the same mesh, so judges next to each other in the list have
    // separate models.
    for (auto& model : judgeModels) {
        model = std::make_unique<Model>(graphics);
        model->Load("meshes\\furryjudge", true);
    }
    binder = MarkerBinder(kBinder);
}

// Model is complete here, as deleting the judge models requires.
BoardLevel5::~BoardLevel5() = default;

bool BoardLevel5::HazardTrigger(const std::string& name)
{
    struct Row {
        const char* trigger;
        void (*react)(BoardLevel5& board);
    };
    // Each reaction checks its pointer, because a level need not have a marker for the hammer or
    // for both saws.
    static const Row kRows[] = {
        {"E:CALLHAMMER", [](BoardLevel5& b) { if (b.hammer) b.hammer->CallHammer(); }},
        {"E:HAMMERCHASE", [](BoardLevel5& b) { if (b.hammer) b.hammer->Chase(); }},
        {"E:ALERTSAW1", [](BoardLevel5& b) { if (b.saw1) b.saw1->Alert(); }},
        {"E:ALERTSAW2", [](BoardLevel5& b) { if (b.saw2) b.saw2->Alert(); }},
        {"E:ACTIVATESAW1", [](BoardLevel5& b) { if (b.saw1) b.saw1->Activate(); }},
        {"E:ACTIVATESAW2", [](BoardLevel5& b) { if (b.saw2) b.saw2->Activate(); }},
    };
    for (const Row& row : kRows) {
        if (Matches(name, row.trigger, Match::Exact)) {
            // On the easy setting the name is still recognised as a hazard, but nothing is set
            // off.
            if (Hard())
                row.react(*this);
            return true;
        }
    }
    return false;
}

void BoardLevel5::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part) {
        const std::string& part = hit.part->name;
        HazardTrigger(part);
        if (Matches(part, "E:ALERTJUDGES", Match::Exact)) {
            // Alerts all the judges together; with none built the loop does nothing.
            for (int i = 0; i < judges.Count(); ++i)
                static_cast<Judge*>(judges.Get(i))->Alert();
        }
        if (Matches(part, "E:SCORE", Match::Prefix)) {
            // The number follows the keyword: "E:SCORE8" gives 8, and a name with no digits gives
            // 0. All judges receive the same base.
            const int base = std::atoi(part.c_str() + kScoreKeyword);
            for (int i = 0; i < judges.Count(); ++i)
                static_cast<Judge*>(judges.Get(i))->ShowScore(base);
        }
        if (Matches(part, "E:BELL", Match::Prefix))
            RingBell(*ball);
    }
    Board::OnBallEvent(ball, hit);
}

void BoardLevel5::RingBell(const Ball& ball)
{
    // Every touching tick rings it again and sets the extra time again, with a popup of its own.
    if (bell)
        bell->Ring();
    // The bell sounds for any ball, but time goes only to one with a player. It is given even when
    // the level has no bell object.
    if (ball.HasPlayer())
        GiveExtraTime(ball);
}
