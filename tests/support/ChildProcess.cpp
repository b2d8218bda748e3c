#include "tests/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int kSilenceLimitMs = 30000;
constexpr int kPollStepMs = 100;
}

std::string RunnerExecutablePath()
{
    if (const char* dir = std::getenv("BM_BINARY_DIR"))
        return std::string(dir) + "/brawlmark";
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "brawlmark").string();
}

ChildProcess SpawnChild(const std::vector<std::string>& args, const std::string& workDir,
                        const std::vector<ChildEnv>& environment, const ChildOptions& options)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    // Blocked before the fork, so that the child holds them blocked from its
    // first moment: a loaded machine may not run the child at all before the
    // test sends its signal.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : options.blockedSignals)
        sigaddset(&blocked, signal);
    sigset_t parentMask;
    pthread_sigmask(SIG_BLOCK, &blocked, &parentMask);
    const pid_t pid = fork();
    if (pid != 0)
        pthread_sigmask(SIG_SETMASK, &parentMask, nullptr);
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (chdir(workDir.c_str()) != 0)
            _exit(127);
        // Started by a person, the runner has Ctrl+C and SIGTERM at their
        // defaults; a test run from a background shell may have them ignored.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        if (!options.errorsFile.empty()) {
            const int errors = open(options.errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (errors < 0)
                _exit(127);
            dup2(errors, STDERR_FILENO);
            close(errors);
        }
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // No desktop for the child: a message box or dialog there would
        // wait for a person that a test run does not have.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        for (const ChildEnv& setting : environment) {
            if (setting.value)
                setenv(setting.name.c_str(), setting.value->c_str(), 1);
            else
                unsetenv(setting.name.c_str());
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return {};
    }
    return ChildProcess{pid, pipeFds[0]};
}

bool WaitForOutput(int fd, const std::string& text, std::string& seen)
{
    char buffer[4096];
    while (seen.find(text) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kSilenceLimitMs) <= 0)
            return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        seen.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

int WaitForExit(const ChildProcess& child, std::string& seen)
{
    // A text that never appears: reads until the output ends.
    WaitForOutput(child.output, std::string(1, '\0') + "end", seen);
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> WaitForExitWithin(const ChildProcess& child, std::chrono::milliseconds limit, std::string& seen)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    int status = 0;
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            close(child.output);
            return std::nullopt;
        }
        // The output is drained meanwhile, so that the child never waits on a full pipe.
        pollfd p{child.output, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            const ssize_t n = read(child.output, buffer, sizeof buffer);
            if (n > 0)
                seen.append(buffer, static_cast<size_t>(n));
        }
    }
    WaitForOutput(child.output, std::string(1, '\0') + "end", seen);
    close(child.output);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int WaitForExit(const ChildProcess& child)
{
    std::string rest;
    return WaitForExit(child, rest);
}
