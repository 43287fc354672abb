#pragma once

#include <memory>

#include "engine/core/List.h"
#include "game/courses/races/RaceBoard.h"

class Bell;
class BonkHammer;
class Model;
class SawBlade;

// The Expert race: off PIPSQUEAK a hammer that chases the balls, two saws that cut through
// breakable bridges and fans that blow; on every difficulty judges who hold up scores after
// the big jump and a bell that gives extra time.
class BoardLevel5 : public RaceBoard {
public:
    static constexpr int kJudgeModels = 3;

    explicit BoardLevel5(BoardHost* host);
    ~BoardLevel5() override;

    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    MeshWorld* bridgeWorld;   // the board's, shared by the breakable bridges
    std::unique_ptr<Model> judgeModels[kJudgeModels];
    BonkHammer* hammer = nullptr;   // the last one built; owned through the attached objects
    SawBlade* saw1 = nullptr;
    SawBlade* saw2 = nullptr;
    List bridgeGroup1;              // BreakableBridge*
    List bridgeGroup2;
    List judges;                    // Judge*, listed once alerted
    Bell* bell = nullptr;           // the last one built

private:
    // The hard-only triggers of the hammer and the saws; false for other names.
    bool HazardTrigger(const std::string& name);
    void RingBell(const Ball& ball);
};
