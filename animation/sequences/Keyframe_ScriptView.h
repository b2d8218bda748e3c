// The script-visible properties of keyframes and of the keyframe data of
// every key class ("channel" first, then the class's own fields).
#pragma once

#include "runtime/objects/BuiltinStruct.h"

#include <cstdint>
#include <span>

// The key classes that have their own property list.
enum KeyDataView : int32_t
{
    KEY_VIEW_BASE, // the base class and moment keys: "channel" only
    KEY_VIEW_GRAPHIC,
    KEY_VIEW_INSTANCE,
    KEY_VIEW_PARTICLE,
    KEY_VIEW_SEQUENCE,
    KEY_VIEW_SPRITE_FRAMES,
    KEY_VIEW_AUDIO,
    KEY_VIEW_BOOL,
    KEY_VIEW_STRING,
    KEY_VIEW_TEXT,
    KEY_VIEW_REAL,
    KEY_VIEW_COLOUR,
    KEY_VIEW_MESSAGE,
};

std::span<const BuiltinStructAccessor> Keyframe_Properties();
std::span<const BuiltinStructAccessor> KeyData_Properties(KeyDataView view);
