#include "game/ball/Ball.h"
#include "game/ball/BallShard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/fx/GlueDrop.h"
#include "game/fx/Particle.h"
#include "platform/render/RenderDevice.h"
#include "shell/app/GlobalResources.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/level/MeshMarker.h"
#include "world/mesh/Model.h"
#include "world/physics/BallAffector.h"
#include "world/physics/MeshAffector.h"
#include "world/physics/RayCast.h"
#include "world/view/Camera.h"

namespace {

constexpr float kFarPoint[3] = {100000.0f, 100000.0f, -100000.0f};
constexpr int kDizzyTicks = 100;
constexpr int kDizzyNoPushTicks = 80;
constexpr int kDizzyImmunityTicks = 75;
constexpr float kScoreMarkDistance = 50.0f;
constexpr float kOffScreenMargin = 50.0f;
// A ball that fell past the course's limit and is still airborne after this long is finished
// even on screen: falling along the view it would otherwise never leave the screen.
constexpr float kLostFallSeconds = 3.0f;
constexpr float kBlastReach = 500.0f;
constexpr int kSquashBonus[] = {250, 500, 1000};
constexpr float kSquashRatio = 0.7f;
// Without a qualifying safe spot the respawn gives up after this many random picks (arena).
constexpr int kArenaPickLimit = 1000;

struct GravityModeRow {
    Vector direction;
    Vector up;          // one radius of this is added to a safe spot
    const char* mark;   // the safe-spot mark of the mode, or null for none
};

constexpr int kGravityModeCount = 3;
const GravityModeRow kGravityModes[kGravityModeCount] = {
    {{0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, nullptr},
    {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, "[X]"},
    {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, "[Z]"},
};

void CountDown(int& ticks)
{
    if (ticks > 0)
        --ticks;
}

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void Play(Sound* sound, float volume)
{
    if (sound)
        sound->Play(volume);
}

int ModeIndex(int mode) { return mode >= 0 && mode < kGravityModeCount ? mode : 0; }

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
        if (rollChannel && rollChannel->HasBuffer())
            rollChannel->PlayLooping(0.0f);
    }
    rollVolume = 0.0f;
    constexpr int kSkyRace = 11;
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
    popupTicks = kPopupTicks;
}

void Ball::Push(float x, float y, float z, float pushStrength)
{
    if (fadingIn || stuck || noControlTicks > 0 || dizzyTicks > kDizzyNoPushTicks)
        return;
    float s = pushStrength;
    if (dizzyTicks > 0)
        s *= 0.25f;
    if (fadingOut)
        s *= 2.5f;
    if (shrunk)
        s *= 0.75f;
    push += Vector(x, y, z) * s;
    if (x != 0.0f || y != 0.0f || z != 0.0f) {
        float a = 0.0f, b = 0.0f;
        HeadingAxes(Vector(x, y, z), a, b);
        facingTarget = GlobalObjects::TheMathHelper().Heading(a, b, 0.0f, 0.0f);
        facingSet = true;
    }
}

void Ball::HeadingAxes(const Vector& v, float& a, float& b) const
{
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
    d.SetLength(length * 0.05f);
    cameraTarget += d;
}

