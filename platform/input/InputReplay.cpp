/*
 * Keeps one recording and one replay as byte streams in managed buffers, both tracked by a single
 * static state. A recording opens with a header of random generator state and an empty frame
 * count, grows by one frame per update, and gets its count filled in when it is saved. Loading
 * reverses this: it unpacks the stream, restores the generator and leaves the buffer positioned at
 * the first frame, so it has to come before playback starts. Recording and playing share one walk
 * over the input fields, which keeps both sides in the same order.
 */
#include "platform/input/InputReplay.h"

#include "runtime/async/Async_PostMapEvent.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "platform/input/IO_FrameState.h"
#include "base/console/Console.h"
#include "base/support/Random.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "base/memory/MemoryManager.h"
#include "runtime/datastructures/Support_DsEventMaps.h"
#include "base/memory/VMString.h"
#include "runtime/code/EventIds.h"

#include <string>

namespace {

struct InputReplay
{
    // Optional string of the header, taken from the last loaded replay and written into the next
    // recording; hasText tells a missing string from an empty one.
    std::string text;
    bool hasText = false;
    // Buffer indices, with -1 meaning that no buffer is held; 0 is a valid index.
    int32_t recordBuffer = -1;
    int32_t playBuffer = -1;
    int32_t frameCount = 0;
    int32_t frameCountPosition = 0;
    int32_t playSize = 0;
    int32_t flags = 0;
    int32_t framesDone = 0;
    bool playing = false;
    bool recording = false;
};

InputReplay s_Replay;

void Say(const char* text)
{
    g_pDebugConsole->Output("%s", text);
}

// The device flags resolve to a count: 1 gives one device, 2 or 3 gives all of them, and 4 alone
// gives 0, a keyboard-only frame.
int32_t DeviceCount(int32_t flags)
{
    if ((flags & kReplayAllDevices) != 0)
        return kInputDeviceCount;
    return (flags & kReplayDevice0) != 0 ? 1 : 0;
}

void PutS32(IBuffer& b, int32_t value)
{
    b.WriteBlock(&value, 4, 1);
}

// Reads the next value; past the end of a damaged stream it reads 0.
int32_t TakeS32(IBuffer& b)
{
    int32_t value = 0;
    b.ReadBlock(&value, 4, 1);
    return value;
}

// One frame in stream order: each device's position, buttons and wheel, then
// the keyboard. Visit(int32_t&) for whole values, Visit(uint8_t&) for flags.
template <typename Frame, typename Visit>
void ForEachReplayValue(Frame& f, int32_t flags, Visit&& visit)
{
    // Changing this order, or adding a value, shifts every later read of replays already saved,
    // because the stream carries no field names.
    for (int d = 0; d < DeviceCount(flags); ++d) {
        visit(f.deviceX[d]);
        visit(f.deviceY[d]);
        visit(f.lastButton[d]);
        visit(f.button[d]);
        for (int b = 0; b < kInputButtonsPerDevice; ++b) {
            const int i = d * kInputButtonsPerDevice + b;
            visit(f.buttonDown[i]);
            visit(f.buttonReleased[i]);
            visit(f.buttonPressed[i]);
        }
        visit(f.wheelUp[d]);
        visit(f.wheelDown[d]);
    }
    if ((flags & kReplayKeyboard) == 0)
        return;
    visit(f.lastkey);
    visit(f.key);
    for (int k = 0; k < kInputKeyCount; ++k) {
        visit(f.keyDown[k]);
        visit(f.keyReleased[k]);
        visit(f.keyPressed[k]);
    }
    visit(f.anyKeyHeld);
    visit(f.anyKeyPressed);
    visit(f.anyKeyReleased);
}

void FreeBuffer(int32_t& index)
{
    if (index >= 0)
        BufferManager_Free(index);
    index = -1;
}

} // namespace

