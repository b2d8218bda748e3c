#include "runner/process/CrashReport.h"

#include "base/console/Console.h"
#include "base/files/SaveArea.h"
#include "base/options/RunnerSettings.h"
#include "host/crash/HostCrash.h"
#include "host/uuid/HostUuid.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/code/StackTrace.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text put together in a fixed buffer: no allocation, no locale, no stdio,
// which is all the formatting a signal handler may do. Text that does not
// fit is cut short.
class SignalSafeText
{
public:
    SignalSafeText& Add(const char* text)
    {
        while (*text != '\0' && m_length < sizeof m_text)
            m_text[m_length++] = *text++;
        return *this;
    }

    SignalSafeText& Decimal(unsigned long value)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        return Reversed(digits, count);
    }

    // Lower-case hexadecimal with at least minDigits digits.
    SignalSafeText& Hex(uintptr_t value, int minDigits)
    {
        char digits[2 * sizeof value];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (count < minDigits && count < static_cast<int>(sizeof digits))
            digits[count++] = '0';
        return Reversed(digits, count);
    }

    // As printf's "%p" writes it.
    SignalSafeText& Pointer(const void* pointer)
    {
        if (pointer == nullptr)
            return Add("(nil)");
        return Add("0x").Hex(reinterpret_cast<uintptr_t>(pointer), 1);
    }

    void WriteTo(int fd) const
    {
        size_t done = 0;
        while (done < m_length) {
            const ssize_t written = write(fd, m_text + done, m_length - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            done += static_cast<size_t>(written);
        }
    }

private:
    SignalSafeText& Reversed(const char* digits, int count)
    {
        while (count > 0 && m_length < sizeof m_text)
            m_text[m_length++] = digits[--count];
        return *this;
    }

    char m_text[PATH_MAX + 128];
    size_t m_length = 0;
};

// What the report needs that a signal handler could not make: the report's
// name and path, its folder and the console's "-output" file. Filled before
// any fault (at install, and again once the game has loaded and the save
// area is known); an empty path means none.
struct PreparedReport
{
    char uuid[kHostUuidTextSize] = {};
    char folder[PATH_MAX] = {};
    char path[PATH_MAX] = {};
    char outputFile[PATH_MAX] = {};
};

PreparedReport s_report;

void CopyInto(char (&buffer)[PATH_MAX], const std::string& text)
{
    // A text that does not fit is left out rather than cut to another path.
    buffer[0] = '\0';
    if (text.size() < sizeof buffer)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void WriteStandardOutput(const char* text)
{
    SignalSafeText().Add(text).WriteTo(STDOUT_FILENO);
}

// A line of the main console: standard output and its "-output" file.
void WriteConsoleLine(const SignalSafeText& line)
{
    line.WriteTo(STDOUT_FILENO);
    if (s_report.outputFile[0] == '\0')
        return;
    const int fd = open(s_report.outputFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    line.WriteTo(fd);
    close(fd);
}

// Creates the report's folder and every missing parent, in place in the
// prepared folder text.
void CreateReportFolder()
{
    char* folder = s_report.folder;
    if (folder[0] == '\0')
        return;
    for (char* p = folder + 1; *p != '\0'; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        mkdir(folder, 0755);
        *p = '/';
    }
    mkdir(folder, 0755);
}

void WriteDumpBody(int fd, int signal, const void* address)
{
    SignalSafeText()
        .Add("Crash report\nsignal ")
        .Decimal(static_cast<unsigned long>(signal))
        .Add(" at address ")
        .Pointer(address)
        .Add("\nnative call stack:\n")
        .WriteTo(fd);
    HostCrash_WriteBacktrace(fd);
}

// As debug_get_callstack lists them: innermost first, "name:line" with the
// line counted from 1, the name alone when the frame has no line.
constexpr int kCallStackDepth = 100;

void WriteScriptCallStack()
{
    int depth = 0;
    for (const StackTraceFrame* frame = g_pStackTraceHead; frame != nullptr && depth < kCallStackDepth;
         frame = frame->next, ++depth) {
        SignalSafeText line;
        line.Add(frame->name != nullptr ? frame->name : "");
        if (frame->line >= 0)
            line.Add(":").Decimal(static_cast<unsigned long>(frame->line) + 1);
        line.Add("\n").WriteTo(STDOUT_FILENO);
    }
    if (g_pCurrentBuiltinName != nullptr)
        SignalSafeText().Add("Failing function is\n").Add(g_pCurrentBuiltinName).Add("\n").WriteTo(STDOUT_FILENO);
}

} // namespace

void CrashReport_Install()
{
    CrashReport_Prepare();
    HostCrash_Install(CrashFilter);
}

void CrashReport_Prepare()
{
    HostUuid_NewText(s_report.uuid);
    const std::string folder =
        !g_RunnerSettings.minidumpDir.empty() ? g_RunnerSettings.minidumpDir : GetSavePrePend();
    CopyInto(s_report.folder, folder);
    CopyInto(s_report.path, CrashReport_DumpPath(folder, s_report.uuid));
    CopyInto(s_report.outputFile, g_ConsoleSettings.outputFile);
}

std::string CrashReport_DumpPath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return std::string(name) + ".dmp";
    const char last = folder.back();
    const bool separated = last == '/' || last == '\\';
    return folder + (separated ? "" : "/") + name + ".dmp";
}

void CreateMiniDump(int signal, const void* address)
{
    WriteConsoleLine(SignalSafeText().Add("CreateMiniDump called...\n"));
    WriteConsoleLine(SignalSafeText().Add("minidump - ").Add(s_report.uuid).Add("\n"));

    CreateReportFolder();
    const int fd = s_report.path[0] != '\0'
                       ? open(s_report.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                       : -1;
    if (fd < 0) {
        const int error = s_report.path[0] != '\0' ? errno : ENAMETOOLONG;
        SignalSafeText()
            .Add("CreateFile ")
            .Add(s_report.path)
            .Add(" failed. Error: ")
            .Decimal(static_cast<unsigned long>(error))
            .Add(" \n")
            .WriteTo(STDOUT_FILENO);
        return;
    }
    WriteDumpBody(fd, signal, address);
    close(fd);
    WriteStandardOutput("Minidump created.\n");
    SignalSafeText().Add("Minidump filepath is ").Add(s_report.path).Add(".\n").WriteTo(STDOUT_FILENO);
}

void CrashFilter(int signal, const void* address)
{
    // Everything here runs in the signal handler: the fault may have struck
    // inside the heap or with standard output's lock held, so the report
    // uses only system calls and the texts prepared before.
    WriteStandardOutput(g_RunnerSettings.headless ? "\nException detected during headless!\n"
                                                  : "\nException detected!\n");
    WriteStandardOutput("TSL stack frame is!\n");
    WriteScriptCallStack();
    if (g_RunnerSettings.minidumpEnabled)
        CreateMiniDump(signal, address);
    SignalSafeText()
        .Add("Exception happened code=")
        .Hex(static_cast<uintptr_t>(static_cast<unsigned>(signal)), 8)
        .Add(" address=")
        .Pointer(address)
        .Add("\n")
        .WriteTo(STDOUT_FILENO);
    _exit(1);
}

void FatalHandler(int kind, const char* file, int line, const char* text)
{
    std::printf("Error type %d at %s line %d in %s", kind, file != nullptr ? file : "", line,
                text != nullptr ? text : "");
    std::fflush(stdout);
    std::exit(1);
}