void Ball::Update()
{
    // Counters.
    sizzle *= 0.98f;
    if (sizzle < 0.01f)
        sizzle = 0.0f;
    CountDown(sparkleTicks);
    CountDown(dizzyTicks);
    CountDown(fallImmunityTicks);
    if (sizzleChannel && sizzleChannel->HasBuffer())
        sizzleChannel->SetVolume(sizzle);

    Random& random = GlobalObjects::TheRandom();
    if (sparkleTicks > 0 && board) {
        auto* star = new Particle(host ? host->resources : nullptr);
        float offset[3];
        for (float& o : offset) {
            o = float(random.Get(25));
            if (random.Get(2) == 1)
                o = -o;
        }
        star->position = position + Vector(offset[0], offset[1], offset[2]);
        board->effects.Add(star);
    }

    float tiltXTarget = gravityMode == 1 ? -90.0f : 0.0f;
    tiltX = tiltX > tiltXTarget ? std::max(tiltX - 1.0f, tiltXTarget) : std::min(tiltX + 1.0f, tiltXTarget);
    float tiltZTarget = gravityMode == 2 ? -90.0f : 0.0f;
    tiltZ = tiltZ > tiltZTarget ? std::max(tiltZ - 1.0f, tiltZTarget) : std::min(tiltZ + 1.0f, tiltZTarget);

    CountDown(shakeTicks);
    CountDown(spawnGraceTicks);
    if (--gravityFactorTicks <= 0)
        gravityFactor = 1.0f;

    if (--popupTicks == 0)
        popupText.reset();

    if (frozen)
        return;

    PlayerRecord* record = board ? board->RecordOf(playerNumber) : nullptr;
    if (record && reports) {
        if (remarkScore) {
            scoreMark = position;
            remarkScore = false;
        }
        if ((position - scoreMark).Length() > kScoreMarkDistance && !record->stopped) {
            record->score += host->ScaleScore(1.0f);
            remarkScore = true;
        }
    }

    std::fill(std::begin(touchFlags), std::end(touchFlags), uint8_t(0));
    for (int& timer : triggerTimers)
        CountDown(timer);
    CountDown(noControlTicks);
    CountDown(noCollideTicks);

    if (fadingOut) {
        alpha -= 0.0075f;
        if (alpha < 0.0f) {
            alpha = 0.0f;
            finished = true;
        }
    }
    if (--waterTicks <= 0)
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

    // The physics step.
    previousPosition = position;
    Vector pushTaken = push;
    push = Vector();
    Vector velocityBefore = body->velocity;
    body->speedCap = speedCap;
    body->ClearAffectors();

    List noMeshes;
    auto meshAffector = std::make_unique<MeshAffector>(board ? &board->collisionMeshes : &noMeshes);
    meshAffector->response = response;
    meshAffector->landingTicks = kLandingTicks;
    if (noCollideTicks < 1)
        body->AddAffector(meshAffector.get());
    auto ballAffector = std::make_unique<BallAffector>(board ? &board->balls : &noMeshes);
    ballAffector->bounce = bounce;
    if (!fadingOut)
        body->AddAffector(ballAffector.get());
    meshAffector_ = meshAffector.get();
    ballAffector_ = ballAffector.get();

    body->radius = radius;
    Vector newPosition = body->Move(position, pushTaken, Vector(radius, radius, radius), kStepSeconds);
    if (stuck || fadingIn || respawnHold)
        newPosition = position;

    AdvanceRunPhase(newPosition);

    body->ClearAffectors();
    rollVolume *= 0.99f;
    dizziedThisTick = false;

    bool levelImpact = false;
    if (!fadingOut)
        FirstContactWalk(newPosition, levelImpact);

    if (dizziedThisTick) {
        highFallCounter = 0;
        fallImmunityTicks = std::max(fallImmunityTicks, kDizzyImmunityTicks);
    }
    if (primedToBreak && !fadingOut && std::fabs(AlongGravityAxis(newPosition - position)) < 2.0f)
        Break();

    if (!fadingOut && reports && board) {
        // A reaction may add hits of its own; walk a copy.
        std::vector<TriggerHit> hits = body->triggerHits;
        for (const TriggerHit& hit : hits)
            board->OnBallEvent(this, hit);
    }

    bool uphill = false;
    bool levelContact = false;
    if (!fadingOut)
        SecondContactWalk(newPosition, velocityBefore, pushTaken, levelImpact, uphill, levelContact);
    ApplyGravity(uphill, levelContact, pushTaken);

    meshAffector_ = nullptr;
    ballAffector_ = nullptr;
    meshAffector.reset();
    ballAffector.reset();

    SoundSystem* sounds = host && host->app ? host->app->soundSystem : nullptr;
    if (rollChannel && rollChannel->HasBuffer() && sounds)
        rollChannel->SetVolume(sounds->DistanceVolume(position.x, position.y, position.z) * rollVolume);

    blinkToggled = false;
    if (++blinkCount >= kBlinkPeriod) {
        blinkCount = 0;
        blink = !blink;
        blinkToggled = true;
    }

    displacement = newPosition - position;
    position = newPosition;
    transform.SetPosition(position.x, position.y, position.z, true);
    position += wind;
    wind = Vector();

    if (HasPlayer() && sounds && playerNumber < SoundSystem::MaxListeners)
        sounds->listeners[playerNumber] = followPoint;

    TurnFacing();
    {
        float a = 0.0f, b = 0.0f;
        HeadingAxes(displacement, a, b);
        facingTarget = GlobalObjects::TheMathHelper().Heading(a, b, 0.0f, 0.0f);
        facingSet = false;
    }

    UpdateSortKey();

    if (!fadingOut)
        UpdatePose();

    if (HasPlayer()) {
        followPoint += (position - followPoint) * followFactor;
        if (!reports) {
            followFactor *= 0.85f;
        } else {
            if (followFactor <= 0.01f)
                followFactor = 0.01f;
            followFactor = std::min(followFactor * 1.1f, 1.0f);
        }
    }
    if (snapFollow) {
        followPoint = position;
        snapFollow = false;
    }
    if (teleport) {
        position = teleportPoint;
        teleport = false;
    }
}

