#include "tools/racepilot/RacePilot.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/BreakableBridge.h"
#include "game/objects/Lifter.h"
#include "game/objects/MouseTrap.h"
#include "game/objects/SpeedCylinder.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/level/PathSpline.h"

namespace {

// The pointer moves this far off the centre; only its direction counts.
constexpr float kHandReach = 20.0f;
// Mouse traps and enemy balls this far ahead (or a little behind) and to either side are passed
// this far off the centre line, on their other side.
constexpr float kDodgeAhead = 350.0f;
constexpr float kDodgeBehind = -60.0f;
constexpr float kDodgeWide = 200.0f;
constexpr float kDodgeOffset = 110.0f;
// An enemy ball closer than this (beyond both radii) is rolled round.
constexpr float kCloseRoom = 50.0f;
// Safe spots this near a stretch of the locus belong to it.
constexpr float kSpotReach = 500.0f;
// A ball this far off its segment has been put back somewhere else (a respawn).
constexpr float kLostDistance = 300.0f;
// A lifter this far ahead on the route is waited for at its edge; a ball this near its middle
// (and above it) rides it. The wait ends when the lifter is down with this many ticks to spare.
constexpr float kLifterAhead = 260.0f;
constexpr float kLifterHalf = 70.0f;
constexpr float kLifterEdge = 10.0f;
constexpr float kRideHeight = 60.0f;
constexpr int kBoardingTicks = 45;
constexpr float kHoldSpeed = 1.5f;
// A speed cylinder this far ahead is rolled onto slowly and stood on until it fires.
constexpr float kCylinderAhead = 200.0f;
constexpr float kCylinderWide = 120.0f;
// Velocity errors below this are left alone.
constexpr float kSteerDeadZone = 0.15f;
// How far ahead the pilot looks for the next turn, and how sharp a turn slows it fully.
constexpr float kTurnLookAhead = 320.0f;
constexpr float kSharpTurnCosine = 0.2f;
// A hammer swinging at a point this far ahead (and no farther to the side) makes the pilot wait;
// one aimed at the ball itself (nearer) it runs away from.
constexpr float kStrikeAheadFrom = 60.0f;
constexpr float kStrikeAheadTo = 260.0f;
constexpr float kStrikeWide = 140.0f;
// On a wall: how hard a height error is steered against.
constexpr float kWallHeightGain = 0.1f;

float Ground(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vector Flat(Vector v)
{
    v.y = 0.0f;
    return v;
}

Vector Unit(Vector v)
{
    v.y = 0.0f;
    float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vector();
}

float Fraction(const Vector& p, const Vector& a, const Vector& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
    if (length2 <= 0.0f)
        return 0.0f;
    return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
}

Vector Lerp(const Vector& a, const Vector& b, float t) { return a + (b - a) * t; }

float ToSegment(const Vector& p, const Vector& a, const Vector& b) { return Ground(p, Lerp(a, b, Fraction(p, a, b))); }

// The point distance further along the route than p's foot on the segment.
Vector Ahead(const std::vector<Vector>& route, size_t segment, const Vector& p, float distance)
{
    Vector from = Lerp(route[segment], route[segment + 1], Fraction(p, route[segment], route[segment + 1]));
    for (size_t s = segment; s + 1 < route.size(); ++s) {
        const float left = Ground(from, route[s + 1]);
        if (left >= distance && left > 0.0f)
            return Lerp(from, route[s + 1], distance / left);
        distance -= left;
        from = route[s + 1];
    }
    // Past the goal end: keep going the way the last segment runs.
    return route.back() + Unit(route.back() - route[route.size() - 2]) * distance;
}

} // namespace

RacePilot::RacePilot(GameApp& game, Board& board, int player) : game(game), board(board), player(player)
{
    PathSpline* locus = board.levelWorld ? board.levelWorld->FindPath("CAMERALOCUS") : nullptr;
    std::vector<Vector> line;
    for (int i = 0; locus && i < locus->PointCount(); ++i) {
        Vector p(locus->xValues[size_t(i)], 0.0f, locus->zValues[size_t(i)]);
        if (line.empty() || Ground(line.back(), p) > 1.0f)
            line.push_back(p);
    }
    // The locus joins the pieces' starts and so cuts across corners; the safe spots lie on the
    // floor (in the middle of each piece and of each corner), so the route passes through those
    // beside each stretch of it. Spots marked for another gravity lie on walls: left out.
    std::vector<Vector> spots;
    for (int i = 0; i < board.safeSpots.Count(); ++i) {
        const auto* marker = static_cast<const MeshMarker*>(board.safeSpots.Get(i));
        if (marker->name.find('[') == std::string::npos)
            spots.emplace_back(marker->position[0], 0.0f, marker->position[2]);
    }
    // Each spot joins the stretch it lies nearest (the earlier one on a tie), in order along it.
    std::vector<std::vector<std::pair<float, Vector>>> beside(line.size());
    for (const Vector& spot : spots) {
        size_t nearest = 0;
        float best = 1e30f;
        for (size_t s = 0; s + 1 < line.size(); ++s) {
            const float d = ToSegment(spot, line[s], line[s + 1]);
            if (d < best) {
                best = d;
                nearest = s;
            }
        }
        if (best < kSpotReach && line.size() >= 2)
            beside[nearest].emplace_back(Fraction(spot, line[nearest], line[nearest + 1]), spot);
    }
    for (size_t s = 0; s + 1 < line.size(); ++s) {
        route.push_back(line[s]);
        std::sort(beside[s].begin(), beside[s].end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& b : beside[s])
            route.push_back(b.second);
    }
    if (!line.empty())
        route.push_back(line.back());
}

Ball* RacePilot::PilotBall() const
{
    PlayerRecord* record = player >= 0 && player < GameApp::PlayerCount ? game.players[player] : nullptr;
    return record ? record->ball : nullptr;
}

void RacePilot::FollowSegment(const Vector& at)
{
    // Normally the ball moves on to one of the next segments; after a respawn it may be
    // anywhere before them.
    const size_t last = route.size() - 2;
    if (ToSegment(at, route[segment], route[segment + 1]) > kLostDistance) {
        float best = 1e30f;
        for (size_t s = 0; s <= last; ++s) {
            float d = ToSegment(at, route[s], route[s + 1]);
            if (d < best) {
                best = d;
                segment = s;
            }
        }
        return;
    }
    for (size_t s = segment + 1; s <= last && s <= segment + 2; ++s) {
        if (ToSegment(at, route[s], route[s + 1]) < ToSegment(at, route[segment], route[segment + 1]))
            segment = s;
    }
}

Vector RacePilot::Wanted(const Ball& ball) const
{
    const Vector at = ball.position;
    const Vector forward = Unit(route[segment + 1] - route[segment]);
    const Vector target = Ahead(route, segment, at, kLookAhead) + Vector(forward.z, 0.0f, -forward.x) * Dodge(ball, forward);
    // Slow down for a turn ahead: compare the way here with the way a little further on.
    const Vector here = Unit(Ahead(route, segment, at, 20.0f) - Flat(at));
    const Vector there = Unit(Ahead(route, segment, at, kTurnLookAhead) - Ahead(route, segment, at, kTurnLookAhead - 40.0f));
    const float cosine = here.x * there.x + here.z * there.z;
    const float sharpness = std::clamp((1.0f - cosine) / (1.0f - kSharpTurnCosine), 0.0f, 1.0f);
    const float speed = HammerStrikesAhead(ball, forward) ? 0.0f : kTopSpeed + (kCornerSpeed - kTopSpeed) * sharpness;
    Vector desired = Unit(target - Flat(at)) * speed;
    // An enemy ball up close is rolled round, not pushed against: along its side, a little away.
    for (int i = 0; i < board.balls.Count(); ++i) {
        auto* other = static_cast<Ball*>(board.balls.Get(i));
        if (other == &ball || other->HasPlayer() || other->fadingOut)
            continue;
        const Vector away = Flat(at - other->position);
        if (away.Length() > ball.radius + other->radius + kCloseRoom)
            continue;
        const Vector out = Unit(away);
        Vector round(-out.z, 0.0f, out.x);
        if (round.x * desired.x + round.z * desired.z < 0.0f)
            round = round * -1.0f;
        desired = Unit(round + out * 0.5f) * kTopSpeed;
        break;
    }
    Vector velocity = ball.body->velocity;
    if (ball.gravityMode == 0) {
        velocity.y = 0.0f;
    } else {
        // In the wall's plane: along the course, and back to the height the ride began at.
        (ball.gravityMode == 1 ? desired.x : desired.z) = 0.0f;
        (ball.gravityMode == 1 ? velocity.x : velocity.z) = 0.0f;
        desired.y = std::clamp((wallHeight - at.y) * kWallHeightGain, -speed, speed);
    }
    Vector error = desired - velocity;
    const float length = error.Length();
    if (length < kSteerDeadZone)
        return Vector();
    // The board turns the push round for gravity along z; the hand turns it back.
    return error * ((ball.gravityMode == 2 ? -1.0f : 1.0f) / length);
}

bool RacePilot::WaitForLifter(const Ball& ball, Vector& holdAt) const
{
    const Vector at = ball.position;
    const Vector forward = Unit(route[segment + 1] - route[segment]);
    int slot = board.levelObjects.NextCursor();
    for (void* item = board.levelObjects.First(slot); item; item = board.levelObjects.Next(slot)) {
        auto* object = static_cast<MeshWorld*>(item);
        if (auto* cylinder = dynamic_cast<SpeedCylinder*>(object)) {
            const Vector rel = Flat(cylinder->position - at);
            const float along = rel.x * forward.x + rel.z * forward.z;
            const float lateral = rel.z * forward.x - rel.x * forward.z;
            if (along > -ball.radius && along < kCylinderAhead && std::fabs(lateral) < kCylinderWide) {
                holdAt = Flat(cylinder->position);
                return true;
            }
            continue;
        }
        auto* lifter = dynamic_cast<Lifter*>(object);
        if (!lifter)
            continue;
        const Vector rel = Flat(lifter->position - at);
        const float height = at.y - lifter->position.y;
        if (std::fabs(rel.x) < kLifterHalf && std::fabs(rel.z) < kLifterHalf && height > 0.0f && height < kRideHeight) {
            // Riding: keep to its middle until it is up.
            holdAt = Flat(lifter->position);
            return lifter->state != Lifter::Top;
        }
        const float along = rel.x * forward.x + rel.z * forward.z;
        const float lateral = rel.z * forward.x - rel.x * forward.z;
        if (along < 0.0f || along > kLifterAhead || std::fabs(lateral) > kLifterHalf)
            continue;
        // A ball already past the waiting place goes on while the lifter is down.
        const float wait = kLifterHalf + kLifterEdge + ball.radius;
        if (lifter->state == Lifter::Bottom && (lifter->timer > kBoardingTicks || along < wait))
            return false;
        holdAt = Flat(lifter->position - forward * wait);
        return true;
    }
    return false;
}

bool RacePilot::HammerStrikesAhead(const Ball& ball, const Vector& forward) const
{
    for (int i = 0; i < board.levelObjects.Count(); ++i) {
        const auto* hammer = dynamic_cast<const BonkHammer*>(static_cast<MeshWorld*>(board.levelObjects.Get(i)));
        if (!hammer || !hammer->chasing || hammer->attackState != BonkHammer::Swinging)
            continue;
        const Vector rel = Flat(hammer->handleTarget - ball.position);
        const float along = rel.x * forward.x + rel.z * forward.z;
        const float lateral = std::fabs(rel.x * forward.z - rel.z * forward.x);
        if (along > kStrikeAheadFrom && along < kStrikeAheadTo && lateral < kStrikeWide)
            return true;
    }
    return false;
}

std::vector<Vector> RacePilot::Hazards() const
{
    std::vector<Vector> hazards;
    for (int i = 0; i < board.mouseTraps.Count(); ++i)
        hazards.push_back(static_cast<MouseTrap*>(board.mouseTraps.Get(i))->position);
    // A bridge a saw cut (hanging or gone) is passed on the one beside it.
    for (int i = 0; i < board.attachedObjects.Count(); ++i) {
        auto* bridge = dynamic_cast<BreakableBridge*>(static_cast<MeshWorld*>(board.attachedObjects.Get(i)));
        if (bridge && bridge->Cracked())
            hazards.push_back(bridge->position);
    }
    for (int i = 0; i < board.balls.Count(); ++i) {
        auto* other = static_cast<Ball*>(board.balls.Get(i));
        if (!other->HasPlayer() && !other->fadingOut)
            hazards.push_back(other->position);
    }
    return hazards;
}

float RacePilot::Dodge(const Ball& ball, const Vector& forward) const
{
    const Vector side(forward.z, 0.0f, -forward.x);
    float offset = 0.0f, nearest = 1e30f;
    for (const Vector& hazard : Hazards()) {
        const Vector rel = Flat(hazard - ball.position);
        const float along = rel.x * forward.x + rel.z * forward.z;
        const float lateral = rel.x * side.x + rel.z * side.z;
        if (along < kDodgeBehind || along > kDodgeAhead || std::fabs(lateral) > kDodgeWide)
            continue;
        const float distance = rel.Length();
        if (distance < nearest) {
            nearest = distance;
            // The side is the centre line's far side from the hazard, wherever the ball is now:
            // a ball that drifted past the line turns back round the hazard, not into it.
            const Vector fromLine = Flat(hazard - route[segment]);
            offset = fromLine.x * side.x + fromLine.z * side.z >= 0.0f ? -kDodgeOffset : kDodgeOffset;
        }
    }
    return offset;
}

void RacePilot::PushToward(const Ball& ball, const Vector& ground)
{
    platform::System& system = platform::CurrentSystem();
    const int cx = game.windowWidth / 2, cy = game.windowHeight / 2;
    if (ground.Length() == 0.0f || !game.graphics) {
        system.SetCursorPos(cx, cy);
        return;
    }
    const Vector a = game.graphics->Project(ball.position);
    const Vector b = game.graphics->Project(ball.position + ground * 50.0f);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f)
        system.SetCursorPos(cx + int(std::lround(dx / length * kHandReach)), cy + int(std::lround(dy / length * kHandReach)));
    else
        system.SetCursorPos(cx, cy);
}

void RacePilot::Steer()
{
    Ball* ball = PilotBall();
    if (!ball || !HasRoute())
        return;
    FollowSegment(ball->position);
    if (ball->gravityMode != lastGravityMode || ball->respawnHold)
        wallHeight = ball->position.y;
    lastGravityMode = ball->gravityMode;
    Vector holdAt;
    if (WaitForLifter(*ball, holdAt)) {
        Vector desired = Flat(holdAt - ball->position);
        if (desired.Length() > kHoldSpeed)
            desired = Unit(desired) * kHoldSpeed;
        const Vector error = desired - Flat(ball->body->velocity);
        PushToward(*ball, error.Length() < kSteerDeadZone ? Vector() : Unit(error));
        return;
    }
    PushToward(*ball, Wanted(*ball));
}

float RacePilot::NearestHazard() const
{
    Ball* ball = PilotBall();
    float nearest = 1e9f;
    for (const Vector& hazard : ball ? Hazards() : std::vector<Vector>())
        nearest = std::min(nearest, Ground(ball->position, hazard));
    return nearest;
}
