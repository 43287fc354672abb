#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/board/BoardHost.h"

class ArenaGame;
class Ball;
class RumbleBoard;

// One arena fight on the game: started straight into the arena with its players (four computer
// players unless told otherwise) and played a tick at a time, with the arena's rules checked after
// every tick: no score ever falls; every fall or break of a player's ball gives each other player
// in play one point (an enemy ball's gives none); a ball that comes back comes back on a spawn
// platform; the camera never comes closer than 800. The fight has ended by its rules when the timer ran out with one leader (after any
// tie-breaker), that leader won and the board's race end was reached.
class ArenaFight {
public:
    struct Options {
        int arena = 1;
        // By player: a controller (0-3), BoardHost::kComputerPlayer or BoardHost::kPlayerOff.
        int32_t choices[BoardHost::kPlayerCount] = {BoardHost::kComputerPlayer, BoardHost::kComputerPlayer,
                                                    BoardHost::kComputerPlayer, BoardHost::kComputerPlayer};
        uint32_t seed = 1;
        // A frame is drawn every so many ticks (0: never).
        int drawEvery = 4;
        // Ticks after which an unfinished fight is given up and fails: ten minutes of game time
        // (the timer alone takes 12000 ticks, a tie-breaker seldom a minute).
        int tickLimit = 10 * 60 * 88;
    };

    // Builds and loads the arena on the game (which must be initialised) and lists it with the
    // gadget manager. The board is the game's until StopGame.
    ArenaFight(ArenaGame& game, const Options& options);

    // One tick of the game, then the rules; false once the fight is over, a rule broke or the
    // tick limit was reached.
    bool Tick();
    // Ticks until Tick says no more.
    void Play();
    // Ends the fight as a player starting the next one from the chooser the race end opened
    // would: the board, the chooser and the backdrop behind it go. Judge the fight before.
    void Leave();

    bool Over() const;
    bool EndedByRules() const;
    // The player the fight's rules make the winner: the highest-numbered of the active players
    // with the top score; -1 while there is a tie or before the end.
    int RuleWinner() const;
    // Scores, the winner and any broken rule, one per line.
    std::string Report() const;

    ArenaGame& game;
    const Options options;
    RumbleBoard* board = nullptr;   // owned by the gadget manager
    int ticks = 0;
    int winner = -1;                // the player whose arena points the fight raised
    bool winnerRead = false;        // the points are read once, at the race end
    int falls = 0;
    int respawns = 0;
    std::vector<std::string> failures;

private:
    // What the rules compare from one tick to the next, for a ball of the board.
    struct BallState {
        Ball* ball;
        bool reports;
        bool held;
        int lives;   // its player's broken-balls count; -1 for a ball without a player
    };
    std::vector<BallState> Snapshot() const;
    void CheckTick(const std::vector<BallState>& before, const int (&scoresBefore)[BoardHost::kPlayerCount],
                   bool overBefore);
    void CheckRespawn(const Ball& ball);
    bool EverySpotTaken(const Ball& ball) const;
    void Fail(const std::string& what);

    int32_t pointsBefore[BoardHost::kPlayerCount] = {};
};
