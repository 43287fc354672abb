/*
 * Runs the per-tick life of a ball: timers, fades, physics, contacts, sound and the rider's pose.
 * Push only gathers force; Update hands it to the PhysicsBody, which proposes a new position kept
 * in a TickStep. The contact walks, trigger reports and gravity work on that step before it is
 * committed to position. The heading, pose and camera follow point are then worked out from the
 * committed motion, so the order of calls in Update matters. A frozen ball gets no further than
 * its timers.
 */
#include "game/ball/Ball.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/MathHelper.h"
#include "engine/core/MatrixMath.h"
#include "engine/core/Random.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/fx/GlueDrop.h"
#include "game/fx/Particle.h"
#include "game/board/GlobalResources.h"
#include "world/physics/BallAffector.h"
#include "world/physics/MeshAffector.h"
#include "world/physics/RayCast.h"

namespace {

constexpr float kFarPoint[3] = {100000.0f, 100000.0f, -100000.0f};
// Above this many dizzy ticks Push is ignored; from here down to 1 it works at a quarter of its
// strength.
constexpr int kDizzyNoPushTicks = 80;
constexpr int kDizzyImmunityTicks = 75;
constexpr float kScoreMarkDistance = 50.0f;
constexpr int kSkyRace = 11;
constexpr int kSparkleSpread = 25;
// A primed ball whose step along gravity is shorter than this has landed.
constexpr float kLandedStep = 2.0f;
constexpr float kGlueDrag = 0.96f;
constexpr float kGlueDropDepth = 30.0f;

void CountDown(int& ticks)
{
    if (ticks > 0)
        --ticks;
}

} // namespace

Ball::Ball(Board* board)
    : host(board ? board->host : nullptr), board(board), body(std::make_unique<PhysicsBody>(this))
{
    body->gravityDirection = Vector(0.0f, -1.0f, 0.0f);
    glareMaterial.SetDiffuse(Color(0.25f, 0.25f, 0.25f, 0.75f));
    whiteMaterial.SetDiffuse(Color(1.0f, 1.0f, 1.0f, 1.0f));
    whiteMaterial.SetEmissive(Color(1.0f, 1.0f, 1.0f, 1.0f));
}

Ball::~Ball()
{
    // Init starts these channels looping, so without a stop they would play on after the ball is
    // gone.
    if (rollChannel)
        rollChannel->Stop();
    if (sizzleChannel)
        sizzleChannel->Stop();
}

void Ball::Init()
{
    if (fadingOut || !host)
        return;
    if (host->resources->soundRoll) {
        rollChannel = host->resources->soundRoll->NextChannel();
        // The loop starts silent; Update sets its volume each tick from rollVolume and the
        // distance.
        if (rollChannel && rollChannel->HasBuffer())
            rollChannel->PlayLooping(0.0f);
    }
    rollVolume = 0.0f;
    if (host->raceIndex == kSkyRace && host->resources->soundSizzle) {
        sizzleChannel = host->resources->soundSizzle->NextChannel();
        if (sizzleChannel && sizzleChannel->HasBuffer())
            sizzleChannel->PlayLooping(0.0f);
    }
}

void Ball::SetTint(const Color& color)
{
    tint = color;
    glareMaterial.SetDiffuse(Color(color.r * 0.25f, color.g * 0.25f, color.b * 0.25f, color.a * 0.75f));
}

void Ball::SetPopupText(const char* text)
{
    popupText = std::make_unique<std::string>(text ? text : "");
    // CountDownTimers drops the text when this count reaches zero, so a new text restarts the full
    // display time.
    popupTicks = kPopupTicks;
}

void Ball::Push(float x, float y, float z, float pushStrength)
{
    if (fadingIn || stuck || noControlTicks > 0 || dizzyTicks > kDizzyNoPushTicks)
        return;
    // The factors multiply: a dizzy, shrunk ball gets 0.25 * 0.75 = 0.1875 of the push.
    float s = pushStrength;
    if (dizzyTicks > 0)
        s *= 0.25f;
    if (fadingOut)
        s *= 2.5f;
    if (shrunk)
        s *= 0.75f;
    // Several pushes in one tick add up until StepPhysics takes the sum and resets it.
    push += Vector(x, y, z) * s;
    // A zero push has no direction, so it must not overwrite the heading target.
    if (x != 0.0f || y != 0.0f || z != 0.0f) {
        float a = 0.0f, b = 0.0f;
        HeadingAxes(Vector(x, y, z), a, b);
        facingTarget = GlobalObjects::TheMathHelper().Heading(a, b, 0.0f, 0.0f);
        facingSet = true;
    }
}

