/*
 * Writes timestamped diagnostic lines to standard output or a per-process file, and turns a failed
 * assertion into a report followed by process exit. The environment settings are read once per
 * state object, by its first log call, and hold until Rollback_LogReset puts a new state in place.
 * The assertion path logs first, then writes to standard error whether or not the log is enabled.
 */
#include "net/rollback/core/RollbackLog.h"

#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "base/time/Timing.h"
#include "host/dialog/HostDialog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <unistd.h>

namespace
{
struct LogState
{
    std::once_flag setUp;
    bool enabled = false;
    bool toFile = false;
    FILE* file = nullptr;
    int64_t start = -1; // microseconds of the first logged line
};

LogState* s_log = new LogState();

void SetUp(LogState& log)
{
    log.enabled = Rollback_EnvFlag("ggpo_log");
    log.toFile = log.enabled && Rollback_EnvFlag("ggpo_log_file");
}

FILE* Destination(LogState& log)
{
    if (!log.toFile)
        return stdout;
    // Opened by the first line that needs it, so a disabled log creates no file. If fopen fails
    // the pointer stays null, that line is dropped and the next one tries again.
    if (log.file == nullptr) {
        char name[64];
        std::snprintf(name, sizeof name, "log-%d.log", static_cast<int>(getpid()));
        log.file = std::fopen(name, "w");
    }
    return log.file;
}
} // namespace

bool Rollback_EnvFlag(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return false;
    char text[1024];
    std::snprintf(text, sizeof text, "%s", value);
    // atoi reads leading digits and gives 0 for other text, so "2" and "TRUE" count as set while
    // "0" and "yes" do not.
    return std::atoi(text) != 0 || strcasecmp(text, "true") == 0;
}

void Rollback_Log(const char* format, ...)
{
    LogState& log = *s_log;
    std::call_once(log.setUp, SetUp, log);
    if (!log.enabled)
        return;
    FILE* out = Destination(log);
    if (out == nullptr)
        return;
    const int64_t now = Timing_GetTime();
    if (log.start < 0)
        log.start = now;
    // Timing is in microseconds: 12345678 after the first line gives 12345 milliseconds, printed
    // as "12.345 : ".
    const int64_t millis = (now - log.start) / 1000;
    std::fprintf(out, "%d.%03d : ", static_cast<int>(millis / 1000), static_cast<int>(millis % 1000));
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fflush(out);
}

void Rollback_LogReset()
{
    if (s_log->file != nullptr)
        std::fclose(s_log->file);
    // The once flag cannot be re-armed: a new state replaces it.
    delete s_log;
    s_log = new LogState();
}

void Rollback_AssertFailed(const char* expression, const char* file, int32_t line)
{
    char text[1024];
    std::snprintf(text, sizeof text, "Assertion: %s @ %s:%d (pid:%d)", expression, file, line,
                  static_cast<int>(getpid()));
    Rollback_Log("%s\n\n\n\n", text);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    // Like every error box, kept away by "-headless" and "-noerrors".
    if (g_RunnerSettings.headless == 0 && g_fShowErrors != 0) {
        HostDialogResult answer;
        HostDialog_TryMessageBox("GGPO Assertion Failed", text, HostDialogButtons::Ok, answer);
    }
    std::_Exit(EXIT_FAILURE);
}
