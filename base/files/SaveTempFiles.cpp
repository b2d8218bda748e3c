/*
 * Names the temporary files of whole-file writes and sweeps up those whose writer is gone. The
 * sweep parses the pid back out of each name and probes that process, so the name builder and the
 * parser must keep to one format.
 */
#include "base/files/SaveTempFiles.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace
{
constexpr std::string_view kMark = ".~";

// The writer's pid when the name is a temporary file's, else 0.
pid_t WriterOf(std::string_view name)
{
    // The last mark counts, as the target's own name may hold one: "a.~b.~12-3" gives 12.
    const size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0)
        return 0;
    const char* at = name.data() + mark + kMark.size();
    const char* end = name.data() + name.size();
    pid_t pid = 0;
    uint32_t n = 0;
    auto [afterPid, pidError] = std::from_chars(at, end, pid);
    // A signed parse accepts "-5", and kill takes 0 or a negative number as a process group, so
    // such pids are refused.
    if (pidError != std::errc{} || afterPid == at || afterPid == end || *afterPid != '-' || pid <= 0)
        return 0;
    auto [afterN, nError] = std::from_chars(afterPid + 1, end, n);
    return nError == std::errc{} && afterN != afterPid + 1 && afterN == end ? pid : 0;
}

// A process of another user still counts as running.
bool Running(pid_t pid)
{
    // Signal 0 delivers nothing; it only tests whether the process exists.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}
} // namespace

std::string SaveTemp_Name(const std::string& target, pid_t pid, uint32_t n)
{
    return target + std::string(kMark) + std::to_string(pid) + "-" + std::to_string(n);
}

void SaveTemp_RemoveStale(const std::string& folder)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the walk's own error, so that one failing entry does not end the loop.
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored))
            continue;
        const pid_t pid = WriterOf(it->path().filename().native());
        if (pid != 0 && !Running(pid))
            fs::remove(it->path(), ignored);
    }
}
