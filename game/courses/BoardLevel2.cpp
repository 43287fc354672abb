/*
 * A race board with a swinging bridge: its marker places the bridge, each running tick moves it,
 * and its trigger marks the balls riding it.
 */
#include "game/courses/BoardLevel2.h"

#include <cstring>
#include <strings.h>

#include "engine/app/App.h"
#include "game/ball/Ball.h"
#include "world/level/MeshMarker.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

BoardLevel2::BoardLevel2(BoardHost* host)
    : RaceBoard(host, 3), bridge(app ? app->graphics : nullptr, "Levels\\Level2-Bridge")
{
}

void BoardLevel2::Update()
{
    // Read before the base update, so a halt that begins during that update still lets the bridge
    // move this tick.
    const bool halted = LevelHalted();
    Board::Update();
    if (!halted)
        bridge.Update(*this);
}

void BoardLevel2::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && Named(hit, "N:BRIDGE")) {
        if (bridge.Carries())
            ball->touchFlags[SwingingBridge::kRideFlag] = 1;
        // Bridge hits end here, even when it carries nothing; the base never sees them.
        return;
    }
    Board::OnBallEvent(ball, hit);
}

void BoardLevel2::CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider,
                                     MeshMarker* marker)
{
    Board::CreateMarkerObject(name, object, collider, marker);
    if (StartsWith(name, "BRIDGE"))
        bridge.Place(marker->Position(), std::strstr(name, "(NOCOLLIDE)") == nullptr, object, collider);
}
