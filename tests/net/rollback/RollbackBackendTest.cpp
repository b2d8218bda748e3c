// The one-player and sync-test backends over a game of the session library
// alone: result codes, the start gate, preferences, inputs, confirmed
// frames, and the sync test's rollback that catches a frame which does not
// simulate the same twice.
#include "net/rollback/core/SinglePlayerBackend.h"
#include "net/rollback/core/SyncTestBackend.h"
#include "tests/net/rollback/FakeGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// The handle goes into a local and is dropped, since callers look at the result code alone. The
// local player is addressed by handle 0 where input is given.
int32_t Add(Backend& backend, int32_t type, int32_t number)
{
    int32_t handle = -1;
    return backend.AddPlayer({type, number}, &handle);
}

// Runs frames as the session's step does: the local input, then the frame
// advance.
void RunFrames(FakeGame& game, Backend& backend, int32_t count, uint8_t localByte = 0)
{
    for (int32_t i = 0; i < count; ++i) {
        // The game starts in Poll, so the call comes before the input. Until then
        // SinglePlayerBackend answers ROLLBACK_NOT_RUNNING, and a refused input skips the frame
        // advance.
        backend.Poll();
        // One byte is handed over whatever the session's input size; with two bytes a player, the
        // second one reaches the game as 0.
        const uint8_t local[1] = {localByte};
        if (backend.AddLocalInput(0, local, 1) == ROLLBACK_OK)
            game.OnAdvanceFrame();
    }
}

TEST(RollbackSinglePlayer, StartsOnPollAndPassesTheLocalInputThrough)
{
    FakeGame game;
    SinglePlayerBackend backend(&game, false, false);
    game.backend = &backend;
    game.inputBytes = 1;
    // A one-player session takes player number 1 alone, so the number 2 is refused although the
    // type is right.
    EXPECT_EQ(Add(backend, ROLLBACK_PLAYER_LOCAL, 2), ROLLBACK_INVALID_PLAYER);
    EXPECT_EQ(Add(backend, ROLLBACK_PLAYER_LOCAL, 1), ROLLBACK_OK);
    const uint8_t early[1] = {1};
    EXPECT_EQ(backend.AddLocalInput(0, early, 1), ROLLBACK_NOT_RUNNING);
    EXPECT_EQ(backend.GetConfirmedFrame(), -1);
    backend.Poll();
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(game.events[0].code, SESSION_RUNNING);
    RunFrames(game, backend, 3, 5);
    EXPECT_EQ(game.lastInputs, std::vector<uint8_t>{5});
    // Frames count from 0, so after three of them the last confirmed one is 2.
    EXPECT_EQ(backend.GetConfirmedFrame(), 2);
    EXPECT_EQ(backend.SetRandomInput(true), ROLLBACK_UNSUPPORTED);
    EXPECT_EQ(backend.SetFrameDelay(2), ROLLBACK_UNSUPPORTED);
    // Nothing is ever rolled back with one player, so the backend asks for no saved state.
    EXPECT_EQ(game.saves, 0);
}

TEST(RollbackSinglePlayer, ManualStartAndPreferencesHoldTheGameBack)
{
    // The game's backend pointer stays null here, which holds only because no frame is advanced:
    // OnAdvanceFrame goes straight through it.
    FakeGame game;
    SinglePlayerBackend backend(&game, true, true);
    backend.Poll();
    EXPECT_TRUE(game.events.empty());
    EXPECT_EQ(backend.StartGame(), ROLLBACK_NOT_ALLOWED); // no preferences sent yet
    backend.Poll();
    EXPECT_TRUE(game.events.empty());
    // One buffer serves both sizes: 801 bytes is one over the limit and 800 is the largest size
    // accepted.
    std::vector<uint8_t> prefs(801, 1);
    EXPECT_EQ(backend.SetLocalPrefs(prefs.data(), 801), ROLLBACK_PREFS_TOO_LARGE);
    EXPECT_EQ(backend.SetLocalPrefs(prefs.data(), 800), ROLLBACK_OK);
    // The preferences event arrives from within SetLocalPrefs, with no Poll in between.
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(game.events[0].code, SESSION_PREFS);
    EXPECT_EQ(game.events[0].second, 800);
    EXPECT_EQ(backend.StartGame(), ROLLBACK_OK);
    backend.Poll();
    ASSERT_EQ(game.events.size(), 2u);
    EXPECT_EQ(game.events[1].code, SESSION_RUNNING);
    // Four bytes would fit, so this refusal comes from the time of the call: the game is already
    // running.
    EXPECT_EQ(backend.SetLocalPrefs(prefs.data(), 4), ROLLBACK_NOT_ALLOWED);
}

