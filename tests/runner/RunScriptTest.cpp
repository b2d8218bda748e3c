// scripts/run, started from another folder, in a copy of the project whose
// set-up, build tool and runner are stand-ins: the stand-in runner prints the
// folder it was started in and its arguments.
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The parent folder is made first because ofstream does not create folders. The temporary stream
// closes at the end of its statement, so the whole text is on disk before the file is made
// executable.
void WriteProgram(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << text;
    // A newly written file has no execute bit. The add option sets the owner's bits and leaves the
    // others as they were.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

TEST(RunScript, TheRunnerStartsInTheCallersFolderSoRelativeNamesAreTakenFromThere)
{
    ScopedTempDir dir;
    const fs::path project = dir.Path() / "project";
    const fs::path caller = dir.Path() / "caller";
    fs::create_directories(project / "scripts");
    fs::create_directories(caller);
    fs::copy_file(fs::path(BM_SOURCE_DIR) / "scripts/run", project / "scripts/run");
    WriteProgram(project / "scripts/setup", "exit 0\n");
    WriteProgram(project / "build/brawlmark", "echo \"folder $(pwd)\"\necho \"arguments $*\"\n");
    WriteProgram(dir.Path() / "tools/cmake", "exit 0\n");
    const std::string path = (dir.Path() / "tools").string() + ":" + std::getenv("PATH");

    struct Case
    {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // Expected as the game whenever the caller's arguments name none; the first case names its own
    // and must not get it.
    const std::string demo = (project / "build/demo/data.win").string();
    const Case cases[] = {
        {{"-game", "games/mine.win", "-record", "take.rec"}, "arguments -game games/mine.win -record take.rec"},
        // The runner takes -debug only before a game is named.
        {{"-headless"}, "arguments -headless -game " + demo},
        {{"-debug", "-noaudio"}, "arguments -debug -noaudio -game " + demo},
        {{"--help"}, "arguments --help -game " + demo},
        {{}, "arguments -game " + demo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> args = {"/bin/bash", (project / "scripts/run").string()};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        const ChildProcess child = SpawnChild(args, caller.string(), {{"PATH", path}});
        ASSERT_GT(child.pid, 0);
        std::string output;
        EXPECT_EQ(WaitForExit(child, output), 0) << output;
        // The newline closes the match, so a folder whose name merely begins with the caller's
        // path does not pass.
        EXPECT_NE(output.find("folder " + caller.string() + "\n"), std::string::npos) << output;
        EXPECT_NE(output.find(c.expected + "\n"), std::string::npos) << output;
    }
}

} // namespace
