#pragma once

#include <memory>

struct SDL_Window;

namespace platform {

// The desktop's pointer, read and moved the cheapest way the display allows. On X11 the pointer
// has a connection of its own: a move is one request with no answer, made relative so that
// whatever the hand did after the read stays for the next read, and held back until the next
// ask or send, so that the turn that moves the pointer does not wait for the display; a read
// asked for when the events are pumped is usually answered before the game takes it. Elsewhere
// SDL's global pointer calls serve, each of which waits for the display.
class DisplayPointer {
 public:
  virtual ~DisplayPointer() = default;
  // For the display `window` is on; SDL's calls before there is a window.
  static std::unique_ptr<DisplayPointer> For(SDL_Window* window);
  // On the named X display (null: $DISPLAY); null when it cannot be reached.
  static std::unique_ptr<DisplayPointer> OnX11Display(const char* name);

  // Asks where the pointer is, after any move not yet sent; the next Read takes the answer.
  virtual void Ask() {}
  virtual void Read(int& x, int& y) = 0;
  // Moves the pointer from (fromX, fromY), where the last read found it, to (x, y): sent with
  // the next Ask, Read or Send.
  virtual void Move(int fromX, int fromY, int x, int y) = 0;
  // Sends a move still held back.
  virtual void Send() {}
};

}  // namespace platform
