#include "game/board/RankTable.h"

#include <cstdio>

#include "engine/graphics/Sprite.h"

namespace {

struct Rank {
    int threshold;
    const char* name;
};

constexpr Rank kRanks[RankTable::kCount] = {
    {0, "WHISKIT PELLET"},     {6000, "PINKIE"},        {10000, "OWLBURGER"},     {15000, "SNAKE SNACK"},
    {20000, "SEWER RAT"},      {30000, "GUINEA PIG"},   {40000, "LAB RAT"},       {60000, "CHURCH MOUSE"},
    {80000, "DOOR MOUSE"},     {100000, "PET WHISKIT"}, {120000, "FIELD MOUSE"},  {150000, "STUNT GERBIL"},
    {175000, "CITY MOUSE"},    {200000, "SMALL WONDER"}, {250000, "RAD RODENT RACER"}, {350000, "LORD OF THE CHEESE"},
};

bool InTable(int rank) { return rank >= 0 && rank < RankTable::kCount; }

} // namespace

int RankTable::RankOf(float score)
{
    int rank = 0;
    for (int r = 0; r < kCount; ++r) {
        if (score >= float(kRanks[r].threshold))
            rank = r;
    }
    return rank;
}

int RankTable::Threshold(int rank) { return InTable(rank) ? kRanks[rank].threshold : 0; }

const char* RankTable::Name(int rank) { return InTable(rank) ? kRanks[rank].name : ""; }

void RankTable::PictureName(int rank, char* out, size_t size)
{
    std::snprintf(out, size, "textures\\ranks\\%d.jpg", rank + 1);
}

Sprite* RankTable::LoadPicture(Graphics* graphics, int rank)
{
    if (!graphics || !InTable(rank))
        return nullptr;
    char name[64];
    PictureName(rank, name, sizeof name);
    return new Sprite(graphics, name);
}
