/*
 * Tidies the slashes of a URL and starts the desktop's opener on it without waiting for it to
 * finish. A 0 therefore means only that the process started, not that a page opened.
 */
#include "platform/system/Os_OpenUrl.h"

#include "base/console/Console.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

std::string OpenURL_Normalise(const std::string& url)
{
    std::string text = url;
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    size_t at = text.find("//");
    while (at != std::string::npos) {
        if (at > 0 && text[at - 1] == ':') {
            at = text.find("//", at + 1);
            continue;
        }
        text.erase(at, 1);
        at = text.find("//", at);
    }
    return text;
}

int OpenURL_Exact(const char* url)
{
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        g_pMainConsole->Output("OpenURL: failed to start %s.\n", program);
        return 1;
    }
    // The opener may outlive this call; its exit is collected aside so it
    // leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return 0;
}

int OpenURL(const char* url)
{
    return OpenURL_Exact(OpenURL_Normalise(url).c_str());
}
