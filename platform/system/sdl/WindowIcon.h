#pragma once

struct SDL_Window;

namespace platform {

// Gives the window the game's icon from its data folder, so that a taskbar or a window list
// shows it; a window without one keeps the desktop's default.
void SetGameIcon(SDL_Window* window);

}  // namespace platform
