#pragma once

#include "engine/core/Color.h"
#include "platform/render/RenderDevice.h"

class Texture;

// What a drawn surface carries: the device material colours and power, a texture and two
// flags. Graphics::SetMaterial applies it.
class Material {
public:
    Material() = default;
    virtual ~Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // A new material (the caller deletes it) with every colour multiplied channel by channel
    // by the tint; translucent when the tinted diffuse alpha is not exactly 1.
    Material* Tinted(const Color& tint) const;

    // The colour setters; each makes the material translucent when the diffuse alpha is not
    // exactly 1.
    void SetDiffuse(const Color& color);
    void SetAmbient(const Color& color);
    void SetSpecular(const Color& color);
    void SetEmissive(const Color& color);

    platform::MaterialDesc desc;   // diffuse, ambient, specular, emissive, power
    Texture* texture = nullptr;    // not owned
    bool translucent = false;      // blend even when the texture has no alpha
    bool stencil = false;          // marks the stencil when drawn
};
