/*
 * Writes race data and small obstacle meshes before a test runs, then builds one race on a level
 * the test may have added to. SetUp puts the files on disk, Race writes the level under the file
 * name that race expects, creates the board and loads it, and As gives the board back as its
 * concrete class. The level, host and board are members shared with the base fixture, so changes
 * to the level or host that should shape the board must come before the call to Race.
 */
#pragma once
// A race board on a small written level: the fixture level of BoardFixture plus the markers a
// test adds, the race data of every race and small obstacle pieces.

#include "content/writers/XmlWriter.h"
#include "game/courses/races/RaceBoard.h"
#include "game/courses/races/RaceIdentity.h"
#include "tests/game/board/FolderBoardFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class RaceFixture : public FolderBoardFixture {
protected:
    void SetUp() override
    {
        FolderBoardFixture::SetUp();
        WriteRaceTimes();
        WritePieces();
    }

    // A failed ASSERT_TRUE returns from this function alone, so SetUp would still go on to write
    // the pieces. The assertion also requires the function to return void.
    static void WriteRaceTimes()
    {
        std::vector<content::RaceTimes> races;
        // Races are numbered from 1. The first time differs by race, 61 for race 1 and 64 for race
        // 4, while the other five numbers are the same throughout.
        for (int race = 1; race <= RaceIdentity::kRaceCount; ++race)
            races.push_back({RaceIdentity::Of(race)->raceKey, 60.0f + race, 20, 22, 28, 34, 42});
        ASSERT_TRUE(content::WriteRaceData("racedata.xml", races));
    }

    // The obstacle pieces of the races, each a block or two where its board looks for them.
    static void WritePieces()
    {
        // The deck runs 400 towards -x from its own origin, so a marker at x = 400 puts it over x
        // 0 to 400 with the hinge at the far end.
        WritePiece("Levels\\Level2-Bridge", {Block("N:BRIDGE", {-400, -10, -80}, {0, 0, 80})});
        WritePiece("Levels\\Level3-Tipper", {Block("tipper", {0, -10, -100}, {200, 1, 100})});
        // Two named parts in one piece: the names are what a ball's hit reports, so the wheel and
        // its inner block can be told apart.
        WritePiece("Levels\\Level3-WaterWheel",
              {Block("N:WATERWHEEL", {-150, 140, -15}, {150, 220, 15}), Block("N:WHEELEMBED", {-20, -20, -20}, {20, 20, 20})});
        WritePiece("Levels\\Level3-Swirl", {Block("N:SWIRL", {-300, -15, -300}, {300, 0, 300})});
        WritePiece("Levels\\Level3-Gluebie", {Block("gluebie", {-50, -50, -50}, {50, 50, 50})});
        WritePiece("Levels\\Level4-Catapult", {Block("arm", {-15, 0, -20}, {15, 12, 220}),
                                          Block("E:CATAPULTBOTTOM", {-30, 20, 178}, {30, 30, 242})});
        WritePiece("Levels\\Level4-Drawbridge", {Block("deck", {0, -12, -90}, {360, 0, 90})},
              {content::MakeMarker("Chain1Bridge", {340, 0, -80}), content::MakeMarker("Chain2Bridge", {340, 0, 80}),
               content::MakeMarker("Chain1Wall", {-20, 300, -80}), content::MakeMarker("Chain2Wall", {-20, 300, 80})});
        // The head spans x 250 to 330 and y -40 to 40, so BREAKER at (290, -40, 0) is the middle
        // of its underside.
        WritePiece("Levels\\Level4-Mace", {Block("handle", {0, -8, -8}, {260, 8, 8}), Block("N:MACE", {250, -40, -40}, {330, 40, 40})},
              {content::MakeMarker("BREAKER", {290, -40, 0})});
        WritePiece("Levels\\Level4-Windmill", {Block("sails", {-6, 20, -30}, {6, 320, 30})});
        WritePiece("Levels\\Level4-Turret", {Block("tower", {-100, 0, -100}, {100, 300, 100})});
        WritePiece("levels\\levelup-lifter", {Block("lifter", {-70, -20, -70}, {70, 0, 70})});
        // The roller is 30 thick to either side of its axis.
        // SpeedCylinderFiresItsRiderOnceAndDoesNotTakeItBackOn places its ball by that 30, so the
        // two must change together.
        WritePiece("levels\\levelup-speedcylinder", {Block("N:SPEEDCYLINDER", {-120, -30, -30}, {120, 30, 30})});
        WritePiece("levels\\levelup-button", {Block("N:EXTRATIME", {-45, 0, -45}, {45, 20, 45})});
        WritePiece("Levels\\Level5-Bridge", {Block("bridge", {-150, -12, -75}, {150, 0, 75})});
        // The seven tiles have the same shape and differ in file name alone.
        for (int tile = 1; tile <= 7; ++tile)
            WritePiece("Levels\\Level7-Wobbly" + std::to_string(tile), {Block("N:SQUAREWOBBLY", {-100, -20, -100}, {100, 0, 100})});
        WritePiece("Levels\\Level7-Wavy1", {Block("N:WAVY", {-200, -25, -675}, {200, 0, 0})});
        WritePiece("Levels\\Level8-Spinny", {Block("N:SPINNY", {20, 0, -10}, {280, 40, 10})});
        WritePiece("Levels\\Level8-Saw", {Block("N:SAWTEETH", {-3, -160, -80}, {3, 0, 80})});
        WritePiece("Levels\\Level8-Fallout", {Block("fallout", {-150, -20, -150}, {150, 0, 150})});
        WritePiece("Levels\\Level8-Blockdawg1", {Block("dawg", {-40, 20, -45}, {40, 90, 45})});
        WritePiece("Levels\\Level8-Blockdawg2", {Block("dawg", {-60, 20, -70}, {60, 130, 70})});
        WritePiece("levels\\level9-popcylinder1", {Block("post", {-45, -155, -45}, {45, 45, 45})});
        WritePiece("levels\\level9-popcylinder2", {Block("post", {-45, -155, -45}, {45, 45, 45})});
        WritePiece("levels\\level9-trapdoor", {Block("trapdoor", {-100, -10, 0}, {100, 0, 120})});
        WritePiece("Levels\\Level10-2PBridge", {Block("bridge", {600, -15, -100}, {700, 0, 100})});
        WritePiece("Levels\\Level10-Bridge1", {Block("bridge", {-80, -15, -160}, {80, 0, 160})});
        WritePiece("Levels\\Level10-Bridge2", {Block("bridge", {-80, -15, -160}, {80, 0, 160})});
        // The head spans z -240 to -170, so IMPACT at z -205 and y -40 is the middle of its
        // underside.
        WritePiece("levels\\level5-bonk", {Block("handle", {-10, -10, -170}, {10, 10, 0}), Block("head", {-50, -40, -240}, {50, 40, -170})},
              {content::MakeMarker("IMPACT", {0, -40, -205})});
    }

    // Race n on the fixture level with the given extra markers, loaded and set up.
    Board& Race(int race, const std::vector<content::WorldMarker>& markers = {})
    {
        // Markers are appended to the shared level and stay there. A test that calls Race twice
        // has to remove the first batch itself, or the second board gets both.
        for (const auto& marker : markers)
            level.markers.push_back(marker);
        // The name comes with backslashes. Turning them into slashes makes the path split into
        // folders on systems other than Windows too.
        std::string file = RaceIdentity::Of(race)->levelName;
        std::replace(file.begin(), file.end(), '\\', '/');
        // The file has to exist before Load below. EXPECT is used because ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(content::WriteMeshWorld(file + ".meshworld", level));
        // The new board is constructed before reset deletes the old one. References and pointers
        // into an earlier board are dead after this call.
        board.reset(RaceBoard::Create(&host, race));
        board->Load();
        return *board;
    }

    // The class must match the race number, and the two do not count alike: 2 is
    // BoardLevelCascade, 3 BoardLevel2, 4 BoardLevel3, 5 BoardLevel4, 6 BoardLevelUp and 7
    // BoardLevel5. Inside this function the template parameter hides the method Race.
    template <typename Race>
    Race& As()
    {
        auto* race = dynamic_cast<Race*>(board.get());
        EXPECT_NE(race, nullptr);
        return *race;
    }
};
