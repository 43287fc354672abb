/*
 * Colour changes on a material's device description, each of which works out the translucent flag
 * again from the diffuse alpha.
 */
#include "engine/graphics/Material.h"

namespace {

platform::ColorValue Multiply(const platform::ColorValue& a, const Color& b) {
    return platform::ColorValue{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

platform::ColorValue FromColor(const Color& color) { return platform::ColorValue{color.r, color.g, color.b, color.a}; }

}  // namespace

// The copy keeps the power, stencil flag and texture pointer, and takes no reference on the
// texture. A diffuse alpha of 1 under a tint alpha of 0.5 becomes 0.5, so the copy is translucent.
Material* Material::Tinted(const Color& tint) const {
    Material* tinted = new Material(*this);
    tinted->desc.diffuse = Multiply(desc.diffuse, tint);
    tinted->desc.ambient = Multiply(desc.ambient, tint);
    tinted->desc.specular = Multiply(desc.specular, tint);
    tinted->desc.emissive = Multiply(desc.emissive, tint);
    tinted->translucent = tinted->desc.diffuse.a != 1.0f;
    return tinted;
}

void Material::SetDiffuse(const Color& color) {
    desc.diffuse = FromColor(color);
    translucent = desc.diffuse.a != 1.0f;
}

// The ambient alpha has no say in the flag; a translucent value set by hand is overwritten here.
void Material::SetAmbient(const Color& color) {
    desc.ambient = FromColor(color);
    translucent = desc.diffuse.a != 1.0f;
}

void Material::SetSpecular(const Color& color) {
    desc.specular = FromColor(color);
    translucent = desc.diffuse.a != 1.0f;
}

void Material::SetEmissive(const Color& color) {
    desc.emissive = FromColor(color);
    translucent = desc.diffuse.a != 1.0f;
}
