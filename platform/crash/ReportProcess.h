#pragma once

#include <cstddef>
#include <string>

// After a fault the program starts itself again in report mode, which shows the report
// window: a crashed process cannot safely open windows or sockets. The fault filter writes
// the report to a file and replaces the process with the program itself; everything that
// needs is prepared beforehand, so the filter gets by with async-signal-safe calls.
//
// Environment of the report mode:
//   TUMBLEWICK_CRASH_REPORT = <signal>:<report file>   (set by the fault filter)
//   TUMBLEWICK_REPORT_SCRIPT and TUMBLEWICK_REPORT_SCRIPT_LOG, when set, become its
//   TUMBLEWICK_SCRIPT and TUMBLEWICK_SCRIPT_LOG (the crashed run's script is not run again
//   and its log is kept); the debug channel is left out.
namespace platform {

// Prepares the restart: the program's arguments and the report file's path,
// ${XDG_STATE_HOME:-~/.local/state}/<program>/crash-report.xml (or
// /tmp/<program>-<user id>/crash-report.xml without a home folder).
void PrepareReportProcess();
// The prepared report file's path ("" before PrepareReportProcess).
const char* ReportFilePath();
// Writes the report file, making its folders when missing (for this user only). The file is
// written under a new name and renamed into place, and only in a folder of this user's that
// nobody else can write to, so no link or file planted there redirects the write. When it
// cannot be written whole, no file is left at its path. Async-signal-safe.
bool WriteReportFile(const char* text, size_t length);
// Keeps the report in memory, in a file of no folder that the report mode inherits and reads in
// place of the report file: for a report that could not be written. Async-signal-safe.
bool KeepReportInMemory(const char* text, size_t length);
// The report mode's environment (null-terminated, in fixed storage): this run's, with the
// changes above. Async-signal-safe.
char* const* ReportEnvironment(int signal);
// Replaces the process with the program in report mode, which shows the report file or the
// report kept in memory; returns at once before PrepareReportProcess, in report mode or with
// neither, else only when that failed. Async-signal-safe.
void RestartForReport(int signal);
// In report mode: the report file and the signal of the crash. False in a normal run.
bool ReportModeRequested(std::string& file, int& signal);
// The program's file name (its first argument without the folders).
std::string ProgramName();
// Writes text to standard error with write(2). Async-signal-safe.
void WriteToStderr(const char* text);

}  // namespace platform
