// The script-visible properties of sequences and sequence instances, and
// the keyframe-list assignment that keyframe stores share.
#pragma once

#include "runtime/Object/BuiltinStruct.h"

#include <span>

class IKeyframeStore;
struct RValue;

std::span<const BuiltinStructAccessor> Sequence_Properties();
std::span<const BuiltinStructAccessor> SequenceInstance_Properties();

// Checks every entry of the array value (each a keyframe) and makes the
// store's list exactly those keyframes in array order; false (after the
// error) for a bad entry, false silently for a value that is no array.
bool KeyframeStore_AssignKeyframes(IKeyframeStore* store, const RValue* value);
