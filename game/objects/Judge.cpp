/*
 * Raises a judge from below the track and draws it with a score text turned the same way. Alert
 * clears hidden and lists the object with the board, so that Update runs; Update counts down the
 * delay and then shrinks offset to zero. Draw subtracts that offset from both the model's and the
 * text's height, so the two rise and bob together. ShowScore can change the text at any time, as
 * it touches none of the motion state.
 */
#include "game/objects/Judge.h"

#include <cmath>
#include <cstdio>

#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"
#include "platform/render/RenderDevice.h"
#include "world/mesh/Model.h"

namespace {

constexpr int kTurnSpread = 10;
constexpr int kPhaseSpread = 360;
constexpr int kTimerSpread = 50;
constexpr int kTimerBase = 100;
constexpr float kRiseShare = 0.8f;
constexpr float kPhaseStep = 2.0f;
constexpr float kScale = 1.5f;
constexpr float kFacing = 290.0f;
constexpr float kBob = 1.5f;
constexpr float kModelDrop = 20.0f;
constexpr float kScoreLift = 40.0f;
constexpr float kScorePlaneShift = 0.1f;
constexpr float kTopScore = 10.0f;


} // namespace

Judge::Judge(Board* board, const Vector& position, Model* model)
    : LevelObject(board), position(position), model(model), turn(float(RandomBelow(kTurnSpread, true))),
      phase(float(RandomBelow(kPhaseSpread))), timer(RandomBelow(kTimerSpread) + kTimerBase)
{
    ShowScore(0);
}

void Judge::ShowScore(int base)
{
    // The first draw gives -1, 0 or 1 and the second may add a half, take a half or add one more.
    // Base 7 can thus show anything from 5.5 to 9.
    float d = float(base + RandomBelow(2, true));
    bool half = false;
    switch (RandomBelow(5)) {
    case 0: d += 0.5f; half = true; break;
    case 1: d -= 0.5f; half = true; break;
    case 2: d += 1.0f; break;
    default: break;
    }
    char text[16];
    // Scores outside 0 to 10 are replaced by the limit and printed without a decimal: base 10 with
    // 1 added shows "10", not "11".
    if (d < 0.0f)
        std::snprintf(text, sizeof text, "%.0f", 0.0);
    else if (d > kTopScore)
        std::snprintf(text, sizeof text, "%.0f", double(kTopScore));
    else
        std::snprintf(text, sizeof text, half ? "%1.1f" : "%.0f", double(d));
    scoreText = text;
    Font* font = Resources().fontShowcard28;
    // Measured here, once per text, so Draw can centre the score without measuring it again.
    halfWidth = font ? font->Width(scoreText.c_str()) / 2 : 0;
}

void Judge::Alert()
{
    hidden = false;
    if (board)
        board->ListObject(this);
}

bool Judge::Update()
{
    if (!hidden) {
        if (timer > 0)
            --timer;
        if (timer <= 0) {
            // The offset equals kHiddenOffset on the first rising tick only, so the sound plays
            // once.
            if (offset == kHiddenOffset)
                PlayAt(Resources().soundMinipop, position, 1.0f);
            timer = 0;
            // Each tick keeps four fifths of the remaining depth, cut to a whole number: 400, 320,
            // 256, 204. The rise is fast at first and eases out, and the cut makes it end at
            // exactly 0.
            offset = int32_t(float(offset) * kRiseShare);
            if (offset < 1)
                offset = 0;
        }
    }
    phase += kPhaseStep;
    return true;
}

void Judge::Draw(bool rootPass, int mode)
{
    (void)rootPass;
    (void)mode;
    if (!graphics || !graphics->device)
        return;
    const float bob = kBob * std::sin(MathHelper::Radians(phase));
    const float facing = turn + kFacing;
    if (model) {
        Matrix m;
        m.Scale(kScale, kScale, kScale);
        m.RotateY(facing);
        m.Translate(position.x, position.y - kModelDrop - float(offset) + bob, position.z);
        // The matrix scales by 1.5, which would also lengthen the normals and falsify the
        // lighting, so they are normalized for this one draw.
        graphics->device->SetRenderState(platform::RenderState::NormalizeNormals, 1);
        model->DrawMeshAt(&m, nullptr);
        graphics->device->SetRenderState(platform::RenderState::NormalizeNormals, 0);
    }
    Font* font = Resources().fontShowcard28;
    if (!font)
        return;
    Matrix turnOnly;
    turnOnly.RotateY(facing);
    const Vector right = TurnedBy(turnOnly, Vector(1.0f, 0.0f, 0.0f));
    // Text is drawn from its left end, so the origin moves back half the width along the turned
    // right axis to centre it on the judge.
    const Vector origin =
        Vector(position.x, position.y + kScoreLift - float(offset) + bob, position.z) - right * float(halfWidth);
    ShiftPlanes(kScorePlaneShift);
    font->Draw3D(scoreText.c_str(), origin, right, Vector(0.0f, -1.0f, 0.0f), TurnedBy(turnOnly, Vector(0.0f, 0.0f, -1.0f)),
                 Color(0.0f, 0.0f, 0.0f, 1.0f));
    ShiftPlanes(-kScorePlaneShift);
}
