// The saved-state checksum against known values and an independent Python
// model, the saved-frame ring and its assertions, and the session log.
#include "net/rollback/core/Checksum.h"
#include "net/rollback/core/GameInput.h"
#include "net/rollback/core/RollbackLog.h"
#include "net/rollback/core/Sync.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "tests/net/rollback/FakeGame.h"
#include "tests/support/ScopedTempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <csignal>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
    // Two digits and the terminator. Leading zeros are kept, so the bytes 01 00 become "0100" and
    // the model can split the text into pairs.
    char digits[3];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

// The checksum that tests/net/rollback/fletcher32.py computes.
uint32_t PythonChecksum(const std::vector<uint8_t>& bytes)
{
    // The quotes keep the argument present for an empty block, whose hex text is empty.
    const std::string command =
        "python3 " BM_SOURCE_DIR "/tests/net/rollback/fletcher32.py '" + Hex(bytes) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    // The buffer starts zeroed, so if the script cannot be run the parse below yields 0 and the
    // expectations report the failure.
    char line[32] = {};
    if (pipe != nullptr) {
        EXPECT_NE(std::fgets(line, sizeof line, pipe), nullptr);
        EXPECT_EQ(pclose(pipe), 0);
    }
    return static_cast<uint32_t>(std::strtoul(line, nullptr, 16));
}

uint32_t Checksum(const std::vector<uint8_t>& bytes)
{
    return Checksum_Fletcher32(bytes.data(), bytes.size());
}

TEST(RollbackChecksum, KnownBlocksMatchTheirValuesAndThePythonModel)
{
    const struct
    {
        std::vector<uint8_t> bytes;
        // Both 16-bit sums start at 0xFFFF, which is what an empty block returns. Words are
        // little-endian and signed: FF FF is -1, giving 0xFFFE and then 0x1FFFD, folded to 0xFFFE.
        // For "abc" the word 0x6261 and the tail 0x63 bring the low sum to 0x162C3, folded to
        // 0x62C4, and the high sum to 0x3C522, folded to 0xC525.
        uint32_t expected;
    } cases[] = {
        {{}, 0xFFFFFFFFu},
        {{0x01, 0x00}, 0x00010001u},
        {{0xFF, 0xFF}, 0xFFFEFFFEu},
        {{'a', 'b', 'c'}, 0xC52562C4u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.bytes));
        EXPECT_EQ(Checksum(c.bytes), c.expected);
        EXPECT_EQ(PythonChecksum(c.bytes), c.expected);
    }
}

// Long blocks cross the 360-word folds; negative words and an odd tail
// exercise the signed sums.
TEST(RollbackChecksum, LongBlocksAgreeWithThePythonModel)
{
    // 720 bytes are exactly 360 words; 719 ends in an odd byte just before that border and 721
    // just after it. 1441 is two full runs and a tail, and 5000 is six full runs and 340 words.
    for (size_t size : {719u, 720u, 721u, 1441u, 5000u}) {
        std::vector<uint8_t> bytes(size);
        // The pattern sets the high bit of many bytes. The first two are 0x07 and 0x9E, so the
        // first word, 0x9E07, is already negative.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>((i * 151u + 7u) ^ (i >> 3));
        SCOPED_TRACE(size);
        EXPECT_EQ(Checksum(bytes), PythonChecksum(bytes));
    }
}

TEST(RollbackSync, TheTwentySecondFrameTakesTheEntryOfFrameZero)
{
    FakeGame game;
    Sync sync;
    sync.Init(SyncConfig{&game, 8});
    game.frame = 0;
    sync.SaveCurrentFrame();
    // The address is kept so that the check after the loop can tell that the entry itself was
    // reused, not merely an equal one.
    const SavedFrame* first = &sync.Entry(0);
    EXPECT_EQ(first->frame, 0);
    for (int32_t f = 1; f <= 22; ++f) {
        // The game's counter is set first because IncrementFrame saves the game as it stands once
        // the count has moved on.
        game.frame = f;
        sync.IncrementFrame();
    }
    // The ring has 22 entries, so frame 22 lands where frame 0 was and frames 1 to 22 remain.
    EXPECT_EQ(&sync.Entry(22), first);
    EXPECT_EQ(first->frame, 22);
    EXPECT_EQ(first->checksum, Checksum_Fletcher32(first->state.data(), first->state.size()));
    EXPECT_EQ(&sync.GetLastSavedFrame(), first);

    // Frame 1 is still in the ring: loading it rewinds the game and the count.
    game.frame = 99;
    // The game's counter was set to 99 just before, so the 1 found afterwards can only come from
    // the saved bytes.
    sync.LoadFrame(1);
    EXPECT_EQ(game.frame, 1);
    EXPECT_EQ(sync.FrameCount(), 1);
}