void Ball::UpdateGlue()
{
    int touching = 0;
    for (GlueBlob& blob : glueBlobs) {
        Matrix face;
        face.FaceDirection(blob.direction.x, blob.direction.y, blob.direction.z);
        Matrix place = transform;
        place.Multiply(face); // the blob's turn first, then the ball's transform
        const float* m = place.Data();
        // (0, 0, -radius) through the matrix: its height.
        float pointY = -radius * m[9] + m[13];
        if (position.y - radius * 0.5f > pointY) {
            ++touching;
            if (!blob.touching)
                --blob.wear;
            blob.touching = true;
        } else {
            blob.touching = false;
        }
    }
    glueBlobs.erase(std::remove_if(glueBlobs.begin(), glueBlobs.end(), [](const GlueBlob& b) { return b.wear <= 0; }),
                    glueBlobs.end());
    for (int i = 0; i < touching; ++i) {
        body->velocity.x *= 0.96f;
        body->velocity.z *= 0.96f;
    }
    if (touching > 0 && GlobalObjects::TheRandom().Get(5) == 0 && body->velocity.Length() > 0.25f && board &&
        board->levelCollision) {
        Vector hit = RayCast(board->levelCollision, position, Vector(0.0f, -1.0f, 0.0f), 1.0f);
        if (std::fabs(position.y - hit.y) <= radius + 2.0f)
            board->effects.Add(new GlueDrop(host ? host->resources : nullptr,
                                            Vector(position.x, position.y - radius - 30.0f, position.z)));
    }
}

void Ball::FirstContactWalk(const Vector& newPosition, bool& levelImpact)
{
    (void)newPosition;
    // A reaction may push or break other balls, never add contacts to this body.
    std::vector<Contact> contacts = body->contacts;
    for (const Contact& contact : contacts) {
        if (contact.affector != meshAffector_ && contact.affector != ballAffector_)
            continue;
        bool fromLevel = contact.affector == meshAffector_;
        if (fromLevel && contact.kind == ContactTouch && reports) {
            lastGround = position;
        } else if (fromLevel && contact.kind == ContactImpact) {
            if (highFallCounter >= 2 && !primedToBreak)
                GetDizzy();
            if (primedToBreak) {
                const Vector& v = body->velocity;
                bool notAlongGravity = gravityMode == 1 ? v.x <= 0.0f : gravityMode == 2 ? v.z >= 0.0f : v.y >= 0.0f;
                if (notAlongGravity)
                    Break();
            }
            levelImpact = true;
        } else if (!fromLevel && contact.kind == ContactImpact && contact.other) {
            Bump(static_cast<Ball*>(static_cast<PhysicsBall*>(contact.other)), contact);
        }
    }
}

void Ball::Bump(Ball* other, const Contact& contact)
{
    Vector d = (position - other->position) * 0.025f;
    if (d.Length() < 3.0f)
        d.SetLength(3.0f);
    other->Push(-d, 1.0f);
    Push(d, 1.0f);

    Vector gravity = body->gravityDirection;
    gravity.Normalize();
    float q = Dot(gravity, contact.normal);
    float impact = contact.velocityAtImpact.Length();
    Sound* collide = host ? host->resources->soundCollide : nullptr;
    if (q > -0.5f && q < 0.5f) {
        float m = std::min(std::fabs(contact.directness) * (impact / 25.0f + 0.5f), 1.0f);
        if (collide)
            collide->PlayAt(position.x, position.y, position.z, m);
    } else if (impact > 2.0f && collide) {
        collide->PlayAt(position.x, position.y, position.z, impact * 0.1f);
    }

    int level = host ? std::clamp(host->difficulty, 0, 2) : 1;
    int bonus = kSquashBonus[level];
    char text[16];
    std::snprintf(text, sizeof text, "+%d", bonus);
    if (radius * kSquashRatio > other->radius) {
        other->Break();
        if (PlayerRecord* record = board ? board->RecordOf(playerNumber) : nullptr) {
            SetPopupText(text);
            record->score += float(bonus);
        }
    } else if (radius < other->radius * kSquashRatio) {
        Break();
        if (PlayerRecord* record = board ? board->RecordOf(other->playerNumber) : nullptr) {
            other->SetPopupText(text);
            record->score += float(bonus);
        }
    }
}

