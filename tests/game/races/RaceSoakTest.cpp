#include "tests/support/RaceStart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "game/ball/LaunchedBall.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/BoardLevel6.h"
#include "game/courses/races/RaceBoard.h"
#include "game/courses/races/RaceIdentity.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/level/PathSpline.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"
#include "world/view/Camera.h"

// Long play of every race under a pseudo-random hand on the keyboard, the mouse and a joystick,
// with the rules a player can see checked after every tick.

namespace {

// Tournament: one player in a timed tournament race; Practice: one player in a practice race, on
// the move from the first tick with the clock counting up; Party: the two-player party race on split
// screen, each player on a controller of their own (player 1 the keyboard, player 2 the joystick).
enum class Play { Tournament, Practice, Party };

struct SoakCase {
    int race;
    Play play;
};

// What the player brings to a tournament race: a time pool of a race's length, pending until the
// bonus-time tick (the tournament carries it over from the race before), so the clock runs out
// within the soak. Practice and party races are untimed: they are watched for a set time.
constexpr int kTournamentPending = 8000;
constexpr int kUntimedTicks = 7200;
// TW_SOAK_LENGTH scales the pools and the party race for a longer (or shorter) soak by hand; the
// sanitizer build, many times slower, plays an eighth of them.
#if defined(__SANITIZE_ADDRESS__)
#define TW_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_SOAK_SANITIZED 1
#endif
#endif
#ifdef TW_SOAK_SANITIZED
constexpr float kDefaultLength = 0.125f;
#else
constexpr float kDefaultLength = 1.0f;
#endif

int Scaled(int ticks)
{
    static const float length = [] {
        const char* text = std::getenv("TW_SOAK_LENGTH");
        const float value = text ? std::strtof(text, nullptr) : 0.0f;
        return value > 0.0f ? value : kDefaultLength;
    }();
    return std::max(1, int(float(ticks) * length));
}

// Ticks played on after the last clock ran out, or after the race is over.
constexpr int kAfterTicks = 150;
// From the finish that ends the race (the last player home, or the first one in a party race) to
// the white veil: the finish wait (150), the result popup (up to 751 without a press) and the
// rising veil (200) take about 1100 ticks.
constexpr int kRaceOverTicks = 1300;
constexpr int kDrawEvery = 4;
// The extra times a race pays one player: a time button and a bell at most.
constexpr int kMostExtraTimes = 2;
// A ball outside the course's box by more than the margin must be back within this many ticks.
constexpr float kBoxMargin = 600.0f;
constexpr int kMaxTicksOutside = 700;
// Airborne time counts 0.01 a tick; a fall that lasts 20 seconds is a fall forever.
constexpr float kMaxAirborne = 20.0f;
// Bounds on what may pile up.
constexpr int kMaxExtraBalls = 30;
constexpr int kMaxShardTicks = 400;
constexpr int kMaxEffects = 600;
constexpr int kMaxPopups = 8;
constexpr int kMaxGlueBlobs = 64;
constexpr int kMaxTriggeredParts = 64;
constexpr int kMaxFailures = 6;
constexpr int kMaxTicksInside = 100;
constexpr int kSettleFrames = 50;
constexpr int kDeviceSlack = 8;
// The drawn shell may shear this much (row lengths and dot products of its rotation) before it shows.
constexpr float kMaxRollError = 0.01f;
// A respawned ball lands on a safe spot (or its start marker), one radius above it.
constexpr float kSpotDistance = 60.0f;

const char* PlayName(Play play)
{
    return play == Play::Tournament ? "Tournament" : play == Play::Practice ? "Practice" : "Party";
}

std::vector<SoakCase> Cases()
{
    std::vector<SoakCase> cases;
    for (int race = 1; race <= RaceIdentity::kRaceCount; ++race)
        for (Play play : {Play::Tournament, Play::Practice, Play::Party})
            cases.push_back({race, play});
    return cases;
}

// A small xorshift generator: the hand's moves are the same on every run.
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed ? seed : 1u) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    uint32_t state;
};

