#pragma once
// Square pictures that repeat seamlessly, painted from noise, cells and a height field: the
// surface textures of floors, walls, edges and grounds. Every pattern wraps at the picture's edge.

#include "content/generator/Canvas.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

// Value noise on a lattice of `period` cells across the picture (u, v in 0..1), 0..1.
float WrapNoise(float u, float v, int period, std::uint32_t seed);
// Octaves of WrapNoise, each twice as fine and `gain` as strong; 0..1.
float WrapFbm(float u, float v, int period, int octaves, std::uint32_t seed, float gain = 0.5f);

// The nearest and second-nearest of jittered cell centres on a `period` x `period` lattice:
// distances in cell units, the nearest cell's id (0.. period² - 1) and a random value of it.
struct CellHit {
    float nearest = 0, second = 0;
    int id = 0;
    float random = 0;
};
CellHit WrapCells(float u, float v, int period, std::uint32_t seed, float jitter = 0.8f);

// A random value 0..1 for a whole-number key.
float Random01(std::uint32_t key, std::uint32_t seed);

class Surface {
public:
    explicit Surface(int size);
    int Size() const { return size; }

    // Sets every pixel from u, v (0..1, the pixel's centre): its colour and its height.
    void Paint(const std::function<void(float u, float v, Rgba& colour, float& height)>& paint);
    // Lights the colours by the slope of the height field from the top left, as a low sun would.
    void Emboss(float strength);
    // Multiplies the colours by a light factor (1 keeps them).
    void Shade(float factor);
    Image Picture() const;

private:
    int size;
    std::vector<Rgba> colour;
    std::vector<float> height;
};

}  // namespace content
