#pragma once

#include <cstddef>
#include <vector>

#include "game/board/BoardHost.h"
#include "game/board/NameMatch.h"

class Board;
class MeshCollision;
class MeshMarker;
class MeshWorld;

// One keyword of a board's marker binder: the name it matches, how, whether only off
// PIPSQUEAK, and what it builds. A builder fills the object (and the collider, when balls
// collide with it) and lists the object itself when it needs a tick.
template <class BoardClass>
struct BinderRow {
    using Build = void (*)(BoardClass& board, const char* name, MeshMarker& marker, MeshWorld** object,
                           MeshCollision** collider);
    const char* keyword;
    Match match;
    bool hardOnly;
    Build build;
};

// Tests every keyword of the table against the marker's name on its own and runs each that
// matches (a hard-only keyword only when the difficulty is not PIPSQUEAK).
template <class BoardClass>
void BindMarker(BoardClass& board, const BinderRow<BoardClass>* rows, size_t count, const char* name,
                MeshWorld** object, MeshCollision** collider, MeshMarker* marker)
{
    if (!name || !marker)
        return;
    for (size_t i = 0; i < count; ++i) {
        const BinderRow<BoardClass>& row = rows[i];
        if (row.hardOnly && board.host->difficulty == BoardHost::Pipsqueak)
            continue;
        if (Matches(name, row.keyword, row.match))
            row.build(board, name, *marker, object, collider);
    }
}

template <class BoardClass, size_t N>
void BindMarker(BoardClass& board, const BinderRow<BoardClass> (&rows)[N], const char* name, MeshWorld** object,
                MeshCollision** collider, MeshMarker* marker)
{
    BindMarker(board, rows, N, name, object, collider, marker);
}

// A board's binder table behind one type, so that the race and arena bases run it for every
// marker whatever the board's class. An empty binder builds nothing.
class MarkerBinder {
public:
    MarkerBinder() = default;
    // The table stays where it is: it must outlive the binder (tables are constant arrays).
    template <class BoardClass, size_t N>
    explicit MarkerBinder(const BinderRow<BoardClass> (&rows)[N])
        : rows(rows), count(N), bind(&BindAs<BoardClass>), hardOnly(&HardOnlyAs<BoardClass>)
    {
    }

    // The board must be of the class whose table this is.
    void Bind(Board& board, const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker) const
    {
        if (bind)
            bind(board, rows, count, name, object, collider, marker);
    }

    // The keywords that build only off PIPSQUEAK, in the table's order.
    std::vector<const char*> HardOnlyKeywords() const
    {
        return hardOnly ? hardOnly(rows, count) : std::vector<const char*>();
    }

private:
    using Run = void (*)(Board& board, const void* rows, size_t count, const char* name, MeshWorld** object,
                         MeshCollision** collider, MeshMarker* marker);

    template <class BoardClass>
    static void BindAs(Board& board, const void* rows, size_t count, const char* name, MeshWorld** object,
                       MeshCollision** collider, MeshMarker* marker)
    {
        BindMarker(static_cast<BoardClass&>(board), static_cast<const BinderRow<BoardClass>*>(rows), count, name,
                   object, collider, marker);
    }

    template <class BoardClass>
    static std::vector<const char*> HardOnlyAs(const void* rows, size_t count)
    {
        std::vector<const char*> keywords;
        for (size_t i = 0; i < count; ++i)
            if (const auto& row = static_cast<const BinderRow<BoardClass>*>(rows)[i]; row.hardOnly)
                keywords.push_back(row.keyword);
        return keywords;
    }

    const void* rows = nullptr;
    size_t count = 0;
    Run bind = nullptr;
    std::vector<const char*> (*hardOnly)(const void* rows, size_t count) = nullptr;
};
