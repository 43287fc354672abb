// What every race and arena builds from the markers of its sample level, at each difficulty,
// against the rules of its marker binder and of the generic set-up, written out here on their
// own: a keyword that a board's table leaves out, or builds on the wrong difficulty, shows here
// as a missing or extra object.

#include "tests/support/SampleDataGameTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/ball/BadBall.h"
#include "game/board/NameMatch.h"
#include "game/courses/arenas/ArenaBoard.h"
#include "game/courses/arenas/ArenaIdentity.h"
#include "game/courses/races/RaceIdentity.h"
#include "game/objects/Bell.h"
#include "game/objects/Blockdawg.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/BreakableBridge.h"
#include "game/objects/Catapult.h"
#include "game/objects/Drawbridge.h"
#include "game/objects/DropLifter.h"
#include "game/objects/FallingBridge.h"
#include "game/objects/Fallout.h"
#include "game/objects/Fan.h"
#include "game/objects/Gluebie.h"
#include "game/objects/Judge.h"
#include "game/objects/Lifter.h"
#include "game/objects/Mace.h"
#include "game/objects/MasterPopCylinder.h"
#include "game/objects/MouseTrap.h"
#include "game/objects/PathSaw.h"
#include "game/objects/PopCylinder.h"
#include "game/objects/SawBlade.h"
#include "game/objects/SecretObject.h"
#include "game/objects/Sign.h"
#include "game/objects/SkyTrapdoor.h"
#include "game/objects/SmallPathSaw.h"
#include "game/objects/SpawnPlatform.h"
#include "game/objects/SpeedCylinder.h"
#include "game/objects/Spinny.h"
#include "game/objects/TimeButton.h"
#include "game/objects/Tipper.h"
#include "game/objects/TowerTrapdoor.h"
#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

