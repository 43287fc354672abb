#pragma once

#include <memory>
#include <vector>

#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/courses/parts/MarkerBinder.h"

struct RaceIdentity;

// What every race board shares: its identity, the unlock it sets, its race times and the
// loading of its level. Each race is a class of its own on this base; Warm-Up and Beginner
// build nothing from their markers.
class RaceBoard : public Board {
public:
    // Deferred: the subclass takes its identity step by step itself.
    enum Construction { Whole, Deferred };
    static constexpr int kExtraTime = 500;

    // race: 1-12; anything else is taken as race 1.
    RaceBoard(BoardHost* host, int race, Construction construction = Whole);
    ~RaceBoard() override;

    // Loads the level and its collision mesh, the common start, then the set-up from markers.
    void Load() override;
    // The race's binder table (none: nothing is built from the markers).
    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                            MeshMarker* marker) override;

    // The board of a race: its own class where there is one.
    static Board* Create(BoardHost* host, int race);

    const RaceIdentity* identity;
    // The race's marker keywords.
    const MarkerBinder& Binder() const { return binder; }

    // A single preloaded piece becomes the marker's object, with its collision mesh (none: null)
    // as the collider: false when the piece was handed over already (a second marker of a single
    // piece is ignored) or was never preloaded.
    bool HandOverPiece(MeshWorld* world, MeshCollision* collision, MeshWorld** object, MeshCollision** collider);

protected:
    // An obstacle world loaded by name (a missing one ends the program with "COULD NOT
    // LOAD"), owned by this board until a binder hands it to the board's marker objects.
    MeshWorld* PreloadWorld(const char* name);
    // A collision mesh built from a preloaded world; it follows the world's transform.
    MeshCollision* PreloadCollision(MeshWorld* world);
    // A preloaded world or collision mesh that a binder returns as a marker object or collider
    // becomes the board's marker object: true the first time, false when it was handed over
    // already or was never preloaded.
    bool HandOver(MeshWorld* preloaded);

    // The steps of taking the identity, in this order.
    void TakeName();
    void TakeTitle();
    // Reaching a race from the fourth on, off PIPSQUEAK and outside practice, unlocks it.
    void TakeUnlock();
    void TakeColour();
    void TakeRaceTimes();
    void TakeSong();

    // The board's tick stops before the level when the only player's ball is frozen (its time
    // ran out); races whose own steps stop with it ask before the tick.
    bool LevelHalted() const;
    bool Hard() const { return host->difficulty != BoardHost::Pipsqueak; }
    // The ball's player's pending extra time becomes five seconds, with an "EXTRA TIME:" popup
    // that moves it onto the clock. Nothing in a practice race or an untimed one.
    void GiveExtraTime(const Ball& ball);

    // The race's marker keywords, set by its constructor.
    MarkerBinder binder;

private:
    std::vector<std::unique_ptr<MeshWorld>> preloaded;
};
