// The input file of "-record" and "-playback" and the script-driven replay
// buffer, fed through the runner's window procedure on the offscreen driver.
#include "base/console/Console.h"
#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "base/support/Random.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"
#include "tests/platform/InputWindowFixture.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <zlib.h>

namespace {

// Repeats input in two ways and checks that the same key states come back. One way is a file with
// a fixed-size record for a step, which IO_Init opens according to g_RunnerSettings; the other is
// a compressed replay buffer driven by the InputReplay functions. The tests push SDL events, run
// Turn for a step and compare the key states with those kept or expected. Settings and replay
// state are global, so the fixture clears them between tests, and a recording has to be stopped or
// saved before its file is read.
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kA = 65;
constexpr int kB = 66;

// A file that cannot be opened gives an empty vector, so the failure shows up in the caller's
// check of the size.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file when the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives an empty vector when the data is damaged or unpacks to more than the 1 MiB buffer. The
// largest replay here is 24826 bytes.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed)
{
    std::vector<uint8_t> plain(1 << 20);
    // zlib takes the buffer's capacity in this variable and leaves the number of bytes written in
    // it, which the resize then uses.
    uLongf length = plain.size();
    if (uncompress(plain.data(), &length, packed.data(), packed.size()) != Z_OK)
        return {};
    plain.resize(length);
    return plain;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& plain)
{
    // compressBound is the worst case for this input size, so compress cannot run out of room.
    std::vector<uint8_t> packed(compressBound(plain.size()));
    uLongf length = packed.size();
    compress(packed.data(), &length, plain.data(), plain.size());
    packed.resize(length);
    return packed;
}

// Copies the bytes rather than casting the pointer, because the offset need not be aligned for an
// int32_t. The caller must know that four bytes exist there; the replay test asserts the size
// first.
int32_t S32At(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

} // namespace

class InputRecordingTest : public InputWindowFixture
{
protected:
    // Each test starts with no replay recorded, loaded or playing.
    void SetUp() override
    {
        // The base comes first, as it opens the window and starts the input layer.
        InputWindowFixture::SetUp();
        InputReplay_Reset();
    }

    void TearDown() override
    {
        InputReplay_Reset();
        // Cleared before the base TearDown, which runs IO_Init; with a flag still set, that call
        // would take up the file again.
        g_RunnerSettings.record = 0;
        g_RunnerSettings.playback = 0;
        g_RunnerSettings.inputRecordFile.clear();
        InputWindowFixture::TearDown();
    }

    // Starts the input layer again with the file as "-record" or "-playback".
    static void UseFile(bool record, const std::string& path)
    {
        // Exactly one of the two flags is set, and IO_Init must follow for the change to take
        // effect.
        g_RunnerSettings.record = record ? 1 : 0;
        g_RunnerSettings.playback = record ? 0 : 1;
        g_RunnerSettings.inputRecordFile = path;
        IO_Init();
    }

    // Running IO_Init with both flags off ends the recording or playback, after which the file can
    // be measured or opened for the other use. The file name may stay set, as the flags decide.
    static void StopFile()
    {
        g_RunnerSettings.record = 0;
        g_RunnerSettings.playback = 0;
        IO_Init();
    }