// One player's hand: it holds an intent for a while, then picks another. Course follows the
// level's camera locus a little ahead of the ball, the rest push in a random direction (or not).
class Hand {
public:
    enum Intent { Idle, Keys, Mouse, Stick, Course, IntentCount };

    explicit Hand(uint32_t seed) : dice(seed) {}

    // allowed: the intents whose controller steers this player.
    void Advance(unsigned allowed)
    {
        if (--ticksLeft > 0)
            return;
        do
            intent = Intent(dice.Below(IntentCount));
        while (!(allowed & (1u << intent)));
        ticksLeft = dice.Between(10, 160);
        switch (intent) {
        case Keys: dx = float(dice.Between(-1, 1)); dy = float(dice.Between(-1, 1)); break;
        case Mouse: dx = float(dice.Between(-60, 60)); dy = float(dice.Between(-60, 60)); break;
        case Stick: dx = float(dice.Between(-1000, 1000)); dy = float(dice.Between(-1000, 1000)); break;
        default: dx = dy = 0.0f; break;
        }
    }

    Dice dice;
    Intent intent = Idle;
    int ticksLeft = 0;
    float dx = 0.0f, dy = 0.0f;
};

// The level's collision triangles lie in this box (level nodes keep the identity transform).
void IncludeBounds(const MeshCollision& node, BoundingBox& box)
{
    for (const auto& part : node.Bounds()) {
        box.Include(part.box.minX, part.box.minY, part.box.minZ);
        box.Include(part.box.maxX, part.box.maxY, part.box.maxZ);
    }
    for (size_t i = 0; i < node.children.size(); ++i)
        IncludeBounds(*node.Child(i), box);
}

bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// How far the 3x3 rotation part of m is from a rotation: the largest error of a row's length
// or of two rows' dot product.
float RotationError(const Matrix& m)
{
    float worst = 0.0f;
    for (int a = 1; a <= 3; ++a)
        for (int b = a; b <= 3; ++b) {
            float dot = 0.0f;
            for (int c = 1; c <= 3; ++c)
                dot += m.At(a, c) * m.At(b, c);
            worst = std::max(worst, std::fabs(dot - (a == b ? 1.0f : 0.0f)));
        }
    return std::isfinite(worst) ? worst : 1e30f;
}

std::string Show(const Vector& v)
{
    std::ostringstream text;
    text << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return text.str();
}

class RaceSoakTest : public RaceStart, public ::testing::WithParamInterface<SoakCase> {
protected:
    const char* Joysticks() const override { return "Soak Pad"; }

    platform::HeadlessInputDevice& Input()
    {
        return static_cast<platform::HeadlessInputDevice&>(*game->inputSystem->device);
    }

    void Start(const SoakCase& c)
    {
        play = c.play;
        // Every difficulty in turn: PIPSQUEAK halves and FRENZIED doubles what the player scores.
        game->difficulty = c.race % 3;
        game->practice = play == Play::Practice;
        game->untimed = play == Play::Party;
        game->partyMode = play == Play::Party;
        game->twoPlayerGame = play == Play::Party;
        game->raceIndex = c.race;
        game->controllerChoice[0] = 0;  // keyboard
        game->controllerChoice[1] = 2;  // joystick 1
        const int count = play == Play::Party ? 2 : 1;
        for (int i = 0; i < GameApp::PlayerCount; ++i) {
            PlayerRecord& record = game->playerRecords[i];
            record.inactive = i >= count;
            record.score = 0.0f;
            record.clock = 0;
            record.bonusTime = play == Play::Tournament ? Scaled(kTournamentPending) : 0;
        }
        GlobalObjects::TheRandom().Seed(uint32_t(c.race * 977 + int(play)));
        board = ListRaceBoard(*game, c.race);
        backend->logCalls = false;  // state only: thousands of frames are drawn

        IncludeBounds(*board->levelCollision, box);
        ASSERT_LT(box.minX, box.maxX) << "the level has collision geometry";
        if (PathSpline* locus = board->levelWorld->FindPath("CAMERALOCUS"))
            for (int i = 0; i < locus->PointCount(); ++i)
                path.push_back(locus->PointAt(float(i)));
        for (int i = 0; i < count; ++i) {
            hands.emplace_back(uint32_t(c.race * 7919 + i * 104729 + int(play) * 31));
            players.push_back(&game->playerRecords[i]);
            ASSERT_NE(players.back()->ball, nullptr);
        }
    }

