/*
 * Runs a race in which trigger parts change a ball's gravity, size and place, and in which
 * launchers later throw extra balls onto the board. OnBallEvent tries the gravity switches first,
 * then the table of pipe and size reactions, then the limits, and hands what remains to the base
 * board. Destinations are looked up by marker name in the level mesh. Taking the random pipe on
 * the harder setting turns launching on, and from then Update runs the launch timer until the next
 * Load.
 */
#include "game/courses/races/BoardLevel6.h"

#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/ball/LaunchedBall.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/courses/parts/GravitySwitch.h"
#include "game/courses/parts/MarkerBinder.h"
#include "game/objects/DropLifter.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 8;
constexpr float kJumpSpeed = 16.0f;
constexpr float kShrinkDropSpeed = -1.0f;
constexpr int kGrowSoundTicks = 100;
constexpr int kLaunchWaitLeast = 25;
constexpr int kLaunchWaitSpread = 25;
constexpr float kLaunchedRadius = 24.0f;
constexpr float kLaunchedSpeedCap = 5.0f;
constexpr float kLaunchedResponse = 0.5f;
constexpr float kLaunchedBounce = 0.1f;
constexpr int kLaunchSpreadX = 50;
constexpr int kLaunchSpreadZ = 25;
constexpr float kLaunchSideSpeed = 2.5f;
constexpr float kLaunchUpSpeed = 12.0f;
const char* const kLaunchMarkers[BoardLevel6::kLaunchPoints] = {"LAUNCH01", "LAUNCH02", "LAUNCH03"};

// The limits, each of which counts only in its gravity mode or for a ball that took its pipe.
struct LimitRow {
    const char* trigger;
    bool (*applies)(const Ball& ball);
};
// The names share a beginning, so they are matched exactly; by prefix, "E:LIMIT" would also catch
// "E:LIMITX".
const LimitRow kLimits[] = {
    {"E:LIMIT", [](const Ball& b) { return b.gravityMode == 0; }},
    {"E:LIMITX", [](const Ball& b) { return b.gravityMode == 1; }},
    {"E:LIMITZ", [](const Ball& b) { return b.gravityMode == 2; }},
    {"E:LIMITPIPE1", [](const Ball& b) { return b.pipeFlags[0] != 0; }},
    {"E:LIMITPIPE2", [](const Ball& b) { return b.pipeFlags[1] != 0; }},
};

void Grow(Ball& ball)
{
    // Flag, radius and speed cap change together, so a ball is never marked full-sized with the
    // small measurements.
    ball.shrunk = false;
    ball.radius = BoardLevel6::kGrownRadius;
    ball.speedCap = BoardLevel6::kGrownSpeedCap;
}

void TeleportTo(Ball& ball, const Vector& point)
{
    // Only records the jump; the ball's position is not changed here.
    ball.teleportPoint = point;
    ball.teleport = true;
}

void BuildDropLifter(BoardLevel6& board, const char*, MeshMarker& marker, MeshWorld** object,
                     MeshCollision** collider)
{
    board.dropLifter = board.KeepObject(new DropLifter(&board, marker.Position()), object, collider);
}

const BinderRow<BoardLevel6> kBinder[] = {
    {"LIFTER", Match::Prefix, false, BuildDropLifter},
};

} // namespace

BoardLevel6::BoardLevel6(BoardHost* host) : RaceBoard(host, kRace) { binder = MarkerBinder(kBinder); }

void BoardLevel6::Load()
{
    RaceBoard::Load();
    // Launching starts switched off, and the last launcher of -1 matches no index, so the first
    // pick is free.
    launching = false;
    lastLauncher = -1;
    for (int i = 0; i < kLaunchPoints; ++i)
        launchPoints[i] = MarkerAt(kLaunchMarkers[i]);
    shadowPoint = MarkerAt("CHROMESHADOW");
    launchedCount = 0;
    launchTimer = kFirstLaunchWait;
}

Vector BoardLevel6::MarkerAt(const char* markerName) const
{
    // Without a level mesh the result is a default Vector, so callers need no check of their own.
    return levelWorld ? levelWorld->FindMarker(markerName) : Vector();
}

void BoardLevel6::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (!ball || !hit.part) {
        Board::OnBallEvent(ball, hit);
        return;
    }
    const std::string& name = hit.part->name;
    // A gravity switch reaches no other reaction, whether or not it changed anything.
    if (Matches(name, "E:GRAVITY", Match::Prefix)) {
        ApplyGravitySwitch(*ball, name);
        return;
    }
    // Does not end the event: a part handled here still goes on to the limits and the base board.
    PipeAndSizeReactions(*ball, name);
    if (Limit(*ball, name))
        return;
    // Marks the ball finished before the base board sees the event.
    if (Matches(name, "E:SWALLOW", Match::Exact))
        ball->finished = true;
    Board::OnBallEvent(ball, hit);
}

