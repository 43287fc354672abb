#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ScreenVertex.h"

class Graphics;
class Texture;

// A textured rectangle: a whole picture or a pixel rectangle of a texture. Draws as a quad in
// the logical 2D screen (scaled to pixels, offset by the viewport origin) or in the 3D scene.
class Sprite {
public:
    // The whole picture, loaded shared; the sprite holds one reference.
    Sprite(Graphics* graphics, const char* fileName);
    // A pixel rectangle of a texture someone else holds.
    Sprite(Texture* texture, Graphics* graphics, int x, int y, int w, int h);
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // (left u, top v, right u, bottom v) as x, y, width, height.
    Rect GetUVRect() const;

    void Draw(float x, float y, const Color& color);
    void Draw(int x, int y);
    void DrawCentered(float x, float y, const Color& color);
    void DrawCentered(int x, int y, const Color& color);
    void DrawStretched(const Rect& rect, const Color& color);
    void DrawStretchedUV(const Rect& rect, const Rect& uv, const Color& color);
    // Turned clockwise on the screen by degrees about (x, y) and scaled about it.
    void DrawRotated(float x, float y, float degrees, float scale, const Color& color);
    void DrawRotated(int x, int y, float degrees, float scale, const Color& color);
    static void DrawRotated(Sprite* sprite, float x, float y, float degrees, float scale, Color color);

    // A quad centred on (x, y, z) facing the current camera; with an override material, that
    // material is drawn with the sprite's texture (the override's texture is set to it).
    void DrawBillboard(float x, float y, float z, float scale, Material* overrideMaterial);
    // The four corners in strip order with the sprite's texture coordinates.
    void DrawQuad3D(const Vector& p1, const Vector& p2, const Vector& p3, const Vector& p4, const Vector& normal,
                    Material* overrideMaterial);

    Graphics* graphics;   // not owned
    Material material;
    ScreenVertex vertices[4];   // top-left, top-right, bottom-left, bottom-right
    int width = 0;
    int height = 0;
    bool ownsTexture = false;

private:
    void DrawQuad(ScreenVertex* quad, const Color& color);
    void Draw3D(const Vector corners[4], const float uv[4][2], const Vector& normal, Material* overrideMaterial);
};