void Ball::HeadingAxes(const Vector& v, float& a, float& b) const
{
    // Picks the two axes of the plane the ball rolls on, leaving out the one AlongGravityAxis
    // returns: x in mode 1, z in mode 2, otherwise y.
    switch (gravityMode) {
    case 1: a = -v.y; b = v.z; break;
    case 2: a = v.x; b = v.y; break;
    default: a = v.x; b = v.z; break;
    }
}

float Ball::AlongGravityAxis(const Vector& v) const
{
    switch (gravityMode) {
    case 1: return v.x;
    case 2: return v.z;
    default: return v.y;
    }
}

void Ball::UpdateCameraTarget(float x, float y, float z)
{
    Vector point(x, y, z);
    if (!cameraTargetSet) {
        cameraTarget = point;
        cameraTargetSet = true;
        return;
    }
    Vector d = point - cameraTarget;
    float length = d.Length();
    if (length <= 1.0f) {
        cameraTarget = point;
        return;
    }
    // Closes 5 percent of the gap per call: 100 units away, it moves 5. The snap within 1 unit
    // ends an approach that would otherwise never quite arrive.
    d.SetLength(length * 0.05f);
    cameraTarget += d;
}

void Ball::Update()
{
    // Runs before the frozen test, so dizziness, popups, sparkles and the tilt go on while the
    // ball is frozen.
    CountDownTimers();
    if (frozen)
        return;
    ScoreDistance();

    std::fill(std::begin(touchFlags), std::end(touchFlags), uint8_t(0));
    for (int& timer : triggerTimers)
        CountDown(timer);
    CountDown(noControlTicks);
    CountDown(noCollideTicks);

    if (fadingOut) {
        // From an alpha of 1 this takes 134 ticks, after which the ball is marked finished.
        alpha -= 0.0075f;
        if (alpha < 0.0f) {
            alpha = 0.0f;
            finished = true;
        }
    }
    CountDown(waterTicks);
    // inWater lasts as long as its timer, so setting the flag without waterTicks is undone here.
    if (waterTicks <= 0)
        inWater = false;
    if (!glueBlobs.empty())
        UpdateGlue();
    if (fadingIn) {
        alpha += 0.01f;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            fadingIn = false;
        }
    }

    // The affectors live for this one step; the walks tell their contacts from older ones.
    List noMeshes;
    // The empty list stands in when there is no board, so the affectors still get a valid list.
    MeshAffector level(board ? &board->collisionMeshes : &noMeshes);
    BallAffector others(board ? &board->balls : &noMeshes);
    level.response = response;
    level.landingTicks = kLandingTicks;
    others.bounce = bounce;
    TickStep step;
    step.levelAffector = &level;
    step.ballAffector = &others;
    body->ClearAffectors();
    // The two switches are separate: a ball with noCollideTicks passes through the level but still
    // meets other balls, while a fading one meets the level but no balls.
    if (noCollideTicks < 1)
        body->AddAffector(&level);
    if (!fadingOut)
        body->AddAffector(&others);
    StepPhysics(step);

    if (!fadingOut)
        FirstContactWalk(step);
    // StepPhysics cleared this flag, so if it is set here the first contact walk has just set it.
    if (dizziedThisTick)
        GrantFallImmunity(kDizzyImmunityTicks);
    // position still holds the old place at this point, so the difference is this tick's travel. A
    // primed ball that moved 1.5 units along gravity breaks; one that fell 5 goes on falling.
    if (primedToBreak && !fadingOut && std::fabs(AlongGravityAxis(step.newPosition - position)) < kLandedStep)
        Break();
    if (!fadingOut) {
        ReportTriggerHits();
        SecondContactWalk(step);
    }
    ApplyGravity(step);

    SoundSystem* sounds = host && host->app ? host->app->soundSystem : nullptr;
    if (rollChannel && rollChannel->HasBuffer() && sounds)
        rollChannel->SetVolume(sounds->DistanceVolume(position.x, position.y, position.z) * rollVolume);

    blinkToggled = false;
    if (++blinkCount >= kBlinkPeriod) {
        blinkCount = 0;
        blink = !blink;
        // True for just the one tick on which blink flips.
        blinkToggled = true;
    }

    // Must be taken before position is overwritten. Wind is added after both this and the
    // transform, so it shifts the ball without counting as rolling, and it lasts one tick unless
    // set again.
    displacement = step.newPosition - position;
    position = step.newPosition;
    transform.SetPosition(position.x, position.y, position.z, true);
    position += wind;
    wind = Vector();

    // The listener array has MaxListeners entries, hence the bound. The follow point is updated
    // further down, so the listener trails it by a tick.
    if (HasPlayer() && sounds && playerNumber < SoundSystem::MaxListeners)
        sounds->listeners[playerNumber] = followPoint;

    // Turns toward the target left by a Push or by the last tick's motion. Only then is the target
    // replaced by the heading of this tick's motion, which a later Push may override.
    TurnFacing();
    float a = 0.0f, b = 0.0f;
    HeadingAxes(displacement, a, b);
    facingTarget = GlobalObjects::TheMathHelper().Heading(a, b, 0.0f, 0.0f);
    facingSet = false;

    UpdateSortKey();
    if (!fadingOut)
        UpdatePose();
    UpdateFollowPoint();
    // Comes last, so the step just committed and the wind cannot shift the ball off its teleport
    // point.
    if (teleport) {
        position = teleportPoint;
        teleport = false;
    }
}