namespace {

// When a keyword builds: always, only off PIPSQUEAK, off PIPSQUEAK or in any arena (bad balls
// and mouse traps), or off PIPSQUEAK outside party games and untimed ones (secrets).
enum class When { Always, Hard, HardOrArena, Secret };

struct Rule {
    const char* keyword;
    Match match;
    When when;
    std::vector<const char*> builds;   // the kinds of what one marker builds
};

using Rules = std::vector<Rule>;
constexpr Match P = Match::Prefix;
constexpr Match E = Match::Exact;

// The generic set-up of every board. A SECRETUNLOCK marker makes a secret-unlock object and no
// plain secret; a FLAG marker is only kept as a place for the board's one cloth flag.
const Rules kGeneric = {
    {"BADBALL", P, When::HardOrArena, {"BadBall"}},
    {"MOUSETRAP", E, When::HardOrArena, {"MouseTrap"}},
    {"SECRETUNLOCK", P, When::Secret, {"SecretObject"}},
    {"SIGN", P, When::Always, {"Sign"}},
};

// The race binders, in tournament order. The single pieces (bridges, wheel, swirl, windmill) and
// the turret are plain worlds; a Tower trapdoor brings its second leaf as a world of its own.
const Rules kRaceRules[RaceIdentity::kRaceCount] = {
    {},
    {},
    {{"BRIDGE", P, When::Always, {"MeshWorld"}}},
    {{"TIPPER", P, When::Hard, {"Tipper"}},
     {"WATERWHEEL", P, When::Always, {"MeshWorld"}},
     {"SWIRL", P, When::Always, {"MeshWorld"}},
     {"GLUEBIE", P, When::Hard, {"Gluebie"}}},
    {{"CATAPULT", P, When::Always, {"Catapult"}},
     {"MACE", P, When::Hard, {"Mace"}},
     {"DRAWBRIDGE", P, When::Always, {"Drawbridge"}},
     {"WINDMILL", P, When::Always, {"MeshWorld"}},
     {"TRAPDOOR", P, When::Always, {"TowerTrapdoor", "MeshWorld"}},
     {"CHOMPER", P, When::Always, {}},
     {"TURRET", P, When::Always, {"MeshWorld"}}},
    {{"LIFTER", P, When::Always, {"Lifter"}},
     {"SPEEDCYLINDER", P, When::Always, {"SpeedCylinder"}},
     {"TIMEBUTTON", P, When::Always, {"TimeButton"}}},
    {{"BONK", P, When::Hard, {"BonkHammer"}},
     {"FAN", P, When::Hard, {"Fan"}},
     {"SAWBLADE", P, When::Hard, {"SawBlade"}},
     {"BRIDGE", P, When::Always, {"BreakableBridge"}},
     {"JUDGE", P, When::Always, {"Judge"}},
     {"BELL", P, When::Always, {"Bell"}}},
    {{"LIFTER", P, When::Always, {"DropLifter"}}},
    {{"SPINNY", P, When::Always, {"Spinny"}},
     {"SAW", E, When::Hard, {"PathSaw"}},
     {"SAW2", E, When::Hard, {"SmallPathSaw"}},
     {"FALLOUT1", P, When::Always, {"Fallout"}},
     {"BLOCKDAWG1", P, When::Hard, {"Blockdawg"}},
     {"BLOCKDAWG2", P, When::Hard, {"Blockdawg"}},
     {"BLOCKDAWG3", P, When::Hard, {"Blockdawg"}}},
    {{"WOBBLY1", P, When::Always, {"WobblyTile"}}, {"WOBBLY2", P, When::Always, {"WobblyTile"}},
     {"WOBBLY3", P, When::Always, {"WobblyTile"}}, {"WOBBLY4", P, When::Always, {"WobblyTile"}},
     {"WOBBLY5", P, When::Always, {"WobblyTile"}}, {"WOBBLY6", P, When::Always, {"WobblyTile"}},
     {"WOBBLY7", P, When::Always, {"WobblyTile"}}, {"WAVY1", P, When::Always, {"WavyFloor"}}},
    {{"POPCYLINDER", P, When::Hard, {"PopCylinder"}},
     {"TRAPDOOR", P, When::Always, {"SkyTrapdoor"}}},
    {{"BRIDGE", P, When::Always, {"MeshWorld"}},
     {"TIPPER", P, When::Hard, {"Tipper"}},
     {"BONK", P, When::Hard, {"BonkHammer"}},
     {"BBRIDGE1", P, When::Always, {"FallingBridge"}},
     {"BBRIDGE2", P, When::Always, {"FallingBridge"}},
     {"POPCYLINDER", P, When::Always, {"MasterPopCylinder"}},
     {"BLOCKDAWG1", P, When::Hard, {"Blockdawg"}},
     {"BLOCKDAWG2", P, When::Hard, {"Blockdawg"}},
     {"CATAPULT", P, When::Always, {"Catapult"}},
     {"GLUEBIE", P, When::Hard, {"Gluebie"}}},
};

// What every arena's base builds (spawn platforms, and the stands as plain copies), then each
// arena's own keywords.
const Rules kArenaBase = {
    {"PLATFORM", P, When::Always, {"SpawnPlatform"}},
    {"STANDS", P, When::Always, {"MeshWorld"}},
};
const Rules kArenaRules[ArenaIdentity::kArenaCount] = {
    {},
    {},
    {},
    {{"SPINNY", P, When::Always, {"Spinny"}}},
    {{"MACE", P, When::Hard, {"Mace"}},
     {"CATAPULT", P, When::Always, {"Catapult"}},
     {"TURRET", P, When::Always, {"MeshWorld"}}},
    {{"LIFTER", P, When::Always, {"Lifter"}}},
    {{"FAN", P, When::Hard, {"Fan"}}},
    {},
    {},
    {{"WOBBLY1", P, When::Always, {"WobblyTile"}}},
    {{"POPCYLINDER", P, When::Hard, {"PopCylinder"}},
     {"EDGECYLINDER", P, When::Hard, {"PopCylinder"}}},
    {},
};

// The kinds of object a board may build, by class; anything else shows by its own type name.
struct Kind {
    const char* name;
    const std::type_info& type;
};
const Kind kKinds[] = {
    {"MeshWorld", typeid(MeshWorld)},
    {"BadBall", typeid(BadBall)},
    {"Bell", typeid(Bell)},
    {"Blockdawg", typeid(Blockdawg)},
    {"BonkHammer", typeid(BonkHammer)},
    {"BreakableBridge", typeid(BreakableBridge)},
    {"Catapult", typeid(Catapult)},
    {"Drawbridge", typeid(Drawbridge)},
    {"DropLifter", typeid(DropLifter)},
    {"FallingBridge", typeid(FallingBridge)},
    {"Fallout", typeid(Fallout)},
    {"Fan", typeid(Fan)},
    {"Gluebie", typeid(Gluebie)},
    {"Judge", typeid(Judge)},
    {"Lifter", typeid(Lifter)},
    {"Mace", typeid(Mace)},
    {"MasterPopCylinder", typeid(MasterPopCylinder)},
    {"MouseTrap", typeid(MouseTrap)},
    {"PathSaw", typeid(PathSaw)},
    {"PopCylinder", typeid(PopCylinder)},
    {"SawBlade", typeid(SawBlade)},
    {"SecretObject", typeid(SecretObject)},
    {"Sign", typeid(Sign)},
    {"SkyTrapdoor", typeid(SkyTrapdoor)},
    {"SmallPathSaw", typeid(SmallPathSaw)},
    {"SpawnPlatform", typeid(SpawnPlatform)},
    {"SpeedCylinder", typeid(SpeedCylinder)},
    {"Spinny", typeid(Spinny)},
    {"TimeButton", typeid(TimeButton)},
    {"Tipper", typeid(Tipper)},
    {"TowerTrapdoor", typeid(TowerTrapdoor)},
    {"WavyFloor", typeid(WavyFloor)},
    {"WobblyTile", typeid(WobblyTile)},
};

template <class T>
std::string KindOf(const T& object)
{
    for (const Kind& kind : kKinds) {
        if (typeid(object) == kind.type)
            return kind.name;
    }
    return typeid(object).name();
}

using Counts = std::map<std::string, int>;

std::string Text(const Counts& counts)
{
    std::string text;
    for (const auto& [kind, count] : counts)
        text += kind + " x" + std::to_string(count) + "  ";
    return text;
}

struct Game {
    int difficulty;
    bool arena;
};

bool Holds(When when, const Game& game)
{
    const bool hard = game.difficulty != BoardHost::Pipsqueak;
    switch (when) {
    case When::Always: return true;
    case When::Hard: return hard;
    case When::HardOrArena: return hard || game.arena;
    case When::Secret: return hard && !game.arena;   // an arena is a party game and untimed
    }
    return false;
}

// What the rules say the level's markers build: every rule is tested against every marker.
Counts Expected(const MeshWorld& level, const std::vector<const Rules*>& tables, const Game& game)
{
    Counts counts;
    for (const auto& marker : level.data->markers) {
        for (const Rules* rules : tables) {
            for (const Rule& rule : *rules) {
                if (Holds(rule.when, game) && Matches(marker->name, rule.keyword, rule.match)) {
                    for (const char* kind : rule.builds)
                        ++counts[kind];
                }
            }
        }
        // A secret that is no secret-unlock object.
        if (Holds(When::Secret, game) && Matches(marker->name, "SECRET", P) &&
            !Matches(marker->name, "SECRETUNLOCK", P))
            ++counts["SecretObject"];
    }
    return counts;
}

// What the board built: its marker objects and its bad balls.
Counts Built(const Board& board)
{
    Counts counts;
    for (int i = 0; i < board.attachedObjects.Count(); ++i)
        ++counts[KindOf(*static_cast<MeshWorld*>(board.attachedObjects.Get(i)))];
    for (int i = 0; i < board.balls.Count(); ++i) {
        const auto* ball = static_cast<const Ball*>(board.balls.Get(i));
        if (dynamic_cast<const BadBall*>(ball))
            ++counts[KindOf(*ball)];
    }
    return counts;
}

const int kDifficulties[] = {BoardHost::Pipsqueak, BoardHost::Normal, BoardHost::Frenzied};

class BuiltFromSampleContentTest : public SampleDataGameTest<DirectStartGame> {
protected:
    void Prepare(int difficulty, bool arena, int number)
    {
        game->difficulty = difficulty;
        game->arenaMode = arena;
        game->partyMode = arena;
        game->untimed = arena;
        game->practice = false;
        game->mirrorMode = false;
        game->raceIndex = number;
        for (int i = 0; i < BoardHost::kPlayerCount; ++i) {
            game->playerRecords[i].inactive = !arena && i > 0;
            game->controllerChoice[i] = arena && i > 0 ? BoardHost::kComputerPlayer : 0;
        }
    }
};

} // namespace