    // The intents whose controller steers player i.
    unsigned Allowed(int i) const
    {
        if (play != Play::Party)
            return (1u << Hand::IntentCount) - 1;
        return 1u << Hand::Idle | 1u << Hand::Course | 1u << (i == 0 ? Hand::Keys : Hand::Stick);
    }

    // Where on the screen a push toward the next stretch of the course points, unit length; zero
    // without a locus. The board's camera keeps one heading, so any ball's view gives the same.
    void CourseDirection(const Ball& ball, float& sx, float& sy) const
    {
        sx = sy = 0.0f;
        if (path.size() < 2)
            return;
        size_t nearest = 0;
        float best = 1e30f;
        for (size_t i = 0; i < path.size(); ++i) {
            const float d = (path[i] - ball.position).Length();
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        Vector to = path[std::min(nearest + 1, path.size() - 1)] - ball.position;
        to.y = 0.0f;
        if (to.Length() <= 0.0f)
            return;
        to.Normalize();
        const Vector a = game->graphics->Project(ball.position);
        const Vector b = game->graphics->Project(ball.position + to * 50.0f);
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > 0.0f && std::isfinite(length)) {
            sx = (b.x - a.x) / length;
            sy = (b.y - a.y) / length;
        }
    }

    // Sets the controllers for this tick from the hands.
    void Steer()
    {
        platform::HeadlessInputDevice& input = Input();
        Keyboard* keyboard = game->inputSystem->keyboard;
        bool left = false, right = false, up = false, down = false;
        int mouseX = 0, mouseY = 0, stickX = 0, stickY = 0;
        for (size_t i = 0; i < hands.size(); ++i) {
            Hand& hand = hands[i];
            hand.Advance(Allowed(int(i)));
            float dx = hand.dx, dy = hand.dy;
            Hand::Intent as = hand.intent;
            if (as == Hand::Course) {
                CourseDirection(*players[i]->ball, dx, dy);
                as = play == Play::Party ? (i == 0 ? Hand::Keys : Hand::Stick) : Hand::Mouse;
                if (as == Hand::Keys) {
                    dx = std::fabs(dx) > 0.38f ? std::copysign(1.0f, dx) : 0.0f;
                    dy = std::fabs(dy) > 0.38f ? std::copysign(1.0f, dy) : 0.0f;
                } else {
                    dx *= as == Hand::Stick ? 1000.0f : 20.0f;
                    dy *= as == Hand::Stick ? 1000.0f : 20.0f;
                }
            }
            switch (as) {
            case Hand::Keys:
                left = left || dx < 0.0f;
                right = right || dx > 0.0f;
                up = up || dy < 0.0f;
                down = down || dy > 0.0f;
                break;
            case Hand::Mouse: mouseX = int(dx); mouseY = int(dy); break;
            case Hand::Stick: stickX = int(dx); stickY = int(dy); break;
            default: break;
            }
        }
        input.SetKey(keyboard->KeyLeft, left);
        input.SetKey(keyboard->KeyRight, right);
        input.SetKey(keyboard->KeyUp, up);
        input.SetKey(keyboard->KeyDown, down);
        system->SetCursorPos(game->windowWidth / 2 + mouseX, game->windowHeight / 2 + mouseY);
        input.Script().joysticks[0].state.x = stickX;
        input.Script().joysticks[0].state.y = stickY;
    }

    void Fail(const std::string& what)
    {
        ++failures;
        ADD_FAILURE() << "race " << GetParam().race << " (" << RaceIdentity::Of(GetParam().race)->levelName << ") "
                      << PlayName(play) << ", tick "
                      << board->tickCount << ": " << what;
    }