void Ball::CountDownTimers()
{
    // Loses 2 percent a tick, so from 1 it falls below 0.01 and goes silent after about 228 ticks.
    sizzle *= 0.98f;
    if (sizzle < 0.01f)
        sizzle = 0.0f;
    CountDown(sparkleTicks);
    CountDown(dizzyTicks);
    CountDown(fallImmunityTicks);
    if (sizzleChannel && sizzleChannel->HasBuffer())
        sizzleChannel->SetVolume(sizzle);

    if (sparkleTicks > 0 && board) {
        // The particle draws its fade first; then the creator places it.
        auto* star = new Particle(host ? host->resources : nullptr);
        Random& random = GlobalObjects::TheRandom();
        float offset[3];
        for (float& o : offset) {
            o = float(random.Get(kSparkleSpread));
            if (random.Get(2) == 1)
                o = -o;
        }
        star->position = position + Vector(offset[0], offset[1], offset[2]);
        board->effects.Add(star);
    }

    // The rodent leans over to the new gravity one degree a tick.
    const float tiltXEnd = gravityMode == 1 ? -90.0f : 0.0f;
    const float tiltZEnd = gravityMode == 2 ? -90.0f : 0.0f;
    // The max and min stop the last step at the end angle: from -89.5 toward -90 it lands on -90
    // rather than -90.5. A tilt already at its end stays there.
    tiltX = tiltX > tiltXEnd ? std::max(tiltX - 1.0f, tiltXEnd) : std::min(tiltX + 1.0f, tiltXEnd);
    tiltZ = tiltZ > tiltZEnd ? std::max(tiltZ - 1.0f, tiltZEnd) : std::min(tiltZ + 1.0f, tiltZEnd);

    CountDown(shakeTicks);
    CountDown(spawnGraceTicks);
    CountDown(gravityFactorTicks);
    // The factor returns to 1 on every tick without a running timer, so whoever sets it must set
    // gravityFactorTicks as well.
    if (gravityFactorTicks <= 0)
        gravityFactor = 1.0f;
    if (popupTicks > 0 && --popupTicks == 0)
        popupText.reset();
}

void Ball::ScoreDistance()
{
    PlayerRecord* record = board ? board->RecordOf(playerNumber) : nullptr;
    if (!record || !reports)
        return;
    if (remarkScore) {
        scoreMark = position;
        remarkScore = false;
    }
    // Measures the straight line from the mark, not the path rolled, so circling within 50 units
    // earns nothing.
    if ((position - scoreMark).Length() > kScoreMarkDistance && !record->stopped) {
        record->score += host->ScaleScore(1.0f);
        remarkScore = true; // the next tick's position becomes the mark
    }
}

