/*
 * Draws a textured rectangle as a strip of four vertices, either flat on the screen or in the 3D
 * scene. The 2D calls turn logical units into pixels by the app's scale, add the viewport origin
 * and end in DrawQuad; the 3D calls end in Draw3D. Both ends set the render mode first, then the
 * material, then draw, and do nothing without a device. Draw and DrawRotated overwrite the
 * positions in the sprite's own vertices but leave the texture coordinates from the constructor,
 * which GetUVRect and DrawQuad3D read back.
 */
#include "engine/graphics/Sprite.h"

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/MathHelper.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "world/view/Camera.h"

#include <cmath>
#include <cstdint>

namespace {

// The 32-byte vertex of 3D quads: position, normal, texture coordinate.
struct QuadVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
// The size is also the stride Draw3D hands to the device, so a new field changes how the device
// steps through the quad.
static_assert(sizeof(QuadVertex) == 32, "3D quad vertices are 32 bytes");

// Pixels per logical unit on each axis; without an app one unit is one pixel.
void Scale(const Graphics* graphics, float& sx, float& sy) {
    sx = graphics->app ? graphics->app->mouseScaleX : 1.0f;
    sy = graphics->app ? graphics->app->mouseScaleY : 1.0f;
}

}  // namespace

// The loaded texture is read for its size without a null check, so LoadTexture has to return an
// object even for a bad file. A Texture whose load failed has size 0, which makes the sprite 0 by
// 0.
Sprite::Sprite(Graphics* owner, const char* fileName) : graphics(owner) {
    material.desc.diffuse = platform::ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    material.texture = graphics->LoadTexture(fileName, true);
    ownsTexture = true;
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = uv[i][0];
        vertices[i].v = uv[i][1];
    }
    width = material.texture->width;
    height = material.texture->height;
}

// Takes no reference and leaves ownsTexture false, so the holder must keep the texture alive as
// long as the sprite draws with it.
Sprite::Sprite(Texture* texture, Graphics* owner, int x, int y, int w, int h) : graphics(owner) {
    material.desc.diffuse = platform::ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    material.texture = texture;
    // A texture that failed to load has no size: its coordinates stay 0 instead of dividing by it.
    const float textureWidth = texture ? float(texture->width) : 0.0f;
    const float textureHeight = texture ? float(texture->height) : 0.0f;
    const float left = textureWidth > 0 ? float(x) / textureWidth : 0.0f;
    // The right edge is the rectangle's last pixel, not the one after it: x 32 and w 64 in a
    // texture 256 wide give 95 / 256, about 0.371. The sum is made in 64 bits so that large values
    // cannot overflow an int.
    const float right = textureWidth > 0 ? float(int64_t(x) + w - 1) / textureWidth : 0.0f;
    const float top = textureHeight > 0 ? float(y) / textureHeight : 0.0f;
    const float bottom = textureHeight > 0 ? float(int64_t(y) + h - 1) / textureHeight : 0.0f;
    const float uv[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = uv[i][0];
        vertices[i].v = uv[i][1];
    }
    width = w;
    height = h;
}

// Gives back whatever texture the material holds at this moment, so replacing material.texture on
// an owning sprite also changes which texture loses a reference.
Sprite::~Sprite() {
    if (ownsTexture && material.texture) material.texture->Release();
}

// Vertices 0 and 3 are opposite corners. The last two values are coordinates, not extents, and
// DrawStretchedUV reads its uv argument the same way.
Rect Sprite::GetUVRect() const { return Rect(vertices[0].u, vertices[0].v, vertices[3].u, vertices[3].v); }

void Sprite::DrawQuad(ScreenVertex* quad, const Color& color) {
    if (!graphics->device) return;
    const uint32_t packed = color.ToARGB();
    for (int i = 0; i < 4; ++i) quad[i].color = packed;
    // Rewritten on each 2D draw, so a flag set from outside does not last. Draw3D leaves it alone
    // and uses the value it finds.
    material.translucent = color.a != 1.0f;
    graphics->Set2DMode(false);
    graphics->SetMaterial(material);
    // The strip's triangles are vertices 0, 1, 2 and 1, 2, 3, which is why the corners run
    // top-left, top-right, bottom-left, bottom-right.
    graphics->device->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
}

// The viewport origin is already in pixels, so it is added after scaling. With scale 2, origin
// 100, x 10 and width 32, the quad runs from 120 to 184.
void Sprite::Draw(float x, float y, const Color& color) {
    float sx, sy;
    Scale(graphics, sx, sy);
    const float ox = float(graphics->viewportX), oy = float(graphics->viewportY);
    const float left = x * sx + ox, top = y * sy + oy;
    const float right = (x + float(width)) * sx + ox, bottom = (y + float(height)) * sy + oy;
    vertices[0].x = left;  vertices[0].y = top;
    vertices[1].x = right; vertices[1].y = top;
    vertices[2].x = left;  vertices[2].y = bottom;
    vertices[3].x = right; vertices[3].y = bottom;
    DrawQuad(vertices, color);
}

void Sprite::Draw(int x, int y) { Draw(float(x), float(y), Color(1.0f, 1.0f, 1.0f, 1.0f)); }

// Halving in whole numbers keeps a whole position whole: a sprite 33 wide centred on 100 starts at
// 84 and ends at 117.
void Sprite::DrawCentered(float x, float y, const Color& color) {
    Draw(x - float(width / 2), y - float(height / 2), color);
}