    // The player balls' respawns: each new broken ball comes back on a safe spot.
    void CheckRespawn(size_t i, const Ball& ball)
    {
        float nearest = (ball.position - ball.startMarker).Length();
        for (int s = 0; s < board->safeSpots.Count(); ++s) {
            const auto* spot = static_cast<const MeshMarker*>(board->safeSpots.Get(s));
            const Vector at(spot->position[0], spot->position[1], spot->position[2]);
            nearest = std::min(nearest, (ball.position - at).Length());
        }
        if (nearest > kSpotDistance)
            Fail("player " + std::to_string(i + 1) + " respawned " + std::to_string(nearest) +
                 " away from any safe spot, at " + Show(ball.position));
        if (!ball.fadingIn && !ball.respawnHold)
            Fail("player " + std::to_string(i + 1) + " respawned without fading in or holding");
    }

    void CheckBalls()
    {
        int count = 0;
        for (List* list : {&board->balls, &board->extraBalls}) {
            for (int i = 0; i < list->Count(); ++i) {
                const auto* ball = static_cast<const Ball*>(list->Get(i));
                ++count;
                if (!Finite(ball->position) || !Finite(ball->body->velocity) || !std::isfinite(ball->alpha))
                    Fail("ball " + std::to_string(i) + (list == &board->balls ? "" : " (piece)") + " at " +
                         Show(ball->position) + " moving " + Show(ball->body->velocity));
                const float rollError = RotationError(ball->transform.rolling);
                worstRoll = std::max(worstRoll, rollError);
                if (rollError > kMaxRollError && !reportedRoll) {
                    reportedRoll = true;
                    Fail("a ball's accumulated roll is no longer a rotation (error " + std::to_string(rollError) + ")");
                }
                if (!Finite(ball->cameraTarget) || !Finite(ball->followPoint))
                    Fail("a ball's camera target or follow point is not a number");
                if (ball->glueBlobs.size() > size_t(kMaxGlueBlobs) || ball->triggeredParts.Count() > kMaxTriggeredParts)
                    Fail("a ball gathers glue blobs or triggered parts without end");
            }
        }
        if (!Finite(board->camera->position) || !Finite(board->camera->target) ||
            !Finite(board->locusFollower.Position()))
            Fail("the camera is lost: at " + Show(board->camera->position) + " looking at " +
                 Show(board->camera->target));
        // Balls that collide keep apart; two party players inside each other for long were put there
        // by a respawn. (Outside a party race respawns do not look out for the other player, and two
        // balls steered by the same controllers fall, respawn and move as one.)
        for (size_t a = 0; play == Play::Party && a < players.size(); ++a)
            for (size_t b = a + 1; b < players.size(); ++b) {
                const Ball* first = players[a]->ball;
                const Ball* second = players[b]->ball;
                const float touching = first && second ? first->radius + second->radius : 0.0f;
                const bool inside = touching > 0.0f && (first->position - second->position).Length() < 0.5f * touching;
                ticksInside = inside ? ticksInside + 1 : 0;
                if (ticksInside == kMaxTicksInside)
                    Fail("the two player balls sit inside each other at " + Show(first->position));
            }
        if (board->extraBalls.Count() > kMaxExtraBalls)
            Fail("pieces of broken balls pile up: " + std::to_string(board->extraBalls.Count()));
        // Launched balls come on top, up to the launcher's most balls on the board.
        int launched = 0;
        for (int i = 0; i < board->balls.Count(); ++i)
            launched += dynamic_cast<const LaunchedBall*>(static_cast<const Ball*>(board->balls.Get(i))) ? 1 : 0;
        if (board->balls.Count() - launched > int(players.size()) + board->attachedObjects.Count())
            Fail("balls multiply: " + std::to_string(board->balls.Count()));
        if (launched > 0 && board->balls.Count() > BoardLevel6::kMostBallsOnBoard + 1)
            Fail("launched balls pile up: " + std::to_string(board->balls.Count()));
        if (board->effects.Count() > kMaxEffects)
            Fail("effects pile up: " + std::to_string(board->effects.Count()));
        if (board->popups.Count() > kMaxPopups)
            Fail("popups pile up: " + std::to_string(board->popups.Count()));
        if (board->drawList.Count() > count)
            Fail("the draw list holds balls that are gone");

        // Every piece fades out and is deleted.
        std::map<const Ball*, int> alive;
        for (int i = 0; i < board->extraBalls.Count(); ++i) {
            const auto* piece = static_cast<const Ball*>(board->extraBalls.Get(i));
            const int age = shardAge.count(piece) ? shardAge[piece] + 1 : 0;
            if (age == kMaxShardTicks)
                Fail("a piece of a broken ball outlives its fade");
            alive[piece] = age;
        }
        shardAge.swap(alive);
    }

