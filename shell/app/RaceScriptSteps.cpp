#include "shell/app/RaceScriptSteps.h"

#include <cstdlib>
#include <string>

#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "platform/system/Script.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"

void RegisterRaceScriptSteps(GameApp& game)
{
    platform::RegisterScriptStep("goal", [&game](platform::System&, const platform::ScriptStep& step, std::string& error) {
        const int player = step.args.empty() ? 1 : std::atoi(step.args[0].c_str());
        if (step.args.size() > 1 || player < 1 || player > GameApp::PlayerCount) {
            error = "goal [PLAYER 1-4]";
            return false;
        }
        Board* board = game.tournament ? game.tournament->board : nullptr;
        Ball* ball = game.playerRecords[player - 1].ball;
        if (!board || board->killed || !ball) {
            error = "no race on screen with that player";
            return false;
        }
        board->GoalReaction(ball);
        return true;
    });
}
