// How a ball is drawn: the shell in a back and a front pass around the rodent, glue, glare,
// sweat, the respawn circle and the dizzy stars; its blob shadow, its depth-only sphere and
// its floating text.
#include "game/ball/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "platform/render/RenderDevice.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"
#include "world/view/Camera.h"

namespace {

// The rodent mesh is divided down by this, so a ball of radius 27 draws it at scale 1 and one of
// 13.5 at half size.
constexpr float kRodentRadius = 27.0f;
constexpr float kDepthSphereRadius = 23.5f;
constexpr int kShakeRange = 5;   // -4..4
constexpr float kMaxLean = 45.0f;
constexpr float kSweatHeight = 65.0f;
// The respawn circle and its stars are drawn with the near and far planes this much farther.
constexpr float kHoldPlaneShift = 1.5f;
constexpr float kSafeCircleScale = 0.8f;
constexpr float kRingStarScale = 0.75f;
constexpr int kRingStars = 8;
constexpr float kDizzyFadeTicks = 50.0f;
constexpr float kShadowScale = 0.93f;
constexpr float kShadowCull = 100.0f;
constexpr float kPopupRise = 50.0f;
// Balls without a rodent carry the glare at this scale for this radius.
constexpr float kGlareRadius = 35.0f;
constexpr float kGlareScale = 1.31f;

// Takes a null sprite and draws nothing, so callers only have to check that the resources exist.
void DrawBillboard(Sprite* sprite, const Vector& at, float scale, Material* material)
{
    if (sprite)
        sprite->DrawBillboard(at.x, at.y, at.z, scale, material);
}


// Each call draws new whole-number offsets, so a caller that needs the same shake twice has to
// keep the result.
Vector Shake(Random& random, bool shakeY)
{
    const float x = float(random.Get(kShakeRange, true));
    const float y = shakeY ? float(random.Get(kShakeRange, true)) : 0.0f;
    const float z = float(random.Get(kShakeRange, true));
    return Vector(x, y, z);
}

} // namespace

// The phase is cut to a whole number and clamped: 2.7 picks index 2, and anything past 3 stays on
// the last mesh. The chosen entry may itself be null, so callers test the result.
Model* Ball::RodentMesh(const GlobalResources* resources, float runPhase)
{
    if (!resources)
        return nullptr;
    Model* const meshes[] = {resources->whiskitWaitingMesh, resources->whiskitTrot1Mesh, resources->whiskitTrot2Mesh,
                             resources->whiskitTrot3Mesh};
    return meshes[std::clamp(int(runPhase), 0, 3)];
}

// The range check keeps NoShell and any stray index away from the host's mesh lookup; a ball
// without a host has no shell either.
Model* Ball::ShellModel() const
{
    return shellMesh >= ShellWhole && shellMesh < NoShell && host ? host->BallMesh(shellMesh) : nullptr;
}