TEST(RollbackSinglePlayer, ChatIsCutToLeaveItsTerminator)
{
    FakeGame game;
    SinglePlayerBackend backend(&game, false, false);
    const std::string longText(300, 'x');
    EXPECT_EQ(backend.SendChat(longText.c_str(), -1), ROLLBACK_OK);
    ASSERT_EQ(game.events.size(), 1u);
    EXPECT_EQ(game.events[0].code, SESSION_CHAT);
    EXPECT_EQ(game.events[0].second, -1);
    // 127 characters and the terminator fill 128 bytes; the other 173 of the 300 are dropped.
    EXPECT_EQ(std::strlen(game.events[0].payload.text), 127u);
}

struct SyncTest
{
    explicit SyncTest(int32_t players, int32_t inputBytes = 1, bool manual = false, bool prefs = false)
        : backend(&game, "forgeloom", players, inputBytes, manual, prefs)
    {
        game.backend = &backend;
        // The game reads the inputs of all players in one block: 3 players of 2 bytes make 6, with
        // player 1 in the first two.
        game.inputBytes = players * inputBytes;
        for (int32_t i = 1; i <= players; ++i)
            Add(backend, i == 1 ? ROLLBACK_PLAYER_LOCAL : ROLLBACK_PLAYER_OTHER, i);
    }
    // The game is declared before the backend that points to it, so it is constructed first and
    // destroyed last.
    FakeGame game;
    SyncTestBackend backend;
};

TEST(RollbackSyncTest, PlayerNumbersOutsideTheSessionAreRefused)
{
    SyncTest t(2);
    EXPECT_EQ(Add(t.backend, ROLLBACK_PLAYER_LOCAL, 0), ROLLBACK_INVALID_PLAYER);
    EXPECT_EQ(Add(t.backend, ROLLBACK_PLAYER_OTHER, 3), ROLLBACK_INVALID_PLAYER);
    // Player 2 was already added by the constructor; adding the same number again is accepted.
    EXPECT_EQ(Add(t.backend, ROLLBACK_PLAYER_OTHER, 2), ROLLBACK_OK);
}

TEST(RollbackSyncTest, EveryFrameRunsTwiceAndADeterministicGameNeverDiffs)
{
    SyncTest t(1);
    // Before its first frame this backend reports 0, where SinglePlayerBackend reports -1.
    EXPECT_EQ(t.backend.GetConfirmedFrame(), 0);
    RunFrames(t.game, t.backend, 1, 3);
    EXPECT_EQ(t.backend.GetConfirmedFrame(), 0);
    RunFrames(t.game, t.backend, 9, 3);
    EXPECT_EQ(t.game.frame, 10);
    EXPECT_EQ(t.backend.GetConfirmedFrame(), 9);
    // Frame 2 onwards each ran once more after a rollback; frame 1 follows
    // the start, which counts as a room change.
    EXPECT_EQ(t.game.runs[1], 1);
    // The run counters are not part of the saved state, so a rollback leaves them alone and a
    // replayed frame counts twice.
    for (int32_t f = 2; f <= 10; ++f)
        EXPECT_EQ(t.game.runs[static_cast<size_t>(f)], 2) << f;
    // Frames 2 to 10 are nine frames with one rollback each.
    EXPECT_EQ(t.game.loads, 9);
    EXPECT_TRUE(t.game.diffs.empty());
    // One player: the local input alone, replayed unchanged.
    EXPECT_EQ(t.game.lastInputs, std::vector<uint8_t>{3});
}

