/*
 * Runs a hammer that rises when called and then hunts balls in a cycle of swing, recoil and lift.
 * CallHammer brings it up to a waiting depth and Chase starts the cycle. A target is chosen only
 * when a lift ends, so the aim is fixed for the whole swing and a ball can roll clear of it. Each
 * update ends by placing the mesh from the head, the handle and the angle.
 */
#include "game/objects/BonkHammer.h"

#include <vector>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "world/physics/Geometry.h"

namespace {

constexpr const char* kWorldName = "levels\\level5-bonk";
constexpr int kCalledDepth = 150;
constexpr float kRiseFactor = 0.9f;
constexpr float kLiftStep = 10.0f;
constexpr float kStartSwing = 0.5f;
constexpr float kSwingGrowth = 1.15f;
constexpr float kStruck = 90.0f;
constexpr int kRecoilTicks = 25;
constexpr float kLead = 35.0f;
constexpr float kMasterLead = 36.5f;
constexpr float kShortestLead = 10.0f;
constexpr float kHeadShort = 200.0f;   // the head stops this far short of the blow
constexpr float kSmashReach = 80.0f;
constexpr float kPieceSpread = 90.0f;
constexpr int kPieceCount = 3;
constexpr int kMasterRace = 12;
constexpr float kNoBall = 999999.0f;

MeshTriangle GroundTriangle(const Vector& a, const Vector& b, const Vector& c)
{
    MeshTriangle t;
    const Vector corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        t.vertices[i].x = corners[i].x;
        t.vertices[i].y = corners[i].z;
    }
    return t;
}

} // namespace

BonkHammer::BonkHammer(Board* owner, const Vector& at)
    : LevelObject(owner, kWorldName), head(at), handle(at + Vector(10.0f, 0.0f, -10.0f)), impact(FindMarker("IMPACT"))
{
    BuildCollision();
    if (const MeshWorld* level = board->levelWorld) {
        safeSmack = level->FindMarker("HAMMERSAFESMACK");
        const Vector a1 = level->FindMarker("HAMMERAREA1"), a2 = level->FindMarker("HAMMERAREA2");
        const Vector a3 = level->FindMarker("HAMMERAREA3"), a4 = level->FindMarker("HAMMERAREA4");
        // The two triangles share the edge from marker 2 to 3, so markers 1 and 4 must lie on
        // opposite sides of it.
        area[0] = GroundTriangle(a1, a2, a3);
        area[1] = GroundTriangle(a2, a3, a4);
    }
    Turn();
}

void BonkHammer::CallHammer()
{
    if (!alertPending)
        return;
    alertPending = false;
    PlayNear(Resources().soundPopup, head);
    board->OnObjectEvent("BONKPOPUP");
}

void BonkHammer::Chase()
{
    if (chasing)
        return;
    chasing = true;
    attackState = Swinging;
    // Both targets are its own place, so the first swing falls where it stands.
    headTarget = head;
    handleTarget = handle;
    swingAngle = kStartSwing;
}

bool BonkHammer::InArea(const Vector& p) const
{
    return PointInTriangle2D(area[0], p.x, p.z) || PointInTriangle2D(area[1], p.x, p.z);
}

bool BonkHammer::Update()
{
    if (!alertPending) {
        // Called but not chasing, the depth goes back to 150 and then to 135 each tick, so the
        // hammer waits there. During a chase it runs 135, 121, 108 and on; cutting to int brings
        // it to exactly 0.
        if (!chasing && depth < kCalledDepth)
            depth = kCalledDepth;
        depth = int(float(depth) * kRiseFactor);
    }
    if (chasing) {
        switch (attackState) {
        case Lifting:
            swingAngle -= kLiftStep;
            if (swingAngle < 1.0f) {
                swingAngle = kStartSwing;
                attackState = Swinging;
                ChooseTarget();
            }
            break;
        case Swinging:
            // The angle must start above 0 to grow. From 0.5 it takes 38 ticks to reach 90, slow
            // at first and fast at the end.
            swingAngle *= kSwingGrowth;
            // The handle closes a third of its gap each tick and the head a fifth, so the hammer
            // turns to the blow before it gets there.
            handle += (handleTarget - handle) * (1.0f / 3.0f);
            head.x += (headTarget.x - head.x) / 5.0f;
            head.z += (headTarget.z - head.z) / 5.0f;
            if (swingAngle >= kStruck)
                Strike();
            break;
        case Recoiling:
            if (--recoilTimer <= 0)
                attackState = Lifting;
            break;
        }
    }
    Turn();
    return true;
}

void BonkHammer::ChooseTarget()
{
    Ball* target = nullptr;
    float best = kNoBall;
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        if (!ball->reports || ball->fadingIn || ball->spawnGraceTicks > 0 || !InArea(ball->position))
            continue;
        const float distance = (ball->position - head).Length();
        if (distance < best) {
            best = distance;
            target = ball;
        }
    }
    // The old targets stay, so with no ball in the area it strikes the same spot again.
    if (!target)
        return;
    float lead = board->host->raceIndex == kMasterRace ? kMasterLead : kLead;
    Vector blow;
    // Aims ahead of the ball by lead times its velocity and halves the lead while the blow falls
    // outside the area: 35, 17.5, then 8.75, which is under 10 and takes the safe spot. That ends
    // the loop even if the spot itself lies outside.
    for (;;) {
        blow = target->position + target->body->velocity * lead;
        if (lead <= kShortestLead)
            blow = safeSmack;
        handleTarget = blow;
        if (lead <= kShortestLead || InArea(blow))
            break;
        lead /= 2.0f;
    }
    Vector reach = blow - head;
    reach.SetLength(reach.Length() - kHeadShort);
    headTarget = head + reach;
}

void BonkHammer::Strike()
{
    PlayAt(Resources().soundThwomp, head, 1.0f);
    swingAngle = kStruck;
    attackState = Recoiling;
    recoilTimer = kRecoilTicks;
    // Read afresh for each blow, because TransformPoint overwrites it with the world position.
    impact = FindMarker("IMPACT");
    TransformPoint(impact, transform ? transform->Data() : Matrix().Data());
    Random& random = GlobalObjects::TheRandom();
    int slot = board->balls.NextCursor();
    for (void* item = board->balls.First(slot); item; item = board->balls.Next(slot)) {
        auto* ball = static_cast<Ball*>(item);
        if (ball->fadingOut || (ball->position - impact).Length() >= kSmashReach)
            continue;
        std::vector<Vector> pieces;
        for (int p = 0; p < kPieceCount; ++p) {
            const float x = float(random.Get(20, true));
            const float z = float(random.Get(20, true));
            Vector spread(x, 0.0f, z);
            // The random values set only the direction; the piece is aimed 90 from the impact.
            spread.SetLength(kPieceSpread);
            pieces.push_back(impact + spread);
        }
        ball->BreakWithPieces(pieces);
    }
    board->OnObjectEvent("BONKBASH");
    board->ShakeBalls(impact.x, impact.y, impact.z);
}

void BonkHammer::Turn()
{
    Matrix place;
    // Turned before it is moved, so the swing pivots on the model's origin; the tilt is 0 at the
    // blow.
    place.RotateX(kStruck - swingAngle);
    place.FaceDirection(handle.x - head.x, 0.0f, handle.z - head.z);
    place.Translate(head.x, head.y - float(depth), head.z);
    Place(place);
}
