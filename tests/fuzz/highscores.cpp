// The high-score file ("DATA\HS.CFG"): loaded over the defaults, used, saved and read back.
#include <cstdint>
#include <cstring>

#include "engine/core/HighScoreTable.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::InputFile(data, size, "DATA/HS.CFG");
    HighScoreTable table(5);
    for (int i = 0; i < 5; i++) table.Add("Default", 1000 * (5 - i));
    table.Load(path.c_str());
    table.RankOf(2500);
    table.Add("Player", 2500);
    // What is saved reads back as the same table.
    const std::string saved = fuzz::Scratch() + "/DATA/SAVED.CFG";
    if (!table.Save(saved.c_str())) __builtin_trap();
    HighScoreTable again(5);
    again.Load(saved.c_str());
    if (again.Count() != table.Count()) __builtin_trap();
    for (int i = 0; i < table.Count(); i++)
        if (again.Score(i) != table.Score(i) || std::strcmp(again.Name(i), table.Name(i)) != 0) __builtin_trap();
    return 0;
}
