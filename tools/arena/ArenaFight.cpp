/*
 * Runs one arena fight on a game and checks it from outside by comparing the board before and
 * after every tick. The constructor sets the game up and loads the arena; Tick then takes a
 * snapshot, advances the game and hands both states to the checks. A broken rule goes through Fail
 * into the failures list, and a list that is not empty ends the fight. The winner is read from the
 * rise in the game's arena points and held against the one the scores give. Results have to be
 * read before Leave, which drops the board they come from.
 */
#include "tools/arena/ArenaFight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/PlayerRecord.h"
#include "game/board/RumbleBoard.h"
#include "game/courses/arenas/ArenaBoard.h"
#include "game/courses/arenas/ArenaIdentity.h"
#include "tools/arena/ArenaGame.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

namespace {

// A ball that comes back rests one radius above a safe spot, and the spot lies on a spawn
// platform (within the platform's top).
constexpr float kOnSpot = 1.0f;
constexpr float kPlatformReach = 70.0f;
// A fight stops at the tick that fails, so this bounds the messages a single tick can leave.
constexpr int kMaxReportedFailures = 20;

std::string PlayerName(int number) { return "player " + std::to_string(number + 1); }

} // namespace

ArenaFight::ArenaFight(ArenaGame& game, const Options& options) : game(game), options(options)
{
    // Seeded before the arena is created and loaded, so that any random draw made there follows
    // the seed as well.
    GlobalObjects::TheRandom().Seed(options.seed);
    game.arenaMode = true;
    game.partyMode = true;
    game.untimed = true;
    game.practice = false;
    game.mirrorMode = false;
    game.difficulty = BoardHost::Normal;
    game.raceIndex = options.arena;
    for (int i = 0; i < BoardHost::kPlayerCount; ++i) {
        PlayerRecord& record = game.playerRecords[i];
        game.controllerChoice[i] = options.choices[i];
        // Player 0 stays active even when its choice is kPlayerOff.
        record.inactive = i > 0 && options.choices[i] == BoardHost::kPlayerOff;
        record.clock = 0;
        record.bonusTime = 0;
        record.score = 0.0f;
        // The game can outlive the fight and its points may carry over, so the winner is found by
        // what rises above these values, not by the totals.
        pointsBefore[i] = game.arenaPoints[i];
    }
    // A count left by an earlier fight on the same game would make Over true before the first
    // tick.
    game.raceOverCount = 0;
    ArenaBoard* arena = ArenaBoard::Create(&game, options.arena);
    // The board stays null here, so Over holds from the start and Tick never runs the game.
    if (!arena) {
        Fail("there is no arena " + std::to_string(options.arena));
        return;
    }
    arena->Load();
    game.gadgetManager->Add(arena);
    board = arena;
}

bool ArenaFight::Over() const
{
    return !board || game.raceOverCount > 0 || !failures.empty() || ticks >= options.tickLimit;
}

// Copies the values the checks need, since the tick changes the balls in place. It reads the board
// without a test, so callers must have one; Tick makes sure of that through Over.
std::vector<ArenaFight::BallState> ArenaFight::Snapshot() const
{
    std::vector<BallState> states;
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        const PlayerRecord* record = ball->HasPlayer() ? board->RecordOf(ball->playerNumber) : nullptr;
        states.push_back({ball, ball->reports, ball->respawnHold, record ? record->brokenBalls : -1});
    }
    return states;
}

bool ArenaFight::Tick()
{
    if (Over())
        return false;
    const std::vector<BallState> before = Snapshot();
    int scores[BoardHost::kPlayerCount];
    std::copy(std::begin(board->scores), std::end(board->scores), scores);
    // Kept from before the tick, because falls stop paying once the game was already over when the
    // tick began.
    const bool overBefore = board->gameOver;
    game.UpdateTurn();
    ++ticks;
    // The first test also keeps a drawEvery of 0 from reaching the modulo. With 4, ticks 4, 8, 12
    // and so on are drawn.
    if (options.drawEvery > 0 && ticks % options.drawEvery == 0)
        game.DrawTurn();
    CheckTick(before, scores, overBefore);
    // The winner's points come with the end of the winner's banner, before the race end.
    if (game.raceOverCount > 0 && !winnerRead) {
        winnerRead = true;
        for (int i = 0; i < BoardHost::kPlayerCount; ++i) {
            if (game.arenaPoints[i] > pointsBefore[i])
                winner = i;
        }
        // Nobody on both sides passes here, but EndedByRules still rejects such a fight because it
        // asks for a winner.
        if (winner != RuleWinner())
            Fail("the fight was won by " + (winner < 0 ? std::string("nobody") : PlayerName(winner)) + ", not by " +
                 (RuleWinner() < 0 ? std::string("nobody") : PlayerName(RuleWinner())));
    }
    // A race end reached on the very last allowed tick still counts as finished.
    if (ticks >= options.tickLimit && game.raceOverCount == 0)
        Fail("the fight is not over after " + std::to_string(ticks) + " ticks");
    return !Over();
}

