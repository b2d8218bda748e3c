#include "host/dialog/HostBoxProcess.h"

#include "host/window/HostMessages.h"

#include <algorithm>
#include <string_view>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPollMilliseconds = 20;
// A box's text is set in a font about this many pixels wide a character;
// lines keep to three quarters of the display and never pass the width
// people read comfortably.
constexpr int kCharacterPixels = 8;
constexpr int kMostColumns = 72;
constexpr int kFewestColumns = 24;

struct BoxAnswer
{
    int status;  // SDL_ShowMessageBox's result
    int chosen;
};

// The box's library opens a display connection of its own, but it also
// tidies the runner's window (cursor, focus) through the connection it finds
// open. Every socket the child took over becomes a dead end, so nothing it
// writes reaches the runner's display connection (or any other socket of
// the runner).
void DetachSockets(int answerPipe)
{
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return;
    const int sink = open("/dev/null", O_RDWR | O_CLOEXEC);
    while (const dirent* entry = readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        struct stat info{};
        if (fd <= STDERR_FILENO || fd == answerPipe || fd == sink || fd == dirfd(folder) ||
            fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        if (sink >= 0)
            dup3(sink, fd, O_CLOEXEC);
        else
            close(fd);
    }
    closedir(folder);
    if (sink >= 0)
        close(sink);
}

[[noreturn]] void RunBoxChild(const SDL_MessageBoxData& box, int answerPipe)
{
    setpgid(0, 0);
    DetachSockets(answerPipe);
    // The runner's own handlers would keep this process alive on a quit.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    BoxAnswer answer{-1, -1};
    answer.status = SDL_ShowMessageBox(&box, &answer.chosen);
    ssize_t written;
    do
        written = write(answerPipe, &answer, sizeof answer);
    while (written < 0 && errno == EINTR);
    _exit(0);
}

void Reap(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Waits for the child's answer; false when a quit signal came first or the
// child ended without one.
bool WaitForAnswer(int answerPipe, BoxAnswer& answer, bool& quit)
{
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&answer);
    while (got < sizeof answer) {
        if (HostMessage_QuitSignalPending()) {
            quit = true;
            return false;
        }
        pollfd watch{answerPipe, POLLIN, 0};
        if (poll(&watch, 1, kPollMilliseconds) <= 0)
            continue;
        const ssize_t count = read(answerPipe, bytes + got, sizeof answer - got);
        if (count < 0 && errno == EINTR)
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
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return HostBoxOutcome::Failed;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        RunBoxChild(box, ends[1]);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return HostBoxOutcome::Failed;
    }
    // Set on both sides: whichever runs first, the group exists before a
    // signal can be sent to it.
    setpgid(pid, pid);
    HostMessage_SetHelperGroup(pid);
    BoxAnswer answer{-1, -1};
    bool quit = false;
    const bool answered = WaitForAnswer(ends[0], answer, quit);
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