void Ball::SecondContactWalk(const Vector& newPosition, const Vector& velocityBefore, const Vector& pushTaken,
                             bool levelImpact, bool& uphill, bool& levelContact)
{
    Graphics* graphics = host && host->app ? host->app->graphics : nullptr;
    const Vector& gravity = body->gravityDirection;
    for (const Contact& contact : body->contacts) {
        if (contact.kind == ContactAirborne) {
            float airborne = contact.airborneTime;
            if (airborne > 0.2f) {
                upVector = Vector(0.0f, 1.0f, 0.0f);
                rollVolume *= 0.75f;
            }
            if (airborne > 1.0f && !shrunk) {
                primedToBreak = true;
                if (board)
                    board->AimCamera(this, true);
                if (graphics) {
                    Vector screen = graphics->Project(position);
                    float w = graphics->viewportWidth, h = graphics->viewportHeight;
                    if (screen.x < -kOffScreenMargin || screen.y < -kOffScreenMargin ||
                        screen.x > w + kOffScreenMargin || screen.y > h + kOffScreenMargin)
                        finished = true;
                }
                if (!reports && airborne > kLostFallSeconds)
                    finished = true;
            }
            if (HasPlayer() && highFallCounter == 0 && fallImmunityTicks == 0 && airborne >= 0.03f && board &&
                board->levelCollision) {
                Vector from = position - gravity * (radius * 0.5f);
                Vector hit = RayCast(board->levelCollision, from, gravity, radius * 1.5f);
                if ((hit - position).Length() > 3.0f * radius)
                    ++highFallCounter;
            }
            if (highFallCounter != 0 && !shrunk && airborne >= 0.1f)
                ++highFallCounter;
            continue;
        }
        bool fromLevel = meshAffector_ && contact.affector == meshAffector_;
        if (!fromLevel || (contact.kind != ContactTouch && contact.kind != ContactImpact))
            continue;

        levelContact = true;
        Vector t = pushTaken - contact.normal * Dot(pushTaken, contact.normal);
        t.Normalize();
        uphill = Dot(t, gravity) < -0.01f;
        rollVolume = std::min((position - newPosition).Length(), 8.0f) / 8.0f;
        if (contact.kind == ContactTouch && !levelImpact && !uphill) {
            Vector n = contact.normal;
            if (contact.mesh && contact.mesh->transform)
                n = GlobalObjects::TheMathHelper().RotateVector(n, contact.mesh->transform->Data());
            Vector w = velocityBefore - n * Dot(velocityBefore, n);
            float wLength = w.Length();
            if (body->velocity.Length() >= wLength && wLength * wLength > 3.0f) {
                upVector = n;
                if (pushTaken.x + pushTaken.z == 0.0f)
                    body->velocity = w;
            }
        }
        break;
    }
}

void Ball::ApplyGravity(bool uphill, bool levelContact, const Vector& pushTaken)
{
    float k = body->gravityStrength * radius / kGravityPerAcceleration;
    if (fadingOut) {
        k = gravityCap;
    } else if (!uphill || !levelContact) {
        k = k * 1.5f * gravityFactor;
        if (k > gravityCap) {
            k = shrunk ? gravityCap * 0.25f : gravityCap;
            struggling = false;
        }
    } else {
        k = k * 0.5f * gravityFactor;
        if (pushTaken.x + pushTaken.z != 0.0f) {
            k = std::max(k, 1.25f);
        } else if (k < 0.25f) {
            k = 0.25f;
            struggling = true;
        }
    }
    body->SetGravityStrength(k * kGravityPerAcceleration / radius);
}

void Ball::TurnFacing()
{
    const MathHelper& math = GlobalObjects::TheMathHelper();
    float h = math.Heading(facing[0], facing[1], 0.0f, 0.0f);
    int turns = facingSet ? 15 : 3;
    for (int i = 0; i < turns && int(h) != int(facingTarget); ++i) {
        h += float(math.TurnDirection(int(h), int(facingTarget)));
        if (h >= 360.0f)
            h -= 360.0f;
        if (h < 0.0f)
            h += 360.0f;
    }
    float radians = h * math.pi / 180.0f;
    facing[0] = -std::sin(radians);
    facing[1] = std::cos(radians);
}

void Ball::UpdatePose()
{
    for (int step = 0; step < 3; ++step) {
        float s = body->velocity.Length();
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
        spinSpeed = std::max(spinSpeed - 0.05f, 0.0f);
        tumbling = false;
        leanAngle += s / 5.0f;
        if (leanAngle > 100.0f) {
            lostFooting = true;
            leanAngle -= 1.0f;
        }
        leanAngle -= spinSpeed + 0.5f;
        if (lostFooting && spinSpeed == 0.0f)
            leanAngle -= 1.0f;
        if (leanAngle < -45.0f && spinSpeed == 0.0f) {
            lostFooting = false;
            leanAngle += 2.0f;
        }
        if (leanAngle < 0.0f && !lostFooting && spinSpeed == 0.0f) {
            leanAngle += 0.25f;
            if (s / 5.0f < 4.0f)
                leanAngle += 0.25f;
            if (s / 5.0f < 2.0f)
                leanAngle += 0.25f;
        }
    }
}

