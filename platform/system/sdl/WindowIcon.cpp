#include "platform/system/sdl/WindowIcon.h"

#include <SDL.h>

#include "platform/image/Image.h"

namespace platform {

namespace {

// The size window managers ask for most, large enough to scale down for a panel.
constexpr const char* kIconFile = "icons\\tumblewick-128.png";

}  // namespace

void SetGameIcon(SDL_Window* window) {
  DecodedImage icon;
  if (!window || ReadImageFile(kIconFile, icon) != ImageResult::Ok) return;
  // The decoder's pixels are 0xAARRGGBB words, as SDL's ARGB8888 reads them.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), int(icon.width), int(icon.height), 32,
                                         int(icon.width) * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace platform
