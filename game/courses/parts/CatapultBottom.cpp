/*
 * Gives a ball to the catapults that own the collision mesh it touched, using the ball's
 * no-control counter to keep repeated contacts out.
 */
#include "game/courses/parts/CatapultBottom.h"

#include "engine/audio/Sound.h"
#include "engine/core/List.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/objects/Catapult.h"
#include "world/physics/TriggerHit.h"

void CatapultBottom(Board& board, const List& catapults, Ball& ball, const TriggerHit& hit)
{
    if (ball.noControlTicks >= 1)
        return;
    // Set before the search, so the ball loses control even when no catapult owns the mesh.
    ball.noControlTicks = Catapult::kHoldNoControlTicks;
    for (int i = 0; i < catapults.Count(); ++i) {
        auto* catapult = static_cast<Catapult*>(catapults.Get(i));
        if (!catapult->OwnsCollision(hit.mesh))
            continue;
        catapult->Take(&ball);
        if (Sound* sound = board.host->resources->soundDropinshort)
            sound->Play(1.0f);
    }
}
