/*
 * Formats log lines and fans each one out to standard output, a connected remote debugger,
 * standard error when asked for, and a log file. TConsole does this in OutputV, which reads
 * g_ConsoleSettings on every call, so a changed setting applies from the next line on. Callers
 * reach the consoles through three global pointers, and turning debug output on only repoints one
 * of them. TErrStreamConsole prints nothing: it gathers text in a buffer it owns.
 */
#include "base/console/Console.h"

#include "base/console/RemoteDebugger.h"
#include "base/memory/MemoryManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

ConsoleSettings g_ConsoleSettings;

namespace {

// The argument picks the log file in OutputV: 1 appends to debugOutputFile, 0 to outputFile.
TConsole s_mainConsole(1);
TConsole s_secondMainConsole(0);
DummyConsole s_dummyConsole;
TConsole s_liveDebugConsole(1);

constexpr uint32_t kErrStreamInitialCapacity = 102400;

// A log file that cannot be opened or written is told on standard error
// once, not on every line it misses.
void TellUnwritableLog(const std::string& path, int error, const char* advice)
{
    static std::mutex told;
    static std::string last;
    const std::lock_guard<std::mutex> lock(told);
    if (last == path)
        return;
    last = path;
    std::fprintf(stderr, "Cannot append the log to %s (%s); its lines are shown on the terminal only. %s\n",
                 path.c_str(), std::strerror(error), advice);
}

void AppendToFile(const std::string& path, const char* text)
{
    if (path.empty())
        return;
    // Opened per line so the file stays complete if the process ends abruptly.
    FILE* f = std::fopen(path.c_str(), "a+");
    if (f == nullptr) {
        TellUnwritableLog(path, errno, "Name a file in a folder that exists and that you may write.");
        return;
    }
    // A full disk is only met when the line is flushed at the close.
    const bool written = std::fputs(text, f) >= 0;
    // Saved at once, because fclose may overwrite errno before a failed write is told.
    const int writeError = errno;
    // fclose stands first so that the file is closed even when the write failed.
    if (std::fclose(f) != 0 || !written)
        TellUnwritableLog(path, written ? errno : writeError, "Free space on its disk or name another file.");
}

// Prints with every "\r\n" and "\n\r" pair reduced to "\n".
void PrintNormalisedNewlines(const char* text)
{
    // "a\r\nb" prints as "a\nb"; a lone '\r' passes through unchanged.
    for (const char* p = text; *p != '\0'; ++p) {
        if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
            std::fputc('\n', stdout);
            ++p;
            continue;
        }
        std::fputc(*p, stdout);
    }
}

} // namespace

tagIConsole* g_pMainConsole = &s_mainConsole;
tagIConsole* g_pSecondMainConsole = &s_secondMainConsole;
tagIConsole* g_pDebugConsole = &s_dummyConsole;

void Console_EnableDebugOutput()
{
    g_pDebugConsole = &s_liveDebugConsole;
}

void TConsole::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    OutputV(format, args);
    va_end(args);
}

void TConsole::OutputV(const char* format, va_list args)
{
    if (format == nullptr)
        return;
    const ConsoleSettings& settings = g_ConsoleSettings;

    // A va_list can be walked only once, so each formatting pass takes its own copy.
    va_list forStdout;
    va_copy(forStdout, args);
    if (!settings.headerFormat2)
        std::vfprintf(stdout, format, forStdout);
    va_end(forStdout);

    // Text past 4095 characters is cut for the debugger, standard error and the file; the direct
    // vfprintf above prints it whole.
    char text[4096];
    va_list forBuffer;
    va_copy(forBuffer, args);
    std::vsnprintf(text, sizeof text, format, forBuffer);
    va_end(forBuffer);

    const RemoteDebugger& debugger = HookTable<RemoteDebugger>::Current();
    if (debugger.connected())
        debugger.sendOutput(text);
    if (settings.outputDebugString)
        std::fputs(text, stderr);
    AppendToFile(m_fileChoice == 1 ? settings.debugOutputFile : settings.outputFile, text);
    if (settings.headerFormat2)
        PrintNormalisedNewlines(text);
    std::fflush(stdout);
}

TErrStreamConsole::TErrStreamConsole()
    : m_text(static_cast<char*>(MemoryManager::Alloc(kErrStreamInitialCapacity, __FILE__, __LINE__, true)))
    , m_capacity(kErrStreamInitialCapacity)
{
}

TErrStreamConsole::~TErrStreamConsole()
{
    MemoryManager::Free(m_text);
}

void TErrStreamConsole::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Append(format, args);
    va_end(args);
}

const char* TErrStreamConsole::Append(const char* format, va_list args)
{
    // A scratch buffer per call: the text may not be formatted into the buffer
    // it could be reading from.
    char scratch[16384];
    // vsnprintf returns the length it wanted, not what it stored: for 20000 characters, added
    // becomes 16383.
    int written = std::vsnprintf(scratch, sizeof scratch, format, args);
    if (written < 0)
        written = 0;
    uint32_t added = static_cast<uint32_t>(written) < sizeof scratch ? static_cast<uint32_t>(written)
                                                                     : static_cast<uint32_t>(sizeof scratch - 1);
    // With 102400 bytes held, 102000 used and 500 added, the capacity grows to 103924. Growing may
    // move the block, so start is taken afterwards, and a pointer returned earlier may no longer
    // hold.
    if (m_length + added + 2 >= m_capacity) {
        m_capacity += added + 1024;
        MemoryManager::ReAllocInto(&m_text, m_capacity, __FILE__, __LINE__);
    }
    char* start = m_text + m_length;
    std::memcpy(start, scratch, added);
    m_length += added;
    m_text[m_length] = '\0';
    return start;
}
