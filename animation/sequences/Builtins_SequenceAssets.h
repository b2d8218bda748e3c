// The sequence asset builtins: creating, finding, inspecting, renaming and
// destroying sequences, reading tracks and keyframes as plain values, and
// redirecting the instance tracks of a playing sequence, and making new
// tracks, keyframes and keyframe data.
#pragma once

#include "runtime/registry/Code_Function.h"

#define SEQUENCE_BUILTIN(name) void name(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)

class CSequence;
class CSequenceBaseTrack;

// A sequence object, a sequence name (exact) or a table slot; null when the
// value names no sequence.
CSequence* Resource_FindSequenceArg(const RValue* args, int i);
// A track object or a track id; null when the value names no track.
CSequenceBaseTrack* Resource_FindTrackArg(const RValue* args, int i);

SEQUENCE_BUILTIN(F_SequenceCreate);
SEQUENCE_BUILTIN(F_SequenceDestroy);
SEQUENCE_BUILTIN(F_SequenceExists);
SEQUENCE_BUILTIN(F_SequenceGet);
SEQUENCE_BUILTIN(F_SequenceGetName);
SEQUENCE_BUILTIN(F_SequenceGetLength);
SEQUENCE_BUILTIN(F_SequenceGetFps);
SEQUENCE_BUILTIN(F_SequenceGetLoopmode);
SEQUENCE_BUILTIN(F_SequenceGetTracks);
SEQUENCE_BUILTIN(F_SequenceGetObjects);
SEQUENCE_BUILTIN(F_SequenceLength);
SEQUENCE_BUILTIN(F_SequenceFps);
SEQUENCE_BUILTIN(F_SequenceLoopmode);
SEQUENCE_BUILTIN(F_SequenceName);
SEQUENCE_BUILTIN(F_SequenceTrackGetName);
SEQUENCE_BUILTIN(F_SequenceTrackGetType);
SEQUENCE_BUILTIN(F_SequenceTrackGetAnimcurves);
SEQUENCE_BUILTIN(F_SequenceTrackGetNumkeyframes);
SEQUENCE_BUILTIN(F_SequenceTrackGetKeyframe);
SEQUENCE_BUILTIN(F_SequenceTrackGetTracks);
SEQUENCE_BUILTIN(F_SequenceInstanceOverrideObject);
SEQUENCE_BUILTIN(F_SequenceTrackNew);
SEQUENCE_BUILTIN(F_SequenceKeyframeNew);
SEQUENCE_BUILTIN(F_SequenceKeyframedataNew);
