#pragma once
// Picture decoding: PNG, JPEG and BMP files into 32-bit pixels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Leaves new elements uninitialised: a decoder writes every pixel, so zero-filling the buffer
// first would only cost time.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
};

// A decoded picture: width x height pixels, top row first, each 0xAARRGGBB (in memory the
// bytes blue, green, red, alpha). hasAlpha: the file carries an alpha channel or a
// transparency colour; pictures without one have alpha 255 everywhere.
struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
    std::vector<uint32_t, UninitialisedAllocator<uint32_t>> pixels;

    // No picture, but the pixel buffer kept for the next one.
    void Clear() {
        width = height = 0;
        hasAlpha = false;
        pixels.clear();
    }
};

// Pictures larger than this on either side are refused.
constexpr uint32_t kMaxImageSide = 8192;

enum class ImageResult { Ok, Missing, Unsupported, Corrupt, TooLarge };

// Decodes by the data's signature (PNG, JPEG or BMP).
ImageResult DecodeImage(const uint8_t* data, size_t size, DecodedImage& out);
ImageResult DecodePng(const uint8_t* data, size_t size, DecodedImage& out);
ImageResult DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out);
ImageResult DecodeBmp(const uint8_t* data, size_t size, DecodedImage& out);

// Reads a file through the path resolver and decodes it.
ImageResult ReadImageFile(std::string_view path, DecodedImage& out);
// The same, or the picture decoded ahead for the path (ImagePrefetch.h) when there is one.
ImageResult LoadImageFile(std::string_view path, DecodedImage& out);

}  // namespace platform
