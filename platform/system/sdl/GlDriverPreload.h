#pragma once

namespace platform {

// Loading the OpenGL driver is the longest step of a start (a software driver brings a whole
// compiler with it). PreloadGlDriver loads it on a thread of its own, over a display connection
// of that thread, while SDL's video starts on the main thread; the connection stays open, and
// with it the driver loaded, until EndGlDriverPreload, once the game's own drawing context
// exists. For an X11 display only; nothing happens without one.
void PreloadGlDriver();
void EndGlDriverPreload();

}  // namespace platform