void BoardLevel6::PipeAndSizeReactions(Ball& ball, const std::string& name)
{
    struct Row {
        const char* trigger;
        void (*react)(BoardLevel6& board, Ball& ball);
    };
    static const Row kRows[] = {
        {"N:JUMPFIRST", [](BoardLevel6& b, Ball& ball) {
             // The ball reappears at the pipe marker with its old velocity replaced by a straight
             // upward 16.
             TeleportTo(ball, b.MarkerAt("JUMPPIPE1"));
             ball.body->velocity = Vector(0.0f, kJumpSpeed, 0.0f);
         }},
        {"N:JUMPSECOND", [](BoardLevel6& b, Ball& ball) {
             TeleportTo(ball, b.MarkerAt("JUMPPIPE2"));
             ball.body->velocity = Vector(0.0f, kJumpSpeed, 0.0f);
         }},
        {"E:SHRINK", [](BoardLevel6& b, Ball& ball) {
             ball.Shrink();
             TeleportTo(ball, b.MarkerAt("SHRINKCENTER"));
             ball.body->velocity = Vector(0.0f, kShrinkDropSpeed, 0.0f);
         }},
        {"E:GROWSOUND", [](BoardLevel6& b, Ball& ball) {
             int& timer = ball.triggerTimers[Ball::GrowSoundTimer];
             // The sound plays only when the timer is at rest and then sets it to 100, so a ball
             // staying on the trigger does not restart it each tick. The return leaves this
             // reaction only.
             if (timer != 0)
                 return;
             if (Sound* grow = b.host->resources->soundGrow)
                 grow->Play(1.0f);
             timer = kGrowSoundTicks;
         }},
        {"E:GROW", [](BoardLevel6&, Ball& ball) { Grow(ball); }},
        {"E:DROPLIFT", [](BoardLevel6& b, Ball&) {
             if (b.dropLifter)
                 b.dropLifter->Drop();
         }},
        {"E:PIPERANDOM", [](BoardLevel6& b, Ball& ball) {
             // A shrunk ball comes out of the pipe at full size.
             Grow(ball);
             if (b.Hard())
                 b.launching = true;
             const int pipe = GlobalObjects::TheRandom().Get(2) ? 1 : 0;
             // The flag decides which limit will count for this ball: pipe 1 sets pipeFlags[1],
             // leads to PIPERANDOM2 and makes E:LIMITPIPE2 apply.
             ball.pipeFlags[pipe] = 1;
             TeleportTo(ball, b.MarkerAt(pipe ? "PIPERANDOM2" : "PIPERANDOM1"));
             ball.body->velocity = Vector();
             PlayAtPoint(b.host->resources->soundPopout, ball.position, 1.0f);
         }},
    };
    for (const Row& row : kRows) {
        // Exact matching keeps "E:GROW" from firing on "E:GROWSOUND", and since the names differ
        // one event sets off at most one row.
        if (Matches(name, row.trigger, Match::Exact))
            row.react(*this, ball);
    }
}

bool BoardLevel6::Limit(Ball& ball, const std::string& name)
{
    for (const LimitRow& row : kLimits) {
        if (!Matches(name, row.trigger, Match::Exact))
            continue;
        if (row.applies(ball)) {
            ball.reports = false;
            ball.primedToBreak = true;
        }
        // Returned even when the limit does not apply to this ball, so the base board never
        // receives a limit part.
        return true;
    }
    return false;
}

void BoardLevel6::Update()
{
    Board::Update();
    if (launching)
        Launch();
}

void BoardLevel6::Launch()
{
    // The timer is lowered first, so it runs on while the board is full and a launch follows as
    // soon as there is room. With 9 balls a launch is still allowed and makes 10.
    if (--launchTimer > 0 || balls.Count() > kMostBallsOnBoard || launchedCount > kMostLaunches)
        return;
    Random& random = GlobalObjects::TheRandom();
    // Gives a wait of 25 to 49 ticks; only the first launch waits for the longer starting value.
    launchTimer = kLaunchWaitLeast + random.Get(kLaunchWaitSpread);
    int launcher;
    // Draws again until the launcher differs from the last one. This needs at least two launch
    // points, or the loop would not end.
    do
        launcher = random.Get(kLaunchPoints);
    while (launcher == lastLauncher);
    lastLauncher = launcher;
    const Vector& from = launchPoints[launcher];
    PlayAtPoint(host->resources->soundTing, from, 1.0f);

    auto* chrome = new LaunchedBall(this);
    // The settings below come after Init so that they have the last word.
    chrome->Init();
    chrome->SetTint(playerColours[1]);
    chrome->playerNumber = -1;
    chrome->response = kLaunchedResponse;
    chrome->bounce = kLaunchedBounce;
    chrome->radius = kLaunchedRadius;
    chrome->speedCap = kLaunchedSpeedCap;
    // Raised by its own radius, so the ball's underside starts at the marker.
    chrome->position = from + Vector(0.0f, kLaunchedRadius, 0.0f);
    chrome->hasShadowHeight = true;
    chrome->shadowHeight = shadowPoint.y;
    Vector side;
    // A side vector of zero has no direction to scale, so that draw is repeated.
    do
        side = Vector(float(random.Get(kLaunchSpreadX, true)), 0.0f, float(random.Get(kLaunchSpreadZ, true)));
    while (side.x == 0.0f && side.z == 0.0f);
    // Fixes the sideways speed whatever was drawn: (12, 0, 16) has length 20 and becomes (1.5, 0,
    // 2), giving a launch velocity of (1.5, 12, 2).
    side.SetLength(kLaunchSideSpeed);
    chrome->body->velocity = Vector(side.x, kLaunchUpSpeed, side.z);
    chrome->body->ClearDamping();
    // From here the ball counts toward the limit on balls that is tested at the top.
    balls.Add(chrome);
    ++launchedCount;
}