void Ball::AdvanceRunPhase(const Vector& newPosition)
{
    float run = (position - newPosition).Length() / 5.0f;
    if (run < 0.05f)
        run = 0.0f;
    if (run > 0.2f)
        run = 0.2f;
    runPhase += run;
    if (runPhase >= 4.0f)
        runPhase -= 3.0f;
}

void Ball::UpdateSortKey()
{
    double dx = double(position.x) - kFarPoint[0];
    double dy = double(position.y) - kFarPoint[1];
    double dz = double(position.z) - kFarPoint[2];
    sortKey = int64_t(dx * dx + dy * dy + dz * dz);
}

Model* Ball::RodentMesh(const GlobalResources* resources, float runPhase)
{
    if (!resources)
        return nullptr;
    Model* const meshes[] = {resources->whiskitWaitingMesh, resources->whiskitTrot1Mesh, resources->whiskitTrot2Mesh,
                             resources->whiskitTrot3Mesh};
    return meshes[std::clamp(int(runPhase), 0, 3)];
}

namespace {

void DrawBillboard(Sprite* sprite, const Vector& at, float scale, Material* material)
{
    if (sprite)
        sprite->DrawBillboard(at.x, at.y, at.z, scale, material);
}

constexpr float kShellScale = 1.05f;
constexpr float kRodentRadius = 27.0f;
constexpr float kDepthSphereRadius = 23.5f;
constexpr int kShakeRange = 5;   // -4..4
constexpr float kMaxLean = 45.0f;
constexpr float kSweatHeight = 65.0f;
constexpr float kHoldPlaneShift = 1.5f;
constexpr float kSafeCircleScale = 0.8f;
constexpr float kRingStarScale = 0.75f;
constexpr float kDizzyFadeTicks = 50.0f;
constexpr float kShadowScale = 0.93f;
constexpr float kShadowCull = 100.0f;
constexpr float kPopupRise = 50.0f;

} // namespace

Model* Ball::ShellModel() const
{
    return shellMesh >= ShellWhole && shellMesh < NoShell && host ? host->BallMesh(shellMesh) : nullptr;
}

