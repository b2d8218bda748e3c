#include "platform/input/InputRecording.h"

void InputRecording_Open() {}

void InputRecording_Close() {}

bool InputPlayback_ReadFrame(InputFrameState&)
{
    return false;
}

void InputReplay_Update(InputFrameState&) {}

void InputRecording_WriteFrame(const InputFrameState&) {}
