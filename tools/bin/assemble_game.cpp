// Assembles a game written as text (directives and bytecode listings, see
// tools/bytecode/BytecodeGameText.h and README's "Make a game") into a game
// data file for the runner:
//   assemble_game SOURCE OUTPUT.win
#include "runner/layerhooks/LayerHooks.h"
#include "tools/bytecode/BytecodeGameText.h"
#include "tools/cli/ToolUsage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: assemble_game SOURCE OUTPUT.win\n"
    "Assembles the game written in SOURCE (directives and bytecode listings) into the game data file\n"
    "OUTPUT.win; start it with brawlmark -game OUTPUT.win. Beside it goes OUTPUT.zqdebug, the\n"
    "listings and their lines, by which the runner's error reports name the line that failed.\n"
    "Exit code 1 for a fault in SOURCE or a failed write, 2 for arguments it does not take (SOURCE\n"
    "not a regular file or too large, OUTPUT or OUTPUT.zqdebug the same file as SOURCE).\n";

// Far beyond any game written by hand or generated, and short of a read
// that takes the machine's memory.
constexpr off_t kMaxSourceBytes = 256 * 1024 * 1024;

constexpr int kFault = 1;
constexpr int kRefused = 2;

struct Source
{
    std::string text;
    struct stat status
    {};
};

int Refuse(const char* path, const std::string& why, int code)
{
    std::fprintf(stderr, "assemble_game: %s: %s\n", path, why.c_str());
    return code;
}

// 0 with the whole text read, else the exit code after the message.
int ReadSource(const char* path, Source& source)
{
    // Not blocking: a FIFO with no writer is refused below, not waited on.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Refuse(path, std::string("cannot read: ") + std::strerror(errno), kFault);
    int code = 0;
    if (fstat(fd, &source.status) != 0)
        code = Refuse(path, std::string("cannot read: ") + std::strerror(errno), kFault);
    else if (!S_ISREG(source.status.st_mode))
        code = Refuse(path, "not a regular file", kRefused);
    else if (source.status.st_size > kMaxSourceBytes)
        code = Refuse(path, "larger than the " + std::to_string(kMaxSourceBytes >> 20) + " MiB a source may hold",
                      kRefused);
    else {
        source.text.resize(static_cast<size_t>(source.status.st_size));
        size_t done = 0;
        ssize_t got = 1;
        while (done < source.text.size() && (got = read(fd, source.text.data() + done, source.text.size() - done)) > 0)
            done += static_cast<size_t>(got);
        if (got < 0)
            code = Refuse(path, std::string("cannot read: ") + std::strerror(errno), kFault);
        source.text.resize(done);
    }
    close(fd);
    return code;
}

// The same file by device and inode, whatever the names (links, "./a.txt").
bool IsSameFile(const struct stat& source, const char* path)
{
    struct stat output
    {};
    return stat(path, &output) == 0 && output.st_dev == source.st_dev && output.st_ino == source.st_ino;
}

} // namespace

int main(int argc, char** argv)
{
    Runner_InstallLayerHooks();
    int exitCode = 0;
    if (Tool_EndsAtUsage(argc, argv, argc == 3, kUsage, exitCode))
        return exitCode;
    Source source;
    if (const int code = ReadSource(argv[1], source); code != 0)
        return code;
    for (const std::string& output : {std::string(argv[2]), Bytecode_DebugFileName(argv[2])})
        if (!output.empty() && IsSameFile(source.status, output.c_str()))
            return Refuse(output.c_str(), std::string("is the source ") + argv[1] + ": not written over", kRefused);
    std::string error;
    const ListingGame game = Bytecode_ReadGameText(source.text, error);
    if (error.empty())
        error = Bytecode_WriteGame(game, argv[2]);
    if (!error.empty())
        return Refuse(argv[1], error, kFault);
    return 0;
}
