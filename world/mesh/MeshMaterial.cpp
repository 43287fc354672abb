/*
 * Fills a Material from its stored block and edits its colours and texture afterwards. ReadBlock
 * reads the fixed fields in file order, derives the flags from them, then reads the name if one is
 * announced and hands it to LoadTexture. The material holds one texture reference, which
 * LoadTexture replaces and ReleaseTexture gives back.
 */
#include "world/mesh/MeshMaterial.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/diag/DebugLog.h"
#include "platform/files/ByteReader.h"
#include "platform/files/Files.h"

namespace MaterialAccess {

namespace {

bool ReadColor(platform::ByteReader& in, platform::ColorValue& color)
{
    in.ReadFloat(color.r);
    in.ReadFloat(color.g);
    in.ReadFloat(color.b);
    in.ReadFloat(color.a);
    return in.Ok();
}

} // namespace

bool ReadBlock(platform::ByteReader& in, Material& material, Graphics* graphics, bool worldRules)
{
    platform::MaterialDesc& d = material.desc;
    ReadColor(in, d.ambient);
    ReadColor(in, d.diffuse);
    ReadColor(in, d.specular);
    ReadColor(in, d.emissive);
    in.ReadFloat(d.power);
    int32_t stencil = 0, hasTexture = 0;
    in.ReadI32(stencil);
    in.ReadI32(hasTexture);
    // The results of the reads above are ignored, so this one check covers them all; on false,
    // desc may already be partly overwritten.
    if (!in.Ok()) return false;
    material.translucent = d.diffuse.a != 1.0f;
    // A stencil word of 2 sets the flag in a world but not in a mesh; a texture word of 2
    // announces a name only in a mesh.
    material.stencil = worldRules ? stencil != 0 : stencil == 1;
    if (worldRules ? hasTexture != 1 : hasTexture == 0) return true;
    std::string name;
    if (!in.ReadName(name, kMaxTextureNameBytes)) return false;
    if (name.empty()) return true;
    // A texture is looked for below the data folder's texture folders, never elsewhere.
    if (!platform::StaysInsideFolder(name)) {
        DebugLog::Global().Log("Texture name refused, it leaves the data folder: %s", name.c_str());
        return true;
    }
    LoadTexture(material, graphics, name);
    return true;
}

void SetAmbient(Material& material, float r, float g, float b, float a)
{
    material.desc.ambient = {r, g, b, a};
}

void SetDiffuse(Material& material, float r, float g, float b, float a)
{
    material.desc.diffuse = {r, g, b, a};
}

void SetSpecular(Material& material, float r, float g, float b, float a)
{
    material.desc.specular = {r, g, b, a};
}

void ScaleSpecular(Material& material, float factor)
{
    platform::ColorValue& s = material.desc.specular;
    s.r *= factor;
    s.g *= factor;
    s.b *= factor;
    s.a *= factor;
}

void SetPower(Material& material, float power)
{
    material.desc.power = power;
}

// The translucent flag is not derived again here.
void SetAlphas(Material& material, float alpha)
{
    material.desc.diffuse.a = alpha;
    material.desc.ambient.a = alpha;
    material.desc.specular.a = alpha;
    material.desc.emissive.a = alpha;
}

void LoadTexture(Material& material, Graphics* graphics, const std::string& name)
{
    // Without graphics the old texture stays; otherwise its reference is given back before the
    // pointer is overwritten.
    if (!graphics) return;
    ReleaseTexture(material, graphics);
    material.texture = graphics->LoadTexture(name.c_str(), true);
}

void ReleaseTexture(Material& material, Graphics*)
{
    if (material.texture) material.texture->Release();
    material.texture = nullptr;
}

} // namespace MaterialAccess