    void CheckPlayers()
    {
        const bool timed = play == Play::Tournament;
        for (size_t i = 0; i < players.size(); ++i) {
            PlayerRecord& record = *players[i];
            Seen& seen = last[i];
            const std::string who = "player " + std::to_string(i + 1);
            Ball* ball = record.ball;
            if (!ball) {
                Fail(who + " lost their ball");
                continue;
            }
            if (record.score < seen.score)
                Fail(who + "'s score went down from " + std::to_string(seen.score) + " to " +
                     std::to_string(record.score));
            if (timed && game->raceOverCount == 0) {
                // A time button or a bell sets five seconds of extra time, each once a race.
                const int rise = (record.clock + record.PendingTime()) - (seen.clock + seen.bonus);
                const bool extra = seen.started && rise > 0 && rise <= RaceBoard::kExtraTime - 1 && seen.extraTimes < kMostExtraTimes;
                seen.extraTimes += extra;
                if (rise > 0 && !extra)
                    Fail(who + "'s clock went up from " + std::to_string(seen.clock) + " to " +
                         std::to_string(record.clock));
                // The RACE TIME popup moves the pending time onto the clock while it runs.
                if (!extra && seen.started && !seen.stopped && seen.clock + seen.bonus > 0 &&
                    record.clock + record.PendingTime() != seen.clock + seen.bonus - 1)
                    Fail(who + "'s clock and pending time stepped from " + std::to_string(seen.clock) + " + " +
                         std::to_string(seen.bonus) + " to " + std::to_string(record.clock) + " + " +
                         std::to_string(record.PendingTime()));
                if (seen.started && !seen.stopped && seen.clock == 0 && seen.bonus <= 0 &&
                    !(record.stopped && ball->frozen && board->noPause))
                    Fail(who + "'s time ran out but the race goes on");
                // Only the pending time still moves onto the clock after the player stopped.
                if (seen.stopped && record.clock + record.PendingTime() != seen.clock + seen.bonus)
                    Fail(who + "'s clock moves after the player stopped");
                if (seen.stopped && ball->frozen && (ball->position - seen.position).Length() > 0.0f)
                    Fail(who + "'s frozen ball moved to " + Show(ball->position));
            } else if (seen.started && !seen.stopped && record.clock != seen.clock + 1) {
                Fail(who + "'s untimed clock stepped from " + std::to_string(seen.clock) + " to " +
                     std::to_string(record.clock));
            }

            // Out of the course's box, or falling for ever: it must break and come back.
            const Vector& p = ball->position;
            const bool outside = p.x < box.minX - kBoxMargin || p.x > box.maxX + kBoxMargin ||
                                 p.y < box.minY - kBoxMargin || p.y > box.maxY + 3.0f * kBoxMargin ||
                                 p.z < box.minZ - kBoxMargin || p.z > box.maxZ + kBoxMargin;
            seen.ticksOutside = outside ? seen.ticksOutside + 1 : 0;
            if (seen.ticksOutside == kMaxTicksOutside && !ball->frozen)
                Fail(who + "'s ball has been off the course for " + std::to_string(kMaxTicksOutside) +
                     " ticks, at " + Show(p) + " moving " + Show(ball->body->velocity) +
                     (ball->primedToBreak ? ", primed" : "") + (ball->reports ? "" : ", not reporting"));
            if (ball->body->airborneTime > kMaxAirborne && !seen.reportedFall) {
                seen.reportedFall = true;
                Fail(who + "'s ball falls for ever, at " + Show(p));
            }
            if (record.brokenBalls > seen.broken) {
                CheckRespawn(i, *ball);
                seen.reportedFall = false;
            }
            if (record.brokenBalls < seen.broken)
                Fail(who + "'s broken-balls count went down");
            maxBroken = std::max(maxBroken, record.brokenBalls);

            seen.score = record.score;
            seen.clock = record.clock;
            seen.bonus = record.PendingTime();
            seen.stopped = record.stopped;
            seen.started = board->raceStarted;
            seen.broken = record.brokenBalls;
            seen.position = ball->position;
        }
    }

