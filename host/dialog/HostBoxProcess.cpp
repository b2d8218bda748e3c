#include "host/dialog/HostBoxProcess.h"

#include "host/dialog/HostBoxRequest.h"
#include "host/paths/HostPaths.h"
#include "host/window/HostMessages.h"

#include <algorithm>
#include <string_view>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The box program lies beside the runner (the build writes both there).
constexpr const char* kBoxProgram = "brawlmark_box";
constexpr int kPollMilliseconds = 20;
// A box's text is set in a font whose widest characters ('#', 'W', which
// error texts draw whole lines of) are about this many pixels wide; lines
// keep to three quarters of the display and never pass the width people
// read comfortably.
constexpr int kCharacterPixels = 11;
constexpr int kMostColumns = 72;
constexpr int kFewestColumns = 24;

std::string BoxProgramPath()
{
    const std::string runner = HostPaths_ExecutablePath();
    const size_t slash = runner.rfind('/');
    if (slash == std::string::npos)
        return {};
    return runner.substr(0, slash + 1) + kBoxProgram;
}

// In the forked child, so only calls that are safe between fork and exec.
// The box runs as a fresh program with nothing of the runner's but the
// channel (as its standard input and output), standard error and the
// environment: a box that shared the runner's display connection would tear
// it down with its own.
[[noreturn]] void StartBoxProgram(const char* path, int channel, pid_t runner)
{
    setpgid(0, 0);
    // Quit signals must end the box; the runner blocks or catches them.
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGINT, &standard, nullptr);
    sigaction(SIGTERM, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != runner)
        _exit(1);
    // Above the standard streams first, so that both copies below are real
    // copies (dup2 onto itself would keep close-on-exec).
    const int moved = fcntl(channel, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (moved < 0 || dup2(moved, STDIN_FILENO) < 0 || dup2(moved, STDOUT_FILENO) < 0)
        _exit(1);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    char* const arguments[] = {const_cast<char*>(path), nullptr};
    execv(path, arguments);
    _exit(1);
}

void Reap(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Sends the request while waiting for the answer; false when a quit signal
// came first or the box program ended without an answer.
bool Exchange(int channel, std::string_view request, HostBoxAnswer& answer, bool& quit)
{
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&answer);
    while (got < sizeof answer) {
        if (HostMessage_QuitSignalPending()) {
            quit = true;
            return false;
        }
        const bool sending = !request.empty();
        pollfd watch{channel, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        if (poll(&watch, 1, kPollMilliseconds) <= 0)
            continue;
        if (sending && (watch.revents & POLLOUT) != 0) {
            const ssize_t sent = send(channel, request.data(), request.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno != EINTR && errno != EAGAIN)
                return false;
            request.remove_prefix(static_cast<size_t>(std::max<ssize_t>(sent, 0)));
            // The end of the request is the end of what the program reads.
            if (request.empty())
                shutdown(channel, SHUT_WR);
        }
        if ((watch.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        const ssize_t count = read(channel, bytes + got, sizeof answer - got);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count <= 0)
            return false;
        got += static_cast<size_t>(count);
    }
    return true;
}

size_t CharacterCount(std::string_view word)
{
    return static_cast<size_t>(std::count_if(word.begin(), word.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The bytes of the word's first count characters.
size_t BytesOf(std::string_view word, size_t count)
{
    size_t at = 0;
    for (size_t seen = 0; at < word.size(); ++at) {
        if ((static_cast<unsigned char>(word[at]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return at;
}

} // namespace

HostBoxOutcome HostBox_Show(const SDL_MessageBoxData& box, int& chosen)
{
    if (HostMessage_QuitSignalPending())
        return HostBoxOutcome::Quit;
    const std::string program = BoxProgramPath();
    const std::string request = HostBoxRequest_Encode(box);
    int ends[2];
    if (program.empty() || access(program.c_str(), X_OK) != 0 ||
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return HostBoxOutcome::Failed;
    // Only the runner's end: the box program reads its end to the end.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    const pid_t runner = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        StartBoxProgram(program.c_str(), ends[1], runner);
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return HostBoxOutcome::Failed;
    }
    // Set on both sides: whichever runs first, the group exists before a
    // signal can be sent to it.
    setpgid(pid, pid);
    HostMessage_SetHelperGroup(pid);
    HostBoxAnswer answer{-1, -1};
    bool quit = false;
    const bool answered = Exchange(ends[0], request, answer, quit);
    if (!answered)
        kill(-pid, SIGTERM);
    Reap(pid);
    HostMessage_SetHelperGroup(0);
    close(ends[0]);
    if (quit)
        return HostBoxOutcome::Quit;
    if (!answered || answer.status != 0)
        return HostBoxOutcome::Failed;
    chosen = answer.chosen;
    return HostBoxOutcome::Answered;
}

std::string HostBox_Wrap(const char* text, int columns)
{
    std::string out;
    if (text == nullptr)
        return out;
    const size_t limit = static_cast<size_t>(std::max(columns, 1));
    std::string_view rest(text);
    size_t width = 0; // characters on the line being written
    while (!rest.empty()) {
        if (rest[0] == '\n' || rest[0] == ' ') {
            if (rest[0] == '\n') {
                out += '\n';
                width = 0;
            }
            rest.remove_prefix(1);
            continue;
        }
        const size_t end = std::min(rest.find_first_of(" \n"), rest.size());
        std::string_view word = rest.substr(0, end);
        rest.remove_prefix(end);
        // A word longer than a line goes in pieces, cut after a '/' where
        // one is near (paths), else at the line's end.
        while (CharacterCount(word) > limit) {
            if (width > 0) {
                out += '\n';
                width = 0;
            }
            size_t cut = BytesOf(word, limit);
            const size_t slash = word.substr(0, cut).rfind('/');
            if (slash != std::string_view::npos && slash + 1 > cut / 2)
                cut = slash + 1;
            out.append(word.substr(0, cut));
            out += '\n';
            word.remove_prefix(cut);
        }
        const size_t length = CharacterCount(word);
        if (width > 0 && width + 1 + length > limit) {
            out += '\n';
            width = 0;
        } else if (width > 0) {
            out += ' ';
            ++width;
        }
        out.append(word);
        width += length;
    }
    return out;
}

int HostBox_Columns()
{
    SDL_Rect usable{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0)
        return kMostColumns;
    return std::clamp(usable.w * 3 / 4 / kCharacterPixels, kFewestColumns, kMostColumns);
}
