#pragma once

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/Vector.h"

#include <cstddef>
#include <string>
#include <vector>

class Graphics;
class Sprite;

// One character of a bitmap font.
struct FontGlyph {
    bool present = false;
    int advance = 0;        // pixels
    int xOffset = 0;        // from the pen position to the picture's top-left
    int yOffset = 0;
    Sprite* sprite = nullptr;   // owned; none for the blank
};

// A bitmap font: page pictures and a glyph table from one folder ("font.description" and
// "data%d.png"). Draws 8-bit text in the logical 2D screen or as quads in the 3D scene.
class Font {
public:
    // A missing or malformed description gives an empty font that draws nothing.
    Font(Graphics* graphics, const char* folder);
    // The names of the page pictures the folder's description lists (none when it cannot be read).
    static std::vector<std::string> PageNames(const char* folder);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Draw(const char* text, float x, float y, const Color& color);
    int Width(const char* text) const;
    void Measure(const char* text, float& width, float& height) const;
    // Copies text into output (outputSize bytes, always terminated) broken into lines no
    // wider than width; returns output.
    char* WordWrap(const char* text, float width, char* output, size_t outputSize) const;
    void DrawCentered(const char* text, float x, float y, const Color& color);
    void DrawShadowed(const char* text, float x, float y, float dx, float dy, const Color& color,
                      const Color& shadowColor);
    void DrawShadowedCentered(const char* text, float x, float y, float dx, float dy, const Color& color,
                              const Color& shadowColor);
    void DrawShadowedRight(const char* text, float x, float y, float dx, float dy, const Color& color,
                           const Color& shadowColor);
    // Lays the text out from position along across, lines going along down, facing normal.
    void Draw3D(const char* text, const Vector& position, const Vector& across, const Vector& down,
                const Vector& normal, const Color& tint);

    Graphics* graphics;   // not owned
    List pages;           // Texture, one reference held per page
    int spaceWidth = 0;
    int lineHeight = 0;
    float scale = 1.0f;
    FontGlyph glyphs[256];

private:
    float GlyphWidth(unsigned char c) const;
};
