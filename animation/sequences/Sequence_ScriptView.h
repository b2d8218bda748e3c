// The script-visible properties of sequences and sequence instances, and
// the keyframe-list assignment that keyframe stores share.
#pragma once

#include "runtime/objects/BuiltinStruct.h"

#include <span>

class CSequenceBaseTrack;
class IKeyframeStore;
class RefDynamicArrayOfRValue;
struct RValue;

std::span<const BuiltinStructAccessor> Sequence_Properties();
std::span<const BuiltinStructAccessor> SequenceInstance_Properties();

// Checks every entry of the array value (each a keyframe) and makes the
// store's list exactly those keyframes in array order; false (after the
// error) for a bad entry, false silently for a value that is no array.
bool KeyframeStore_AssignKeyframes(IKeyframeStore* store, const RValue* value);

// A keyframe list read: every keyframe of the store (or one by index); the
// real -1 when there is no store.
void KeyframeStore_OutKeyframes(RValue& result, int argc, const RValue* args, IKeyframeStore* store);
// A keyframe list assignment: an index or a missing store (missingError)
// is refused, otherwise as KeyframeStore_AssignKeyframes.
void KeyframeStore_SetKeyframes(int argc, const RValue* args, IKeyframeStore* store, const char* missingError);

// A track list read: the tracks from first along next (or one by index).
void SequenceTrack_OutList(RValue& result, int argc, const RValue* args, CSequenceBaseTrack* first);
// The array of a track list assignment when every entry is a track; null
// after the error for an index or a bad entry, and silently for a value
// that is no array.
RefDynamicArrayOfRValue* SequenceTrack_CheckedList(int argc, const RValue* args);
