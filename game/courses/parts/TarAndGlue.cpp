/*
 * Runs two hazards that act on the balls each tick. Update may add a bubble at one of the
 * collected points, then sends each ball down one of two paths: a stuck ball sinks until it
 * respawns, and a free one is tested against the gluebies. The results are written straight into
 * the ball and the gluebies. Bubble points have to be collected from the level first, or no bubble
 * rises from them.
 */
#include "game/courses/parts/TarAndGlue.h"

#include <strings.h>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "game/fx/TarBubble.h"
#include "game/objects/Gluebie.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

namespace {

constexpr int kBubbleHit = 10;
constexpr float kSinkPerTick = 0.25f;
constexpr int kSideBubbleChance = 15;
// A stuck ball is gone once it is this many radii below where it went in.
constexpr float kSinkRadii = 2.5f;
constexpr float kGlueDrag = 0.95f;
constexpr float kGlueReach = 60.0f;   // times the gluebie's size
constexpr int kBlobsPerTick = 3;
constexpr int kBlobWear = 6;

} // namespace

TarAndGlue::TarAndGlue(int chance) : bubbleChance(chance) {}

void TarAndGlue::CollectBubblePoints(MeshWorld& level)
{
    for (auto& marker : level.data->markers) {
        if (strncasecmp(marker->name.c_str(), "TarBubble", 9) == 0)
            bubblePoints.Add(marker.get());
    }
}

void TarAndGlue::Update(Board& board)
{
    // A level without bubble points has no tar to bubble.
    if (GlobalObjects::TheRandom().Get(bubbleChance) == kBubbleHit && bubblePoints.Count() > 0)
        board.effects.Add(new TarBubble(board.host->resources, bubblePoints));
    // Cleared before the balls are walked, so that busy ends the tick true just for gluebies that
    // hold a ball now.
    for (int i = 0; i < gluebies.Count(); ++i)
        static_cast<Gluebie*>(gluebies.Get(i))->busy = false;
    int slot = board.balls.NextCursor();
    for (void* item = board.balls.First(slot); item; item = board.balls.Next(slot)) {
        auto* ball = static_cast<Ball*>(item);
        if (ball->stuck)
            Sink(board, *ball);
        else
            Glue(board, *ball);
    }
}

void TarAndGlue::Sink(Board& board, Ball& ball)
{
    // With a radius of 20 the limit is 50 units down: 200 ticks reach it, and the strict test
    // below respawns the ball on the next one, if nothing else moves it.
    ball.position.y -= kSinkPerTick;
    Random& random = GlobalObjects::TheRandom();
    if (random.Get(kSideBubbleChance) == 1) {
        // Drawn into named values because C++ leaves the evaluation order of call arguments open.
        const float x = float(random.Get(100, true));
        const float z = float(random.Get(100, true));
        Vector side(x, 0.0f, z);
        side.SetLength(ball.radius + float(random.Get(10, true)));
        board.effects.Add(new TarBubble(board.host->resources, ball.position.x + side.x, ball.tarEntryHeight,
                                        ball.position.z + side.z));
    }
    if (ball.position.y < ball.tarEntryHeight - kSinkRadii * ball.radius)
        ball.Respawn();
}

void TarAndGlue::Glue(Board& board, Ball& ball)
{
    bool held = false;
    for (int g = 0; g < gluebies.Count(); ++g) {
        auto* gluebie = static_cast<Gluebie*>(gluebies.Get(g));
        // The reach grows with the gluebie: size 1.5 holds balls closer than 90 units.
        if (!ball.HasPlayer() || (ball.position - gluebie->centre).Length() >= kGlueReach * gluebie->size)
            continue;
        // Applied once per gluebie in reach, so two together leave 0.95 x 0.95 = 0.9025 of the
        // velocity.
        ball.body->velocity *= kGlueDrag;
        // The flag is rewritten after the loop, so here it still tells whether the ball was held
        // before; the sound marks entering the glue, not staying in it.
        if (!ball.boardFlag)
            PlayAtDistance(board, board.host->resources->soundGluestuck, ball.position);
        Random& random = GlobalObjects::TheRandom();
        for (int b = 0; b < kBlobsPerTick; ++b) {
            if (int(ball.glueBlobs.size()) >= kMaxGlueBlobs)
                continue;
            Ball::GlueBlob blob;
            const float x = float(random.Get(100, true));
            const float y = float(random.Get(100, true));
            const float z = float(random.Get(100, true));
            blob.direction = Vector(x, y, z);
            blob.direction.Normalize();
            blob.wear = kBlobWear;
            ball.glueBlobs.push_back(blob);
        }
        gluebie->busy = true;
        held = true;
    }
    ball.boardFlag = held;
}
