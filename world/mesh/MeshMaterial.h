#pragma once

#include <string>

class Graphics;
class Material;
namespace platform {
class ByteReader;
}

// The material block that the mesh and mesh-world files share, and the few material edits
// the text import makes.
namespace MaterialAccess {

constexpr int kMaxTextureNameBytes = 256;

// Reads colours, power, stencil and the optional texture into the material, loading the
// texture shared. The two formats read the flag words differently: in a mesh world any
// non-zero stencil word sets the flag and only a texture word of 1 announces a name; in a
// mesh only a stencil word of 1 counts and any non-zero texture word announces a name.
// False when the block does not fit in the file or its texture name is longer than its field.
// A texture name that would leave the data folder (absolute, or with a ".." component) is
// refused: the material has no texture.
bool ReadBlock(platform::ByteReader& in, Material& material, Graphics* graphics, bool worldRules);

void SetAmbient(Material& material, float r, float g, float b, float a);
void SetDiffuse(Material& material, float r, float g, float b, float a);
void SetSpecular(Material& material, float r, float g, float b, float a);
void ScaleSpecular(Material& material, float factor);
void SetPower(Material& material, float power);
// Diffuse, ambient, specular and emissive alpha.
void SetAlphas(Material& material, float alpha);
void LoadTexture(Material& material, Graphics* graphics, const std::string& name);
// Gives back the material's texture reference (null afterwards).
void ReleaseTexture(Material& material, Graphics* graphics);

} // namespace MaterialAccess
