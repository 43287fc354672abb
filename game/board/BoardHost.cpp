/*
 * Starts every best time at the no-time value and gives boards score scaling, a trace text and the
 * ball meshes.
 */
#include "game/board/BoardHost.h"

#include "engine/app/App.h"

BoardHost::BoardHost()
{
    for (int32_t& time : bestTime)
        time = kNoBestTime;
}

float BoardHost::ScaleScore(float points) const
{
    static constexpr float kScoreScale[] = {0.5f, 1.0f, 2.0f};
    // A difficulty outside the table counts as Normal. 25 points become 12.5, 25 or 50.
    int level = difficulty >= Pipsqueak && difficulty <= Frenzied ? difficulty : Normal;
    return points * kScoreScale[level];
}

void BoardHost::SetBreadcrumb(const char* text)
{
    if (app)
        app->trace = text;
}

Model* BoardHost::BallMesh(int shell) const
{
    if (!resources)
        return nullptr;
    Model* const meshes[] = {resources->sphereMesh, resources->sphereBreak1Mesh, resources->sphereBreak2Mesh};
    return shell >= 0 && shell < 3 ? meshes[shell] : nullptr;
}
