// The message box program: the runner starts it for each box and writes the
// box to its standard input; it shows the box on a display connection of its
// own, so the box never touches the runner's, and writes the answer to its
// standard output.
#include "host/dialog/HostBoxRequest.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

namespace
{

// Far more than any box's text; a longer request is not the runner's.
constexpr size_t kMostRequestBytes = 1 << 22;

bool ReadAll(int fd, std::string& bytes)
{
    char chunk[4096];
    for (;;) {
        const ssize_t count = read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count == 0;
        if (bytes.size() + static_cast<size_t>(count) > kMostRequestBytes)
            return false;
        bytes.append(chunk, static_cast<size_t>(count));
    }
}

// The runner's end (its death signal) or its quit signal: the box library
// may show the box through a program of its own, which goes too.
void EndGroup(int)
{
    std::signal(SIGTERM, SIG_DFL);
    kill(0, SIGTERM);
}

} // namespace

int main()
{
    std::signal(SIGTERM, EndGroup);
    std::string bytes;
    HostBoxRequest request;
    if (!ReadAll(STDIN_FILENO, bytes) || !HostBoxRequest_Decode(bytes, request))
        return 1;
    std::vector<SDL_MessageBoxButtonData> buttons;
    const SDL_MessageBoxData box = HostBoxRequest_Box(request, buttons);
    HostBoxAnswer answer{-1, -1};
    int chosen = -1;
    answer.status = SDL_ShowMessageBox(&box, &chosen);
    answer.chosen = chosen;
    // Eight bytes to a fresh socket go in one write.
    ssize_t written;
    do
        written = write(STDOUT_FILENO, &answer, sizeof answer);
    while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(sizeof answer) ? 0 : 1;
}
