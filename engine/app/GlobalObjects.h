#pragma once

class CrashReporter;
class MathHelper;
class Random;
class SystemInfo;

// The program-wide objects that exist before the entry function and outlive the game
// object. Construct builds them in their fixed order (the game's App comes after them);
// each is destroyed in the reverse order at normal exit, the debug channel near the end.
class GlobalObjects {
public:
    // Builds every object not built yet, in order. Call it before the game object exists.
    // In the report mode of a crashed run it shows the crash report and ends the process
    // once the crash reporter is built.
    static void Construct();

    static SystemInfo& TheSystemInfo();
    static CrashReporter& TheCrashReporter();
    // Seeded from the tick count when first built.
    static Random& TheRandom();
    static MathHelper& TheMathHelper();
};
