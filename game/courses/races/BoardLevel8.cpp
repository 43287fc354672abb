/*
 * Runs a race with saws, spinners, bumpers and forks that send a ball to a random exit. The
 * constructor preloads the shared worlds, Load collects the bumpers and then sets up the level,
 * and the binder's builders fill in the saw and fallout pointers as their markers come up. The saw
 * pointers stay null when nothing was built, so the event code tests them before use. OnBallEvent
 * reacts to the name of the part hit and then passes the hit on to the base board, also when it
 * did nothing with it itself.
 */
#include "game/courses/races/BoardLevel8.h"

#include <cstdio>
#include <strings.h>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/courses/races/RaceIdentity.h"
#include "game/objects/Fallout.h"
#include "game/objects/PathSaw.h"
#include "game/objects/SmallPathSaw.h"
#include "game/objects/Spinny.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

constexpr int kRace = 9;
constexpr float kKick = 4.0f;
constexpr float kSlowestKick = 5.0f;
constexpr float kFastestKick = 10.0f;
constexpr const char* kBranch = "E:BRANCH";
// A fork's exit starts this much above the ball's radius over its marker.
constexpr float kExitLift = 1.0f;

void BuildPathSaw(BoardLevel8& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    // Create may give no saw; bigSaw then stays null and Branch skips starting it.
    PathSaw* saw = PathSaw::Create(&board, marker.Position(), board.sawWorld, board.levelWorld->FindPath("SAWPATH"));
    if (saw)
        board.bigSaw = board.KeepObject(saw, object, collider);
}

// Its fallout's marker comes before it in the level: a small saw without one is not built.
void BuildSmallPathSaw(BoardLevel8& board, const char*, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
{
    SmallPathSaw* saw = SmallPathSaw::Create(&board, marker.Position(), board.sawWorld,
                                             board.levelWorld->FindPath("SMALLSAWPATH"), board.fallout);
    if (saw)
        board.smallSaw = board.KeepObject(saw, object, collider);
}

void BuildFallout(BoardLevel8& board, const char*, MeshMarker& marker, MeshWorld** object, MeshCollision** collider)
{
    // Kept on the board because BuildSmallPathSaw passes this pointer to the small saw's Create.
    board.fallout = board.KeepObject(new Fallout(&board, marker.Position(), board.falloutWorld), object, collider);
}

const BinderRow<BoardLevel8> kBinder[] = {
    {"SPINNY", Match::Prefix, false, BuildSpinny},
    {"SAW", Match::Exact, true, BuildPathSaw},
    {"SAW2", Match::Exact, true, BuildSmallPathSaw},
    {"FALLOUT1", Match::Prefix, false, BuildFallout},
    {"BLOCKDAWG1", Match::Prefix, true, BuildBlockdawg},
    {"BLOCKDAWG2", Match::Prefix, true, BuildBlockdawg},
    {"BLOCKDAWG3", Match::Prefix, true, BuildBlockdawg<DawgSize::Big>},
};

} // namespace

BoardLevel8::BoardLevel8(BoardHost* host)
    : RaceBoard(host, kRace), bumpers(kBumperCount, kKick, kSlowestKick, kFastestKick)
{
    spinnyWorld = PreloadWorld("Levels\\Level8-Spinny");
    sawWorld = PreloadWorld("Levels\\Level8-Saw");
    falloutWorld = PreloadWorld("Levels\\Level8-Fallout");
    dawgWorlds[0] = PreloadWorld("Levels\\Level8-Blockdawg1");
    dawgWorlds[1] = PreloadWorld("Levels\\Level8-Blockdawg2");
    binder = MarkerBinder(kBinder);
}

// The bumpers are collected before the markers are placed.
void BoardLevel8::Load()
{
    // RaceBoard::Load is not called here, since it runs LoadLevel, Board::Load and SetupLevel in
    // one go and leaves no gap for Collect. A step added there must be added here as well.
    LoadLevel(identity->levelName);
    Board::Load();
    if (levelWorld)
        bumpers.Collect(*levelWorld);
    SetupLevel();
}

