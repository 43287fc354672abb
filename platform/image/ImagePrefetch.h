#pragma once
// Pictures decoded ahead of their load on a thread of their own, so that the decoding overlaps
// what the program does meanwhile (at its start, the drawing driver's loading). LoadImageFile of
// the same path later takes the decoded picture instead of reading and decoding the file again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/image/Image.h"

namespace platform {

// Starts decoding the files, one after the other, on a thread of their own; the pictures of an
// earlier call that nobody took are forgotten (once the thread is done with them).
void PrefetchImageFiles(std::vector<std::string> paths);

// The prefetched picture of the path, once its decoding is done; false (and nothing waited for)
// when the path was not prefetched or was taken already.
bool TakePrefetchedImage(std::string_view path, ImageResult& result, DecodedImage& out);

// Forgets the prefetched pictures that nobody took, once the thread is done with them.
void DropPrefetchedImages();

}  // namespace platform