TEST_F(BuiltFromSampleContentTest, EveryRaceBuildsWhatItsMarkersAskForAtEachDifficulty)
{
    for (int race = 1; race <= RaceIdentity::kRaceCount; ++race) {
        for (int difficulty : kDifficulties) {
            SCOPED_TRACE(std::string(RaceIdentity::Of(race)->levelName) + " difficulty " + std::to_string(difficulty));
            Prepare(difficulty, false, race);
            std::unique_ptr<Board> board{RaceBoard::Create(game.get(), race)};
            board->Load();
            ASSERT_NE(board->levelWorld, nullptr);
            const Counts want = Expected(*board->levelWorld, {&kGeneric, &kRaceRules[race - 1]}, {difficulty, false});
            const Counts built = Built(*board);
            EXPECT_EQ(built, want) << "built:    " << Text(built) << "\nexpected: " << Text(want);
        }
    }
}

TEST_F(BuiltFromSampleContentTest, EveryArenaBuildsWhatItsMarkersAskForAtEachDifficulty)
{
    for (int arena = 1; arena <= ArenaIdentity::kArenaCount; ++arena) {
        for (int difficulty : kDifficulties) {
            SCOPED_TRACE("arena " + std::to_string(arena) + " difficulty " + std::to_string(difficulty));
            Prepare(difficulty, true, arena);
            std::unique_ptr<Board> board{ArenaBoard::Create(game.get(), arena)};
            board->Load();
            ASSERT_NE(board->levelWorld, nullptr);
            const Counts want = Expected(*board->levelWorld,
                                         {&kGeneric, &kArenaBase, &kArenaRules[arena - 1]}, {difficulty, true});
            const Counts built = Built(*board);
            EXPECT_EQ(built, want) << "built:    " << Text(built) << "\nexpected: " << Text(want);
        }
    }
}