    // The race must end on its own once the player is home, or in a party race the first of the
    // two (which stops the other).
    bool RaceMustEnd() const
    {
        bool allHome = true, anyHome = false;
        for (const PlayerRecord* record : players) {
            const bool home = record->stopped && record->finishState != Board::Racing;
            allHome = allHome && home;
            anyHome = anyHome || home;
        }
        return play == Play::Party ? anyHome : allHome;
    }

    // Nothing left to watch: the player out of time or home (a tournament race), or the set number
    // of ticks (untimed races).
    bool Over() const
    {
        if (play != Play::Tournament)
            return board->tickCount >= Scaled(kUntimedTicks);
        for (const PlayerRecord* record : players)
            if (!record->stopped)
                return false;
        return true;
    }

    // Drawing frame after frame keeps what lives on the device level: the first frames may make
    // their buffers, later ones reuse them.
    void Draw()
    {
        game->BeginDraw();
        game->Draw();
        game->EndDraw();
        ++game->graphics->frameCounter;
        const int live[3] = {backend->liveTextures, backend->liveVertexBuffers, backend->liveIndexBuffers};
        if (++framesDrawn == kSettleFrames) {
            std::copy(live, live + 3, settled);
        } else if (framesDrawn > kSettleFrames && !reportedDevice) {
            for (int i = 0; i < 3; ++i)
                if (live[i] > settled[i] + kDeviceSlack) {
                    reportedDevice = true;
                    Fail("device objects pile up: " + std::to_string(live[i]) + " live " +
                         (i == 0 ? "textures" : i == 1 ? "vertex buffers" : "index buffers") + ", " +
                         std::to_string(settled[i]) + " after the first frames");
                }
        }
    }

    struct Seen {
        float score = 0.0f;
        int clock = 0;
        int bonus = 0;
        bool stopped = false;
        bool started = false;
        int broken = 0;
        Vector position;
        int ticksOutside = 0;
        bool reportedFall = false;
        int extraTimes = 0;
    };

    Play play = Play::Tournament;
    BoundingBox box;
    std::vector<Vector> path;
    std::vector<Hand> hands;
    std::vector<PlayerRecord*> players;
    Seen last[2];
    std::map<const Ball*, int> shardAge;
    int failures = 0;
    int maxBroken = 0;
    int ticksInside = 0;
    int framesDrawn = 0;
    int settled[3] = {};
    bool reportedDevice = false;
    float worstRoll = 0.0f;
    bool reportedRoll = false;
};

TEST_P(RaceSoakTest, LongPlayKeepsTheRules)
{
    const SoakCase& c = GetParam();
    Start(c);
    if (HasFatalFailure())
        return;
    for (size_t i = 0; i < players.size(); ++i) {
        last[i].clock = players[i]->clock;
        last[i].bonus = players[i]->PendingTime();
        last[i].position = players[i]->ball->position;
    }
    int endTick = -1, overDeadline = -1, overTick = -1;
    // A hang guard only.
    const int limit = Scaled(kTournamentPending) + Scaled(kUntimedTicks) + 3000;
    while (failures < kMaxFailures && board->tickCount < limit) {
        Steer();
        game->Update();
        if (board->killed) {
            Fail("the board left the screen");
            break;
        }
        CheckBalls();
        CheckPlayers();
        if (board->tickCount % kDrawEvery == 0)
            Draw();
        const int tick = board->tickCount;
        if (overDeadline < 0 && RaceMustEnd())
            overDeadline = tick + kRaceOverTicks;
        if (overTick < 0 && game->raceOverCount > 0)
            overTick = tick;
        if (overTick < 0 && overDeadline >= 0 && tick > overDeadline) {
            std::string states;
            for (const PlayerRecord* record : players)
                states += " " + std::to_string(record->finishState) + (record->stopped ? "s" : "");
            Fail("the race is never over: finish states" + states + ", veil " + std::to_string(board->fade));
            break;
        }
        if (endTick < 0 && Over())
            endTick = tick;
        const int after = play == Play::Tournament ? kAfterTicks : 0;
        const bool watched = overTick >= 0 ? tick >= overTick + kAfterTicks
                                           : overDeadline < 0 && endTick >= 0 && tick >= endTick + after;
        if (watched)
            break;
    }
    EXPECT_TRUE(endTick >= 0 || overTick >= 0) << "the race did not end";
    EXPECT_TRUE(board->raceStarted);
    RecordProperty("ticks", board->tickCount);
    RecordProperty("brokenBalls", maxBroken);
    RecordProperty("liveTextures", backend->liveTextures);
    RecordProperty("liveVertexBuffers", backend->liveVertexBuffers);
    RecordProperty("goal", board->goalReached ? 1 : 0);
    RecordProperty("raceOver", overTick);
    RecordProperty("rollError", std::to_string(worstRoll));
}

