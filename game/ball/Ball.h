#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/Matrix.h"
#include "engine/core/Vector.h"
#include "engine/graphics/Material.h"
#include "game/ball/OrientedTransform.h"
#include "world/physics/PhysicsBall.h"
#include "world/physics/PhysicsBody.h"

class Board;
class BoardHost;
class Graphics;
class MeshMarker;
class Model;
struct GlobalResources;
class SoundChannel;

// Something that rolls on a board. The board owns it, updates it once a tick, steers it
// through Push and draws it. PhysicsBall is the first base, so a board's list of balls is
// the list the ball affector walks. Ball.cpp holds the tick, BallContacts.cpp what the step's
// contacts do, BallReactions.cpp the breaks, respawns and gravity modes, BallDraw.cpp the drawing.
class Ball : public PhysicsBall {
public:
    // A blob of glue stuck to the ball; it wears off by touching the floor.
    struct GlueBlob {
        Vector direction;   // relative to the ball
        int wear = 0;
        bool touching = false;
        // The blob's turn, worked out again only when its direction changes: every tick
        // places every blob.
        mutable Matrix face{};
        mutable Vector faceFor{};
        mutable bool faceKnown = false;
    };

    static constexpr int kTouchFlagCount = 16;
    static constexpr int kBoardValueCount = 16;
    static constexpr int kTriggerTimerCount = 16;
    static constexpr int kPopupTicks = 200;
    static constexpr int kBlinkPeriod = 20;
    static constexpr int kSpawnGraceTicks = 150;
    static constexpr float kDefaultRadius = 27.0f;
    static constexpr float kDefaultSpeedCap = 5000.0f;
    static constexpr float kDefaultResponse = 0.1f;
    static constexpr float kDefaultGravityCap = 5.0f;
    // The mesh affector keeps a landing for this many ticks.
    static constexpr int kLandingTicks = 10;
    static constexpr float kStepSeconds = 0.01f;
    // The shell is drawn this much larger than the radius (over the board's ball radius).
    static constexpr float kShellScale = 1.05f;
    // g = k x 3.28 x 12 x 4.25 / radius ties the body's gravity strength to the acceleration.
    static constexpr float kGravityPerAcceleration = 3.28f * 12.0f * 4.25f;
    // Shell meshes; NoShell draws the rodent alone.
    enum { ShellWhole = 0, ShellHalf1 = 1, ShellHalf2 = 2, NoShell = 3 };
    // Which trigger a repeat timer belongs to (the board's trigger reactions use them).
    enum { JumpTimer = 0, DropInTimer = 1, PipeBonkTimer = 2, PopOutTimer = 3, ZipTimer = 4, GrowSoundTimer = 5 };

    explicit Ball(Board* board);
    ~Ball() override;
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    virtual void Init();
    virtual void Draw(Graphics* graphics);
    virtual void DrawPopup(Graphics* graphics);
    virtual void Update();
    virtual void DrawShadow(Graphics* graphics);
    virtual void Break();
    // As Break, with piece i starting at point i (the ball's position past the list's end).
    void BreakWithPieces(const std::vector<Vector>& points);

    void SetTint(const Color& color);
    void SetPopupText(const char* text);
    void Push(float x, float y, float z, float strength);
    void Push(const Vector& v, float strength) { Push(v.x, v.y, v.z, strength); }
    void DrawDepth(Graphics* graphics);
    void UpdateCameraTarget(float x, float y, float z);

    void GetDizzy();
    // No hard landing counts for at least this many ticks; the high-fall count starts again.
    void GrantFallImmunity(int ticks);
    void StarBurst();
    void Respawn();
    void SetGravityDown();
    void SetGravityX();
    void SetGravityZ();
    void Shrink();
    void ShakeFromBlast(float x, float y, float z);

    // PhysicsBall
    Vector BallPosition() const override { return position; }
    float BallRadius() const override { return radius; }
    float BallBounce() const override { return bounce; }
    PhysicsBody* Body() override { return body.get(); }

    // The component of v along this ball's gravity axis (y, x or z by gravity mode).
    float AlongGravityAxis(const Vector& v) const;
    bool HasPlayer() const { return playerNumber >= 0; }

