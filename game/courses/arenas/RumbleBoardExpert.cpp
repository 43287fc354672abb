#include "game/courses/arenas/RumbleBoardExpert.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "game/courses/parts/ObjectBuilders.h"
#include "game/objects/Fan.h"
#include "world/level/MeshMarker.h"

namespace {

// A run starts as the timer reaches this and ends when it runs out; the pause after a run lasts
// up to kFanPauseSpread ticks more than the run.
constexpr int32_t kFanStartTick = 500;
constexpr int32_t kFanPauseSpread = 500;

const BinderRow<RumbleBoardExpert> kBinder[] = {
    {"FAN", Match::Prefix, true, BuildFan<FanKind::Arena>},
};

} // namespace

RumbleBoardExpert::RumbleBoardExpert(BoardHost* host) : ArenaBoard(host, 7) { binder = MarkerBinder(kBinder); }

void RumbleBoardExpert::Update()
{
    RumbleBoard::Update();
    if (!raceStarted)
        return;
    Random& random = GlobalObjects::TheRandom();
    // An arena without fans has no rota.
    if (--fanTimer == kFanStartTick && fans.Count() > 0)
        static_cast<Fan*>(fans.Get(random.Get(fans.Count())))->Reset(false);
    if (fanTimer <= 0) {
        for (int i = 0; i < fans.Count(); ++i)
            static_cast<Fan*>(fans.Get(i))->stopping = true;
        fanTimer = kFanTimerStart + random.Get(kFanPauseSpread);
    }
}
