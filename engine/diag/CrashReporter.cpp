/*
 * Covers both halves of a crash. In the crashed process ExceptionFilter builds the report in
 * static storage, saves it and restarts the program. In the new process RunReportMode loads that
 * report, and ShowReportWindow repeats RunPass until the window closes or nobody can answer it.
 * SendReport starts a request, a later pass finds the web client idle, and ShowOutcome then
 * settles the result or schedules a retry. The flags sending, handled and retryPending carry that
 * state from pass to pass.
 */
#include "engine/diag/CrashReporter.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"
#include "engine/diag/CrashReport.h"
#include "engine/diag/WebClient.h"
#include "platform/crash/ModuleLookup.h"
#include "platform/crash/ReportProcess.h"
#include "platform/files/Files.h"
#include "platform/system/System.h"

namespace {

constexpr const char* ContactingText = "Contacting Quorvane ...";
constexpr const char* LineBreak = "\r\n";
constexpr const char* IntroFormat =
    "%s has encountered an unexpected error!  Pressing the 'Send Report' button will send this error report to "
    "Quorvane via the web (an internet connection is required).  This may help us resolve the problem in future "
    "releases.";
constexpr const char* NoServerText = "No report server is configured";
constexpr const char* UnansweredText =
    "crash report: nobody can see or answer the report window (no display, no script to run); the report:\n";

// The status texts after the first line; "" stands for an empty line.
const char* const SuccessLines[] = {
    "Error report sent successfully!",
    "Thank you for your feedback!",
    "",
    "You can click the close button to safely shut down this",
    "program now.",
};
const char* const NoResultLines[] = {
    "Error: Could not contact Quorvane reporting server!",
    "",
    "We're sorry, we could not process your error report.  This",
    "may be due to a temporary server outage, or could be because",
    "you are not connected to the internet.  You may press",
    "Send Report if you wish to try to report this error again,",
    "or click the close button to close the program.",
};
// Around the client's status text.
const char* const FailureHeading = "Could not send error report:";
const char* const FailureLines[] = {
    "",
    "We're sorry we couldn't connect to deliver this error",
    "report, but we appreciate the effort!  You can click",
    "Send Report to try again, or simply click the close",
    "button to shut down the program.",
};

// The window's frame and panels.
constexpr platform::Rgb White{255, 255, 255};
constexpr platform::Rgb FrameBlue{128, 128, 255};
constexpr platform::Rgb BluePanel{0, 0, 255};
constexpr platform::Rgb RedPanel{255, 0, 0};
constexpr int PanelLeft = 10, PanelTop = 80, PanelBottom = 375;
constexpr int PanelLabelX = 12, PanelLabelY = 92;

CrashReporter* gReporter = nullptr;
bool gReportMode = false;
std::atomic_flag gFaultEntered = ATOMIC_FLAG_INIT;
// Built by the fault filter, which must not allocate.
CrashReport gFaultReport;
// Static, so the fault filter needs neither the heap nor 2 KB of the faulting thread's stack for
// it. A path that fits here with its terminator is also below CrashReport::MaxValue, so
// AppendElement does not shorten it.
char gModulePath[2048];

// Puts line breaks between the lines and none after the last. An empty entry therefore shows as a
// blank line, and a caller that has text before the lines adds its own break first.
template <size_t N>
void AppendLines(String& out, const char* const (&lines)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (i > 0)
            out.Append(LineBreak);
        out.Append(lines[i]);
    }
}

// The loop stops at the first terminator, so the final comparison is true only if both texts end
// together: "OK" equals "ok" but not "okay". The casts are needed because tolower is undefined for
// negative char values.
bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

platform::System& Sys() { return platform::CurrentSystem(); }

// How the report window names the elements that the report server knows by Windows names
// (null: nothing stands for it here, the line is left out), and the value prefix it drops.
struct ShownElement {
    const char* tag;
    const char* label;
    const char* dropPrefix;
};
constexpr ShownElement ShownElements[] = {
    {"DXDISPLAY", "DISPLAY FORMAT", "D3DFMT_"},
    {"DDRAW", "SDL", nullptr},
    {"D3D8", "OPENGL", nullptr},
    {"D3D9", nullptr, nullptr},
    {"DSOUND", "SDL AUDIO", nullptr},
    {"DPLAY", nullptr, nullptr},
};

} // namespace

