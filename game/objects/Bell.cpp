/*
 * Swings a bell mesh as a sine wave that dies away. Ring plays the sound and starts the swing,
 * Update advances the wave and weakens it, and Draw turns the two into a tilt.
 */
#include "game/objects/Bell.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Sound.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"
#include "world/mesh/Model.h"

namespace {

constexpr float kPhaseStep = 3.0f;
constexpr float kSwingDecay = 0.01f;
constexpr float kFullSwing = 45.0f;
constexpr float kRungPhase = 90.0f;

} // namespace

Bell::Bell(Board* board, const Vector& position) : LevelObject(board), position(position) {}

void Bell::Ring()
{
    if (Sound* bell = Resources().soundBell)
        bell->Play(1.0f);
    // The sine of 90 degrees is 1, so the bell starts at full tilt.
    phase = kRungPhase;
    swing = 1.0f;
}

bool Bell::Update()
{
    phase += kPhaseStep;
    swing = std::max(swing - kSwingDecay, 0.0f);
    return true;
}

void Bell::Draw(bool rootPass, int mode)
{
    (void)rootPass;
    (void)mode;
    Model* model = Resources().bellMesh;
    if (!model)
        return;
    Matrix m;
    // 60 ticks after a ring, phase is 270 and swing 0.4, which gives -18 degrees.
    m.RotateX(std::sin(MathHelper::Radians(phase)) * swing * kFullSwing);
    m.Translate(position.x, position.y, position.z);
    model->DrawMeshAt(&m, nullptr);
}
