#pragma once
// Pictures: PNG (with or without alpha), JPEG and 24-bit BMP from an RGBA image.

#include "content/writers/ByteBuffer.h"

namespace content {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width x height x 4, rows top to bottom

    Image() = default;
    Image(int width, int height, std::uint32_t fillRgba = 0);
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Bytes EncodePng(const Image& image, bool alpha = true);
Bytes EncodeJpeg(const Image& image, int quality = 90);
Bytes EncodeBmp(const Image& image);
bool WritePng(const std::string& path, const Image& image, bool alpha = true);
bool WriteJpeg(const std::string& path, const Image& image, int quality = 90);
bool WriteBmp(const std::string& path, const Image& image);
// Picks the encoder from the extension (.png, .jpg/.jpeg, .bmp); PNG keeps its alpha.
bool WriteImage(const std::string& path, const Image& image);

// Decoder for checks (PNG only); false on any error.
bool ReadPng(const Bytes& data, Image& image);

}  // namespace content