void Sprite::DrawCentered(int x, int y, const Color& color) { DrawCentered(float(x), float(y), color); }

void Sprite::DrawStretched(const Rect& rect, const Color& color) { DrawStretchedUV(rect, GetUVRect(), color); }

// Builds its own quad, so the sprite's stored positions and texture coordinates stay as they were.
void Sprite::DrawStretchedUV(const Rect& rect, const Rect& uv, const Color& color) {
    float sx, sy;
    Scale(graphics, sx, sy);
    const float ox = float(graphics->viewportX), oy = float(graphics->viewportY);
    const float left = rect.x * sx + ox, top = rect.y * sy + oy;
    const float right = (rect.x + rect.width) * sx + ox, bottom = (rect.y + rect.height) * sy + oy;
    ScreenVertex quad[4];
    const float corners[4][4] = {{left, top, uv.x, uv.y},
                                 {right, top, uv.width, uv.y},
                                 {left, bottom, uv.x, uv.height},
                                 {right, bottom, uv.width, uv.height}};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = corners[i][0];
        quad[i].y = corners[i][1];
        quad[i].u = corners[i][2];
        quad[i].v = corners[i][3];
    }
    DrawQuad(quad, color);
}

// Takes each corner as a heading and a distance from the centre, changes both and rebuilds the
// position. This happens in pixels, after the logical scaling, so the quad keeps its shape while
// turning even when the two axes scale differently. The half sizes are whole numbers, so a width
// of 33 is drawn as 32.
void Sprite::DrawRotated(float x, float y, float degrees, float scale, const Color& color) {
    float sx, sy;
    Scale(graphics, sx, sy);
    const float ox = float(graphics->viewportX), oy = float(graphics->viewportY);
    const float halfWidth = float(width / 2), halfHeight = float(height / 2);
    const float left = (x - halfWidth) * sx + ox, top = (y - halfHeight) * sy + oy;
    const float right = (x + halfWidth) * sx + ox, bottom = (y + halfHeight) * sy + oy;
    const float cx = x * sx + ox, cy = y * sy + oy;
    // Left and right start exchanged; the turn below mirrors x about the centre once more.
    const float start[4][2] = {{right, top}, {left, top}, {right, bottom}, {left, bottom}};
    const MathHelper& math = GlobalObjects::TheMathHelper();
    for (int i = 0; i < 4; ++i) {
        const float vx = start[i][0], vy = start[i][1];
        const float heading = math.Heading(vx, vy, cx, cy);
        const float dx = cx - vx, dy = cy - vy;
        const float distance = std::sqrt(dx * dx + dy * dy) * scale;
        const float angle = MathHelper::Radians(heading - degrees);
        vertices[i].x = cx + distance * std::sin(angle);
        vertices[i].y = cy + distance * std::cos(angle);
    }
    DrawQuad(vertices, color);
}

void Sprite::DrawRotated(int x, int y, float degrees, float scale, const Color& color) {
    DrawRotated(float(x), float(y), degrees, scale, color);
}

// A null sprite draws nothing, which spares the caller a check.
void Sprite::DrawRotated(Sprite* sprite, float x, float y, float degrees, float scale, Color color) {
    if (sprite) sprite->DrawRotated(x, y, degrees, scale, color);
}

void Sprite::Draw3D(const Vector corners[4], const float uv[4][2], const Vector& normal, Material* overrideMaterial) {
    if (!graphics->device) return;
    QuadVertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = QuadVertex{corners[i].x, corners[i].y, corners[i].z, normal.x, normal.y, normal.z, uv[i][0], uv[i][1]};
    graphics->Set3DMode();
    Material* applied = &material;
    // The texture stays in the override after the draw, so a material shared by several sprites
    // holds the texture of the last one drawn.
    if (overrideMaterial) {
        overrideMaterial->texture = material.texture;
        applied = overrideMaterial;
    }
    graphics->SetMaterial(*applied);
    graphics->SetWorld(nullptr);
    graphics->device->DrawPrimitiveUP(platform::PrimitiveType::TriangleStrip, 2, quad, sizeof(QuadVertex));
}

void Sprite::DrawBillboard(float x, float y, float z, float scale, Material* overrideMaterial) {
    const Camera* camera = graphics->camera;
    if (!camera) return;
    const Vector p(x, y, z);
    const Vector r = camera->right * (float(width) * scale / 2.0f);
    const Vector u = camera->up * (float(height) * scale / 2.0f);
    const Vector corners[4] = {p + r - u, p - r - u, p + r + u, p - r + u};
    const float uv[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    Draw3D(corners, uv, Vector(1.0f, 1.0f, -1.0f), overrideMaterial);
}

// The points take the texture coordinates of top-left, top-right, bottom-left and bottom-right in
// turn; giving them in order around the outline would cross the quad over itself.
void Sprite::DrawQuad3D(const Vector& p1, const Vector& p2, const Vector& p3, const Vector& p4, const Vector& normal,
                        Material* overrideMaterial) {
    const Vector corners[4] = {p1, p2, p3, p4};
    const float uv[4][2] = {{vertices[0].u, vertices[0].v},
                            {vertices[1].u, vertices[1].v},
                            {vertices[2].u, vertices[2].v},
                            {vertices[3].u, vertices[3].v}};
    Draw3D(corners, uv, normal, overrideMaterial);
}