// A game whose save leaves no state bytes.
class StatelessGame : public FakeGame
{
public:
    bool SaveGameState(std::vector<uint8_t>& state, std::vector<int32_t>& ids) override
    {
        // The save reports success with an empty state, which leaves a valid frame number and
        // makes LoadFrame fail on the size instead.
        state.clear();
        ids.clear();
        return true;
    }
};

TEST(RollbackSyncDeathTest, EachAssertionNamesItsConditionAndEndsTheProcess)
{
    const struct
    {
        const char* what;
        // A plain function pointer: the case lambdas capture nothing and build their own objects,
        // inside the process that is going to end.
        void (*fail)();
        const char* report; // a regular expression
    } cases[] = {
        {"loading a frame no longer in the ring",
         [] {
             FakeGame game;
             Sync sync;
             sync.Init(SyncConfig{&game, 8});
             sync.SaveCurrentFrame();
             // Frame 0 is saved above, and 22 increments overwrite its entry with frame 22, so the
             // entry no longer matches the frame asked for.
             for (int32_t f = 1; f <= 22; ++f)
                 sync.IncrementFrame();
             sync.LoadFrame(0);
         },
         "Assertion: state->frame == frame @ "},
        {"loading a frame saved without state bytes",
         [] {
             StatelessGame game;
             Sync sync;
             sync.Init(SyncConfig{&game, 8});
             sync.SaveCurrentFrame();
             sync.LoadFrame(0);
         },
         "Assertion: state->state && state->state_size @ "},
        {"an input larger than thirty bytes", [] { GameInput().Init(31); },
         "Assertion: new_size <= GAMEINPUT_MAX_BYTES \\* GAMEINPUT_MAX_PLAYERS @ .*GameInput.cpp:[0-9]+ \\(pid:[0-9]+\\)"},
        {"an input of no bytes", [] { GameInput().Init(0); }, "Assertion: new_size @ "},
    };
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run, and
    // matches the child's stderr against the pattern.
    for (const auto& c : cases)
        EXPECT_EXIT(c.fail(), testing::ExitedWithCode(EXIT_FAILURE), c.report) << c.what;
    GameInput input;
    // Thirty bytes is the largest size accepted, one below the 31 that fails above.
    input.Init(30);
    EXPECT_EQ(input.size, 30);
}

// An X server of the test's own (Xvfb), gone with the object.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        // If the pipe or the server cannot be made, the name stays empty, which the test checks
        // before it uses the display.
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_server = fork();
        if (m_server == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // With -displayfd the server picks a free display number itself and writes it to the
            // given descriptor, which stays open across the exec.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            // Reached only if Xvfb could not be started. _exit leaves without running the exit
            // handlers copied from the test process.
            _exit(127);
        }
        // The parent must drop its own write end, or the read below would never see the end of the
        // pipe when the server dies early.
        close(fds[1]);
        // The server writes its number and then a line end, in two writes:
        // read up to the line end, or the pipe closes under the second one
        // (and the server ends) with the number possibly read in part.
        std::string number;
        char c = 0;
        for (ssize_t got; number.size() < 16 && (got = read(fds[0], &c, 1)) != 0;) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || c == '\n')
                break;
            number.push_back(c);
        }
        close(fds[0]);
        // Only a complete line counts: "99" and its line end give ":99", while a number cut short
        // leaves the name empty.
        if (c == '\n' && !number.empty())
            m_name = ":" + number;
    }
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return m_name; }
    void Stop()
    {
        // This covers a server never started, a failed fork and a second call. The -1 of a failed
        // fork must not reach kill, where it means every process that may be signalled.
        if (m_server <= 0)
            return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
        m_server = 0;
    }
    // A window with this title is on the screen.
    bool Shows(const std::string& title) const
    {
        const std::string command = "DISPLAY=" + m_name + " xwininfo -root -tree 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return false;
        std::string tree;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            tree.append(chunk, n);
        pclose(pipe);
        // xwininfo prints titles in double quotes; including them in the search keeps a longer
        // title from matching.
        return tree.find("\"" + title + "\"") != std::string::npos;
    }