void ArenaFight::Play()
{
    while (Tick()) {
    }
}

// Call this last: with the board gone EndedByRules returns false and Report leaves out the scores.
// The board is killed but not deleted, as the gadget manager owns it. The loop walks the gadgets
// by index, so it reaches them all only as long as Kill leaves the list unchanged.
void ArenaFight::Leave()
{
    if (board)
        board->Kill();
    board = nullptr;
    game.StopGame(false);
    for (int i = 0; i < game.gadgetManager->gadgets.Count(); ++i)
        static_cast<Gadget*>(game.gadgetManager->gadgets.Get(i))->Kill();
    game.UpdateTurn();
}

// Works out from two snapshots how many points each player may have gained, then compares that
// range with the scores. It also counts falls and respawns, enemy balls included.
void ArenaFight::CheckTick(const std::vector<BallState>& before, const int (&scoresBefore)[BoardHost::kPlayerCount],
                           bool overBefore)
{
    for (int n = 0; n < BoardHost::kPlayerCount; ++n) {
        if (board->scores[n] < scoresBefore[n])
            Fail(PlayerName(n) + "'s score fell from " + std::to_string(scoresBefore[n]) + " to " +
                 std::to_string(board->scores[n]));
    }
    if (board->cameraDistance < RumbleBoard::kClosestCamera || board->wantedDistance < RumbleBoard::kClosestCamera)
        Fail("the camera came closer than " + std::to_string(int(RumbleBoard::kClosestCamera)) + ": " +
             std::to_string(board->cameraDistance));

    // A ball in play that fell past the limit (it stops reporting) or broke (it came back) this
    // tick has fallen; when it is a player's, every other player whose ball was in play scores
    // for it. An enemy ball scores for nobody: the limit pays only for players' balls, and an
    // enemy ball breaks without the board's award.
    const std::vector<BallState> after = Snapshot();
    // Balls are matched by pointer. Null means the ball is not in that snapshot, which inPlay
    // treats as not in play.
    auto stateOf = [](const std::vector<BallState>& states, const Ball* ball) -> const BallState* {
        for (const BallState& state : states) {
            if (state.ball == ball)
                return &state;
        }
        return nullptr;
    };
    auto inPlay = [](const BallState* state) { return state && state->reports && !state->held; };
    // Snapshots don't show the order of events inside a tick. A player in play at both ends must
    // have scored for a fall, giving 1 to 1; one in play at only one end, say because its own ball
    // broke in the same tick, may or may not have, giving 0 to 1.
    int least[BoardHost::kPlayerCount] = {}, most[BoardHost::kPlayerCount] = {};
    for (const BallState& was : before) {
        const BallState* now = stateOf(after, was.ball);
        if (!now)
            continue;
        // A player's ball came back when its broken-balls count rose, say from 2 to 3. A ball
        // without a player has -1 there, so the start of its hold is the sign instead.
        const bool cameBack = was.lives >= 0 ? now->lives > was.lives : now->held && !was.held;
        if (cameBack) {
            ++respawns;
            // The snapshot holds a pointer, so this sees the ball where the tick left it, not
            // where it was before.
            CheckRespawn(*was.ball);
        }
        // A ball that had already stopped reporting was counted as a fall on that earlier tick;
        // its return now is a respawn only, and pays nobody twice.
        if (!was.reports || !(cameBack || !now->reports))
            continue;
        ++falls;
        // Skipping leaves both bounds at 0, so any point gained for a fall after the end of the
        // game is a failure.
        if (overBefore || !was.ball->HasPlayer())
            continue;
        for (int i = 0; i < board->players.Count(); ++i) {
            const auto* record = static_cast<const PlayerRecord*>(board->players.Get(i));
            if (record->number == was.ball->playerNumber)
                continue;
            const BallState* mineBefore = stateOf(before, record->ball);
            const BallState* mineAfter = stateOf(after, record->ball);
            if (inPlay(mineBefore) && inPlay(mineAfter))
                ++least[record->number];
            if (inPlay(mineBefore) || inPlay(mineAfter))
                ++most[record->number];
        }
    }
    for (int n = 0; n < BoardHost::kPlayerCount; ++n) {
        const int gained = board->scores[n] - scoresBefore[n];
        if (gained < least[n] || gained > most[n])
            Fail(PlayerName(n) + " gained " + std::to_string(gained) + " points for falls that give " +
                 std::to_string(least[n]) + (most[n] != least[n] ? " to " + std::to_string(most[n]) : ""));
    }
}