void Ball::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    const GlobalResources* res = host ? host->resources : nullptr;
    Random& random = GlobalObjects::TheRandom();
    const float unit = radius / Board::kBallRadius;
    const bool fresh = frameStamp != graphics->frameCounter;
    Vector at = position;
    if (fresh) {
        if (inTube)
            at += Vector(float(random.Get(kShakeRange, true)), float(random.Get(kShakeRange, true)),
                         float(random.Get(kShakeRange, true)));
        transform.SetPosition(at.x, at.y, at.z, true);
        transform.SetUniformScale(unit * kShellScale);
        transform.Rebuild();
        drawMatrix = transform;
    }
    Model* shell = ShellModel();
    if (shell) {
        graphics->SetDepthWrite(false);
        graphics->SetTint(tint.r, tint.g, tint.b, alpha * 0.5f);
        shell->DrawMeshAt(&drawMatrix, nullptr);
        graphics->SetCullSetting(Graphics::CullClockwise);
        shell->DrawMeshAt(&drawMatrix, nullptr);
        graphics->SetCullSetting(Graphics::CullCounterClockwise);
    }

    graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
    if (shellMesh == ShellWhole || shellMesh == NoShell) {
        if (Model* rodent = RodentMesh(res, runPhase)) {
            float lean = tumbling ? leanAngle : std::min(leanAngle, kMaxLean);
            Matrix m;
            m.RotateX(lean);
            m.FaceDirection(facing[0], 0.0f, facing[1]);
            m.ScaleUniform(radius / kRodentRadius);
            if (gravityMode == 1)
                m.RotateZ(tiltX);
            else if (gravityMode == 2)
                m.RotateX(tiltZ);
            m.Translate(at.x, at.y, at.z);
            rodent->DrawMeshAt(&m, nullptr);
        }
    }

    graphics->SetDepthWrite(false);
    if (fresh) {
        transform.SetPosition(position.x, position.y, position.z, true);
        transform.Rebuild();
    }
    if (sizzle > 0.0f)
        graphics->SetTint(tint.r, tint.g - sizzle, tint.b - sizzle, alpha);
    else
        graphics->SetTint(tint.r, tint.g, tint.b, alpha);
    if (shell)
        shell->DrawMeshAt(&drawMatrix, nullptr);

    graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
    if (!fadingOut) {
        if (res && res->tarSphereMesh) {
            for (const GlueBlob& blob : glueBlobs) {
                Matrix face;
                face.FaceDirection(blob.direction.x, blob.direction.y, blob.direction.z);
                Matrix place = transform;
                place.Multiply(face);
                res->tarSphereMesh->DrawMeshAt(&place, nullptr);
            }
        }
        if (sizzle > 0.0f)
            graphics->SetTint(1.0f, 1.0f - sizzle, 1.0f - sizzle, alpha);
        if (res)
            DrawBillboard(res->ballBorderSprite, position, unit * kShellScale, &glareMaterial);
        if (sizzle > 0.0f) {
            graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
            if (burning && res) {
                Vector flame = position + Vector(float(random.Get(kShakeRange, true)), 0.0f,
                                                 float(random.Get(kShakeRange, true)));
                DrawBillboard(res->ballBurnerSprite, flame, unit * kShellScale, &glareMaterial);
            }
        }
    }
    if (struggling && blink && res)
        DrawBillboard(res->sweatSprite, Vector(position.x, position.y + unit * kSweatHeight, position.z), unit,
                      &whiteMaterial);
    if (respawnHold && res) {
        const float nearPlane = graphics->nearPlane, farPlane = graphics->farPlane;
        graphics->SetProjection(nearPlane * kHoldPlaneShift, farPlane * kHoldPlaneShift);
        const float pi = GlobalObjects::TheMathHelper().pi;
        const float t = float(board ? board->tickCount : 0);
        Material circle;
        circle.SetDiffuse(Color(1.0f, 1.0f, 1.0f, std::fabs(std::sin(3.0f * t * pi / 180.0f))));
        circle.SetEmissive(Color(1.0f, 1.0f, 1.0f, 1.0f));
        DrawBillboard(res->safeCircleSprite, position, unit * kSafeCircleScale, &circle);
        Vector right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        if (graphics->camera) {
            right = graphics->camera->right;
            up = graphics->camera->up;
        }
        const float ring = (55.0f + 100.0f * (1.0f - alpha)) * unit;
        for (int i = 0; i < 8; ++i) {
            float angle = (1.5f * t + 45.0f * float(i)) * pi / 180.0f;
            Vector star = position + right * (ring * std::sin(angle)) + up * (ring * std::cos(angle));
            DrawBillboard(res->starSprite, star, unit * kRingStarScale, &whiteMaterial);
        }
        graphics->SetProjection(nearPlane, farPlane);
    }
    graphics->SetDepthWrite(true);
    frameStamp = graphics->frameCounter;

    if (dizzyTicks > 0 && res && res->dizzyMesh) {
        const float pi = GlobalObjects::TheMathHelper().pi;
        const float t = float(board ? board->tickCount : 0);
        graphics->SetDepthWrite(false);
        graphics->SetTint(1.0f, 1.0f, 1.0f, std::min(float(dizzyTicks) / kDizzyFadeTicks, 1.0f));
        const float turns[2][2] = {{-8.0f * t, 20.0f * std::sin(3.0f * t * pi / 180.0f)},
                                   {(18.0f - t) * 10.0f, 20.0f * std::cos(3.0f * t * pi / 180.0f)}};
        for (const auto& turn : turns) {
            Matrix m;
            m.RotateY(turn[0]);
            m.RotateX(turn[1]);
            m.Translate(position.x, position.y, position.z);
            res->dizzyMesh->DrawMeshAt(&m, nullptr);
        }
        graphics->SetDepthWrite(true);
    }
    graphics->SetTint(1.0f, 1.0f, 1.0f, 1.0f);
    graphics->tint = false;
}

