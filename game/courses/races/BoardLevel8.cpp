#include "game/courses/races/BoardLevel8.h"

#include <cstdio>
#include <strings.h>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/courses/parts/MarkerBinder.h"
#include "game/courses/races/RaceIdentity.h"
#include "game/objects/Blockdawg.h"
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

// An object the binder built, handed to the board as the marker's object and collider.
template <class Object>
void Place(Object* made, MeshWorld** object, MeshCollision** collider)
{
    if (!made)
        return;
    *object = made;
    *collider = made->collision;
}

} // namespace

struct BoardLevel8::Binder {
    static void Spinny(BoardLevel8& board, const char*, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
    {
        auto* spinny = new ::Spinny(&board, marker.Position(), board.spinnyWorld);
        board.ListObject(spinny);
        Place(spinny, object, collider);
    }

    static void BigSaw(BoardLevel8& board, const char*, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
    {
        PathSaw* saw = PathSaw::Create(&board, marker.Position(), board.sawWorld, board.levelWorld->FindPath("SAWPATH"));
        if (!saw)
            return;
        board.bigSaw = saw;
        board.ListObject(saw);
        Place(saw, object, collider);
    }

    // Its fallout's marker comes before it in the level: a small saw without one is not built.
    static void SmallSaw(BoardLevel8& board, const char*, MeshMarker& marker, MeshWorld** object,
                         MeshCollision** collider)
    {
        SmallPathSaw* saw = SmallPathSaw::Create(&board, marker.Position(), board.sawWorld,
                                                 board.levelWorld->FindPath("SMALLSAWPATH"), board.fallout);
        if (!saw)
            return;
        board.smallSaw = saw;
        board.ListObject(saw);
        Place(saw, object, collider);
    }

    static void Fallout(BoardLevel8& board, const char*, MeshMarker& marker, MeshWorld** object,
                        MeshCollision** collider)
    {
        board.fallout = new ::Fallout(&board, marker.Position(), board.falloutWorld);
        board.ListObject(board.fallout);
        Place(board.fallout, object, collider);
    }

    // The big one walks the third path on the second world.
    static void Dawg(BoardLevel8& board, const char* name, MeshMarker& marker, MeshWorld** object,
                     MeshCollision** collider)
    {
        const char number = name[sizeof "BLOCKDAWG" - 1];
        const bool big = number == '3';
        char path[] = "DAWGPATH1";
        path[sizeof path - 2] = number;
        Blockdawg* dawg = Blockdawg::Create(&board, marker.Position(), board.dawgWorlds[big ? 1 : 0],
                                            board.levelWorld->FindPath(path));
        if (!dawg)
            return;
        dawg->big = big;
        board.ListObject(dawg);
        Place(dawg, object, collider);
    }

    static constexpr BinderRow<BoardLevel8> kRows[] = {
        {"SPINNY", Match::Prefix, false, Spinny},
        {"SAW", Match::Exact, true, BigSaw},
        {"SAW2", Match::Exact, true, SmallSaw},
        {"FALLOUT1", Match::Prefix, false, Fallout},
        {"BLOCKDAWG1", Match::Prefix, true, Dawg},
        {"BLOCKDAWG2", Match::Prefix, true, Dawg},
        {"BLOCKDAWG3", Match::Prefix, true, Dawg},
    };
};

BoardLevel8::BoardLevel8(BoardHost* host)
    : RaceBoard(host, kRace), bumpers(kBumperCount, kKick, kSlowestKick, kFastestKick)
{
    spinnyWorld = PreloadWorld("Levels\\Level8-Spinny");
    sawWorld = PreloadWorld("Levels\\Level8-Saw");
    falloutWorld = PreloadWorld("Levels\\Level8-Fallout");
    dawgWorlds[0] = PreloadWorld("Levels\\Level8-Blockdawg1");
    dawgWorlds[1] = PreloadWorld("Levels\\Level8-Blockdawg2");
}

// The bumpers are collected before the markers are placed.
void BoardLevel8::Load()
{
    LoadLevel(identity->levelName);
    Board::Load();
    if (levelWorld)
        bumpers.Collect(*levelWorld);
    SetupLevel();
}

void BoardLevel8::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                     MeshMarker* marker)
{
    Board::CreateMarkerObject(name, object, collider, marker);
    BindMarker(*this, Binder::kRows, name, object, collider, marker);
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
    if (!saw || saw->state != PathSaw::Diving || guard > 0)
        return;
    guard = kSawTeethTicks;
    Vector knock = saw->facing;
    knock.SetLength(kSawKnock);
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
    const std::string fork = name.substr(2);
    Vector starts[kMostExits], aims[kMostExits];
    int exits = 0;
    for (int k = 1; k <= kMostExits; ++k) {
        char pos[80], vector[80];
        std::snprintf(pos, sizeof pos, "%s-POS%.2d", fork.c_str(), k);
        std::snprintf(vector, sizeof vector, "%s-VECTOR%.2d", fork.c_str(), k);
        bool hasStart = false, hasAim = false;
        starts[exits] = levelWorld->FindMarker(pos, &hasStart);
        aims[exits] = levelWorld->FindMarker(vector, &hasAim);
        if (!hasStart || !hasAim)
            break;
        ++exits;
    }
    if (exits == 0)
        return;
    const int chosen = GlobalObjects::TheRandom().Get(exits);
    Vector throwing = aims[chosen] - starts[chosen];
    throwing.Normalize();
    throwing = throwing * (strcasecmp(suffix, "(B)") == 0 ? kExitSpeed * 2.0f : kExitSpeed);
    ball.teleportPoint = starts[chosen] + Vector(0.0f, ball.radius + kExitLift, 0.0f);
    ball.teleport = true;
    ball.body->velocity = throwing;
}
