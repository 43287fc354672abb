#pragma once

#include <cstdint>

// The engine's list of untyped pointers. It never owns its items.
//
// Walks keep their cursor inside the list, so items may be removed (or inserted in order)
// while walks are under way, nested ones included:
//
//     int slot = list.NextCursor();
//     for (void* item = list.First(slot); item; item = list.Next(slot)) { ... }
//
// Removing the item being handled (or an earlier one) keeps the walk on the next unvisited
// item; removing the walk's next item makes it fetch its current item once more.
class List {
public:
    static constexpr int CursorCount = 256;
    enum SortMode { Unsorted = 0, Ascending = 1, Descending = 2 };

    List();
    explicit List(int sortMode);
    virtual ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    int Count() const { return count; }

    // Byte position of the signed key inside each item; keys are 32-bit unless
    // SetKeyWidth(8) asks for 64-bit ones.
    void SetKeyPosition(int position) { keyPosition = position; }
    void SetKeyWidth(int bytes) { keyWidth = bytes == 8 ? 8 : 4; }
    void SetSortMode(int mode) { sortMode = mode; }

    void Add(void* item);
    void InsertSorted(void* item);
    void InsertAt(int index, void* item);
    void* Get(int index) const;
    void AddList(const List& other);
    bool Remove(void* item);

    int NextCursor();
    void* First(int slot);
    // The walk's next item, or null when it has reached the end.
    void* Next(int slot);

    // Cursor of a walk slot (the index of the next item it will fetch).
    int Cursor(int slot) const;

private:
    int64_t KeyOf(const void* item) const;
    void ResetCursors();
    // Grows the array by one with item at index (0 to count); moves no cursor.
    void Insert(int index, void* item);

    int count = 0;
    int cursors[CursorCount] = {};
    int currentCursor = 0;
    void** items = nullptr;
    int keyPosition = 0;
    int sortMode = Unsorted;
    int keyWidth = 4;
};
