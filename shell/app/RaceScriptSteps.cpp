/*
 * Registers script steps that force a race's goal or timeout, set an arena's timer, or log where a
 * ball is. The steps that act on a player share one wrapper, which reads the optional player
 * number and checks for a live board and a ball before it calls the step's own lambda. A handler
 * that cannot act puts a message in error and returns false. The handlers keep a reference to the
 * game, so it must outlive them.
 */
#include "shell/app/RaceScriptSteps.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/board/RumbleBoard.h"
#include "platform/system/Script.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"

namespace {

// A step that acts on a player of the race on screen: "NAME [PLAYER 1-4]".
void RegisterPlayerStep(GameApp& game, const char* name, std::function<void(Board&, PlayerRecord&)> act)
{
    const std::string usage = std::string(name) + " [PLAYER 1-4]";
    platform::RegisterScriptStep(
        name, [&game, usage, act](platform::System&, const platform::ScriptStep& step, std::string& error) {
            // atoi gives 0 for text that is no number, so "goal x" fails the range check below
            // like "goal 0".
            const int player = step.args.empty() ? 1 : std::atoi(step.args[0].c_str());
            if (step.args.size() > 1 || player < 1 || player > GameApp::PlayerCount) {
                error = usage;
                return false;
            }
            Board* board = game.tournament ? game.tournament->board : nullptr;
            PlayerRecord& record = game.playerRecords[player - 1];
            // The lambdas use record.ball without a test of their own, so this check must stay
            // ahead of act.
            if (!board || board->killed || !record.ball) {
                error = "no race on screen with that player";
                return false;
            }
            act(*board, record);
            return true;
        });
}

} // namespace

void RegisterRaceScriptSteps(GameApp& game)
{
    RegisterPlayerStep(game, "goal", [](Board& board, PlayerRecord& record) { board.GoalReaction(record.ball); });
    RegisterPlayerStep(game, "timeout", [](Board&, PlayerRecord& record) {
        // From race 3 on StartRaceClocks puts the race's time in bonusTime, so clearing clock
        // alone would leave that time standing.
        record.clock = 0;
        record.bonusTime = 0;
        record.extraTime = 0;
    });
    platform::RegisterScriptStep(
        "arenatime", [&game](platform::System&, const platform::ScriptStep& step, std::string& error) {
            const int ticks = step.args.size() == 1 ? std::atoi(step.args[0].c_str()) : 0;
            if (ticks < 1) {
                error = "arenatime TICKS (1 or more)";
                return false;
            }
            // The cast also gives null for a race board, so a race on screen is refused here.
            auto* arena = game.tournament ? dynamic_cast<RumbleBoard*>(game.tournament->board) : nullptr;
            if (!arena || arena->killed) {
                error = "no arena on screen";
                return false;
            }
            arena->arenaTimer = ticks;
            return true;
        });
    RegisterPlayerStep(game, "ball", [](Board&, PlayerRecord& record) {
        const Vector& at = record.ball->position;
        char text[96];
        std::snprintf(text, sizeof text, "ball %d at %.3f %.3f %.3f", record.number + 1, at.x, at.y, at.z);
        platform::ScriptLog(platform::CurrentSystem().GetTickCount(), text);
    });
}
