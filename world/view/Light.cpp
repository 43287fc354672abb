/*
 * Keeps a light's settings in fields and sends them to the device as one description: each setter
 * stores its value, then calls Apply, which rebuilds and sends everything. Colours, range or type
 * written directly take effect at the next Apply.
 */
#include "world/view/Light.h"

#include "engine/graphics/Graphics.h"

namespace {

platform::ColorValue ToValue(const Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

} // namespace

Light::Light(Graphics* graphics) : graphics(graphics) {}

Light::~Light()
{
    if (!graphics) return;
    for (int i = 0; i < Graphics::kLightSlots; i++) {
        if (graphics->lights[i] != this) continue;
        // Apply addresses the device by slot, so the table index is put there first; this switches
        // the light off even if its slot was still -1.
        slot = i;
        Enable(false);
        graphics->lights[i] = nullptr;
    }
}

void Light::SetPosition(float x, float y, float z)
{
    position = Vector(x, y, z);
    Apply();
}

void Light::SetTarget(float x, float y, float z)
{
    target = Vector(x, y, z);
    Apply();
}

void Light::Enable(bool enable)
{
    enabled = enable ? 1 : 0;
    Apply();
}

void Light::Apply()
{
    if (slot < 0 || !graphics || !graphics->device) return;
    sent.type = type;
    sent.diffuse = ToValue(diffuse);
    sent.specular = ToValue(specular);
    sent.ambient = ToValue(ambient);
    sent.position[0] = position.x;
    sent.position[1] = position.y;
    sent.position[2] = position.z;
    // Moving either end turns the light: position (0, 10, 0) with target (0, 0, 0) gives (0, -1,
    // 0).
    Vector direction = target - position;
    direction.Normalize();
    sent.direction[0] = direction.x;
    sent.direction[1] = direction.y;
    sent.direction[2] = direction.z;
    sent.range = range;
    sent.falloff = 1.0f;
    sent.attenuation0 = 1.0f;
    sent.attenuation1 = 0.0f;
    sent.attenuation2 = 0.0f;
    graphics->device->SetLight(uint32_t(slot), sent);
    graphics->device->LightEnable(uint32_t(slot), enabled != 0);
}
