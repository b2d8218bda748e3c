/*
 * Defines the video builtins with empty bodies. They share the builtin signature, leave their
 * parameters unnamed because none is read, and return with the result value exactly as the caller
 * passed it in. No call here reaches the player, the sound or the drawing code, and none changes
 * any state.
 */
#include "platform/video/Video_Builtins.h"

void F_VideoOpen(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoClose(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoDraw(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoSetVolume(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoPause(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoResume(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoEnableLoop(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoSeekTo(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoGetDuration(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoGetPosition(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoGetStatus(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoGetFormat(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoIsLooping(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
void F_VideoGetVolume(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}