// Turns each top-level element into one line by looking its name up in ShownElements. DXDISPLAY
// with the value "D3DFMT_X8R8G8B8" becomes "DISPLAY FORMAT: X8R8G8B8", D3D9 gives no line, and a
// name that is not in the table is shown as it is.
String CrashReporter::ReadableReport(const String& report)
{
    String result;
    XmlReader reader;
    reader.OpenString(report.Text());
    while (XmlElement* element = reader.NextElement()) {
        const char* label = element->Name();
        const char* value = element->content.Text();
        bool shown = true;
        for (const ShownElement& entry : ShownElements) {
            if (std::strcmp(entry.tag, label) != 0)
                continue;
            shown = entry.label != nullptr;
            // May be null from here on; shown is false in that case and keeps label from being
            // appended.
            label = entry.label;
            const size_t prefix = entry.dropPrefix ? std::strlen(entry.dropPrefix) : 0;
            if (prefix && std::strncmp(value, entry.dropPrefix, prefix) == 0)
                value += prefix;
            break;
        }
        if (shown) {
            result.Append(label);
            result.Append(": ");
            result.Append(value);
            result.Append(LineBreak);
        }
        // The label and value can point into the element, so it is deleted only after both have
        // been appended.
        delete element;
    }
    return result;
}

CrashReporter::CrashReporter()
{
    report.Assign("");
    gReporter = this;
    InstallFilter();
}

CrashReporter::~CrashReporter()
{
    if (filterInstalled)
        platform::SetFaultFilter(previousFilter);
    if (gReporter == this)
        gReporter = nullptr;
}

void CrashReporter::InstallFilter()
{
    // A second installation would store ExceptionFilter itself as previousFilter, and the
    // destructor would then put it back instead of the filter that was there before.
    if (filterInstalled)
        return;
    previousFilter = platform::SetFaultFilter(&CrashReporter::ExceptionFilter);
    filterInstalled = true;
}

void CrashReporter::PrepareReportMode() { platform::PrepareReportProcess(); }

// The size is tested before the cast, since a negative int would turn into a huge size_t.
bool CrashReporter::FindModuleSection(uintptr_t address, char* path, int pathSize, int& section, uint32_t& offset)
{
    return pathSize > 0 && platform::FindModuleSection(address, path, static_cast<size_t>(pathSize), section, offset);
}

// Without an App the report is just "(null)". Otherwise the module and address go in before the
// App's own data: CrashReport drops elements that no longer fit, so these two must not come last.
void CrashReporter::BuildReport(const platform::FaultInfo& fault, CrashReport& out)
{
    out.Assign("(null)");
    App* app = App::Instance();
    if (!app)
        return;
    out.Clear();
    int section = 0;
    uint32_t offset = 0;
    if (!FindModuleSection(fault.address, gModulePath, sizeof gModulePath, section, offset)) {
        // Resets whatever the failed lookup left behind, so the report still gets both elements,
        // with an empty module and the address "0000:00000000".
        gModulePath[0] = '\0';
        section = 0;
        offset = 0;
    }
    out.AppendElement("MODULE", gModulePath);
    CrashReport::Value address;
    // Section 1 with offset 0x1A2B gives "0001:00001A2B".
    address.AddHex(static_cast<uint64_t>(section), 4).Add(":").AddHex(offset, 8);
    out.AppendElement("CRASH_ADDRESS", address.Text());
    app->BuildCrashInfo(out);
}

