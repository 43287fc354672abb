// What interrupts a ball's run: dizziness, breaking into pieces, the respawn on a safe spot,
// the gravity modes, shrinking and the shake of a blast.
#include "game/ball/Ball.h"
#include "game/ball/BallShard.h"

#include <cmath>
#include <strings.h>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/fx/Particle.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshMarker.h"
#include "world/physics/RayCast.h"
#include "world/view/Camera.h"

namespace {

constexpr int kDizzyTicks = 100;
constexpr float kBlastReach = 500.0f;
constexpr float kBlastUnitsPerTick = 75.0f;
constexpr float kShrunkRadius = 13.0f;
constexpr float kShrunkSpeedCap = 2.5f;
constexpr int kPieceCount = 3;
constexpr float kPieceResponse = 0.01f;
constexpr float kPieceBounce = 0.5f;
constexpr float kPieceLift = 2.0f;
// An arena spot needs level floor this close below it.
constexpr float kArenaFloorReach = 40.0f;
// Without an acceptable safe spot the respawn gives up after this many random picks (arena).
constexpr int kArenaPickLimit = 1000;

struct GravityModeRow {
    Vector direction;
    Vector up;          // a respawned ball sits one radius this way from its spot
    const char* mark;   // the safe-spot mark of the mode, or null for none
    int axisMode;       // the transform's
};

constexpr int kGravityModeCount = 3;
const GravityModeRow kGravityModes[kGravityModeCount] = {
    {{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, nullptr, OrientedTransform::AxisY},
    {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, "[X]", OrientedTransform::AxisX},
    {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, "[Z]", OrientedTransform::AxisZ},
};

// A mode outside the table, such as -1 or 3, becomes 0, gravity along -y.
int ModeIndex(int mode) { return mode >= 0 && mode < kGravityModeCount ? mode : 0; }

void Play(Sound* sound, float volume)
{
    if (sound)
        sound->Play(volume);
}

// The rules of one safe-spot search; the mark and partner rules always hold.
struct SafeSearch {
    bool tagRule;
    bool heightRule;
};

// Searches relax in this order. Mode 0: tag and height twice, tag alone, then neither (the tag
// is cleared); modes 1 and 2: tag and height, then height alone (the tag is cleared), then
// neither from the fifth.
constexpr int kSearchCount = 5;
constexpr SafeSearch kSearches[2][kSearchCount] = {
    {{true, true}, {true, true}, {true, false}, {false, false}, {false, false}},
    {{true, true}, {false, true}, {false, true}, {false, true}, {false, false}},
};

// Compares from the first parenthesis of the name on, ignoring case, so a name without one matches
// only an empty tag.
bool TagMatches(const std::string& name, const std::string& tag, int mode)
{
    if (tag.empty())
        return true;
    const size_t open = name.find('(');
    if (open == std::string::npos)
        return false;
    const char* rest = name.c_str() + open;
    // Mode 0 looks at two characters only: with the tag (A1) the name Spot(a2) passes, as both
    // begin with an opening parenthesis and an a. In modes 1 and 2 everything from the parenthesis
    // on has to agree, and the same name fails.
    return mode == 0 ? strncasecmp(rest, tag.c_str(), 2) == 0 : strcasecmp(rest, tag.c_str()) == 0;
}

bool MarkMatches(const std::string& name, int mode)
{
    // Mode 0 has no mark of its own, so it takes the markers that carry neither of the others; its
    // null mark must not reach the find below.
    if (mode == 0)
        return name.find("[Z]") == std::string::npos && name.find("[X]") == std::string::npos;
    return name.find(kGravityModes[mode].mark) != std::string::npos;
}

// Not lower than the ground by more than reach, along gravity.
bool HighEnough(const Vector& spot, const Vector& ground, float reach, int mode)
{
    // Up is +x in mode 1 and -z in mode 2, hence the turned comparison: with ground.z 100 and a
    // reach of 28, a spot at z 128 passes and one at 129 is too low.
    switch (mode) {
    case 1: return spot.x >= ground.x - reach;
    case 2: return spot.z <= ground.z + reach;
    default: return spot.y >= ground.y - reach;
    }
}

Vector MarkerPoint(const MeshMarker* marker)
{
    return Vector(marker->position[0], marker->position[1], marker->position[2]);
}

// A ball waiting on a spot sits exactly one radius from its marker, so "within the radius"
// takes the radius itself, with room for the rounding of the placement.
constexpr float kOnSpotRounding = 0.01f;

bool WithinReach(const Ball* other, const Vector& spot, float reach)
{
    return (other->position - spot).Length() <= reach + kOnSpotRounding;
}

} // namespace

void Ball::GrantFallImmunity(int ticks)
{
    // The longer grant wins: with 30 ticks left, a grant of 10 leaves 30.
    fallImmunityTicks = std::max(fallImmunityTicks, ticks);
    highFallCounter = 0;
}

void Ball::GetDizzy()
{
    dizziedThisTick = true;
    // Speed along x and z is halved while speed along y grows by a quarter: (4, -2, 6) becomes (2,
    // -2.5, 3).
    body->velocity.x *= 0.5f;
    body->velocity.z *= 0.5f;
    body->velocity.y *= 1.25f;
    Play(host ? host->resources->soundTweet : nullptr, 1.0f);
    dizzyTicks = kDizzyTicks;
    StarBurst();
    if (PlayerRecord* record = board ? board->RecordOf(playerNumber) : nullptr)
        record->dizziedBalls += 1;
}

void Ball::Break()
{
    Shatter(nullptr);
}

void Ball::BreakWithPieces(const std::vector<Vector>& points)
{
    Shatter(&points);
}

// The common end of Break and BreakWithPieces; points, when given, say where the pieces start. The
// board hears of the break first, then come the sound, the shake of other balls, the pieces and
// the stars. Respawn clears finished, which lets the ball break again.
void Ball::Shatter(const std::vector<Vector>* points)
{
    // A piece cannot break again; a ball that already broke (or fell out) this tick is not
    // reported twice.
    if (fadingOut || finished)
        return;
    popupText.reset();
    if (board)
        board->OnBallBroken(this);
    finished = true;
    // A ball still shaking from a blast is reported and finished like any other, but makes no
    // sound, pieces or stars and sets off no further ShakeBalls.
    if (shakeTicks > 0)
        return; // no second shatter in a row

    Sound* sound = nullptr;
    if (host) {
        const GlobalResources& res = *host->resources;
        sound = sizzle >= 1.0f ? res.soundExplode : shrunk ? res.soundBallbreaksmall : res.soundBallbreak;
    }
    Play(sound, 1.0f);
    if (board) {
        board->ShakeBalls(position.x, position.y, position.z);
        // Pieces placed by the caller keep the ordinary gravity.
        SpawnPieces(kPieceCount, points, points ? 0 : ModeIndex(gravityMode));
    }
    StarBurst();
}

// Each piece takes over the ball's velocity, tint and radius, is pushed up against its own gravity
// and goes to the board's extraBalls. The mode indexes kGravityModes directly, so it must be 0, 1
// or 2.
void Ball::SpawnPieces(int count, const std::vector<Vector>* points, int mode)
{
    if (!board)
        return;
    Random& random = GlobalObjects::TheRandom();
    for (int i = 0; i < count; ++i) {
        auto* piece = new BallShard(board);
        // Makes Shatter and Respawn return at once for the piece.
        piece->fadingOut = true;
        piece->Init();
        piece->body->velocity = body->velocity;
        // A list shorter than count is allowed: with two points the third piece starts at the
        // ball's own position.
        const Vector start = points && size_t(i) < points->size() ? (*points)[size_t(i)] : position;
        piece->position = start;
        piece->transform.SetPosition(start.x, start.y, start.z, false);
        piece->SetTint(tint);
        piece->playerNumber = -1;
        piece->response = kPieceResponse;
        piece->bounce = kPieceBounce;
        piece->radius = radius;
        piece->SetGravityMode(mode);
        piece->Push(kGravityModes[mode].up * kPieceLift, piece->strength);
        piece->shellMesh = i + 1;
        board->extraBalls.Add(piece);
        const float a = float(random.Get(5, true));
        const float b = float(random.Get(10));
        const float c = float(random.Get(5, true));
        // The value b goes along the mode's up direction. If b is 6, the push is (a, 6, c) in mode
        // 0, (6, a, c) in mode 1 and (a, c, -6) in mode 2.
        if (mode == 1)
            piece->Push(b, a, c, piece->strength);
        else if (mode == 2)
            piece->Push(a, c, -b, piece->strength);
        else
            piece->Push(a, b, c, piece->strength);
    }
}

// Puts nine stars on a circle of the ball's radius and sends them outward. With a camera the
// circle lies in the plane of its right and up vectors and so faces the viewer; otherwise it lies
// in the world's x and y.
void Ball::StarBurst()
{
    if (!board)
        return;
    Vector right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    Graphics* graphics = host && host->app ? host->app->graphics : nullptr;
    if (graphics && graphics->camera) {
        right = graphics->camera->right;
        up = graphics->camera->up;
    }
    Random& random = GlobalObjects::TheRandom();
    // Ends at 320 because 360 would double the star at 0, which sits straight below the centre.
    for (int degrees = 0; degrees <= 320; degrees += 40) {
        const float theta = MathHelper::Radians(float(degrees));
        const Vector p = position + right * (std::sin(theta) * radius) - up * (std::cos(theta) * radius);
        auto* star = new Particle(host ? host->resources : nullptr);
        star->position = p;
        star->velocity = (p - position) * (1.0f / float(20 + random.Get(20)));
        board->effects.Add(star);
    }
}

// Clears what the last run left behind and puts the ball on a chosen spot, faded out and about to
// fade in. The shrunk flag, radius and speedCap are not touched here, so a shrunk ball comes back
// small.
void Ball::Respawn()
{
    if (fadingOut)
        return;
    const bool arena = host && host->arenaMode;
    // Must precede the placement below, which lifts the ball along the up direction of the current
    // mode.
    if (arena)
        SetGravityDown();
    respawnHold = true;
    highFallCounter = 0;
    runPhase = 0.0f;
    if (PlayerRecord* record = board ? board->RecordOf(playerNumber) : nullptr)
        record->brokenBalls += 1;
    popupText.reset();

    body->velocity = Vector();
    body->airborneTime = 0.0f;
    remarkScore = true;
    gravityFactor = 1.0f;
    reports = true;
    finished = false;
    primedToBreak = false;
    boardFlag = false;
    stuck = false;
    glueBlobs.clear();

    const MeshMarker* chosen = arena ? ChooseArenaSpot() : ChooseSafeSpot();
    const Vector spot = chosen ? MarkerPoint(chosen) : startMarker;
    // In mode 1 a spot at x 100 and a radius of 26 put the centre at x 126. The start marker is
    // lifted the same way when no spot was found.
    position = spot + kGravityModes[ModeIndex(gravityMode)].up * radius;
    transform.SetPosition(position.x, position.y, position.z, false);

    push = Vector();
    displacement = Vector();
    leanAngle = 0.0f;
    spinSpeed = 0.0f;
    lostFooting = false;
    tumbling = false;
    fadingIn = true;
    alpha = 0.0f;
    cameraTargetSet = false;
    spawnGraceTicks = kSpawnGraceTicks;
}

// Runs the searches from strict to loose and takes, from the first that finds any, the marker
// nearest to lastGround. Returns null without markers or when even the loosest search finds none.
const MeshMarker* Ball::ChooseSafeSpot()
{
    const List* spots = board ? &board->safeSpots : nullptr;
    const int count = spots ? spots->Count() : 0;
    if (count == 0)
        return nullptr;
    const int mode = ModeIndex(gravityMode);
    const Ball* partner = nullptr;
    if (host && host->partyMode && (playerNumber == 0 || playerNumber == 1)) {
        const PlayerRecord* other = board->RecordOf(1 - playerNumber);
        partner = other ? other->ball : nullptr;
    }
    const float reach = radius + 2.0f;
    const SafeSearch* searches = kSearches[mode == 0 ? 0 : 1];
    // Past the last search nothing will qualify: the caller falls back to the start.
    for (int s = 0; s < kSearchCount; ++s) {
        // This empties the ball's own field, so the tag stays gone for later respawns until
        // something sets it again.
        if (!searches[s].tagRule)
            safeTag.clear();
        const MeshMarker* chosen = nullptr;
        float best = 0.0f;
        for (int i = 0; i < count; ++i) {
            const auto* marker = static_cast<const MeshMarker*>(spots->Get(i));
            const Vector p = MarkerPoint(marker);
            if (searches[s].tagRule && !TagMatches(marker->name, safeTag, mode))
                continue;
            if (!MarkMatches(marker->name, mode))
                continue;
            if (partner && WithinReach(partner, p, radius))
                continue;
            if (searches[s].heightRule && !HighEnough(p, lastGround, reach, mode))
                continue;
            const float distance = (p - lastGround).Length();
            if (!chosen || distance < best) { // ties keep the earlier marker
                chosen = marker;
                best = distance;
            }
        }
        if (chosen)
            return chosen;
    }
    return nullptr;
}

// Tries random markers until one is acceptable; lastGround and the tag play no part. Null, after
// the last refused pick or without markers, sends Respawn to startMarker.
const MeshMarker* Ball::ChooseArenaSpot()
{
    const List* spots = board ? &board->safeSpots : nullptr;
    const int count = spots ? spots->Count() : 0;
    const bool shunPeople = host && host->partyMode && HasPlayer();
    for (int attempt = 0; count > 0 && attempt < kArenaPickLimit; ++attempt) {
        const auto* marker = static_cast<const MeshMarker*>(spots->Get(GlobalObjects::TheRandom().Get(count)));
        const Vector p = MarkerPoint(marker);
        bool refused = false;
        for (int i = 0; shunPeople && i < board->balls.Count() && !refused; ++i)
            refused = WithinReach(static_cast<const Ball*>(board->balls.Get(i)), p, radius);
        if (!refused && board->levelCollision) {
            // The ray goes along -y, which fits because Respawn has already set mode 0. A marker
            // at y 100 over floor at 55 is refused, over floor at 65 it is kept.
            const Vector floor = RayCast(board->levelCollision, p, Vector(0.0f, -1.0f, 0.0f), 1.0f);
            refused = p.y - floor.y > kArenaFloorReach;
        }
        if (!refused)
            return marker;
    }
    return nullptr;
}

// Sets gravityMode, the body's pull and the transform's roll plane together, so that the three
// agree.
void Ball::SetGravityMode(int mode)
{
    const GravityModeRow& row = kGravityModes[ModeIndex(mode)];
    gravityMode = ModeIndex(mode);
    body->gravityDirection = row.direction;
    // Resets only the drawn matrix; the accumulated roll in transform.rolling survives and returns
    // at the next Rebuild.
    transform.Identity();
    transform.axisMode = row.axisMode;
}

void Ball::SetGravityDown()
{
    SetGravityMode(0);
}

void Ball::SetGravityX()
{
    SetGravityMode(1);
}

void Ball::SetGravityZ()
{
    SetGravityMode(2);
}

void Ball::Shrink()
{
    shrunk = true;
    radius = kShrunkRadius;
    speedCap = kShrunkSpeedCap;
    if (host && host->resources->soundShrink) {
        SoundSystem* sounds = host->app ? host->app->soundSystem : nullptr;
        host->resources->soundShrink->Play(sounds ? sounds->DistanceVolume(position.x, position.y, position.z) : 1.0f);
    }
}

// A nearer blast shakes longer, one tick for each full 75 units inside the reach: at distance 125
// it is 375 / 75 = 5, and beyond 425 it rounds down to 0. A new blast within reach replaces the
// count still running, and while the count is above 0 Shatter leaves out its effects.
void Ball::ShakeFromBlast(float x, float y, float z)
{
    const float d = GlobalObjects::TheMathHelper().Distance(Vector(x, y, z), position);
    if (d < kBlastReach)
        shakeTicks = int((kBlastReach - d) / kBlastUnitsPerTick);
}
