/*
 * Answers the requests that want only a text: it looks through the program's arguments, prints the
 * usage or the version to standard output and tells the caller whether it did. It works on the raw
 * arguments rather than on ParseCommandLine's words, and its option names are absent from the
 * table there.
 */
#include "runner/startup/CommandLineUsage.h"

#include "base/options/RunnerVersion.h"

#include <cstring>

namespace {

// README's option list names the same options (a test compares the two).
constexpr const char* kUsage =
    "Usage: brawlmark -game FILE [options]\n"
    "Starts the game in FILE, or data.win beside the runner when -game is not given.\n"
    "\n"
    "Options:\n"
    "  -game FILE          the game data file to start\n"
    "  -headless           start the game without running frames or showing dialogs\n"
    "  -noaudio            run without an audio device\n"
    "  -noerrors           print errors on the terminal without the error dialog\n"
    "  -output FILE        append the runner's log to FILE\n"
    "  -debugoutput FILE   also log the start-up trace, to the terminal and FILE\n"
    "  -minidump           write a crash report when the runner crashes\n"
    "  -minidumpdir DIR    the folder for crash reports (default: the save area)\n"
    "  -debug              show the frame rate and a bar of the frame's timing\n"
    "                      (taken only before -game)\n"
    "  -exit FILE          start FILE when this game ends\n"
    "  -debugger PORT      serve a remote debugger on 127.0.0.1:PORT (0: any free port);\n"
    "                      it logs in with the token printed at start-up\n"
    "  -h, --help          print this text\n"
    "  --version           print the runner's version\n"
    "\n"
    "Without a display, set SDL_VIDEODRIVER=offscreen to run anyway.\n";

} // namespace

void CommandLine_PrintUsage(std::FILE* out)
{
    std::fputs(kUsage, out);
    // Pushes the text out of the stream's buffer at once, so it does not depend on how the process
    // ends.
    std::fflush(out);
}

void CommandLine_PrintVersion(std::FILE* out)
{
    // Year 1, month 2, patch 3 and revision 4 would print as v1.2(3)[r4].
    std::fprintf(out, "brawlmark (Brawlmark Plus) on %s v%d.%d(%d)[r%d]\n", kRunnerName, kRunnerVersionYear,
                 kRunnerVersionMonth, kRunnerVersionPatch, kRunnerVersionRevision);
    std::fflush(out);
}

bool CommandLine_AnswerTextRequest(int argc, const char* const* argv)
{
    // Starts at 1 to pass over the program name. The first match answers alone, so "--version -h"
    // prints just the version. Values are compared as well: "-game --help" prints the usage.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            CommandLine_PrintUsage(stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            CommandLine_PrintVersion(stdout);
            return true;
        }
    }
    return false;
}
