/*
 * Tells a picture's format from its first bytes and hands the data to the matching decoder.
 * LoadImageFile asks the prefetcher first and reads the file only when the path was not
 * prefetched; the prefetch thread itself uses ReadImageFile, which goes straight to the file.
 */
#include "platform/image/Image.h"

#include "platform/files/Files.h"
#include "platform/image/ImagePrefetch.h"

#include <cstring>

namespace platform {

namespace {

// Whole files above this are not pictures we load.
constexpr size_t kMaxImageFileBytes = 256u << 20;

bool StartsWith(const uint8_t* data, size_t size, const char* signature, size_t length) {
    return size >= length && std::memcmp(data, signature, length) == 0;
}

}  // namespace

ImageResult DecodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
    out.Clear();
    if (!data) return ImageResult::Corrupt;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return DecodePng(data, size, out);
    if (StartsWith(data, size, "\xff\xd8", 2)) return DecodeJpeg(data, size, out);
    if (StartsWith(data, size, "BM", 2)) return DecodeBmp(data, size, out);
    return ImageResult::Unsupported;
}

ImageResult LoadImageFile(std::string_view path, DecodedImage& out) {
    ImageResult result = ImageResult::Missing;
    // A prefetched failure is an answer too, so the file is not tried again.
    if (TakePrefetchedImage(path, result, out)) return result;
    return ReadImageFile(path, out);
}

ImageResult ReadImageFile(std::string_view path, DecodedImage& out) {
    out.Clear();
    std::vector<uint8_t> bytes;
    // Asked separately because a failed read, or a file above the limit, comes back as Corrupt.
    if (!FileExists(path)) return ImageResult::Missing;
    if (!ReadWholeFile(path, bytes, kMaxImageFileBytes)) return ImageResult::Corrupt;
    return DecodeImage(bytes.data(), bytes.size(), out);
}

}  // namespace platform