TEST(RollbackSyncTest, OtherPlayersGetRandomInputUnlessItIsOff)
{
    SyncTest t(3, 2);
    // A fixed seed makes the draws from std::rand repeat from one test run to the next.
    std::srand(7);
    RunFrames(t.game, t.backend, 4, 1);
    // Bytes 0 and 1 belong to the local player, so the search for a random byte starts at 2.
    bool anyRandom = false;
    for (size_t i = 2; i < t.game.lastInputs.size(); ++i)
        anyRandom = anyRandom || t.game.lastInputs[i] != 0;
    EXPECT_TRUE(anyRandom);

    SyncTest quiet(3, 2);
    quiet.backend.SetRandomInput(false);
    RunFrames(quiet.game, quiet.backend, 4, 1);
    EXPECT_EQ(quiet.game.lastInputs, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(quiet.game.diffs.empty());
}

TEST(RollbackSyncTest, AFrameThatComesOutDifferentlyIsCaughtOnItsFrame)
{
    SyncTest t(1);
    t.game.unstableFrame = 4;
    testing::internal::CaptureStderr();
    // With zero input each frame adds 1, so frame 4 first ends with value 4. Its replay starts
    // from 3 and ends with 3 + 1 + 1000 = 1004. Two more frames are asked for, yet one diff is
    // expected.
    RunFrames(t.game, t.backend, 6);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(t.game.diffs.size(), 1u);
    EXPECT_EQ(t.game.diffs[0], 4);
    ASSERT_EQ(t.game.logged.size(), 2u);
    EXPECT_STREQ(t.game.logged[0], "state-original.log");
    EXPECT_STREQ(t.game.logged[1], "state-rollback.log");
    EXPECT_NE(err.find("Checksum for frame 4 does not match saved ("), std::string::npos) << err;
    // The session is told to end.
    bool ended = false;
    for (const SessionEvent& e : t.game.events)
        ended = ended || e.code == SESSION_GAME_ENDED;
    EXPECT_TRUE(ended);
}

TEST(RollbackSyncTest, ARoomChangeSkipsTheChecksOfItsFrameAndTheNext)
{
    SyncTest t(1);
    RunFrames(t.game, t.backend, 3);
    t.game.unstableFrame = 4;
    t.backend.SyncOnFrame(0); // recorded at frame 3: frames 4 and 5 go unchecked
    // Frame 4 adds its extra 1000 on a second run only, so a single run leaves nothing to report;
    // checking is back at frame 6.
    RunFrames(t.game, t.backend, 3);
    EXPECT_TRUE(t.game.diffs.empty());
    EXPECT_EQ(t.game.runs[4], 1);
    EXPECT_EQ(t.game.runs[5], 1);
    EXPECT_EQ(t.game.runs[6], 2);
}

TEST(RollbackSyncTest, PreferencesAreCheckedForSizeAndTime)
{
    SyncTest t(2, 1, false, true);
    std::vector<uint8_t> prefs(801, 2);
    EXPECT_EQ(t.backend.SetPlayerPrefs(prefs.data(), 801, 1), ROLLBACK_PREFS_TOO_LARGE);
    EXPECT_EQ(t.backend.SetLocalPrefs(prefs.data(), 801), ROLLBACK_PREFS_TOO_LARGE);
    EXPECT_EQ(t.backend.SetPlayerPrefs(prefs.data(), 3, 1), ROLLBACK_OK);
    // The event's first field carries the player handle given as the last argument.
    EXPECT_EQ(t.game.events.back().first, 1);
    t.backend.StartGame();
    t.backend.Poll();
    EXPECT_TRUE(t.backend.Running());
    // The same three bytes were accepted before the start, so only the time can be the reason for
    // the refusal.
    EXPECT_EQ(t.backend.SetLocalPrefs(prefs.data(), 3), ROLLBACK_NOT_ALLOWED);
}
} // namespace