void CrashReporter::ExceptionFilter(const platform::FaultInfo& fault)
{
    // A fault while the filter runs, or in report mode, takes its default course.
    if (gFaultEntered.test_and_set())
        return;
    // Without this branch, a crashing report window would start another report process, which
    // could crash in the same way again and again.
    if (gReportMode) {
        platform::WriteToStderr("crash report: the report window itself has crashed\n");
        return;
    }
    BuildReport(fault, gFaultReport);
    const size_t length = static_cast<size_t>(gFaultReport.Length());
    // The result decides what follows: a written file is enough for the restart, while a failed
    // write needs the copy in memory first. If neither works, no restart is tried and the report
    // ends up on standard error.
    const bool written = platform::WriteReportFile(gFaultReport.Text(), length);
    if (written) {
        platform::WriteToStderr("crash report: written to ");
        platform::WriteToStderr(platform::ReportFilePath());
        platform::WriteToStderr("\n");
    } else if (platform::ReportFilePath()[0]) {
        platform::WriteToStderr("crash report: cannot write ");
        platform::WriteToStderr(platform::ReportFilePath());
        platform::WriteToStderr("; the report: ");
        platform::WriteToStderr(gFaultReport.Text());
        platform::WriteToStderr("\n");
    }
    // A report that could not be written goes to the report window from memory, never the
    // file an earlier crash left there.
    if (written || platform::KeepReportInMemory(gFaultReport.Text(), length))
        platform::RestartForReport(fault.signal);
    // The report window could not be started: the report goes to standard error.
    platform::WriteToStderr("crash report: ");
    platform::WriteToStderr(gFaultReport.Text());
    platform::WriteToStderr("\n");
}

// Answers only yes or no; the file and signal are dropped here, and RunReportMode asks for them
// again.
bool CrashReporter::ReportModeRequested()
{
    std::string file;
    int signal = 0;
    return platform::ReportModeRequested(file, signal);
}

