/*
 * Hashes lattice coordinates into repeatable noise and cell patterns, and holds a colour and a
 * height per pixel that a painter callback fills from them. The pattern functions keep no state,
 * so equal arguments give equal results. A Surface is used in order: Paint fills both fields,
 * Emboss works the heights into the colours, and Picture copies the colours out. Seamless repeats
 * rest on reducing lattice indices modulo the period.
 */
#include "content/generator/Surface.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

std::uint32_t Mix32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Lattice(int x, int y, int period, std::uint32_t seed) {
    // A C++ remainder keeps the sign of its dividend, so the period is added and the sum reduced
    // again: with period 4, -1 becomes 3 and 4 becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return static_cast<float>(Mix32(static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(y) * 19349663U ^
                                    seed * 83492791U) &
                              0xffffff) /
           16777215.0f;
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float Random01(std::uint32_t key, std::uint32_t seed) {
    return static_cast<float>(Mix32(key * 2654435761U ^ seed * 40503U) & 0xffffff) / 16777215.0f;
}

float WrapNoise(float u, float v, int period, std::uint32_t seed) {
    float x = u * period, y = v * period;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Smooth(x - x0), fy = Smooth(y - y0);
    // In the last lattice column x0 + 1 equals the period and Lattice turns it into 0, so the
    // right edge blends towards the values the left edge starts from.
    float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float WrapFbm(float u, float v, int period, int octaves, std::uint32_t seed, float gain) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += WrapNoise(u, v, period << i, seed + static_cast<std::uint32_t>(i) * 1013U) * weight;
        total += weight;
        weight *= gain;
    }
    // Dividing by the summed weights keeps the result in 0..1; three octaves at gain 0.5 sum to
    // 1.75. At least one octave is needed, or this divides zero by zero.
    return sum / total;
}

CellHit WrapCells(float u, float v, int period, std::uint32_t seed, float jitter) {
    float x = u * period, y = v * period;
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    CellHit hit;
    hit.nearest = hit.second = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int gx = cx + dx, gy = cy + dy;
            int wx = ((gx % period) + period) % period, wy = ((gy % period) + period) % period;
            // The wrapped cell picks the random values while the unwrapped gx, gy place the
            // centre, so distances stay continuous across the picture's edge.
            std::uint32_t key = static_cast<std::uint32_t>(wy * period + wx);
            float px = gx + 0.5f + (Random01(key, seed) - 0.5f) * jitter;
            float py = gy + 0.5f + (Random01(key, seed + 7) - 0.5f) * jitter;
            float d = std::hypot(x - px, y - py);
            if (d < hit.nearest) {
                hit.second = hit.nearest;
                hit.nearest = d;
                hit.id = static_cast<int>(key);
                hit.random = Random01(key, seed + 13);
            } else if (d < hit.second) {
                hit.second = d;
            }
        }
    return hit;
}

Surface::Surface(int s) : size(s), colour(static_cast<std::size_t>(s) * s), height(static_cast<std::size_t>(s) * s, 0) {}

void Surface::Paint(const std::function<void(float, float, Rgba&, float&)>& paint) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * size + x;
            paint((x + 0.5f) / size, (y + 0.5f) / size, colour[i], height[i]);
        }
}

void Surface::Emboss(float strength) {
    std::vector<Rgba> lit = colour;
    auto h = [&](int x, int y) { return height[static_cast<std::size_t>((y + size) % size) * size + (x + size) % size]; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float slope = (h(x - 1, y - 1) - h(x + 1, y + 1)) * strength;
            // A height difference of 0.1 at strength 2.5 gives a factor of 1.25; the clamp keeps
            // steep steps from going black or glaring.
            float light = std::clamp(1.0f + slope, 0.45f, 1.6f);
            Rgba& c = lit[static_cast<std::size_t>(y) * size + x];
            c = {c.r * light, c.g * light, c.b * light, c.a};
        }
    colour = lit;
}

void Surface::Shade(float factor) {
    for (Rgba& c : colour) c = {c.r * factor, c.g * factor, c.b * factor, c.a};
}

Image Surface::Picture() const {
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) canvas.Set(x, y, colour[static_cast<std::size_t>(y) * size + x]);
    return canvas.image;
}

}  // namespace content
