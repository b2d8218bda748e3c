// The script-visible properties of tracks (the ten every track has, and
// those of clip-mask, real and colour tracks) and the "keyframes" member of
// keyframe stores.
#pragma once

#include "runtime/objects/BuiltinStruct.h"

#include <span>

class IKeyframeStore;

std::span<const BuiltinStructAccessor> SequenceTrack_Properties();
std::span<const BuiltinStructAccessor> SequenceClipMaskTrack_Properties();
std::span<const BuiltinStructAccessor> SequenceParameterTrack_Properties();

// Gives the store its own "keyframes" member: an accessor bound to it.
void KeyframeStore_InstallKeyframesMember(IKeyframeStore* store);
