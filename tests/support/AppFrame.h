#pragma once
// One frame of an application drawn on the OpenGL device and read back before it is presented.

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/graphics/Graphics.h"
#include "platform/render/RenderDevice.h"

inline platform::FrameImage DrawAndReadFrame(App& app)
{
    app.BeginDraw();
    app.Draw();
    platform::FrameImage frame;
    EXPECT_TRUE(app.graphics->device->ReadBackBuffer(frame));
    app.EndDraw();
    ++app.graphics->frameCounter;
    return frame;
}
