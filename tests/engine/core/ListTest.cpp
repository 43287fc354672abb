/*
 * Checks List, which keeps plain pointers in insertion or key order and can be changed while it is
 * being walked, and ObjectList, which also updates, draws and deletes its objects. A walk takes a
 * slot from NextCursor, starts with First and goes on with Next until null. The slot holds the
 * index of the next item, and removals adjust the open cursors. Most tests compare the one-letter
 * names of the items, joined in the order visited or stored.
 */
#include "engine/core/List.h"
#include "engine/core/ObjectList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The key comes first and has 32 bits, which is where a sorted list looks unless it is told
// otherwise.
struct Item {
    int32_t key;
    char name;
};

std::string Names(const List& list)
{
    std::string out;
    for (int i = 0; i < list.Count(); ++i)
        out += static_cast<Item*>(list.Get(i))->name;
    return out;
}

TEST(List, AddGetInsertAt)
{
    Item a{0, 'a'}, b{0, 'b'}, c{0, 'c'}, d{0, 'd'}, e{0, 'e'};
    List list;
    EXPECT_EQ(list.Get(0), nullptr);
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(3), nullptr);
    // Positions outside the list are moved to its nearest end: 99 appends d, and -5 puts e in
    // front.
    list.InsertAt(99, &d);
    list.InsertAt(-5, &e);
    EXPECT_EQ(Names(list), "eabcd");
}

TEST(List, RemoveTakesEveryOccurrence)
{
    Item a{0, 'a'}, b{0, 'b'}, x{0, 'x'};
    List list;
    list.Add(&x);
    list.Add(&a);
    list.Add(&x);
    list.Add(&b);
    // One call takes out both entries of x, and the result tells whether anything was found.
    EXPECT_TRUE(list.Remove(&x));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(Names(list), "ab");
    EXPECT_FALSE(list.Remove(&x));
    list.Remove(&a);
    list.Remove(&b);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
}

TEST(List, RemovingEveryItemDuringAWalkVisitsEachOnce)
{
    std::vector<Item> items;
    for (int i = 0; i < 6; ++i)
        items.push_back({0, char('a' + i)});
    List list;
    for (auto& item : items)
        list.Add(&item);
    std::string visited;
    int slot = list.NextCursor();
    for (void* p = list.First(slot); p; p = list.Next(slot)) {
        visited += static_cast<Item*>(p)->name;
        // First leaves the cursor at 1. Removing index 0 pulls it back to 0, where the next item
        // now lies, so none is skipped.
        list.Remove(p);
    }
    EXPECT_EQ(visited, "abcdef");
    EXPECT_EQ(list.Count(), 0);
}

TEST(List, NestedWalksKeepTheirOwnCursors)
{
    Item a{0, 'a'}, b{0, 'b'}, c{0, 'c'}, d{0, 'd'};
    List list;
    for (Item* item : {&a, &b, &c, &d})
        list.Add(item);
    std::string outer, inner;
    int outerSlot = list.NextCursor();
    for (void* p = list.First(outerSlot); p; p = list.Next(outerSlot)) {
        outer += static_cast<Item*>(p)->name;
        if (p == &b) {
            // The inner walk needs a slot of its own; with the outer one it would move the outer
            // position.
            int innerSlot = list.NextCursor();
            EXPECT_NE(innerSlot, outerSlot);
            for (void* q = list.First(innerSlot); q; q = list.Next(innerSlot)) {
                inner += static_cast<Item*>(q)->name;
                // The outer cursor is 2 when the inner walk starts. Removing a and then b takes it
                // down to 0, which is where c has moved, so the outer walk goes on with c.
                if (q == &a || q == &b)
                    list.Remove(q);  // the outer walk's current and an earlier item
            }
        }
    }
    EXPECT_EQ(inner, "abcd");
    EXPECT_EQ(outer, "abcd");
    EXPECT_EQ(Names(list), "cd");
}

// Records a quirk that callers must reckon with. After a is returned the cursor is 1, the index of
// b; removing b pulls the cursor back to 0, so a is returned a second time before c.
TEST(List, RemovingTheWalksNextItemRevisitsTheCurrentOne)
{
    Item a{0, 'a'}, b{0, 'b'}, c{0, 'c'};
    List list;
    for (Item* item : {&a, &b, &c})
        list.Add(item);
    std::string visited;
    int slot = list.NextCursor();
    for (void* p = list.First(slot); p; p = list.Next(slot)) {
        visited += static_cast<Item*>(p)->name;
        if (p == &a && list.Count() == 3)
            list.Remove(&b);
    }
    EXPECT_EQ(visited, "aac");
}

