// The race data file ("racedata.xml"), read for one of the race keys.
#include <cstdint>

#include "game/board/RaceData.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const keys[] = {"BEGINNERRACE", "INTERMEDIATERACE", "DIZZYRACE", "TOWERRACE",
                                       "UPRACE", "EXPERTRACE", "ODDRACE", "TOOBRACE",
                                       "WOBBLYRACE", "SKYRACE", "MASTERRACE", "WARMUPRACE"};
    const std::string path = fuzz::InputFile(data, size, "racedata.xml");
    RaceData race;
    // The size makes the choices, so no input byte is spent: 27 bytes pick keys[3], TOWERRACE, and
    // below set the first two arguments of TargetTime and leave the third zero.
    race.Load(keys[size % 12], path.c_str());
    race.TargetTime(size & 1, size & 2, size & 4);
    return 0;
}