void CrashReporter::RunReportMode()
{
    // Set before anything else, so that a fault while the report is being read or shown already
    // counts as one in report mode.
    gReportMode = true;
    std::string file;
    int signal = 0;
    platform::ReportModeRequested(file, signal);
    std::vector<uint8_t> bytes;
    // The limit suits the filter's reports, which hold at most Capacity - 1 bytes. The bytes have
    // no terminator, so the length is passed along with them.
    if (platform::ReadWholeFile(file, bytes, static_cast<size_t>(CrashReport::Capacity))) {
        report.Assign(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    } else {
        platform::WriteToStderr("crash report: cannot read the report\n");
        report.Assign("(null)");
    }
    // The name must be known before the window opens, because the title, the intro, the close
    // button and the query sent to the server all use it. The fallback text "(null)" contains no
    // element, so it leads to the program name.
    const std::unique_ptr<XmlElement> product = XmlReader::FindElement(report.Text(), "PRODUCT");
    if (product && product->content.Length() > 0)
        appName = product->content;
    else
        appName.Assign(platform::ProgramName().c_str());
    ShowReportWindow(ReadableReport(report));
    // Signal 11, for example, gives exit status 139.
    Sys().Exit(128 + signal);
    std::abort();  // Exit never returns
}

// Blocks until the window is closed or is found to have nobody to answer it. The window is
// destroyed only here, after the loop, so RunPass and the handlers it triggers can rely on it
// throughout a pass.
void CrashReporter::ShowReportWindow(const String& text)
{
    if (!OpenReportWindow(text)) {
        platform::WriteToStderr(text.Text());
        return;
    }
    while (!windowClosed) {
        RunPass();
        // The pass may have closed the window; leaving here skips the test for an unseen window,
        // which would print the report needlessly.
        if (windowClosed)
            break;
        // A window nobody sees is answered by a scripted session or not at all.
        if (!window->Seen() && !Sys().ScriptPending()) {
            platform::WriteToStderr(UnansweredText);
            platform::WriteToStderr(text.Text());
            platform::WriteToStderr("\n");
            break;
        }
        Sys().Sleep(LoopPassMs);
    }
    window.reset();
}

bool CrashReporter::OpenReportWindow(const String& text)
{
    String title;
    title.Format("%s - Unexpected Error", appName.Text());
    window = platform::CreateDialogWindow(title.Text(), WindowX, WindowY, WindowWidth, WindowHeight, *this);
    if (!window)
        return false;
    // The layout follows the client width. With w = 500 the Send button spans 10 to 245 and the
    // close button 255 to 490, leaving margins and a gap of 10 each.
    const int w = window->ClientWidth();
    String intro;
    intro.Format(IntroFormat, appName.Text());
    String closeLabel;
    closeLabel.Format("Close %s", appName.Text());
    using platform::ControlKind;
    // The report box and the status box share one rectangle. The report is the one shown at first;
    // ShowStatus later hides it and shows the status box in its place.
    window->AddControl({ReportBoxId, ControlKind::Edit, {15, 110, w - 30, 260}, text.Text(), true, true});
    window->AddControl({StatusBoxId, ControlKind::Edit, {15, 110, w - 30, 260}, "", false, true});
    window->AddControl({-1, ControlKind::Static, {10, 10, w - 20, 80}, intro.Text(), true, true});
    window->AddControl({SendButtonId, ControlKind::Button, {10, 385, w / 2 - 15, 30}, "Send Report", true, true});
    window->AddControl({CloseButtonId, ControlKind::Button, {w / 2 + 5, 385, w / 2 - 15, 30}, closeLabel.Text(), true, true});
    // Clears the flag a former window may have left set, which would otherwise end the loop in
    // ShowReportWindow before its first pass.
    windowClosed = false;
    return true;
}

// The order matters: messages come first, so a close stops the pass before any network work; then
// the client is polled, so a reply that completes now is handled in this same pass.
void CrashReporter::RunPass()
{
    window->PumpMessages();
    if (windowClosed)
        return;
    if (webClient)
        webClient->Poll();
    if (retryPending) {
        // The signed difference survives a wrap of the tick counter. With retryAt at 0x10 after
        // the wrap and the counter at 0xFFFFFFF0, it is -32, so the pass still waits.
        if (static_cast<int32_t>(Sys().GetTickCount() - retryAt) >= 0) {
            // Cleared before sending, or the next pass would send again and never get to the
            // outcome.
            retryPending = false;
            SendReport();
            ShowStatus(retryStatus);  // still the retry's text while it is asked again
        }
        // While a retry is pending, the client is idle with the old reply and handled is still
        // false. Going on would count that same reply as a new answer.
        return;
    }
    if (webClient && sending && !handled && !webClient->IsBusy())
        ShowOutcome();
}

// Switches from the report to the status for good, as nothing here shows the report box again.
// Invalidate has the frame repainted, and OnPaint picks the panel by sending, so SendReport sets
// that flag before it calls this.
void CrashReporter::ShowStatus(const String& status)
{
    window->SetControlText(StatusBoxId, status.Text());
    window->ShowControl(ReportBoxId, false);
    window->ShowControl(StatusBoxId, true);
    window->Invalidate();
}

// Starts one request and returns at once; RunPass picks up the answer. The client is created on
// the first send and reused for the later ones. The button stays disabled until an outcome allows
// another try, so a click cannot start a second request over a running one.
void CrashReporter::SendReport()
{
    if (!webClient) {
        webClient = std::make_unique<WebClient>();
        webClient->SetUserAgent(UserAgent);
        webClient->CompleteOnElement(ResultElement);
    }
    window->EnableControl(SendButtonId, false);
    const char* server = std::getenv(ServerVariable);
    if (!server || !*server) {
        // Nothing to contact: the outcome is known at once.
        sending = true;
        // Marks the outcome as already shown, so that RunPass does not call ShowOutcome for a
        // client that was given no request.
        handled = true;
        String status(FailureHeading);
        status.Append(LineBreak);
        status.Append(NoServerText);
        status.Append(LineBreak);
        AppendLines(status, FailureLines);
        ShowStatus(status);
        window->EnableControl(SendButtonId, true);
        return;
    }
    // The query is encoded whole: the report holds "#", "%" and the like, which would cut it
    // short or change it on the way; the blank between the name and the report is the "%20".
    String query("\"");
    query.Append(appName);
    query.Append(" <ERRORREPORT>");
    query.Append(report);
    query.Append("</ERRORREPORT>\"");
    String url("http://");
    url.Append(server);
    url.Append(ReportPath);
    url.Append("?");
    url.Append(WebClient::EncodeQueryText(query.Text()).c_str());
    webClient->Get(url.Text(), SendTimeout, ReplyLimit);
    sending = true;
    // Makes RunPass look for the outcome of this request, even if an earlier one has been settled.
    handled = false;
    ShowStatus(String(ContactingText));
}

// Sorts the end of a request into success, retry, an unusable reply or a failed connection. The
// last two enable the Send button again; after a success, or while a retry is waiting, it stays
// disabled.
void CrashReporter::ShowOutcome()
{
    String status(ContactingText);
    status.Append(LineBreak);
    status.Append(LineBreak);
    bool retrying = false;
    if (webClient->state == WebClient::Done) {
        const std::unique_ptr<XmlElement> result = XmlReader::FindElement(webClient->text.Text(), ResultElement);
        if (result && EqualsNoCase(result->Content(), "OK")) {
            // The element name must match exactly, while the answer inside it may be in either
            // case.
            AppendLines(status, SuccessLines);
        } else if (result && EqualsNoCase(result->Content(), "retry") && retries < MaxRetries) {
            // Asked again, but later each time: a server that always says retry is not
            // flooded, and the window ends on the outcome below.
            status.Append("Retrying...");
            retrying = true;
            retryPending = true;
            // The delays are 1000, 2000, 4000, 8000 and 16000 ms for retries 0 to 4. A sixth
            // "retry" finds retries at 5 and falls through to the error text below.
            retryAt = Sys().GetTickCount() + (FirstRetryDelayMs << retries);
            ++retries;
        } else {
            AppendLines(status, NoResultLines);
            window->EnableControl(SendButtonId, true);
        }
    } else {
        status.Append(FailureHeading);
        status.Append(LineBreak);
        // In any state but Done, the client's text is shown as the reason for the failure.
        status.Append(webClient->text);
        status.Append(LineBreak);
        AppendLines(status, FailureLines);
        window->EnableControl(SendButtonId, true);
    }
    ShowStatus(status);
    // A waiting retry leaves handled false and keeps its text, which RunPass shows again over the
    // "contacting" line that SendReport puts up.
    if (retrying)
        retryStatus = status;
    else
        handled = true;
}

void CrashReporter::OnPaint(platform::Canvas& canvas)
{
    const int w = canvas.Width(), h = canvas.Height();
    canvas.HorizontalLine(0, 0, w, White);
    canvas.VerticalLine(0, 0, h, White);
    canvas.HorizontalLine(0, h - 1, w, FrameBlue);
    canvas.VerticalLine(w - 1, 0, h, FrameBlue);
    // The panel covers the height from 80 to 375, so the text boxes, at 110 to 370, lie inside it
    // with the label above them. It is red until the first send and blue from then on, since
    // sending is not cleared afterwards.
    canvas.Fill({PanelLeft, PanelTop, w - 2 * PanelLeft, PanelBottom - PanelTop}, sending ? BluePanel : RedPanel);
    canvas.DrawText(PanelLabelX, PanelLabelY, sending ? "Sending Error Report..." : "Error Report:", White);
}

// Only sets the flag; RunPass and ShowReportWindow test it and wind down from there.
void CrashReporter::OnClose() { windowClosed = true; }

void CrashReporter::OnCommand(int id, int code)
{
    if (code != 0)
        return;
    if (id == CloseButtonId) {
        platform::Message close;
        close.kind = platform::MessageKind::Close;
        // The button posts a Close message instead of setting windowClosed itself.
        Sys().PostMessage(close);
    } else if (id == SendButtonId) {
        // A click starts afresh: the full number of retries is available again, and one still
        // waiting is dropped so that it cannot follow this request with another.
        retries = 0;
        retryPending = false;
        SendReport();
    }
}

// Colours just the two text boxes. For any other control it returns false and leaves both colours
// untouched.
bool CrashReporter::OnControlColor(int id, platform::Rgb& text, platform::Rgb& background)
{
    if (id != ReportBoxId && id != StatusBoxId)
        return false;
    text = White;
    background = id == ReportBoxId ? ReportPanelColor : StatusPanelColor;
    return true;
}
