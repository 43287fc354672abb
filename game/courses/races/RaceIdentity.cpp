/*
 * Keeps one constant row of data per race and looks a row up by race number. The rows last as long
 * as the program, so a caller may hold the pointer but must not free it.
 */
#include "game/courses/races/RaceIdentity.h"

namespace {

// Of finds a row by its place, not by its race field, so race n must stay at index n - 1. A null
// last field, as in races 1 to 3, means no unlock flag.
const RaceIdentity kRaces[RaceIdentity::kRaceCount] = {
    {1, "Board (Warm-Up)", "WARM-UP RACE", "BEGINNERRACE", "Whiskit Nation", {1, 0, 1, 1}, "levels\\level1", nullptr},
    {2, "Board (Beginner)", "BEGINNER RACE", "CASCADERACE", "Cascade Race", {1, 0.75f, 0.25f, 1},
     "levels\\levelcascade", nullptr},
    {3, "Board (Intermediate)", "INTERMEDIATE RACE", "INTERMEDIATERACE", "Gerbil Groove", {0, 0, 1, 1},
     "levels\\level2", nullptr},
    {4, "Board (Dizzy)", "DIZZY RACE", "DIZZYRACE", "Dizzy!", {0, 1, 0, 1}, "levels\\level3", "DizzyRace"},
    {5, "Board (Tower)", "TOWER RACE", "TOWERRACE", "Happy Rush", {1, 0.75f, 0, 1}, "levels\\level4", "TowerRace"},
    {6, "Board (Up)", "UP RACE", "UPRACE", "Up Race", {1, 0, 1, 1}, "levels\\levelup", "UpRace"},
    {7, "Board (Expert)", "EXPERT RACE", "EXPERTRACE", "Fight!", {1, 0, 0, 1}, "levels\\level5", "ExpertRace"},
    {8, "Board (Odd)", "ODD RACE", "ODDRACE", "Ninja Whiskit", {1, 0.5f, 0, 1}, "levels\\level6", "OddRace"},
    {9, "Board (Toob)", "TOOB RACE", "TOOBRACE", "Rodenthood", {0.5f, 0.5f, 1, 1}, "levels\\level8", "ToobRace"},
    {10, "Board (Wobbly)", "WOBBLY RACE", "WOBBLYRACE", "Whiskit Chase", {0.62f, 0.84f, 0.3f, 1}, "levels\\level7",
     "WobblyRace"},
    {11, "Board (Sky)", "SKY RACE", "SKYRACE", "Bucky Break", {0, 0.5f, 1, 1}, "levels\\level9", "SkyRace"},
    {12, "Board (Master)", "MASTER RACE", "MASTERRACE", "Master Theme", {0.5f, 0.5f, 0.5f, 1}, "levels\\level10",
     "MasterRace"},
};

} // namespace

const RaceIdentity* RaceIdentity::Of(int race)
{
    // Race 1 gives index 0 and race 12 index 11; 0 and 13 give null.
    return race >= 1 && race <= kRaceCount ? &kRaces[race - 1] : nullptr;
}