TEST(List, ItemsAddedDuringAWalkAreVisited)
{
    Item a{0, 'a'}, b{0, 'b'};
    List list;
    list.Add(&a);
    std::string visited;
    int slot = list.NextCursor();
    for (void* p = list.First(slot); p; p = list.Next(slot)) {
        visited += static_cast<Item*>(p)->name;
        // Next looks at the list as it is at that moment, so an item appended during the last step
        // is still found.
        if (p == &a)
            list.Add(&b);
    }
    EXPECT_EQ(visited, "ab");
}

// Items with equal keys keep the order in which they were added, whichever way the list is sorted:
// a comes before c in both.
TEST(List, SortedInsertIsStableInBothDirections)
{
    Item k5a{5, 'a'}, k9{9, 'b'}, k5b{5, 'c'}, k1{1, 'd'};
    List descending(List::Descending);
    List ascending(List::Ascending);
    for (Item* item : {&k5a, &k9, &k5b, &k1}) {
        descending.Add(item);
        ascending.Add(item);
    }
    EXPECT_EQ(Names(descending), "bacd");
    EXPECT_EQ(Names(ascending), "dacb");

    List merged(List::Descending);
    // AddList puts the items in by the rules of the receiving list, so a descending list sorts
    // them again while a plain one keeps the order given.
    merged.AddList(ascending);
    EXPECT_EQ(Names(merged), "bacd");
    List plain;
    plain.AddList(ascending);
    EXPECT_EQ(Names(plain), "dacb");
}

TEST(List, SortedInsertMovesLaterCursorsAndHonoursKeyPosition)
{
    struct Wide {
        char name;
        int64_t key;
    };
    // The two large keys have zero in their low 32 bits, so comparing just four bytes could not
    // order these items correctly.
    Wide big{'b', int64_t(1) << 40}, small{'s', 1}, mid{'m', int64_t(1) << 35};
    List list(List::Descending);
    // Position and width are set before the first Add, because the place of an item is chosen as
    // it goes in.
    list.SetKeyPosition(offsetof(Wide, key));
    list.SetKeyWidth(8);
    list.Add(&small);
    list.Add(&big);
    int slot = list.NextCursor();
    EXPECT_EQ(list.First(slot), &big);  // cursor now 1, pointing at small
    list.Add(&mid);                      // goes in at index 1: the walk visits it next
    EXPECT_EQ(list.Next(slot), &mid);
    EXPECT_EQ(list.Next(slot), &small);
    EXPECT_EQ(list.Next(slot), nullptr);
}

TEST(List, CursorSlotsWrapAfter255)
{
    List list;
    int first = list.NextCursor();
    // 254 more calls make 255 in all; the next one starts again at the first slot. A walk still
    // open by then would share its slot with the new one.
    for (int i = 1; i < 255; ++i)
        list.NextCursor();
    EXPECT_EQ(list.NextCursor(), first);
}

// Update returning false tells the list that the object is finished. The counters live outside the
// object, so they can still be read after it is deleted.
struct Counted : ObjectListItem {
    Counted(int lives, int* deleted, int* drawn) : lives(lives), deleted(deleted), drawn(drawn) {}
    ~Counted() override { ++*deleted; }
    bool Update() override { return --lives > 0; }
    void Draw(Graphics*) override { ++*drawn; }
    int lives;
    int* deleted;
    int* drawn;
};

TEST(ObjectList, DropsFinishedObjectsAndDeletesTheRestAtEnd)
{
    int deleted = 0, drawn = 0;
    {
        ObjectList list;
        list.Add(new Counted(1, &deleted, &drawn));
        list.Add(new Counted(3, &deleted, &drawn));
        list.Add(new Counted(1, &deleted, &drawn));
        // The two objects with one life reach 0 and are deleted at once. The one with three goes
        // down to 2 and stays, although it sat between them.
        list.Update();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(list.Count(), 1);
        list.Draw(nullptr);
        EXPECT_EQ(drawn, 1);
    }
    // The list deletes what it still holds when it is destroyed, so objects given to it must come
    // from new.
    EXPECT_EQ(deleted, 3);
}

} // namespace
