/*
 * Runs arena 4, where SPINNY markers become turntables through the binder and a ball touching an
 * N:SWIRL part is reported to its turntable.
 */
#include "game/courses/arenas/RumbleBoardDizzy.h"

#include "engine/app/App.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/Spinny.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

const BinderRow<RumbleBoardDizzy> kBinder[] = {
    {"SPINNY", Match::Prefix, false, BuildSpinny},
};

} // namespace

RumbleBoardDizzy::RumbleBoardDizzy(BoardHost* host) : ArenaBoard(host, 4) { binder = MarkerBinder(kBinder); }

RumbleBoardDizzy::~RumbleBoardDizzy() = default;

void RumbleBoardDizzy::LoadOwnWorlds()
{
    // Created before the set-up from markers, so it is ready when BuildSpinny runs.
    spinnyWorld = std::make_unique<MeshWorld>(app ? app->graphics : nullptr, "Levels\\Level3-Swirl");
}

void RumbleBoardDizzy::OnBallEvent(Ball* ball, const TriggerHit& hit)
{
    if (ball && hit.part && Matches(hit.part->name, "N:SWIRL", Match::Exact)) {
        // The touched part may not belong to a Spinny, in which case only the common reaction
        // follows.
        if (auto* spinny = TouchedObject<Spinny>(hit))
            spinny->Touch(ball);
    }
    RumbleBoard::OnBallEvent(ball, hit);
}