void Ball::DrawPopup(Graphics* graphics)
{
    if (!graphics || !popupText || !host || host->practice || host->untimed || !host->resources->fontShowcard14)
        return;
    Vector screen = graphics->Project(position);
    if (host->twoPlayerGame)
        screen.x *= 0.5f;
    float sx = host->app ? host->app->mouseScaleX : 1.0f;
    float sy = host->app ? host->app->mouseScaleY : 1.0f;
    host->resources->fontShowcard14->DrawShadowedCentered(popupText->c_str(), screen.x / sx,
                                                          (screen.y - kPopupRise) / sy, 3.0f, 3.0f,
                                                          Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
}

void Ball::DrawShadow(Graphics* graphics)
{
    if (!graphics || fadingOut || !board || !board->levelWorld || !host || !host->resources->shadowTexture)
        return;
    Matrix previous;
    std::copy(graphics->world, graphics->world + 16, previous.m);
    graphics->SetWorld(nullptr);
    if (!graphics->frustum || graphics->frustum->IsSphereVisible(position.x, position.y, position.z, kShadowCull)) {
        graphics->BeginDepthBias();
        const bool tinted = alpha != 1.0f;
        if (tinted)
            graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
        board->levelWorld->DrawShadow(position, int(radius * kShadowScale), host->resources->shadowTexture, 1.0f, true);
        if (tinted)
            graphics->tint = false;
        graphics->EndDepthBias();
    }
    graphics->SetWorld(&previous);
}

void Ball::DrawDepth(Graphics* graphics)
{
    Model* shell = ShellModel();
    if (!graphics || !graphics->device || !shell)
        return;
    graphics->device->SetRenderState(platform::RenderState::ColorWriteEnable, 0);
    Matrix m;
    m.ScaleUniform(radius / kDepthSphereRadius);
    m.Translate(position.x, position.y, position.z);
    shell->DrawMeshAt(&m, nullptr);
    graphics->device->SetRenderState(platform::RenderState::ColorWriteEnable, platform::ColorWriteAll);
}

void Ball::GetDizzy()
{
    dizziedThisTick = true;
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

void Ball::Shatter(const std::vector<Vector>* points)
{
    if (fadingOut)
        return;
    popupText.reset();
    if (board)
        board->OnBallBroken(this);
    finished = true;
    if (shakeTicks > 0)
        return;

    Sound* sound = nullptr;
    if (host)
        sound = sizzle >= 1.0f ? host->resources->soundExplode : shrunk ? host->resources->soundBallbreaksmall : host->resources->soundBallbreak;
    Play(sound, 1.0f);
    if (board) {
        board->ShakeBalls(position.x, position.y, position.z);
        Random& random = GlobalObjects::TheRandom();
        for (int i = 0; i < 3; ++i) {
            auto* piece = new BallShard(board);
            piece->fadingOut = true;
            piece->Init();
            piece->body->velocity = body->velocity;
            const Vector start = points && size_t(i) < points->size() ? (*points)[size_t(i)] : position;
            piece->position = start;
            piece->transform.SetPosition(start.x, start.y, start.z, false);
            piece->SetTint(tint);
            piece->playerNumber = -1;
            piece->response = 0.01f;
            piece->bounce = 0.5f;
            piece->radius = radius;
            // Pieces placed by the caller keep the ordinary gravity.
            const int mode = points ? 0 : gravityMode;
            if (mode == 1)
                piece->SetGravityX();
            else if (mode == 2)
                piece->SetGravityZ();
            else
                piece->SetGravityDown();
            const Vector& up = kGravityModes[ModeIndex(mode)].up;
            piece->Push(up * 2.0f, piece->strength);
            piece->shellMesh = i + 1;
            board->extraBalls.Add(piece);
            float a = float(random.Get(5, true));
            float b = float(random.Get(10));
            float c = float(random.Get(5, true));
            if (mode == 1)
                piece->Push(b, a, c, piece->strength);
            else if (mode == 2)
                piece->Push(a, c, -b, piece->strength);
            else
                piece->Push(a, b, c, piece->strength);
        }
    }
    StarBurst();
}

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
    const float pi = GlobalObjects::TheMathHelper().pi;
    for (int degrees = 0; degrees <= 320; degrees += 40) {
        float theta = float(degrees) * pi / 180.0f;
        Vector p = position + right * (std::sin(theta) * radius) - up * (std::cos(theta) * radius);
        auto* star = new Particle(host ? host->resources : nullptr);
        star->position = p;
        star->velocity = (p - position) * (1.0f / float(20 + random.Get(20)));
        board->effects.Add(star);
    }
}

namespace {

// The safe-spot rules of one search.
struct SafeSearch {
    bool tagRule;
    bool heightRule;
};

bool TagMatches(const std::string& name, const std::string& tag, int mode)
{
    if (tag.empty())
        return true;
    size_t open = name.find('(');
    if (open == std::string::npos)
        return false;
    std::string rest = name.substr(open);
    if (mode == 0)
        return strncasecmp(rest.c_str(), tag.c_str(), 2) == 0;
    return strcasecmp(rest.c_str(), tag.c_str()) == 0;
}

bool MarkMatches(const std::string& name, int mode)
{
    if (mode == 0)
        return name.find("[Z]") == std::string::npos && name.find("[X]") == std::string::npos;
    return name.find(kGravityModes[mode].mark) != std::string::npos;
}

} // namespace

void Ball::Respawn()
{
    if (fadingOut)
        return;
    if (host && host->arenaMode)
        SetGravityDown();
    respawnHold = true;
    highFallCounter = 0;
    runPhase = 0.0f;
    PlayerRecord* record = board ? board->RecordOf(playerNumber) : nullptr;
    if (record)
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

    int mode = ModeIndex(gravityMode);
    Vector ground = lastGround;
    const MeshMarker* chosen = nullptr;
    List* spots = board ? &board->safeSpots : nullptr;
    int count = spots ? spots->Count() : 0;
    auto markerPoint = [](const MeshMarker* m) { return Vector(m->position[0], m->position[1], m->position[2]); };

    if (host && host->arenaMode) {
        // Random picks; an empty list has nothing to pick from.
        for (int attempt = 0; count > 0 && attempt < kArenaPickLimit && !chosen; ++attempt) {
            auto* marker = static_cast<MeshMarker*>(spots->Get(GlobalObjects::TheRandom().Get(count)));
            Vector p = markerPoint(marker);
            bool refused = false;
            if (host->partyMode && HasPlayer()) {
                for (int i = 0; i < board->balls.Count() && !refused; ++i)
                    refused = (static_cast<Ball*>(board->balls.Get(i))->position - p).Length() < radius;
            }
            if (!refused && board->levelCollision) {
                Vector floor = RayCast(board->levelCollision, p, Vector(0.0f, -1.0f, 0.0f), 1.0f);
                refused = p.y - floor.y > 40.0f;
            }
            if (!refused)
                chosen = marker;
        }
    } else if (count > 0) {
        Ball* partner = nullptr;
        if (host && host->partyMode && (playerNumber == 0 || playerNumber == 1)) {
            PlayerRecord* other = board->RecordOf(1 - playerNumber);
            partner = other ? other->ball : nullptr;
        }
        // Mode 0: tag and height twice, tag alone, then neither; modes 1 and 2: tag and height,
        // height alone three times, then neither. Past the last search nothing qualifies.
        static constexpr SafeSearch kSearches[2][5] = {
            {{true, true}, {true, true}, {true, false}, {false, false}, {false, false}},
            {{true, true}, {false, true}, {false, true}, {false, true}, {false, false}},
        };
        const SafeSearch* searches = kSearches[mode == 0 ? 0 : 1];
        for (int s = 0; s < 5 && !chosen; ++s) {
            if (!searches[s].tagRule)
                safeTag.clear();
            float best = 0.0f;
            for (int i = 0; i < count; ++i) {
                auto* marker = static_cast<MeshMarker*>(spots->Get(i));
                Vector p = markerPoint(marker);
                if (searches[s].tagRule && !TagMatches(marker->name, safeTag, mode))
                    continue;
                if (!MarkMatches(marker->name, mode))
                    continue;
                if (partner && (partner->position - p).Length() < radius)
                    continue;
                if (searches[s].heightRule) {
                    float reach = radius + 2.0f;
                    bool high = mode == 0 ? p.y >= ground.y - reach : mode == 1 ? p.x >= ground.x - reach
                                                                                 : p.z <= ground.z + reach;
                    if (!high)
                        continue;
                }
                float distance = (p - ground).Length();
                if (!chosen || distance < best) {
                    chosen = marker;
                    best = distance;
                }
            }
        }
    }

    Vector spot = chosen ? markerPoint(chosen) : startMarker;
    position = spot + kGravityModes[mode].up * radius;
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

void Ball::SetGravityDown()
{
    gravityMode = 0;
    body->gravityDirection = kGravityModes[0].direction;
    transform.Identity();
    transform.axisMode = OrientedTransform::AxisY;
}

void Ball::SetGravityX()
{
    gravityMode = 1;
    body->gravityDirection = kGravityModes[1].direction;
    transform.Identity();
    transform.axisMode = OrientedTransform::AxisX;
}

void Ball::SetGravityZ()
{
    gravityMode = 2;
    body->gravityDirection = kGravityModes[2].direction;
    transform.Identity();
    transform.axisMode = OrientedTransform::AxisZ;
}

void Ball::Shrink()
{
    shrunk = true;
    radius = 13.0f;
    speedCap = 2.5f;
    if (host && host->resources->soundShrink) {
        SoundSystem* sounds = host->app ? host->app->soundSystem : nullptr;
        host->resources->soundShrink->Play(sounds ? sounds->DistanceVolume(position.x, position.y, position.z) : 1.0f);
    }
}

void Ball::ShakeFromBlast(float x, float y, float z)
{
    float d = GlobalObjects::TheMathHelper().Distance(Vector(x, y, z), position);
    if (d < kBlastReach)
        shakeTicks = int((kBlastReach - d) / 75.0f);
}
