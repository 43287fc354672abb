#pragma once

#include "game/board/RumbleBoard.h"
#include "game/courses/parts/MarkerBinder.h"

struct ArenaIdentity;

// What every arena board shares: its identity and the loading of its level around the common
// arena start. An arena with no mechanisms of its own plays as this board.
class ArenaBoard : public RumbleBoard {
public:
    // arena: 1-12; anything else is taken as arena 1.
    ArenaBoard(BoardHost* host, int arena);

    // The level and its collision mesh, the arena's own worlds, the common arena start, the
    // arena's own load step, then the set-up from markers.
    void Load() override;

    // The board of an arena (1-12), not yet loaded; null for any other number.
    static ArenaBoard* Create(BoardHost* host, int arena);

    const ArenaIdentity* identity;

    // The arena's own keywords; a name none of them takes is a platform, stands or nothing.
    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                            MeshMarker* marker) override;

protected:
    // The arena's marker keywords, set by its constructor.
    MarkerBinder binder;

    // Before the common start: worlds the load creates.
    virtual void LoadOwnWorlds() {}
    // After it, before the set-up from markers.
    virtual void LoadOwnStep() {}
};
