#include "engine/app/GlobalObjects.h"

#include "engine/core/FormatSink.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Random.h"
#include "engine/core/TextFormatter.h"
#include "engine/diag/CrashReporter.h"
#include "engine/diag/DebugLog.h"
#include "engine/diag/SystemInfo.h"
#include "platform/files/Files.h"
#include "platform/settings/Settings.h"
#include "platform/system/System.h"

// Function-local statics: each is built at its first use and destroyed in the reverse
// order of construction, so Construct fixes both orders.

void GlobalObjects::Construct()
{
    // The platform services the objects use while they are destroyed must outlive them.
    platform::CurrentSystem();
    platform::Settings::Current();
    platform::ResolvePath(".");
    FormatSink::Global();
    DebugLog::Global();
    TheSystemInfo();
    TheCrashReporter().PrepareReportMode();
    if (CrashReporter::ReportModeRequested())
        TheCrashReporter().RunReportMode();
    TextFormatter::Global();
    TheRandom();
    TheMathHelper();
}

SystemInfo& GlobalObjects::TheSystemInfo()
{
    static SystemInfo info;
    return info;
}

CrashReporter& GlobalObjects::TheCrashReporter()
{
    static CrashReporter reporter;
    return reporter;
}

Random& GlobalObjects::TheRandom()
{
    static Random& random = [] () -> Random& {
        static Random generator;
        generator.Seed(platform::CurrentSystem().GetTickCount());
        return generator;
    }();
    return random;
}

MathHelper& GlobalObjects::TheMathHelper()
{
    static MathHelper helper;
    return helper;
}
