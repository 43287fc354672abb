#include "game/courses/races/BoardLevel2.h"

#include <cstring>

#include "game/ball/Ball.h"
#include "game/courses/parts/MarkerBinder.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

struct BoardLevel2::Binder {
    // The marker's position becomes the pivot; a second bridge marker is ignored.
    static void Bridge(BoardLevel2& board, const char* name, MeshMarker& marker, MeshWorld** object,
                       MeshCollision** collider)
    {
        if (!board.HandOver(board.bridgeWorld))
            return;
        board.bridge.pivot = marker.Position();
        *object = board.bridgeWorld;
        if (!std::strstr(name, "(NOCOLLIDE)") && board.HandOver(board.bridgeCollision))
            *collider = board.bridgeCollision;
    }

    static constexpr BinderRow<BoardLevel2> kRows[] = {
        {"BRIDGE", Match::Prefix, false, Bridge},
    };
};

BoardLevel2::BoardLevel2(BoardHost* host)
    : RaceBoard(host, 3), bridgeWorld(PreloadWorld("Levels\\Level2-Bridge")),
      bridgeCollision(PreloadCollision(bridgeWorld)), bridge(bridgeWorld)
{
}

void BoardLevel2::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                     MeshMarker* marker)
{
    Board::CreateMarkerObject(name, object, collider, marker);
    BindMarker(*this, Binder::kRows, name, object, collider, marker);
}

void BoardLevel2::Update()
{
    const bool halted = LevelHalted();
    Board::Update();
    if (!halted)
        bridge.Update(*this);
}

void BoardLevel2::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && Matches(hit.part->name, "N:BRIDGE", Match::Exact)) {
        if (bridge.Carries())
            ball->touchFlags[SwingingBridge::kRideFlag] = 1;
        return;
    }
    Board::OnBallEvent(ball, hit);
}
