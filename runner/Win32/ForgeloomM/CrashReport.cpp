/*
 * Turns a fatal signal or a fatal runner error into console output and a process exit. Once
 * installed, CrashFilter prints the backtrace, may call CreateMiniDump for a text dump named by a
 * fresh UUID, and leaves with an exit code made from the signal. FatalHandler is a separate way
 * out that writes no dump.
 */
#include "runner/Win32/ForgeloomM/CrashReport.h"

#include "host/crash/HostCrash.h"
#include "host/paths/HostPaths.h"
#include "host/uuid/HostUuid.h"
#include "runner/Base/Console.h"
#include "runner/Forgeloom/RunnerSettings.h"
#include "runner/Win32/ForgeloomM/SaveArea.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void WriteText(const char* text)
{
    const ssize_t written = write(STDOUT_FILENO, text, std::strlen(text));
    (void)written;
}

void WriteDumpBody(int fd, int signal, const void* address)
{
    dprintf(fd, "Crash report\nsignal %d at address %p\nnative call stack:\n", signal, address);
    HostCrash_WriteBacktrace(fd);
}

} // namespace

void CrashReport_Install()
{
    HostCrash_Install(CrashFilter);
}

// The empty test must come first, since back() on an empty string is undefined. Folder "/saves"
// and name "ab" give "/saves/ab.dmp"; a trailing '/' or '\\' is not doubled, and an empty folder
// gives the relative path "ab.dmp".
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
    char uuid[kHostUuidTextSize];
    HostUuid_NewText(uuid);
    g_pMainConsole->Output("CreateMiniDump called...\n");
    g_pMainConsole->Output("minidump - %s\n", uuid);

    // A configured dump folder wins over the save area. Both can be empty, and then no folder is
    // created and the file lands in the working directory.
    const std::string folder =
        !g_RunnerSettings.minidumpDir.empty() ? g_RunnerSettings.minidumpDir : GetSavePrePend();
    const std::string path = CrashReport_DumpPath(folder, uuid);
    if (!folder.empty())
        HostPaths_CreateFolders(folder);

    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A failed open only ends the dump; CrashFilter still goes on to its last line and the exit.
    if (fd < 0) {
        std::printf("CreateFile %s failed. Error: %u \n", path.c_str(), static_cast<unsigned>(errno));
        std::fflush(stdout);
        return;
    }
    WriteDumpBody(fd, signal, address);
    std::printf("Minidump created.\n");
    std::printf("Minidump filepath is %s.\n", path.c_str());
    std::fflush(stdout);
    close(fd);
}

void CrashFilter(int signal, const void* address)
{
    // The first lines go straight to the descriptor: another thread may hold
    // standard output's lock when the fault strikes.
    WriteText(g_RunnerSettings.headless ? "\nException detected during headless!\n" : "\nException detected!\n");
    WriteText("TSL stack frame is!\n");
    HostCrash_WriteBacktrace(STDOUT_FILENO);
    if (g_RunnerSettings.minidumpEnabled)
        CreateMiniDump(signal, address);
    // _exit does not flush stdio buffers, so without the flush after it this line could be lost.
    // Signal 11 prints as code=0000000b.
    std::printf("Exception happened code=%08x address=%p\n", static_cast<unsigned>(signal), address);
    std::fflush(stdout);
    // The shells' convention for a death by signal, so scripts and CI can
    // tell a crash from an ordinary failure.
    _exit(HostCrash_ExitCode(signal));
}

// Null file or text prints as an empty string. Unlike _exit, exit runs the atexit handlers and
// static destructors.
void FatalHandler(int kind, const char* file, int line, const char* text)
{
    std::printf("Error type %d at %s line %d in %s", kind, file != nullptr ? file : "", line,
                text != nullptr ? text : "");
    std::fflush(stdout);
    std::exit(1);
}
