#pragma once

#include <string>

namespace platform {

// The kernel's name, release and version ("Linux 6.1.0-18-amd64 #1 SMP ..."), from uname.
std::string KernelVersion();

// Versions of the libraries the platform layer is built on, kept in fixed slots so that a
// fault filter can read them: "SDL2" is known from the start, "OpenGL" once a drawing
// context exists (its version string). Null for a library not published (yet).
const char* LibraryVersion(const char* library);
// Publishes or replaces a library's version (cut to a slot's size).
void PublishLibraryVersion(const char* library, const char* version);

}  // namespace platform
