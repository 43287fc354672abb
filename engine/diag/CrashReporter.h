#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/String.h"
#include "platform/crash/DialogWindow.h"
#include "platform/crash/Fault.h"

class CrashReport;
class WebClient;

// After a crash: builds the XML error report, shows it in a window of its own and offers to
// send it to the report server with the web client.
//
// A crashed process cannot safely open a window, so the fault filter only writes the
// report (to the file platform/crash/ReportProcess.h names) and starts the program again in
// report mode; there GlobalObjects::Construct finds the report and calls RunReportMode,
// which shows the window and ends the process when it is closed. A fault in report mode
// ends the process at once.
//
// The report server is the host (or host:port) in TUMBLEWICK_REPORT_SERVER; there is none
// by default.
class CrashReporter : public platform::DialogHandler {
public:
    static constexpr int SendButtonId = 100;
    static constexpr int CloseButtonId = 200;
    static constexpr int ReportBoxId = 300;
    static constexpr int StatusBoxId = 400;
    static constexpr int WindowX = 100, WindowY = 100, WindowWidth = 500, WindowHeight = 460;
    static constexpr int SendTimeout = 5000;  // ms
    static constexpr int ReplyLimit = 65535;  // bytes
    static constexpr const char* UserAgent = "QuorvaneBugTracker";
    // The server's answer; the reply is complete once it holds the whole element.
    static constexpr const char* ResultElement = "RESULT";
    static constexpr const char* ReportPath = "/cgi-bin/errorreport.cgi";
    static constexpr const char* ServerVariable = "TUMBLEWICK_REPORT_SERVER";
    // The report box's and the status box's panels.
    static constexpr platform::Rgb ReportPanelColor{100, 0, 0};
    static constexpr platform::Rgb StatusPanelColor{0, 0, 100};
    // A pass of the report window's loop.
    static constexpr uint32_t LoopPassMs = 10;
    // A server that answers "retry" is asked again after a delay that doubles each time, up to
    // a number of tries; then the window says the report could not be sent.
    static constexpr uint32_t FirstRetryDelayMs = 1000;
    static constexpr int MaxRetries = 5;

    CrashReporter();
    ~CrashReporter() override;
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Installs the top-level fault filter, once, keeping the one it replaces for the
    // destructor to restore. The constructor already does, so a crash before the App
    // exists is caught too.
    void InstallFilter();
    // Lets the filter restart the program in report mode after a fault (the program's start
    // does; without it the report only goes to standard error).
    void PrepareReportMode();
    // The top-level fault filter.
    static void ExceptionFilter(const platform::FaultInfo& fault);
    // Builds the report of a fault into out: "(null)" without an App, else MODULE,
    // CRASH_ADDRESS and App::BuildCrashInfo. Allocates nothing.
    static void BuildReport(const platform::FaultInfo& fault, CrashReport& out);
    // The module holding address, the 1-based number of its section holding it and the
    // offset in there; false when there is none.
    static bool FindModuleSection(uintptr_t address, char* path, int pathSize, int& section, uint32_t& offset);

    // The report as the window shows it: a line per element, "NAME: value", as XmlToText
    // makes them, except that the elements named after Windows libraries and formats say what
    // stands for them here, or are left out when nothing does. The report itself keeps them.
    static String ReadableReport(const String& report);

    // Whether this run is the report mode of a crashed one.
    static bool ReportModeRequested();
    // Reads the crashed run's report, shows it and ends the process (exit status 128 plus
    // the crash's signal) when the window is closed.
    [[noreturn]] void RunReportMode();

    // Shows the text in the report window; returns when the window is closed. Without a
    // display the text goes to standard error instead, and so it does when nobody can see
    // the window (headless or offscreen) once no scripted session is left to answer it.
    void ShowReportWindow(const String& text);
    // Its first part: the window with its controls, shown; false without a display.
    bool OpenReportWindow(const String& text);
    // The Send Report button.
    void SendReport();
    // One pass of the report window's loop: the window's messages, the web client, the
    // status text.
    void RunPass();

    // The window's procedure.
    void OnPaint(platform::Canvas& canvas) override;
    void OnClose() override;
    void OnCommand(int id, int code) override;
    bool OnControlColor(int id, platform::Rgb& text, platform::Rgb& background) override;

    bool windowClosed = false;
    std::unique_ptr<WebClient> webClient;
    String report;
    bool sending = false;
    bool handled = false;
    // The server's retries of this send so far, and when the next request goes.
    int retries = 0;
    bool retryPending = false;
    uint32_t retryAt = 0;
    String retryStatus;
    String appName;
    std::unique_ptr<platform::DialogWindow> window;

private:
    // Once a send has ended: the status text of its outcome.
    void ShowOutcome();
    void ShowStatus(const String& status);

    platform::FaultFilter previousFilter = nullptr;
    bool filterInstalled = false;
};