// Blending sets the order: shell at half strength, rodent, then the shell again over it, then
// glue, glare and the other sprites. The ball may be drawn several times in one frame, and only
// the first call moves the transform.
void Ball::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    const GlobalResources* res = host ? host->resources : nullptr;
    Random& random = GlobalObjects::TheRandom();
    const float unit = radius / Board::kBallRadius;
    const bool fresh = frameStamp != graphics->frameCounter;
    if (fresh) {
        // Once a frame: roll by the motion since the last placement (the update keeps the
        // previous position), shaken inside a tube.
        Vector at = position;
        if (inTube)
            at += Shake(random, true);
        transform.SetPosition(at.x, at.y, at.z, false);
        transform.SetUniformScale(unit * kShellScale);
        transform.Rebuild();
        // The copy has to be taken here, because the transform is rebuilt at the plain position
        // further down while this call and later views still need the shaken placement.
        drawMatrix = transform;
    }
    // Where this frame placed the shell, so every view of it shows the same shake.
    const Vector at(drawMatrix.m[12], drawMatrix.m[13], drawMatrix.m[14]);

    Model* shell = ShellModel();
    if (shell) {
        graphics->SetDepthWrite(false);
        // Two passes follow at this half strength, so an alpha of 0.6 gives 0.3 for each; the pass
        // after the rodent uses the full alpha.
        graphics->SetTint(tint.r, tint.g, tint.b, alpha * 0.5f);
        shell->DrawMeshAt(&drawMatrix, nullptr);
        graphics->SetCullSetting(Graphics::CullClockwise); // the inside, mirrored views reversed
        shell->DrawMeshAt(&drawMatrix, nullptr);
        graphics->SetCullSetting(Graphics::CullCounterClockwise);
    }

    graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
    if (shellMesh == ShellWhole || shellMesh == NoShell) {
        if (Model* rodent = RodentMesh(res, runPhase)) {
            // A lean of 70 is held to 45 while running but used in full while tumbling.
            const float lean = tumbling ? leanAngle : std::min(leanAngle, kMaxLean);
            Matrix m;
            m.RotateX(lean);
            m.FaceDirection(facing[0], 0.0f, facing[1]);
            m.ScaleUniform(radius / kRodentRadius);
            if (gravityMode == 1)
                m.RotateZ(tiltX);
            else if (gravityMode == 2)
                m.RotateX(tiltZ);
            // Translation comes last, so the lean, turn, scale and tilt act about the rodent's own
            // origin. It uses the shaken point, which keeps the rodent inside the shell.
            m.Translate(at.x, at.y, at.z);
            rodent->DrawMeshAt(&m, nullptr);
        }
    }

    // Set again because a ball without a shell skipped the earlier call.
    graphics->SetDepthWrite(false);
    if (fresh) {
        // Back to the unshaken position; keeping the previous one, so this frame's roll is
        // not taken twice.
        transform.SetPosition(position.x, position.y, position.z, true);
        transform.Rebuild();
    }
    // Heat is taken from green and blue only: a white tint with sizzle 0.3 becomes 1, 0.7, 0.7.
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
                Matrix place = GlueBlobMatrix(blob);
                res->tarSphereMesh->DrawMeshAt(&place, nullptr);
            }
        }
        if (sizzle > 0.0f)
            graphics->SetTint(1.0f, 1.0f - sizzle, 1.0f - sizzle, alpha);
        // Placed at the true position, so the glare holds still while the shell shakes in a tube.
        if (res)
            DrawBillboard(res->ballBorderSprite, position, unit * kShellScale, &glareMaterial);
        if (sizzle > 0.0f) {
            // Reset even when nothing burns, so the red does not carry over to the sweat and the
            // respawn circle.
            graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
            // This shake is drawn on every call, not once a frame, so each view gets its own
            // flicker.
            if (burning && res)
                DrawBillboard(res->ballBurnerSprite, position + Shake(random, false), unit * kShellScale,
                              &glareMaterial);
        }
    }
    if (struggling && blink && res)
        DrawBillboard(res->sweatSprite, Vector(position.x, position.y + unit * kSweatHeight, position.z), unit,
                      &whiteMaterial);
    if (respawnHold && res)
        DrawSafeCircle(graphics, unit);
    graphics->SetDepthWrite(true);
    // Stamped only after the fresh work is done; later calls in this frame then reuse drawMatrix
    // and do not roll the ball again.
    frameStamp = graphics->frameCounter;

    if (dizzyTicks > 0 && res && res->dizzyMesh) {
        const float t = float(board ? board->tickCount : 0);
        graphics->SetDepthWrite(false);
        // Full strength until 50 ticks remain, then a linear fade: 25 ticks left gives 0.5.
        graphics->SetTint(1.0f, 1.0f, 1.0f, std::min(float(dizzyTicks) / kDizzyFadeTicks, 1.0f));
        // Two copies spin at 8 and 10 per tick while rocking by up to 20. The rock repeats every
        // 120 ticks, with sine and cosine keeping the copies a quarter cycle apart: at tick 30 one
        // is at 20 and the other at 0.
        const float turns[2][2] = {{-8.0f * t, 20.0f * std::sin(MathHelper::Radians(3.0f * t))},
                                   {(18.0f - t) * 10.0f, 20.0f * std::cos(MathHelper::Radians(3.0f * t))}};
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

// Needs a host with resources; Draw calls it only after finding both.
void Ball::DrawSafeCircle(Graphics* graphics, float unit)
{
    const GlobalResources* res = host->resources;
    // Both planes are saved because the shifted projection must be undone at the end, or
    // everything drawn later would keep it.
    const float nearPlane = graphics->nearPlane, farPlane = graphics->farPlane;
    graphics->SetProjection(nearPlane + kHoldPlaneShift, farPlane + kHoldPlaneShift);
    const float t = float(board ? board->tickCount : 0);
    Material circle;
    // The circle pulses every 60 ticks: clear at tick 0, full at 30, clear again at 60.
    circle.SetDiffuse(Color(1.0f, 1.0f, 1.0f, std::fabs(std::sin(MathHelper::Radians(3.0f * t)))));
    circle.SetEmissive(Color(1.0f, 1.0f, 1.0f, 1.0f));
    DrawBillboard(res->safeCircleSprite, position, unit * kSafeCircleScale, &circle);

    // A ring of stars in the plane facing the camera, closing in as the ball fades in.
    Vector right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    if (graphics->camera) {
        right = graphics->camera->right;
        up = graphics->camera->up;
    }
    // At unit 1 the ring's radius is 155 at alpha 0, 105 at 0.5 and 55 once fully visible.
    const float ring = (55.0f + 100.0f * (1.0f - alpha)) * unit;
    for (int i = 0; i < kRingStars; ++i) {
        // Eight stars 45 degrees apart fill the circle, which turns once in 240 ticks. At tick 0
        // the first star is straight up.
        const float angle = MathHelper::Radians(1.5f * t + 45.0f * float(i));
        const Vector star = position + right * (ring * std::sin(angle)) + up * (ring * std::cos(angle));
        DrawBillboard(res->starSprite, star, unit * kRingStarScale, &whiteMaterial);
    }
    graphics->SetProjection(nearPlane, farPlane);
}

void Ball::DrawPopup(Graphics* graphics)
{
    if (!graphics || !popupText || !host || host->practice || host->untimed || !host->resources->fontShowcard14)
        return;
    Vector screen = graphics->Project(position);
    if (host->twoPlayerGame)
        screen.x *= 0.5f;
    const float sx = host->app ? host->app->mouseScaleX : 1.0f;
    const float sy = host->app ? host->app->mouseScaleY : 1.0f;
    // The rise is subtracted before the scaling, so it counts in projected units: y 450 at scale 2
    // is drawn at 200.
    host->resources->fontShowcard14->DrawShadowedCentered(popupText->c_str(), screen.x / sx,
                                                          (screen.y - kPopupRise) / sy, 3.0f, 3.0f,
                                                          Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
}

void Ball::DrawShadow(Graphics* graphics)
{
    if (!graphics || fadingOut || !board || !board->levelWorld || !host || !host->resources->shadowTexture)
        return;
    Matrix previous;
    // The world matrix is copied before it is replaced and put back at the end, whether or not the
    // shadow was culled.
    std::copy(graphics->world, graphics->world + 16, previous.m);
    graphics->SetWorld(nullptr);
    if (!graphics->frustum || graphics->frustum->IsSphereVisible(position.x, position.y, position.z, kShadowCull)) {
        graphics->BeginDepthBias();
        const bool tinted = alpha != 1.0f;
        if (tinted)
            graphics->SetTint(1.0f, 1.0f, 1.0f, alpha);
        // The size is cut to a whole number: radius 27 gives 25.11, so 25.
        board->levelWorld->DrawShadow(position, int(radius * kShadowScale), host->resources->shadowTexture, 1.0f, true);
        if (tinted)
            graphics->tint = false;
        graphics->EndDepthBias();
    }
    graphics->SetWorld(&previous);
}

// Fills depth without touching colour. A ball whose shell index has no mesh leaves no depth here.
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
    // Without this, whatever is drawn next would write no colour.
    graphics->device->SetRenderState(platform::RenderState::ColorWriteEnable, platform::ColorWriteAll);
}

void Ball::DrawPlainBall(Graphics* graphics, Model* mesh)
{
    if (!graphics)
        return;
    const GlobalResources* res = host ? host->resources : nullptr;
    // No shake is applied here, so the transform needs no second placement as in Draw.
    if (frameStamp != graphics->frameCounter) {
        transform.SetPosition(position.x, position.y, position.z, false);
        transform.SetUniformScale(radius / kRodentRadius);
        transform.Rebuild();
    }
    const bool fading = alpha != 1.0f;
    if (fading)
        graphics->SetTintAlpha(alpha);
    graphics->SetDepthWrite(false);
    if (mesh)
        mesh->DrawMeshAt(&transform, nullptr);
    // Radius 35 gives scale 1.31, and radius 27 about 1.01.
    if (!fadingOut && res)
        DrawBillboard(res->ballBorderSprite, position, radius / kGlareRadius * kGlareScale, &glareMaterial);
    graphics->SetDepthWrite(true);
    if (fading)
        graphics->tint = false;
    frameStamp = graphics->frameCounter;
}