void BoardLevel8::UpdateLevel()
{
    Board::UpdateLevel();
    bumpers.Fade();
}

void BoardLevel8::DrawProps(Graphics* graphics)
{
    Board::DrawProps(graphics);
    if (levelWorld)
        bumpers.Draw(graphics, *levelWorld);
}

void BoardLevel8::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && ball->reports) {
        const std::string& name = hit.part->name;
        if (Matches(name, "E:ALERTSAW2", Match::Prefix) && Hard() && smallSaw)
            smallSaw->active = true;
        if (Matches(name, kBranch, Match::Prefix))
            Branch(*ball, name);
        if (Matches(name, "N:SPINNY", Match::Prefix)) {
            if (auto* spinny = TouchedObject<Spinny>(hit))
                spinny->Touch(ball);
        }
        if (Matches(name, "N:SAWTEETH", Match::Prefix))
            SawTeeth(*ball, hit);
        bumpers.React(*this, *ball, name);
    }
    Board::OnBallEvent(ball, hit);
}

void BoardLevel8::SawTeeth(Ball& ball, const TriggerHit& hit)
{
    auto* saw = TouchedObject<PathSaw>(hit);
    int& guard = ball.triggerTimers[Ball::JumpTimer];
    // The jump timer doubles as a guard: while it is above zero a further hit does nothing, so a
    // contact reported several times in a row knocks the ball once. A saw in a state other than
    // Diving does nothing either.
    if (!saw || saw->state != PathSaw::Diving || guard > 0)
        return;
    guard = kSawTeethTicks;
    Vector knock = saw->facing;
    knock.SetLength(kSawKnock);
    // The velocity is replaced, not added to, so the ball leaves at speed 3 along the saw's facing
    // however fast it came.
    ball.body->velocity = knock;
    ball.GetDizzy();
}

void BoardLevel8::Branch(Ball& ball, const std::string& name)
{
    const char* suffix = name.c_str() + std::char_traits<char>::length(kBranch);
    if (strcasecmp(suffix, "(A)") == 0 && Hard() && bigSaw)
        bigSaw->active = true;
    if (!levelWorld || name.size() < 2)
        return;
    // Dropping "E:" turns "E:BRANCH(A)" into "BRANCH(A)", whose first exit is then the marker pair
    // "BRANCH(A)-POS01" and "BRANCH(A)-VECTOR01".
    const std::string fork = name.substr(2);
    Vector starts[kMostExits], aims[kMostExits];
    int exits = 0;
    for (int k = 1; k <= kMostExits; ++k) {
        char pos[80], vector[80];
        std::snprintf(pos, sizeof pos, "%s-POS%.2d", fork.c_str(), k);
        std::snprintf(vector, sizeof vector, "%s-VECTOR%.2d", fork.c_str(), k);
        bool hasStart = false, hasAim = false;
        // A pair is written to the next free place and counts only once both markers are found.
        // The first incomplete pair ends the search, so exits must be numbered from 01 without a
        // gap: with 01, 02 and 04 in the level, two are used.
        starts[exits] = levelWorld->FindMarker(pos, &hasStart);
        aims[exits] = levelWorld->FindMarker(vector, &hasAim);
        if (!hasStart || !hasAim)
            break;
        ++exits;
    }
    // A fork without exits does not throw the ball, but an "(A)" fork may have started the big saw
    // by now.
    if (exits == 0)
        return;
    const int chosen = GlobalObjects::TheRandom().Get(exits);
    // The VECTOR marker is a point to aim at, not a direction. Normalizing drops the distance
    // between the two markers, so the exit speed is 2, or 4 for "(B)".
    Vector throwing = aims[chosen] - starts[chosen];
    throwing.Normalize();
    throwing = throwing * (strcasecmp(suffix, "(B)") == 0 ? kExitSpeed * 2.0f : kExitSpeed);
    // The ball is not moved here: the target and a flag are left on it. With a radius of 26 the
    // target lies 27 above the marker.
    ball.teleportPoint = starts[chosen] + Vector(0.0f, ball.radius + kExitLift, 0.0f);
    ball.teleport = true;
    ball.body->velocity = throwing;
}
