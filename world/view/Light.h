#pragma once

#include <cmath>
#include <cfloat>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "platform/render/RenderDevice.h"

class Graphics;

// One device light. The mesh world that owns it gives it a device slot; without one nothing
// is ever sent.
class Light {
public:
    explicit Light(Graphics* graphics);
    virtual ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    virtual void SetPosition(float x, float y, float z);
    virtual void SetTarget(float x, float y, float z);
    virtual void Apply();
    virtual void Enable(bool enable);

    Graphics* graphics;
    Vector position;
    Vector target;
    platform::LightDesc sent; // the description last sent
    int enabled = 1;
    int slot = -1;
    Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color ambient{0.0f, 0.0f, 0.0f, 0.0f};
    Color specular{0.0f, 0.0f, 0.0f, 0.0f};
    float range = std::sqrt(FLT_MAX);
    platform::LightType type = platform::LightType::Directional;
};
