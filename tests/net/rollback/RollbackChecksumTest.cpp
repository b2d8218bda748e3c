// The saved-state checksum against known values and an independent Python
// model, the saved-frame ring and its assertions, and the session log.
#include "net/rollback/core/Checksum.h"
#include "net/rollback/core/GameInput.h"
#include "net/rollback/core/RollbackLog.h"
#include "net/rollback/core/Sync.h"
#include "tests/net/rollback/FakeGame.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string out;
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
    const std::string command =
        "python3 " BM_SOURCE_DIR "/tests/net/rollback/fletcher32.py '" + Hex(bytes) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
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
    for (size_t size : {719u, 720u, 721u, 1441u, 5000u}) {
        std::vector<uint8_t> bytes(size);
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
    const SavedFrame* first = &sync.Entry(0);
    EXPECT_EQ(first->frame, 0);
    for (int32_t f = 1; f <= 22; ++f) {
        game.frame = f;
        sync.IncrementFrame();
    }
    EXPECT_EQ(&sync.Entry(22), first);
    EXPECT_EQ(first->frame, 22);
    EXPECT_EQ(first->checksum, Checksum_Fletcher32(first->state.data(), first->state.size()));
    EXPECT_EQ(&sync.GetLastSavedFrame(), first);

    // Frame 1 is still in the ring: loading it rewinds the game and the count.
    game.frame = 99;
    sync.LoadFrame(1);
    EXPECT_EQ(game.frame, 1);
    EXPECT_EQ(sync.FrameCount(), 1);
}

TEST(RollbackSyncDeathTest, LoadingAFrameNoLongerInTheRingFailsAnAssertion)
{
    FakeGame game;
    Sync sync;
    sync.Init(SyncConfig{&game, 8});
    sync.SaveCurrentFrame();
    for (int32_t f = 1; f <= 22; ++f)
        sync.IncrementFrame();
    EXPECT_EXIT(sync.LoadFrame(0), testing::ExitedWithCode(EXIT_FAILURE), "Assertion: state->frame == frame @ ");
}

TEST(RollbackSyncDeathTest, AnInputLargerThanThirtyBytesFailsAnAssertion)
{
    GameInput input;
    input.Init(30);
    EXPECT_EQ(input.size, 30);
    EXPECT_EXIT(input.Init(31), testing::ExitedWithCode(EXIT_FAILURE), "new_size <= GAMEINPUT_MAX_BYTES");
    EXPECT_EXIT(input.Init(0), testing::ExitedWithCode(EXIT_FAILURE), "Assertion: new_size @ ");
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
    EXPECT_FALSE(Rollback_EnvFlag("bm_rollback_test_flag"));
}

TEST(RollbackLog, LinesGoToTheProcessLogFileWhenAskedFor)
{
    ScopedTempDir dir;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    setenv("ggpo_log", "TRUE", 1);
    setenv("ggpo_log_file", "1", 1);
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
