#pragma once

// Holds the facts about the machine that a crash report carries. Stands in its place among
// the global objects until the crash reporter is built; it has nothing to release.
class SystemInfo {
public:
    SystemInfo() = default;
    virtual ~SystemInfo() = default;
};
