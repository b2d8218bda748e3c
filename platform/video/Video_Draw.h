// video_draw: the surface that shows the latest frame, made at the video's
// size, and the byte buffer the frame passes through on its way there.
#pragma once

#include "runtime/code/RValue.h"

// result := [status, surface, -1]: [0, surface, -1] with the frame drawn,
// else [-1, -1, -1].
void Video_Draw(RValue& result);
