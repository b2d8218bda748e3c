// Runs the built runner executable as a child process and reads what it
// prints, for end-to-end tests of the process entry and start-up.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct ChildProcess
{
    pid_t pid = -1;
    int output = -1; // standard output and standard error, merged
};

// An environment variable of the child: set to the value, or unset without one.
struct ChildEnv
{
    std::string name;
    std::optional<std::string> value;
};

// "brawlmark" in the build tree (BM_BINARY_DIR, else beside the test folder).
std::string RunnerExecutablePath();

struct ChildOptions
{
    // Start blocked in the child: one sent while the system still loads the
    // program waits for the program to unblock it.
    std::vector<int> blockedSignals;
    // When set, standard error goes to this file instead of the output.
    std::string errorsFile;
};

// Starts args[0] with the arguments in workDir and the extra environment
// settings. Leak detection is off in the child: SDL's video subsystem keeps
// a block it allocates while finding the display when it shuts down.
ChildProcess SpawnChild(const std::vector<std::string>& args, const std::string& workDir,
                        const std::vector<ChildEnv>& environment = {}, const ChildOptions& options = {});

// Reads the child's output into seen until the text appears (true) or the
// output ends or stays silent for 30 seconds (false).
bool WaitForOutput(int fd, const std::string& text, std::string& seen);

// Reads the rest of the output into seen and returns the exit code (-1 when
// the child did not exit normally).
int WaitForExit(const ChildProcess& child, std::string& seen);
// The exit code when the child ends within the limit (reading its output
// into seen meanwhile); otherwise the child is killed and nothing returned.
std::optional<int> WaitForExitWithin(const ChildProcess& child, std::chrono::milliseconds limit, std::string& seen);
int WaitForExit(const ChildProcess& child);
