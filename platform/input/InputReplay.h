// The script-driven replay buffer: chosen parts of the step's input record
// are kept in memory with the random generator's state, saved compressed
// into the save area, and played back over the live input of later steps.
#pragma once

#include <cstdint>

struct InputFrameState;

// What each recorded frame holds.
enum InputReplayFlags : int32_t
{
    kReplayDevice0 = 1,
    kReplayAllDevices = 2, // wins over device 0 alone
    kReplayKeyboard = 4,
};

constexpr int32_t kReplayMagic = 20817;

void InputReplay_StartRecording(int32_t flags);
// Appends the frame to the recording.
void InputReplay_RecordFrame(const InputFrameState& frame);
// Stops recording and writes the recording, compressed, as the save-area
// file of the name.
void InputReplay_Save(const char* name);
// Reads a replay file (the game's folder first, then the save area) and
// takes its random generator state; true when it can be played.
bool InputReplay_Load(const char* name);
// The same over the compressed bytes of a replay file.
bool InputReplay_LoadFromMemory(const uint8_t* data, int32_t size);
void InputReplay_StartPlayback();
// Replaces the recorded fields of the frame with the next played frame; the
// end of the replay stops playback and posts a system event.
void InputReplay_PlayFrame(InputFrameState& frame);
// Per input update: plays or records one frame as the replay's state says.
void InputReplay_Update(InputFrameState& frame);
bool InputReplay_IsPlaying();
// Frees the buffers and forgets every state (input shutdown).
void InputReplay_Reset();