// Refuses while a playback or recording runs, and also while an earlier record buffer is still
// held; saving or a reset releases it.
void InputReplay_StartRecording(int32_t flags)
{
    if (s_Replay.playing)
        return Say("Input already playing back, can't record\n");
    if (s_Replay.recording)
        return Say("Input already recording, can't record\n");
    if (s_Replay.recordBuffer >= 0)
        return Say("Record buffer already set, can't record\n");
    s_Replay.recordBuffer = BufferManager_Create(1024, BUFFER_GROW, 1);
    IBuffer* b = BufferManager_Get(s_Replay.recordBuffer);
    if (b == nullptr) {
        s_Replay.recordBuffer = -1;
        return;
    }
    s_Replay.recording = true;
    s_Replay.flags = flags;
    s_Replay.frameCount = 0;
    // The generator state is stored ahead of the frames so that a replay draws the same random
    // numbers as the recorded run.
    RandomState random;
    Random_GetState(&random);
    PutS32(*b, kReplayMagic);
    b->WriteBlock(&random.seed, 4, 1);
    b->WriteBlock(&random.index, 4, 1);
    b->WriteBlock(random.words, 4, 16);
    PutS32(*b, 0);
    // With the magic, seed, index, sixteen words and one zero before it, the count lands at byte
    // 80 (4 + 4 + 4 + 64 + 4).
    s_Replay.frameCountPosition = b->m_position;
    PutS32(*b, 0);
    PutS32(*b, flags);
    b->WriteString(s_Replay.hasText ? s_Replay.text.c_str() : nullptr);
    s_Replay.framesDone = 0;
}

void InputReplay_RecordFrame(const InputFrameState& frame)
{
    if (!s_Replay.recording)
        return Say("Not recording, can't record frame\n");
    IBuffer* b = BufferManager_Get(s_Replay.recordBuffer);
    if (b == nullptr)
        return Say("Unable to find RecordBuffer, can't record frame\n");
    ++s_Replay.frameCount;
    ++s_Replay.framesDone;
    // Every value is widened to four bytes, one-byte flags included, so a frame's size depends on
    // the recording's flags alone.
    ForEachReplayValue(frame, s_Replay.flags, [b](const auto& value) { PutS32(*b, static_cast<int32_t>(value)); });
}

void InputReplay_Save(const char* name)
{
    s_Replay.recording = false;
    IBuffer* b = BufferManager_Get(s_Replay.recordBuffer);
    if (b == nullptr)
        return Say("Unable to find RecordBuffer, can't save recording\n");
    // The header was written with a count of 0, as the total is known only now.
    b->Seek(0, s_Replay.frameCountPosition);
    PutS32(*b, s_Replay.frameCount);
    b->Seek(2, 0);
    int32_t length = 0;
    uint8_t* packed = b->Compress(0, b->m_usedSize, &length);
    if (packed == nullptr || length <= 0) {
        MemoryManager::Free(packed);
        return Say("Unable to Compress buffer\n");
    }
    if (!LoadSave_WriteSaveFile(name, packed, length, nullptr))
        g_pDebugConsole->Output("Unable to write input recording %s\n", name);
    MemoryManager::Free(packed);
    FreeBuffer(s_Replay.recordBuffer);
}

