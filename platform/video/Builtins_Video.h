// The video playback builtins of the platform table.
#pragma once

#include "library/builtins/LibraryBuiltin.h"

// The handlers share one signature, so the macro needs only a name. Each one fills in its result,
// F_VideoDraw by passing it on to Video_Draw.
LIBRARY_BUILTIN(F_VideoOpen);
LIBRARY_BUILTIN(F_VideoClose);
LIBRARY_BUILTIN(F_VideoDraw);
LIBRARY_BUILTIN(F_VideoSetVolume);
LIBRARY_BUILTIN(F_VideoPause);
LIBRARY_BUILTIN(F_VideoResume);
LIBRARY_BUILTIN(F_VideoEnableLoop);
LIBRARY_BUILTIN(F_VideoSeekTo);
LIBRARY_BUILTIN(F_VideoGetDuration);
LIBRARY_BUILTIN(F_VideoGetPosition);
LIBRARY_BUILTIN(F_VideoGetStatus);
LIBRARY_BUILTIN(F_VideoGetFormat);
LIBRARY_BUILTIN(F_VideoIsLooping);
LIBRARY_BUILTIN(F_VideoGetVolume);
