#include "game/board/BoardHost.h"

#include "engine/app/App.h"

float BoardHost::ScaleScore(float points) const
{
    static constexpr float kScoreScale[] = {0.5f, 1.0f, 2.0f};
    int level = difficulty >= Pipsqueak && difficulty <= Frenzied ? difficulty : Normal;
    return points * kScoreScale[level];
}

void BoardHost::SetBreadcrumb(const char* text)
{
    if (app)
        app->trace = text;
}