INSTANTIATE_TEST_SUITE_P(EveryRace, RaceSoakTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<SoakCase>& info) {
                             return std::string(RaceIdentity::Of(info.param.race)->raceKey) + "_" +
                                    PlayName(info.param.play);
                         });

// The soak's findings, each cut down to the few ticks that show it.
class PartyRaceTest : public RaceStart {
protected:
    void StartParty(int race)
    {
        game->partyMode = true;
        game->untimed = true;
        game->twoPlayerGame = true;
        game->practice = false;
        game->raceIndex = race;
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            game->playerRecords[i].inactive = i >= 2;
        board = ListRaceBoard(*game, race);
        ASSERT_TRUE(PlayUntilGo(*game, *board));
    }

    // Breaks player i's ball and lets the board bring it back.
    void BreakAndRespawn(int i)
    {
        PlayerBall(i)->Break();
        game->Update();
        ASSERT_FALSE(PlayerBall(i)->finished);
        ASSERT_TRUE(PlayerBall(i)->respawnHold);
    }

    // A hit on the level's own part of that name.
    TriggerHit LevelPart(const char* name)
    {
        std::vector<MeshPart*> parts;
        board->levelCollision->CollectPartsByName(name, parts);
        TriggerHit hit;
        hit.mesh = board->levelCollision;
        hit.part = parts.empty() ? nullptr : parts[0];
        return hit;
    }
};

}  // namespace

// The player who is not home is stopped too, and must not hold the race end for ever.
TEST_F(PartyRaceTest, RaceEndsWhenTheFirstPlayerIsHome)
{
    ASSERT_NO_FATAL_FAILURE(StartParty(1));
    const TriggerHit goal = LevelPart("N:GOAL");
    ASSERT_NE(goal.part, nullptr);
    board->OnBallEvent(PlayerBall(0), goal);
    for (int tick = 0; tick < 1000 && game->raceOverCount == 0; ++tick)
        game->Update();
    EXPECT_TRUE(game->playerRecords[1].stopped) << "the race ends for both";
    EXPECT_EQ(game->playerRecords[0].finishState, Board::FinishDone);
    EXPECT_EQ(game->raceOverCount, 1) << "finish states " << game->playerRecords[0].finishState << " and "
                                      << game->playerRecords[1].finishState;
}

// A held ball rests exactly one radius from its spot: the spot counts as taken.
TEST_F(PartyRaceTest, PlayerDoesNotRespawnInsideTheOtherHoldingOnTheSameSpot)
{
    ASSERT_NO_FATAL_FAILURE(StartParty(1));
    ASSERT_NO_FATAL_FAILURE(BreakAndRespawn(0));
    const Vector held = PlayerBall(0)->position;
    PlayerBall(1)->lastGround = PlayerBall(0)->lastGround;
    ASSERT_NO_FATAL_FAILURE(BreakAndRespawn(1));
    const float apart = (PlayerBall(1)->position - held).Length();
    EXPECT_GE(apart, PlayerBall(0)->radius + PlayerBall(1)->radius)
        << "player 2 at " << Show(PlayerBall(1)->position) << ", player 1 holding at " << Show(held);
}