void Ball::StepPhysics(TickStep& step)
{
    previousPosition = position;
    step.pushTaken = push;
    // Cleared once taken, so each push acts for a single step; the amount stays in step.pushTaken.
    push = Vector();
    step.velocityBefore = body->velocity;
    body->speedCap = speedCap;
    body->radius = radius;
    step.newPosition = body->Move(position, step.pushTaken, Vector(radius, radius, radius), kStepSeconds);
    // Move has run all the same, so the body has processed the step, but the ball is held in
    // place. A merely stuck ball keeps its velocity; the block below zeroes it for the other two
    // cases.
    if (stuck || fadingIn || respawnHold)
        step.newPosition = position;
    // Nor does a ball waiting on its safe spot fall: over a spot above the floor its flight
    // would otherwise prime it, and it would shatter where it waits.
    if (fadingIn || respawnHold) {
        body->velocity = Vector();
        body->airborneTime = 0.0f;
    }
    AdvanceRunPhase(step.newPosition);
    // The affectors are locals of Update, so the body must not keep pointers to them past this
    // tick.
    body->ClearAffectors();
    rollVolume *= 0.99f;
    dizziedThisTick = false;
}

void Ball::ReportTriggerHits()
{
    if (!reports || !board)
        return;
    // A reaction may move the ball again and so refill the body's list; walk this step's.
    std::vector<TriggerHit> hits = body->triggerHits;
    for (const TriggerHit& hit : hits)
        board->OnBallEvent(this, hit);
}

void Ball::UpdateGlue()
{
    int touching = 0;
    for (GlueBlob& blob : glueBlobs) {
        // The height of (0, 0, -radius) through the blob's matrix: of that matrix only the
        // elements (2, 1) and (3, 1) count.
        const float* face = BlobFace(blob).Data();
        const float* ball = transform.Data();
        const float pointY = -radius * MatrixProductElement(face, ball, 2, 1) + MatrixProductElement(face, ball, 3, 1);
        // With a radius of 35, a blob touches when its point lies more than 17.5 below the ball's
        // centre.
        if (position.y - radius * 0.5f > pointY) {
            ++touching;
            // Wear drops only when contact begins, not on each tick of it, so a blob with wear 3
            // is gone at its third touch.
            if (!blob.touching)
                --blob.wear;
            blob.touching = true;
        } else {
            blob.touching = false;
        }
    }
    glueBlobs.erase(std::remove_if(glueBlobs.begin(), glueBlobs.end(), [](const GlueBlob& b) { return b.wear <= 0; }),
                    glueBlobs.end());
    // The drag is applied once per touching blob: two of them leave 0.96 * 0.96, about 0.92, of
    // the x and z velocity.
    for (int i = 0; i < touching; ++i) {
        body->velocity.x *= kGlueDrag;
        body->velocity.z *= kGlueDrag;
    }
    if (touching > 0 && GlobalObjects::TheRandom().Get(5) == 0 && body->velocity.Length() > 0.25f && board &&
        board->levelCollision) {
        Vector hit = RayCast(board->levelCollision, position, Vector(0.0f, -1.0f, 0.0f), 1.0f);
        // A drop falls only when the level lies within 2 units below the ball's underside, so a
        // ball in the air leaves none.
        if (std::fabs(position.y - hit.y) <= radius + 2.0f)
            board->effects.Add(new GlueDrop(host ? host->resources : nullptr,
                                            Vector(position.x, position.y - radius - kGlueDropDepth, position.z)));
    }
}

const Matrix& Ball::BlobFace(const GlueBlob& blob)
{
    // Rebuilds the matrix only when the direction has changed since the last call. The comparison
    // is by bytes, so 0 and -0 differ, which costs just a needless rebuild.
    if (!blob.faceKnown || std::memcmp(&blob.faceFor, &blob.direction, sizeof blob.direction) != 0) {
        blob.face = Matrix();
        blob.face.FaceDirection(blob.direction.x, blob.direction.y, blob.direction.z);
        blob.faceFor = blob.direction;
        blob.faceKnown = true;
    }
    return blob.face;
}

Matrix Ball::GlueBlobMatrix(const GlueBlob& blob) const
{
    Matrix place = transform;
    place.Multiply(BlobFace(blob)); // the blob's turn first, then the ball's transform
    return place;
}

