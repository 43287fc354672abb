/*
 * Steers a ball along a spline: after the ordinary update it is pushed toward a point that moves
 * on by a fixed step, whether or not the ball keeps up.
 */
#include "game/ball/PathBall.h"

#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "world/level/PathSpline.h"

PathBall::PathBall(Board* board, PathSpline* path) : Ball(board), path(path)
{
    SetTint(Color(0.0f, 0.0f, 1.0f, 1.0f));
    glareMaterial.SetDiffuse(Color(0.0f, 0.0f, 1.0f, 1.0f));
    glareMaterial.translucent = false;
}

void PathBall::Update()
{
    speedCap = kSpeedCap;
    Ball::Update();
    if (!reports || !path)
        return;
    parameter += kPathStep;
    const Vector p = path->PointAt(parameter);
    Vector d(p.x - position.x, 0.0f, p.z - position.z);
    const float length = d.Length();
    // Directly over or under the point there is no direction to push in.
    if (length > 0.0f)
        Push(d * (kPushShare / length), strength);
}

void PathBall::Draw(Graphics* graphics)
{
    DrawPlainBall(graphics, host ? host->resources->funBallMesh : nullptr);
}
