/*
 * Shows a dialog's painted canvas in an SDL window by copying its pixels to the window's surface,
 * without a renderer. CreateSdlDialogWindow starts video and opens the window, then hands both to
 * the object, whose destructor releases them.
 */
#include "platform/crash/sdl/SdlDialogWindow.h"
#include "platform/system/sdl/SdlSubsystems.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

namespace {

class SdlDialogWindow : public DialogWindow {
 public:
  SdlDialogWindow(const std::string& title, int width, int height, DialogHandler& handler, SDL_Window* window,
                  bool offscreen)
      : DialogWindow(title, width, height, handler), window_(window), offscreen_(offscreen) {}

  // The window goes before the video subsystem it belongs to; the quit balances the start made in
  // CreateSdlDialogWindow.
  ~SdlDialogWindow() override {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Seen() const override { return !offscreen_; }

 protected:
  void Present(const Canvas& canvas) override {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    // Wraps the canvas's pixels without copying them, so freeing this surface leaves them alone. A
    // row takes width times 4 bytes: 1600 for a canvas 400 wide.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(canvas.Pixels().data()), canvas.Width(), canvas.Height(), 32, canvas.Width() * 4,
        SDL_PIXELFORMAT_RGB888);
    if (!picture) return;
    SDL_BlitSurface(picture, nullptr, target, nullptr);
    SDL_FreeSurface(picture);
    SDL_UpdateWindowSurface(window_);
  }

 private:
  SDL_Window* window_;
  bool offscreen_;
};

}  // namespace

std::unique_ptr<DialogWindow> CreateSdlDialogWindow(const std::string& title, int x, int y, int width, int height,
                                                    DialogHandler& handler, bool offscreen) {
  // SDL picks its driver when video starts, so the hint has to come first.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (!StartSdlSubsystem(SDL_INIT_VIDEO)) {
    std::fprintf(stderr, "tumblewick: no video for the dialog window: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "tumblewick: cannot open the dialog window: %s\n", SDL_GetError());
    // No object exists yet whose destructor would give the video start back.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RaiseWindow(window);
  return std::make_unique<SdlDialogWindow>(title, width, height, handler, window, offscreen);
}

}  // namespace platform