    int64_t sortKey = 0;
    int popupTicks = 0;
    BoardHost* host;          // not owned
    Board* board;             // not owned
    int playerNumber = -1;
    OrientedTransform transform;
    Matrix drawMatrix;
    bool frozen = false;
    bool dizziedThisTick = false;
    float runPhase = 0.0f;
    Vector previousPosition;
    Vector position;
    Vector push;
    Vector displacement;
    float speedCap = kDefaultSpeedCap;
    float facing[2] = {-1.0f, -1.0f};
    float facingTarget = 0.0f;
    bool facingSet = false;
    float strength = 1.0f;
    std::unique_ptr<PhysicsBody> body;
    Vector upVector{0.0f, 1.0f, 0.0f};
    Material glareMaterial;
    Material whiteMaterial;
    SoundChannel* rollChannel = nullptr;   // belongs to its sound
    float rollVolume = 0.0f;
    bool struggling = false;
    bool blink = false;
    int blinkCount = 0;
    bool blinkToggled = false;
    float response = kDefaultResponse;
    float bounce = 0.0f;
    Ball* chaseTarget = nullptr;
    float radius = kDefaultRadius;
    float gravityFactor = 1.0f;
    int gravityFactorTicks = 0;
    float gravityCap = kDefaultGravityCap;
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool boardFlag = false;
    Vector wind;
    bool stuck = false;
    float tarEntryHeight = 0.0f;   // the height at which the ball went into tar
    bool inTube = false;
    bool inWater = false;
    int waterTicks = 0;
    Vector lastGround;
    bool finished = false;
    bool primedToBreak = false;
    int highFallCounter = 0;
    int dizzyTicks = 0;
    int fallImmunityTicks = 0;
    bool respawnHold = false;
    bool fadingIn = false;
    float alpha = 1.0f;
    int spawnGraceTicks = 0;
    Vector scoreMark;
    bool remarkScore = true;
    float leanAngle = 0.0f;
    float spinSpeed = 0.0f;
    bool lostFooting = false;
    bool tumbling = false;
    bool holdPose = false;
    int sparkleTicks = 0;
    bool fadingOut = false;
    List triggeredParts;      // MeshPart*, not owned
    int shakeTicks = 0;
    int gravityMode = 0;
    float tiltX = 0.0f;
    float tiltZ = 0.0f;
    int shellMesh = ShellWhole;
    Vector followPoint;
    float followFactor = 1.0f;
    bool reports = true;
    bool snapFollow = false;
    bool cameraTargetSet = false;
    Vector cameraTarget;
    uint8_t touchFlags[kTouchFlagCount] = {};
    int32_t boardValues[kBoardValueCount] = {};
    int triggerTimers[kTriggerTimerCount] = {};
    int noControlTicks = 0;
    int noCollideTicks = 0;
    std::vector<GlueBlob> glueBlobs;
    std::unique_ptr<std::string> popupText;
    std::string safeTag;      // up to 11 characters
    // Not a frame counter value yet, so the first frame (counter 0) rebuilds the transform.
    uint32_t frameStamp = UINT32_MAX;
    bool teleport = false;
    Vector teleportPoint;
    // Where the board started the ball; a respawn with no qualifying safe spot returns here.
    Vector startMarker;
    bool shrunk = false;
    // Which of a race's two random pipes the ball has taken; they stay set once taken.
    uint8_t pipeFlags[2] = {};
    float sizzle = 0.0f;
    SoundChannel* sizzleChannel = nullptr; // belongs to its sound
    bool burning = false;

protected:
    // Rodent meshes by the whole part of the run phase; null when not loaded.
    static Model* RodentMesh(const GlobalResources* resources, float runPhase);
    // The run phase follows the distance moved this step.
    void AdvanceRunPhase(const Vector& newPosition);
    // Farthest from the far point draws first.
    void UpdateSortKey();
    // The first count pieces of a broken ball (shell halves, then the rodent) into the board's
    // extra balls; piece i starts at point i, or at the ball, falling in the gravity mode.
    void SpawnPieces(int count, const std::vector<Vector>* points, int mode);
    // The shell-like balls without a rodent: mesh at the position, scaled by the radius, with
    // the glare unless fading out; rebuilt once a frame.
    void DrawPlainBall(Graphics* graphics, Model* mesh);

private:
    // What one physics step hands from the move to the contact walks and the gravity law.
    struct TickStep {
        Vector newPosition;
        Vector pushTaken;
        Vector velocityBefore;
        // This tick's affectors: only their contacts count.
        const Affector* levelAffector = nullptr;
        const Affector* ballAffector = nullptr;
        bool levelImpact = false;   // an impact with the level this tick
        bool levelContact = false;  // the second walk reached a touch or impact with the level
        bool uphill = false;        // ... and the push ran uphill on it
    };

    // Ball.cpp: the tick.
    void CountDownTimers();
    void ScoreDistance();
    void StepPhysics(TickStep& step);
    void ReportTriggerHits();
    void UpdateGlue();
    // Turned toward the blob, then the ball's transform.
    Matrix GlueBlobMatrix(const GlueBlob& blob) const;
    // The blob's own turn.
    static const Matrix& BlobFace(const GlueBlob& blob);
    void TurnFacing();
    void UpdatePose();
    void UpdateFollowPoint();
    // The two heading axes of v in this ball's gravity mode.
    void HeadingAxes(const Vector& v, float& a, float& b) const;

    // BallContacts.cpp: what the step's contacts do to the ball.
    void FirstContactWalk(TickStep& step);
    void Bump(Ball* other, const Contact& contact);
    void SecondContactWalk(TickStep& step);
    void AirborneRecord(const Contact& contact);
    void ApplyGravity(const TickStep& step);

    // BallReactions.cpp: Break and BreakWithPieces; points null keeps the gravity mode.
    void Shatter(const std::vector<Vector>* points);
    // Gravity direction, transform axis and mode together.
    void SetGravityMode(int mode);
    const MeshMarker* ChooseSafeSpot();
    const MeshMarker* ChooseArenaSpot();

    // BallDraw.cpp: the mesh of the shell index, or null (no shell, or not loaded).
    Model* ShellModel() const;
    // The respawn hold's circle and ring of stars.
    void DrawSafeCircle(Graphics* graphics, float unit);
};
