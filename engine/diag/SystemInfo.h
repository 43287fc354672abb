#pragma once

#include "engine/core/String.h"

// Facts about the machine that a crash report carries. One global instance; the texts a
// fault filter needs are kept ready from construction on, so reading them allocates nothing.
class SystemInfo {
public:
    // The report's five library elements, in the report's order, and the library of the
    // platform layer that stands in for each (null: nothing does).
    struct DllElement {
        const char* tag;
        const char* library;
    };
    static constexpr int DllElementCount = 5;
    static const DllElement DllElements[DllElementCount];
    static constexpr const char* NotFound = "(not found)";

    SystemInfo();
    virtual ~SystemInfo() = default;
    SystemInfo(const SystemInfo&) = delete;
    SystemInfo& operator=(const SystemInfo&) = delete;

    // The kernel's name, release and version.
    String GetOSVersion();
    // The version of a library the program uses, or "(not found)" when it has none loaded.
    String GetDllVersion(const char* library);

    // The same without allocating: the OS text as found at construction, the library's
    // version as published so far.
    const char* OSVersionText() const { return osVersion; }
    static const char* DllVersionText(const char* library);

private:
    char osVersion[512] = {};
};
