// The runner's side of video playback: opening a file through the file
// areas, the once-a-step service that feeds the sound, closes a finished
// video and posts "video_end", and the copy of the latest frame.
#pragma once

#include <cstdint>

// Opens the file and prepares it (state 1); the next update starts it.
void Video_Open(const char* path);
void Video_Update();
// Gives the sound the requested volume when it has another one.
void Video_ApplyVolume();
// Copies min(width * height * 4, frame size) bytes of the latest RGBA frame;
// false without a player or before the first frame.
bool Video_GetFrame(uint8_t* destination, int32_t width, int32_t height);
// The player's state; 0 without a player.
int32_t Video_GetState();