// Looks for the safe spot the ball rests on, then for a platform under that spot. Failing both, it
// accepts the ball's start position, but only when no spot was free.
void ArenaFight::CheckRespawn(const Ball& ball)
{
    const MeshMarker* spot = nullptr;
    for (int i = 0; i < board->safeSpots.Count() && !spot; ++i) {
        const auto* marker = static_cast<const MeshMarker*>(board->safeSpots.Get(i));
        const Vector rest(marker->position[0], marker->position[1] + ball.radius, marker->position[2]);
        if ((ball.position - rest).Length() <= kOnSpot)
            spot = marker;
    }
    bool onPlatform = false;
    for (int i = 0; spot && i < board->platforms.Count() && !onPlatform; ++i) {
        const auto* platform = static_cast<const MeshWorld*>(board->platforms.Get(i));
        // A platform without a transform is taken to lie at the origin. Row 4 of the matrix holds
        // the translation.
        const Matrix* m = platform->transform;
        const float px = m ? m->At(4, 1) : 0.0f, pz = m ? m->At(4, 3) : 0.0f;
        // Height is left out: a spot 42 off in x and 56 off in z is exactly 70 away and still
        // counts.
        onPlatform = std::hypot(spot->position[0] - px, spot->position[2] - pz) <= kPlatformReach;
    }
    // With every platform's spot taken by another ball the board puts the ball on its start.
    if (!spot && (ball.position - ball.startMarker).Length() <= ball.radius + kOnSpot && EverySpotTaken(ball))
        return;
    // This also catches a ball on a listed safe spot that no platform reaches.
    if (!onPlatform) {
        std::ostringstream where;
        where << "(" << ball.position.x << ", " << ball.position.y << ", " << ball.position.z << ")";
        Fail((ball.HasPlayer() ? PlayerName(ball.playerNumber) + "'s ball" : std::string("a ball")) +
             " came back off any spawn platform, at " + where.str());
    }
}

// The ball being judged is left out, or it could block a spot itself. Without any safe spots the
// answer is true, which allows the start position.
bool ArenaFight::EverySpotTaken(const Ball& ball) const
{
    for (int i = 0; i < board->safeSpots.Count(); ++i) {
        const auto* marker = static_cast<const MeshMarker*>(board->safeSpots.Get(i));
        const Vector at(marker->position[0], marker->position[1], marker->position[2]);
        bool taken = false;
        for (int j = 0; j < board->balls.Count() && !taken; ++j) {
            const auto* other = static_cast<const Ball*>(board->balls.Get(j));
            // Measured from the spot itself, so a ball of radius 26 resting there is 26 away and
            // takes it, as does one anywhere within 52.
            taken = other != &ball && (other->position - at).Length() <= 2.0f * other->radius;
        }
        if (!taken)
            return false;
    }
    return true;
}

int ArenaFight::RuleWinner() const
{
    if (!board || !board->gameOver)
        return -1;
    // Scores of 5, 3, 4, 1 make player 0 the winner; 5, 3, 5, 1 have two leaders and give -1.
    const int top = *std::max_element(std::begin(board->scores), std::end(board->scores));
    int best = -1, leaders = 0;
    for (int i = 0; i < board->players.Count(); ++i) {
        const auto* record = static_cast<const PlayerRecord*>(board->players.Get(i));
        if (board->scores[record->number] == top) {
            ++leaders;
            best = std::max(best, record->number);
        }
    }
    return leaders == 1 ? best : -1;
}

// An empty failures list is not enough: a fight still running has one too, so the end of the game,
// the race end and a winner are all asked for.
bool ArenaFight::EndedByRules() const
{
    return board && failures.empty() && board->gameOver && game.raceOverCount > 0 && winner >= 0 &&
           winner == RuleWinner();
}

void ArenaFight::Fail(const std::string& what)
{
    if (int(failures.size()) < kMaxReportedFailures)
        failures.push_back("tick " + std::to_string(ticks) + ": " + what);
}

std::string ArenaFight::Report() const
{
    std::ostringstream out;
    // An arena number without an identity is still reported, with "none" as its title.
    const ArenaIdentity* identity = ArenaIdentity::Of(options.arena);
    out << "arena " << options.arena << " (" << (identity ? identity->title : "none") << "): " << ticks << " ticks, "
        << falls << " falls, " << respawns << " balls back";
    if (board && board->tieBreaker)
        out << ", in the tie-breaker";
    out << "\n";
    // Without a board, as after a failed creation, the player lines are skipped and the failures
    // still come out.
    for (int i = 0; board && i < board->players.Count(); ++i) {
        const auto* record = static_cast<const PlayerRecord*>(board->players.Get(i));
        const int32_t choice = game.controllerChoice[record->number];
        out << "  " << PlayerName(record->number) << " ("
            << (choice == BoardHost::kComputerPlayer ? "computer" : "controller " + std::to_string(choice)) << "): "
            << board->scores[record->number] << " points\n";
    }
    if (winner >= 0)
        out << "  winner: " << PlayerName(winner) << "\n";
    else
        out << "  no winner\n";
    for (const std::string& failure : failures)
        out << "  FAILED " << failure << "\n";
    // Where a fight that did not end has its balls.
    for (int i = 0; board && !failures.empty() && i < board->balls.Count(); ++i) {
        const auto* ball = static_cast<const Ball*>(board->balls.Get(i));
        out << "  ball " << i + 1 << " at (" << ball->position.x << ", " << ball->position.y << ", " << ball->position.z
            << "), gravity mode " << ball->gravityMode << "\n";
    }
    return out.str();
}
