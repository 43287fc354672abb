#pragma once

#include "game/board/BoardHost.h"
#include "game/board/NameMatch.h"

class MeshCollision;
class MeshMarker;
class MeshWorld;

// One keyword of a race board's marker binder: the name it matches, how, whether only off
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
template <class BoardClass, size_t N>
void BindMarker(BoardClass& board, const BinderRow<BoardClass> (&rows)[N], const char* name, MeshWorld** object,
                MeshCollision** collider, MeshMarker* marker)
{
    if (!name || !marker)
        return;
    for (const BinderRow<BoardClass>& row : rows) {
        if (row.hardOnly && board.host->difficulty == BoardHost::Pipsqueak)
            continue;
        if (Matches(name, row.keyword, row.match))
            row.build(board, name, *marker, object, collider);
    }
}
