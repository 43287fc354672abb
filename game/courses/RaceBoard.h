#pragma once

#include "game/board/Board.h"

struct RaceIdentity;

// What every race board shares: its identity, the unlock it sets, its race times and the
// loading of its level. A race whose own mechanisms are not built plays as this board.
class RaceBoard : public Board {
public:
    // race: 1-12; anything else is taken as race 1.
    RaceBoard(BoardHost* host, int race);

    // Loads the level and its collision mesh, the common start, then the set-up from markers.
    void Load() override;

    // The board of a race: its own class where there is one.
    static Board* Create(BoardHost* host, int race);

    const RaceIdentity* identity;
};
