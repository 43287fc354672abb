#pragma once

// The crash reporter's place among the global objects: built before the App, destroyed
// after it. The fault filter, the report and its window arrive with the crash reporter
// itself; until then this empty record keeps the order.
class CrashReporter {
public:
    CrashReporter() = default;
    virtual ~CrashReporter() = default;
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;
};
