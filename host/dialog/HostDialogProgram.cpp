/*
 * Runs one child program at a time per HostDialogProgram and collects its standard output through
 * a pipe. Start spawns the child and keeps the pipe's read end, Poll drains it without blocking,
 * and the end of the output leads to reaping, which records the exit status and clears the
 * handles. Wait repeats Poll with short sleeps, and Stop ends the child early. The running flag
 * guards pid and output, which are valid only while it is set.
 */
#include "host/dialog/HostDialogProgram.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kIdleMilliseconds = 20;

bool IsExecutableFile(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Reads what is waiting; false at the end of the output.
bool ReadAvailable(HostDialogProgram& dialog)
{
    char chunk[4096];
    for (;;) {
        const ssize_t count = read(dialog.output, chunk, sizeof chunk);
        if (count > 0) {
            // Past the limit, reading goes on but bytes are dropped, so the child never stalls on
            // a full pipe. With a limit of 100 and 90 bytes kept, a chunk of 30 adds 10.
            const size_t room = dialog.outputLimit - std::min(dialog.outputLimit, dialog.text.size());
            dialog.text.append(chunk, std::min(room, static_cast<size_t>(count)));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // An empty but open pipe reports EAGAIN; a count of 0 or another error means the output is
        // over.
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void Reap(HostDialogProgram& dialog, int options)
{
    int status = 0;
    pid_t done;
    do
        done = waitpid(dialog.pid, &status, options);
    while (done < 0 && errno == EINTR);
    if (done == 0)
        return;
    dialog.exitCode = done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    dialog.running = false;
    dialog.pid = -1;
    close(dialog.output);
    dialog.output = -1;
}

} // namespace

bool HostDialogProgram_IsInstalled(const char* program)
{
    if (program == nullptr || program[0] == '\0')
        return false;
    if (std::strchr(program, '/') != nullptr)
        return IsExecutableFile(program);
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    const std::string folders = path;
    size_t start = 0;
    // The comparison includes the size so that a trailing colon yields a last, empty entry. An
    // empty entry means the current folder: "/bin:" checks /bin and then ".".
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (IsExecutableFile(folder + "/" + program))
            return true;
        start = end + 1;
    }
    return false;
}

bool HostDialogProgram_Start(HostDialogProgram& dialog, const std::vector<std::string>& arguments, size_t outputLimit)
{
    if (dialog.running || arguments.empty())
        return false;
    int pipeEnds[2];
    // Close-on-exec keeps both ends out of other programs; the copy made by dup2 as the child's
    // standard output does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // The tool's toolkit chatter is not the runner's output.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child now holds the writing end. If this copy stayed open, reading would never reach the
    // end of the output.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return false;
    }
    fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
    dialog.pid = pid;
    dialog.output = pipeEnds[0];
    dialog.outputLimit = outputLimit;
    dialog.text.clear();
    dialog.exitCode = -1;
    dialog.running = true;
    return true;
}

bool HostDialogProgram_Poll(HostDialogProgram& dialog)
{
    if (!dialog.running)
        return true;
    // The output ends when the program does (or closes it); only then reap.
    if (ReadAvailable(dialog))
        return false;
    Reap(dialog, 0);
    return true;
}

void HostDialogProgram_Wait(HostDialogProgram& dialog, bool (*idle)())
{
    while (!HostDialogProgram_Poll(dialog)) {
        // Output wakes this early; otherwise it sleeps at most 20 milliseconds before idle gets
        // its turn.
        pollfd watch{dialog.output, POLLIN, 0};
        poll(&watch, 1, kIdleMilliseconds);
        if (idle != nullptr && !idle()) {
            HostDialogProgram_Stop(dialog);
            return;
        }
    }
}

void HostDialogProgram_Stop(HostDialogProgram& dialog)
{
    if (!dialog.running)
        return;
    kill(dialog.pid, SIGTERM);
    Reap(dialog, 0);
}
