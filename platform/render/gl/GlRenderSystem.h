#pragma once
// The OpenGL backend: fixed function in a compatibility context that it makes on an SDL window.

#include "platform/render/RenderDevice.h"

namespace platform {

// Null when the video system cannot start.
std::unique_ptr<RenderSystem> CreateGlRenderSystem();

}  // namespace platform
