/*
 * Checks how a marker name picks rows from a binder table. Bind runs BindMarker over kRows for a
 * throwaway board, and the builder functions record their calls in built, so the returned list
 * tells which rows fired and in what order.
 */
#include "game/courses/parts/MarkerBinder.h"

#include "world/level/MeshMarker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FakeBoard {
    BoardHost* host;
    std::vector<std::string> built;
};

void Note(FakeBoard& board, const char* name, MeshMarker&, MeshWorld**, MeshCollision**) { board.built.push_back(name); }
void NoteExact(FakeBoard& board, const char*, MeshMarker&, MeshWorld**, MeshCollision**) { board.built.push_back("exact"); }

// A row with true in the third column is passed over on Pipsqueak, so there "SAW" fires only the
// prefix row and "BONK" none. On Normal "saw" fires both SAW rows, since a match does not end the
// search.
const BinderRow<FakeBoard> kRows[] = {
    {"SAW", Match::Exact, true, NoteExact},
    {"SAW", Match::Prefix, false, Note},
    {"BONK", Match::Prefix, true, Note},
};

std::vector<std::string> Bind(BoardHost& host, const char* name)
{
    FakeBoard board{&host, {}};
    MeshMarker marker;
    MeshWorld* object = nullptr;
    MeshCollision* collider = nullptr;
    BindMarker(board, kRows, name, &object, &collider, &marker);
    return board.built;
}

} // namespace

TEST(MarkerBinder, EveryKeywordIsTestedOnItsOwnAndHardOnesWaitForNormal)
{
    BoardHost host;
    host.difficulty = BoardHost::Normal;
    EXPECT_EQ(Bind(host, "saw"), (std::vector<std::string>{"exact", "saw"}));
    EXPECT_EQ(Bind(host, "SAW2"), (std::vector<std::string>{"SAW2"}));
    EXPECT_EQ(Bind(host, "Bonk(1)"), (std::vector<std::string>{"Bonk(1)"}));
    EXPECT_TRUE(Bind(host, "BON").empty());
    host.difficulty = BoardHost::Pipsqueak;
    EXPECT_EQ(Bind(host, "SAW"), (std::vector<std::string>{"SAW"}));
    EXPECT_TRUE(Bind(host, "BONK").empty());
}