bool InputReplay_LoadFromMemory(const uint8_t* data, int32_t size)
{
    // The compressed bytes are only read; the buffer does not own them.
    IBuffer packed(const_cast<uint8_t*>(data), size, BUFFER_FIXED, 1, false);
    packed.m_usedSize = size;
    int32_t length = 0;
    uint8_t* plain = packed.Decompress(&length);
    if (plain == nullptr) {
        Say("Unable to decompress input playback\n");
        return false;
    }
    const int32_t index = BufferManager_CreateFromMemory(plain, length, true, BUFFER_FIXED, 1);
    IBuffer* b = BufferManager_Get(index);
    if (b == nullptr)
        return false;
    const int32_t magic = TakeS32(*b);
    if (magic != kReplayMagic) {
        // A replay we cannot read leaves the running one as it was.
        g_pDebugConsole->Output("Version mismatch in input playback %d to %d \n", magic, kReplayMagic);
        BufferManager_Free(index);
        return false;
    }
    // The playing flag is left alone here, so a load during playback goes on from the new stream's
    // first frame.
    FreeBuffer(s_Replay.playBuffer);
    s_Replay.playBuffer = index;
    s_Replay.playSize = length;
    RandomState random;
    random.seed = static_cast<uint32_t>(TakeS32(*b));
    random.index = static_cast<uint32_t>(TakeS32(*b));
    b->ReadBlock(random.words, 4, 16);
    Random_SetState(&random);
    // Steps over the zero written between the random words and the frame count; without this read
    // the fields below would shift by four bytes.
    TakeS32(*b);
    s_Replay.frameCount = TakeS32(*b);
    s_Replay.flags = TakeS32(*b);
    char* text = b->ReadString();
    s_Replay.hasText = text != nullptr;
    // The string is copied before the one read from the buffer is freed below, and null is
    // replaced since a std::string cannot be built from it.
    s_Replay.text = text != nullptr ? text : "";
    VM_Free(text);
    s_Replay.framesDone = 0;
    g_pDebugConsole->Output("Found input playback of %d frames \n", s_Replay.frameCount);
    return true;
}

bool InputReplay_Load(const char* name)
{
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadBundleFile(name, &size);
    if (data == nullptr)
        data = LoadSave_ReadSaveFile(name, &size);
    if (data == nullptr) {
        g_pDebugConsole->Output("Unable to load file unable to playback input %s\n", name);
        return false;
    }
    const bool loaded = InputReplay_LoadFromMemory(data, size);
    MemoryManager::Free(data);
    return loaded;
}

// Playback and recording exclude each other: each start refuses while the other runs, which is why
// one update takes a single branch.
void InputReplay_StartPlayback()
{
    if (s_Replay.playing)
        return Say("Input already playing back\n");
    if (s_Replay.recording)
        return Say("Input already recording, can't playback\n");
    s_Replay.playing = true;
}

void InputReplay_PlayFrame(InputFrameState& frame)
{
    if (s_Replay.recording)
        return Say("Recording, can't playback frame\n");
    IBuffer* b = BufferManager_Get(s_Replay.playBuffer);
    if (b == nullptr)
        return Say("Unable to find PlayBuffer, can't playback frame\n");
    // Frames that hold nothing would never reach the end of the replay.
    const bool emptyFrames = DeviceCount(s_Replay.flags) == 0 && (s_Replay.flags & kReplayKeyboard) == 0;
    // The end is found by position, not by the frame count: with 1000 unpacked bytes, playback
    // stops once the position reaches 984.
    if (b->m_position >= s_Replay.playSize - 16 || emptyFrames) {
        g_pDebugConsole->Output("Ending playback as we have reached the end of the buffer %d\n", s_Replay.playSize);
        s_Replay.playing = false;
        const int32_t map = DsMap_CreateWithPairs(1, "type", 0.0, "ReplayPlaybackStopped");
        Async_PostMapEvent(map, EVENT_OTHER_SYSTEM_EVENT);
        return;
    }
    ++s_Replay.framesDone;
    ForEachReplayValue(frame, s_Replay.flags, [b](auto& field) {
        const int32_t value = TakeS32(*b);
        if constexpr (sizeof field == 1)
            field = value > 0 ? 1 : 0;
        else
            field = value;
    });
}

void InputReplay_Update(InputFrameState& frame)
{
    if (s_Replay.playing)
        InputReplay_PlayFrame(frame);
    else if (s_Replay.recording)
        InputReplay_RecordFrame(frame);
}

bool InputReplay_IsPlaying()
{
    return s_Replay.playing;
}

void InputReplay_Reset()
{
    // The buffers go first, because assigning a fresh state would lose their indices.
    FreeBuffer(s_Replay.recordBuffer);
    FreeBuffer(s_Replay.playBuffer);
    s_Replay = InputReplay{};
}
