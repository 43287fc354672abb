#pragma once
// PNG encoding of 8-bit RGBA pixels (screenshots, generated pictures).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// How a picture's pixels are stored: as given (RGB or RGBA), or in the smallest layout that
// decodes to the same pixels and the same alpha flag (a palette of at most 256 colours, else grey
// when every pixel is), which also decodes fastest.
enum class PngPacking { AsGiven, Smallest };

// rgba holds width x height x 4 bytes, rows top to bottom; alpha false writes RGB only.
// Empty on failure.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, bool alpha,
                               PngPacking packing = PngPacking::AsGiven);

// Encodes and writes the file; false when encoding or writing fails.
bool SavePng(const std::string& path, int width, int height, const uint8_t* rgba, bool alpha);

}  // namespace platform