    ScopedTempDir m_dir;
    ScopedFreeFileAccess m_access;
};

TEST_F(InputRecordingTest, SixtyRecordedStepsPlayBackStepByStepWhileLiveInputIsIgnored)
{
    const std::string path = m_dir / "run.rec";
    UseFile(true, path);
    std::vector<KeyState> recorded;
    for (int step = 0; step < 60; ++step) {
        if (step == 10)
            Key(true, SDL_SCANCODE_LEFT);
        if (step == 20)
            Key(false, SDL_SCANCODE_LEFT);
        // Events pushed above belong to this step: the press shows in record 10 and the release in
        // record 20.
        Turn();
        recorded.push_back(StateOf(kLeft));
    }
    StopFile();
    // 308760 / 60 is 5146 bytes for a step, with nothing left over for a header.
    EXPECT_EQ(std::filesystem::file_size(path), 308760u);
    EXPECT_EQ(recorded[10], (KeyState{true, true, false}));
    EXPECT_EQ(recorded[20], (KeyState{false, false, true}));

    UseFile(false, path);
    // A live key that was not held in the recording, so any leak of live input into the playback
    // would show.
    Key(true, SDL_SCANCODE_RIGHT);
    for (int step = 0; step < 60; ++step) {
        Turn();
        EXPECT_EQ(StateOf(kLeft), recorded[static_cast<size_t>(step)]) << "step " << step;
        EXPECT_FALSE(IO_Key_Down(kRight)) << "step " << step;
    }
    // Past the end nothing is read and the live keyboard stays ignored.
    Turn();
    EXPECT_FALSE(IO_Key_Down(kLeft));
    EXPECT_FALSE(IO_Key_Down(kRight));
    // No Turn follows, so this event waits in the queue until TearDown drains it.
    Key(false, SDL_SCANCODE_RIGHT);
}

TEST_F(InputRecordingTest, ATruncatedPlaybackFileStopsWithAMessage)
{
    InputFrameState held{};
    // Starts from an all-zero record, so the held key and the last text element are the only
    // things set.
    held.keyDown[kLeft] = 1;
    held.keyboardString[kKeyboardStringCapacity - 1] = 'x'; // unterminated text
    uint8_t record[kInputFileRecordSize];
    InputFileRecord_Pack(held, record);
    std::vector<uint8_t> bytes(record, record + sizeof record);
    // One whole record followed by 100 bytes of a second: the first Turn can read a record, the
    // second meets the cut.
    bytes.insert(bytes.end(), record, record + 100);
    const std::string path = m_dir / "short.rec";
    WriteFile(path, bytes);

    ConsoleCapture console(g_pDebugConsole);
    UseFile(false, path);
    Turn();
    EXPECT_TRUE(IO_Key_Down(kLeft));
    // The 'x' in the last element has become 0, so a text without an end in the file cannot run
    // past the array.
    EXPECT_EQ(g_InputFrame.keyboardString[kKeyboardStringCapacity - 1], 0u);
    // The first of these turns reaches the partial record; the other shows that the keys also stay
    // held in the steps after it.
    Turn();
    Turn();
    EXPECT_TRUE(IO_Key_Down(kLeft)) << "the last whole record's held keys stay";
    EXPECT_NE(console.Text().find("ends inside a record"), std::string::npos) << console.Text();
}

// A file that cannot be opened is named on standard error with the reason,
// and the run goes on: live input for a playback, nothing kept for a
// recording.
TEST_F(InputRecordingTest, FilesThatCannotBeOpenedAreReportedAndTheRunGoesOnWithoutThem)
{
    const std::string absent = m_dir / "absent.rec";
    const std::string noFolder = m_dir / "no/such/folder/take.rec";
    struct Case
    {
        bool record;
        std::string path;
        std::string report;
    };
    const Case cases[] = {
        {false, absent,
         "Cannot open the input playback file " + absent + " (No such file or directory); the game runs on live input.\n"},
        {true, noFolder,
         "Cannot open the input recording file " + noFolder + " (No such file or directory); nothing is recorded.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The capture spans just the start of the input layer, because the text is compared whole
        // and other output would break the match.
        testing::internal::CaptureStderr();
        UseFile(c.record, c.path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        Key(true, SDL_SCANCODE_RIGHT);
        Turn();
        EXPECT_TRUE(IO_Key_Down(kRight));
        // Released and drained before the next case, which needs to see a fresh press of the same
        // key.
        Key(false, SDL_SCANCODE_RIGHT);
        Turn();
        // The playback case must not create the file it failed to find, and the recording case
        // must not create the missing folders.
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

// "-record own.rec" and "-playback own.rec" name a file of the folder the
// runner was started in, not of the game's folder or its save area.
TEST_F(InputRecordingTest, RelativeNamesAreTakenFromTheWorkingFolder)
{
    // A game with a save area of its own, which must stay untouched.
    const char* savedProject = g_GameHeader.projectName;
    g_GameHeader.projectName = "InputRecordingSaves";
    // The save area depends on the project name, so it is reset after the name changes, here and
    // again when the old name returns.
    SaveArea_Reset();
    const std::string saveArea = GetSavePrePend();
    ASSERT_FALSE(saveArea.empty());
    const std::filesystem::path saved = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is changed for the recording and
    // playback and then put back.
    std::filesystem::current_path(m_dir.Path());
    UseFile(true, "own.rec");
    Key(true, SDL_SCANCODE_LEFT);
    Turn();
    // No Turn comes between this release and StopFile, so the file holds one record with the key
    // down. The event is drained in the playback's Turn, where live input is ignored.
    Key(false, SDL_SCANCODE_LEFT);
    StopFile();
    // Kept in a variable, like the playback's result, so the checks run after the folder and the
    // project name are restored.
    const bool written = std::filesystem::file_size(m_dir.Path() / "own.rec") == kInputFileRecordSize;
    UseFile(false, "own.rec");
    Turn();
    const bool played = IO_Key_Down(kLeft);
    StopFile();
    std::filesystem::current_path(saved);
    g_GameHeader.projectName = savedProject;
    SaveArea_Reset();
    EXPECT_TRUE(written);
    EXPECT_TRUE(played);
    EXPECT_FALSE(std::filesystem::exists(saveArea + "own.rec"));
}

TEST_F(InputRecordingTest, AKeyboardReplayRepeatsKeysAndRandomNumbersOverALiveMouse)
{
    const std::string path = m_dir / "replay.bin";
    // Seeded before recording starts, because the replay also carries the state of the random
    // generator at that point.
    Random_SetSeed(1234);
    InputReplay_StartRecording(kReplayKeyboard);
    std::vector<KeyState> recorded;
    for (int step = 0; step < 8; ++step) {
        if (step == 2)
            Key(true, SDL_SCANCODE_A);
        if (step == 5)
            Key(false, SDL_SCANCODE_A);
        Turn();
        recorded.push_back(StateOf(kA));
    }
    std::vector<uint32_t> expected;
    RandomState atStart;
    // The same seed again gives the numbers that followed the start of the recording; the playback
    // has to produce these four.
    Random_SetSeed(1234);
    Random_GetState(&atStart);
    for (int i = 0; i < 4; ++i)
        expected.push_back(Random_Next());
    InputReplay_Save(path.c_str());

    const std::vector<uint8_t> plain = Inflate(ReadFile(path));
    // 773 four-byte values make a keyboard frame of 3092 bytes; eight of them and the 90 bytes in
    // front come to 24826. The assertion also guards the reads at offsets 0, 80 and 84.
    ASSERT_EQ(plain.size(), 90u + 8u * 773u * 4u) << "header, the text of code 4, eight keyboard frames";
    EXPECT_EQ(S32At(plain, 0), kReplayMagic);
    EXPECT_EQ(S32At(plain, 80), 8) << "frame count";
    EXPECT_EQ(S32At(plain, 84), kReplayKeyboard);

    // A different seed, so the expected numbers can come back only if the replay restores its own
    // generator state.
    Random_SetSeed(999);
    ConsoleCapture console(g_pDebugConsole);
    ASSERT_TRUE(InputReplay_Load(path.c_str()));
    InputReplay_StartPlayback();
    for (uint32_t value : expected)
        EXPECT_EQ(Random_Next(), value);

    // Both are live events: the replay covers the keyboard, so the key must stay hidden while the
    // mouse button gets through.
    Key(true, SDL_SCANCODE_B);
    Button(true, SDL_BUTTON_LEFT, 5, 5);
    for (int step = 0; step < 8; ++step) {
        Turn();
        EXPECT_EQ(StateOf(kA), recorded[static_cast<size_t>(step)]) << "step " << step;
        EXPECT_FALSE(IO_Key_Down(kB)) << "the keyboard is the replay's";
        EXPECT_TRUE(IO_Button_Down(1, 0) || IO_Button_Pressed(1, 0)) << "the mouse stays live";
    }
    EXPECT_TRUE(InputReplay_IsPlaying());
    // The eighth frame leaves the replay playing. This ninth turn finds no frame, ends the replay
    // and already shows live input in the same step.
    Turn();
    EXPECT_FALSE(InputReplay_IsPlaying());
    EXPECT_TRUE(IO_Key_Down(kB)) << "live again once the replay ended";
    EXPECT_NE(console.Text().find("Found input playback of 8 frames"), std::string::npos);
    EXPECT_NE(console.Text().find("Ending playback as we have reached the end of the buffer"), std::string::npos);
    Key(false, SDL_SCANCODE_B);
    Button(false, SDL_BUTTON_LEFT, 5, 5);
}

TEST_F(InputRecordingTest, ReplayFramesHoldTheDevicesTheFlagsName)
{
    struct Case
    {
        int32_t flags;
        size_t frameBytes;
    };
    // The sizes are 84, 840, 840, 3092 and 3176 bytes. Flags 5 combine 1 and 4 and give the sum of
    // their sizes, while flags 3 take the same 840 bytes as flags 2.
    const Case cases[] = {{1, 21 * 4}, {2, 10 * 21 * 4}, {3, 10 * 21 * 4}, {4, 773 * 4}, {5, (21 + 773) * 4}};
    for (const Case& c : cases) {
        const std::string path = m_dir / ("flags" + std::to_string(c.flags));
        InputReplay_StartRecording(c.flags);
        Turn();
        Turn();
        // Saving must also end the recording, as the next round's StartRecording would otherwise
        // be refused and leave frames of the wrong size.
        InputReplay_Save(path.c_str());
        EXPECT_EQ(Inflate(ReadFile(path)).size(), 90u + 2u * c.frameBytes) << "flags " << c.flags;
    }
}

TEST_F(InputRecordingTest, RecordingAndPlayingExcludeEachOther)
{
    ConsoleCapture console(g_pDebugConsole);
    InputReplay_StartRecording(kReplayKeyboard);
    // The second start and the playback request are both refused while the first recording runs,
    // each with its own message.
    InputReplay_StartRecording(kReplayKeyboard);
    InputReplay_StartPlayback();
    EXPECT_NE(console.Text().find("Input already recording, can't record\n"), std::string::npos);
    EXPECT_NE(console.Text().find("Input already recording, can't playback\n"), std::string::npos);
    EXPECT_FALSE(InputReplay_IsPlaying());
}

TEST_F(InputRecordingTest, DamagedReplaysAreRefusedWithAMessage)
{
    std::vector<uint8_t> header(90, 0);
    const int32_t magic = kReplayMagic;
    std::memcpy(header.data(), &magic, 4);
    std::vector<uint8_t> wrongMagic = header;
    // Flipping the lowest bit turns 20817 into 20816, the pair of numbers the mismatch message has
    // to name.
    wrongMagic[0] ^= 1;
    const std::vector<uint8_t> packed = Deflate(header);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The cases fail at successive stages: nothing to read, data that does not unpack, and data
    // that unpacks but carries the wrong magic number.
    const Case cases[] = {
        {"empty", {}, "Unable to"},
        {"not compressed", {1, 2, 3, 4, 5, 6, 7, 8}, "Unable to decompress"},
        {"cut short", std::vector<uint8_t>(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2)),
         "Unable to decompress"},
        {"wrong magic", Deflate(wrongMagic), "Version mismatch in input playback 20816 to 20817"},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir / c.name;
        WriteFile(path, c.bytes);
        // A new capture for each case, so a message from the case before cannot satisfy the check.
        ConsoleCapture console(g_pDebugConsole);
        EXPECT_FALSE(InputReplay_Load(path.c_str())) << c.name;
        EXPECT_NE(console.Text().find(c.message), std::string::npos) << c.name << ": " << console.Text();
    }
}

TEST_F(InputRecordingTest, AReplayWhoseFramesHoldNothingEndsAtItsFirstStep)
{
    std::vector<uint8_t> header(190, 0); // flags 0, then data that no frame reads
    const int32_t magic = kReplayMagic;
    std::memcpy(header.data(), &magic, 4);
    const std::string path = m_dir / "empty.bin";
    WriteFile(path, Deflate(header));
    ASSERT_TRUE(InputReplay_Load(path.c_str()));
    InputReplay_StartPlayback();
    // Frames of no bytes never move the read position, so the end of the data cannot be what stops
    // this replay; a single turn has to be enough.
    Turn();
    EXPECT_FALSE(InputReplay_IsPlaying());
}
