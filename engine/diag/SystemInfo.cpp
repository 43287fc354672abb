#include "engine/diag/SystemInfo.h"

#include <cstdio>

#include "platform/crash/SystemFacts.h"

// DirectDraw's and DirectSound's parts are played by SDL (window, display modes, sound
// output), Direct3D 8's by OpenGL; nothing stands in for Direct3D 9 or DirectPlay.
const SystemInfo::DllElement SystemInfo::DllElements[DllElementCount] = {
    {"DDRAW", "SDL2"}, {"D3D8", "OpenGL"}, {"D3D9", nullptr}, {"DSOUND", "SDL2"}, {"DPLAY", nullptr},
};

SystemInfo::SystemInfo()
{
    std::snprintf(osVersion, sizeof osVersion, "%s", platform::KernelVersion().c_str());
}

String SystemInfo::GetOSVersion() { return String(platform::KernelVersion().c_str()); }

String SystemInfo::GetDllVersion(const char* library) { return String(DllVersionText(library)); }

const char* SystemInfo::DllVersionText(const char* library)
{
    const char* version = library ? platform::LibraryVersion(library) : nullptr;
    return version ? version : NotFound;
}