private:
    pid_t m_server = 0;
    std::string m_name;
};

// Where someone can see it, an assertion also shows its report in a box,
// as the runner's error boxes do; "-headless" and "-noerrors" keep it away.
TEST(RollbackAssertionBox, ShowsWhereErrorBoxesShow)
{
    const struct
    {
        const char* what;
        uint8_t headless;
        uint8_t showErrors;
        bool box;
    } cases[] = {
        {"a plain run", 0, 1, true},
        {"-headless", 1, 1, false},
        {"-noerrors", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own display, since the case that shows a box ends the server.
        VirtualDisplay display;
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        ScopedTempDir folder;
        const std::string log = folder / "stderr.txt";
        const pid_t child = fork();
        if (child == 0) {
            // A video system an earlier test started (on the offscreen
            // driver) would say there is no display to show boxes on.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            setenv("DISPLAY", display.Name().c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            // These settings and the environment change in the child alone; the test process keeps
            // its own.
            g_RunnerSettings.headless = c.headless;
            g_fShowErrors = c.showErrors;
            // The exit code 3 keeps a failed redirection apart from the EXIT_FAILURE of the
            // assertion.
            if (std::freopen(log.c_str(), "w", stderr) == nullptr)
                _exit(3);
            Rollback_AssertFailed("condition", "module.cpp", 7);
        }
        bool shown = false;
        int status = 0;
        // WNOHANG returns 0 while the child still runs. 600 rounds of 50 ms allow about 30 seconds
        // for the box to appear or the process to end.
        for (int i = 0; i < 600 && waitpid(child, &status, WNOHANG) == 0; ++i) {
            if (display.Shows("GGPO Assertion Failed")) {
                shown = true;
                // The box goes with its display; the process ends then.
                display.Stop();
                break;
            }
            usleep(50000);
        }
        if (waitpid(child, &status, 0) != child) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_EQ(shown, c.box);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE);
        std::ifstream in(log);
        const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A search from position 0 backwards matches only at the start of the text; the process id
        // after it varies.
        EXPECT_EQ(printed.rfind("Assertion: condition @ module.cpp:7 (pid:", 0), 0u) << printed;
    }
}

TEST(RollbackLog, EnvironmentFlagsReadNumbersAndTrue)
{
    const struct
    {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {"TRUE", true}, {"true", true}, {"0", false}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        setenv("bm_rollback_test_flag", c.value, 1);
        EXPECT_EQ(Rollback_EnvFlag("bm_rollback_test_flag"), c.on) << c.value;
    }
    unsetenv("bm_rollback_test_flag");
    // A variable that is not set at all reads as off, as an empty one does.
    EXPECT_FALSE(Rollback_EnvFlag("bm_rollback_test_flag"));
}

TEST(RollbackLog, LinesGoToTheProcessLogFileWhenAskedFor)
{
    ScopedTempDir dir;
    // The log file is made in the current directory, which belongs to the whole process, so the
    // old one is restored before the temporary folder goes.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    setenv("ggpo_log", "TRUE", 1);
    setenv("ggpo_log_file", "1", 1);
    // Each change of the variables is followed by a reset, so that the log takes up the new
    // settings.
    Rollback_LogReset();
    Rollback_Log("=== Saved frame info %d.\n", 7);
    unsetenv("ggpo_log");
    unsetenv("ggpo_log_file");
    Rollback_LogReset();
    Rollback_Log("not logged\n");
    Rollback_LogReset();
    ASSERT_EQ(chdir(previous), 0);

    std::ifstream file(dir.Path() / ("log-" + std::to_string(getpid()) + ".log"));
    ASSERT_TRUE(file.is_open());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find(" : === Saved frame info 7.\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("not logged"), std::string::npos);
}
} // namespace