void Ball::TurnFacing()
{
    const MathHelper& math = GlobalObjects::TheMathHelper();
    float h = math.Heading(facing[0], facing[1], 0.0f, 0.0f);
    const int turns = facingSet ? 15 : 3;
    // Takes up to 15 steps after a Push and up to 3 when the target comes from rolling, so
    // steering turns the ball faster. Comparing whole degrees ends the turn although the fractions
    // differ.
    for (int i = 0; i < turns && int(h) != int(facingTarget); ++i) {
        h += float(math.TurnDirection(int(h), int(facingTarget)));
        if (h >= 360.0f)
            h -= 360.0f;
        if (h < 0.0f)
            h += 360.0f;
    }
    const float radians = MathHelper::Radians(h);
    facing[0] = -std::sin(radians);
    facing[1] = std::cos(radians);
}

void Ball::UpdatePose()
{
    for (int subStep = 0; subStep < 3; ++subStep) {
        const float s = body->velocity.Length();
        // With a speed cap of 6, tumbling starts above 9. At speed 10 the spin is 5, so the lean
        // drops 5 per sub-step and 15 per tick, wrapping at -180.
        if (s > 1.5f * speedCap) {
            tumbling = true;
            spinSpeed = s * 0.5f;
            leanAngle -= spinSpeed;
            if (leanAngle < -180.0f)
                leanAngle += 360.0f;
            lostFooting = true;
            continue;
        }
        if (holdPose)
            continue;
        // The max makes the spin exactly 0 in the end, which the == 0.0f tests below rely on. A
        // spin of 5 takes about 100 sub-steps to run down.
        spinSpeed = std::max(spinSpeed - 0.05f, 0.0f);
        tumbling = false;
        // Speed carries the lean up by a fifth of itself, while the fixed 0.5 below pulls it back;
        // without spin the two balance at speed 2.5.
        leanAngle += s / 5.0f;
        if (leanAngle > 100.0f) {
            lostFooting = true;
            leanAngle -= 1.0f;
        }
        leanAngle -= spinSpeed + 0.5f;
        if (lostFooting && spinSpeed == 0.0f)
            leanAngle -= 1.0f;
        // Once lost, the footing returns only here, after the lean has dropped below -45 and the
        // spin has ended. That wide gap from the limit of 100 keeps the state from flickering.
        if (leanAngle < -45.0f && spinSpeed == 0.0f) {
            lostFooting = false;
            leanAngle += 2.0f;
        }
        // Brings a backward lean up to zero again. At rest all three quarters apply, 0.75 against
        // the 0.5 taken above, for a net 0.25 per sub-step.
        if (leanAngle < 0.0f && !lostFooting && spinSpeed == 0.0f) {
            leanAngle += 0.25f;
            if (s / 5.0f < 4.0f)
                leanAngle += 0.25f;
            if (s / 5.0f < 2.0f)
                leanAngle += 0.25f;
        }
    }
}

void Ball::UpdateFollowPoint()
{
    if (HasPlayer()) {
        followPoint += (position - followPoint) * followFactor;
        if (!reports) {
            followFactor *= 0.85f; // the camera lets a falling ball go
        } else {
            // The floor gives the growth by tenths something to start from: from 0.01 the factor
            // is back at 1 after 49 ticks, so the camera eases in again.
            if (followFactor <= 0.01f)
                followFactor = 0.01f;
            followFactor = std::min(followFactor * 1.1f, 1.0f);
        }
    }
    if (snapFollow) {
        followPoint = position;
        snapFollow = false;
    }
}

void Ball::AdvanceRunPhase(const Vector& newPosition)
{
    float run = (position - newPosition).Length() / 5.0f;
    // Travel under 0.25 units does not move the legs, and travel over 1 unit counts as 1. A step
    // of 0.6 adds 0.12 to the phase.
    if (run < 0.05f)
        run = 0.0f;
    if (run > 0.2f)
        run = 0.2f;
    runPhase += run;
    // Wraps to 1, not 0: 4.1 becomes 1.1, so the repeating part of the cycle is 1 to 4.
    if (runPhase >= 4.0f)
        runPhase -= 3.0f;
}

void Ball::UpdateSortKey()
{
    // Doubles are needed because the sum is around 3e10, where neighbouring floats are 2048 apart
    // and close balls would get equal keys. The root is left out, as squares keep the same order.
    const double dx = double(position.x) - kFarPoint[0];
    const double dy = double(position.y) - kFarPoint[1];
    const double dz = double(position.z) - kFarPoint[2];
    sortKey = int64_t(dx * dx + dy * dy + dz * dz);
}
