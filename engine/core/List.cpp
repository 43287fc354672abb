/*
 * An array of untyped pointers that is reallocated to the exact size on each change, so adding
 * costs a copy of the whole array. With a sort mode set, Add and AddList place items by an integer
 * key read from the item's own memory. Cursor slots let several walks run at once: NextCursor
 * gives a slot, First starts the walk and Next continues it. A cursor holds the index of the item
 * to return next.
 */
#include "engine/core/List.h"

#include <cstring>

List::List() = default;

List::List(int sortMode) : sortMode(sortMode) {}

List::~List()
{
    // Frees only the array; the items belong to whoever added them.
    delete[] items;
}

int64_t List::KeyOf(const void* item) const
{
    // keyPosition is a byte offset into the item, so items of a sorted list must be non-null and
    // hold the key there. memcpy reads it whatever its alignment, and 4-byte keys keep their sign
    // when widened.
    const char* bytes = static_cast<const char*>(item) + keyPosition;
    if (keyWidth == 8) {
        int64_t key;
        std::memcpy(&key, bytes, sizeof key);
        return key;
    }
    int32_t key;
    std::memcpy(&key, bytes, sizeof key);
    return key;
}

void List::ResetCursors()
{
    for (int& cursor : cursors)
        cursor = 0;
}

void List::Add(void* item)
{
    if (sortMode != Unsorted) {
        InsertSorted(item);
        return;
    }
    if (count == 0)
        ResetCursors();
    void** grown = new void*[count + 1];
    if (count > 0)
        std::memcpy(grown, items, sizeof(void*) * count);
    grown[count] = item;
    delete[] items;
    items = grown;
    ++count;
}

void List::InsertSorted(void* item)
{
    if (count == 0)
        ResetCursors();
    const int64_t key = KeyOf(item);
    int index = 0;
    while (index < count) {
        const int64_t other = KeyOf(items[index]);
        // The strict comparison puts an item after those with an equal key: adding 20 to 10, 20,
        // 20, 30 gives index 3.
        if (sortMode == Ascending ? other > key : other < key)
            break;
        ++index;
    }
    Insert(index, item);
    // Cursors past the new item move along with the items they point at. A cursor at 2 becomes 3
    // after an insertion at 1; after one at 2 it stays, and the new item is returned next.
    for (int& cursor : cursors)
        if (cursor > index)
            ++cursor;
}

void List::InsertAt(int index, void* item)
{
    // Out-of-range positions are clamped to the ends. The sort key is not consulted.
    if (index < 0)
        index = 0;
    if (index > count)
        index = count;
    Insert(index, item);
}

void List::Insert(int index, void* item)
{
    void** grown = new void*[count + 1];
    for (int i = 0; i < index; ++i)
        grown[i] = items[i];
    grown[index] = item;
    for (int i = index; i < count; ++i)
        grown[i + 1] = items[i];
    delete[] items;
    items = grown;
    ++count;
}

void* List::Get(int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    return items[index];
}

void List::AddList(const List& other)
{
    // Adding a list to itself does nothing.
    if (&other == this || other.count == 0)
        return;
    if (sortMode != Unsorted) {
        for (int i = 0; i < other.count; ++i)
            InsertSorted(other.items[i]);
        return;
    }
    void** grown = new void*[count + other.count];
    if (count > 0)
        std::memcpy(grown, items, sizeof(void*) * count);
    std::memcpy(grown + count, other.items, sizeof(void*) * other.count);
    delete[] items;
    items = grown;
    count += other.count;
}

bool List::Remove(void* item)
{
    // Every occurrence of the pointer is removed; counting them first gives the exact size of the
    // new array.
    int occurrences = 0;
    for (int i = 0; i < count; ++i) {
        if (items[i] != item)
            continue;
        ++occurrences;
        for (int& cursor : cursors)
            if (cursor >= i)
                --cursor;
    }
    if (occurrences == 0)
        return false;
    // Next checks only the upper bound, so a negative cursor would read before the array.
    for (int& cursor : cursors)
        if (cursor < 0)
            cursor = 0;

    const int remaining = count - occurrences;
    void** shrunk = nullptr;
    if (remaining > 0) {
        shrunk = new void*[remaining];
        int out = 0;
        for (int i = 0; i < count; ++i)
            if (items[i] != item)
                shrunk[out++] = items[i];
    }
    delete[] items;
    items = shrunk;
    count = remaining;
    return true;
}

int List::NextCursor()
{
    ++currentCursor;
    // Wraps to 1 because First and Next reject slot 0. Slots are reused after a full round, so an
    // older walk can lose its place.
    if (currentCursor >= CursorCount)
        currentCursor = 1;
    return currentCursor;
}

void* List::First(int slot)
{
    if (slot <= 0 || slot >= CursorCount)
        return nullptr;
    cursors[slot] = 0;
    if (count == 0)
        return nullptr;
    cursors[slot] = 1;
    return items[0];
}

void* List::Next(int slot)
{
    if (slot <= 0 || slot >= CursorCount)
        return nullptr;
    int& cursor = cursors[slot];
    // The cursor stays put at the end, so an item appended later is returned by the next call.
    if (cursor >= count)
        return nullptr;
    return items[cursor++];
}

int List::Cursor(int slot) const
{
    if (slot < 0 || slot >= CursorCount)
        return 0;
    return cursors[slot];
}
