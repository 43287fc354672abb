/*
 * Runs one thread that puts a GLX question to its own X connection, then holds that connection and
 * the libraries until told to end. Start and End share ended_ under the mutex: a Start after End
 * does nothing, and neither does a second Start. The static object's destructor ends and joins the
 * thread, so leaving the process waits for it.
 */
#include "platform/system/sdl/GlDriverPreload.h"

#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using InitThreads = int (*)();
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using DefaultScreen = int (*)(void*);
using QueryExtensionsString = const char* (*)(void*, int);

// The libraries as SDL loads them, so that its own loads find them in place.
void* Library(const char* name) {
  // Finding a library already loaded still adds a reference, so each handle obtained here needs
  // its own dlclose.
  void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
  return library ? library : dlopen(name, RTLD_NOW);
}

class Preload {
 public:
  ~Preload() {
    End();
    if (thread_.joinable()) thread_.join();
  }

  void Start() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (thread_.joinable() || ended_) return;
    // Two threads on two display connections: Xlib must know before its first call.
    void* x11 = Library("libX11.so.6");
    auto initThreads = x11 ? reinterpret_cast<InitThreads>(dlsym(x11, "XInitThreads")) : nullptr;
    const bool threadsReady = initThreads && initThreads();
    if (x11) dlclose(x11);
    if (!threadsReady) return;
    thread_ = std::thread([this] { Run(); });
  }

  // Only signals and does not wait: the thread closes its display by itself, and the destructor
  // does the joining.
  void End() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      ended_ = true;
    }
    endedSignal_.notify_all();
  }

 private:
  void Run() {
    void* x11 = Library("libX11.so.6");
    void* gl = x11 ? Library("libGL.so.1") : nullptr;
    auto open = x11 ? reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay")) : nullptr;
    auto close = x11 ? reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay")) : nullptr;
    auto screen = x11 ? reinterpret_cast<DefaultScreen>(dlsym(x11, "XDefaultScreen")) : nullptr;
    auto query = gl ? reinterpret_cast<QueryExtensionsString>(dlsym(gl, "glXQueryExtensionsString")) : nullptr;
    // Opened only if all four functions were found; otherwise the display stays null and the
    // thread merely waits for the end.
    void* display = open && close && screen && query ? open(nullptr) : nullptr;
    // The first question about the display's GLX loads its driver.
    if (display) query(display, screen(display));
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition is checked before sleeping, so an End that came while the driver was still
      // loading is not missed.
      endedSignal_.wait(lock, [this] { return ended_; });
    }
    // The display goes before the libraries, since closing it runs their code.
    if (display) close(display);
    if (gl) dlclose(gl);
    if (x11) dlclose(x11);
  }

  std::mutex mutex_;
  std::condition_variable endedSignal_;
  bool ended_ = false;
  std::thread thread_;
};

Preload& ThePreload() {
  static Preload preload;
  return preload;
}

}  // namespace

void PreloadGlDriver() { ThePreload().Start(); }

void EndGlDriverPreload() { ThePreload().End(); }

}  // namespace platform
