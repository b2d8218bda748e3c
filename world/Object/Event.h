// Event numbering: every event is a (type, subtype) pair of signed 32-bit
// integers, keyed in the objects' event maps as one 64-bit value.
#pragma once

#include <cstdint>

class CCode;
class ZqObjectBase;

enum EventType : int32_t
{
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_TRIGGER = 11, // stored when declared, never fired by the runner
    EVENT_CLEANUP = 12,
    EVENT_GESTURE = 13,
    EVENT_PRE_CREATE = 14,
};

enum StepSubtype : int32_t
{
    EVENT_STEP_NORMAL = 0,
    EVENT_STEP_BEGIN = 1,
    EVENT_STEP_END = 2,
};

enum DrawSubtype : int32_t
{
    EVENT_DRAW_NORMAL = 0,
    EVENT_DRAW_GUI = 64,
    EVENT_DRAW_RESIZE = 65,
    EVENT_DRAW_BEGIN = 72,
    EVENT_DRAW_END = 73,
    EVENT_DRAW_GUI_BEGIN = 74,
    EVENT_DRAW_GUI_END = 75,
    EVENT_DRAW_PRE = 76,
    EVENT_DRAW_POST = 77,
};

enum OtherSubtype : int32_t
{
    EVENT_OTHER_OUTSIDE = 0,
    EVENT_OTHER_BOUNDARY = 1,
    EVENT_OTHER_GAME_START = 2,
    EVENT_OTHER_GAME_END = 3,
    EVENT_OTHER_ROOM_START = 4,
    EVENT_OTHER_ROOM_END = 5,
    EVENT_OTHER_NO_MORE_LIVES = 6,
    EVENT_OTHER_ANIMATION_END = 7,
    EVENT_OTHER_END_OF_PATH = 8,
    EVENT_OTHER_NO_MORE_HEALTH = 9,
    EVENT_OTHER_USER0 = 10, // user event n is 10 + n, n in 0..15
    EVENT_OTHER_CLOSE_BUTTON = 30,
    EVENT_OTHER_OUTSIDE_VIEW0 = 40,
    EVENT_OTHER_BOUNDARY_VIEW0 = 50,
    EVENT_OTHER_ANIMATION_UPDATE = 58,
    EVENT_OTHER_ANIMATION_EVENT = 59,
    EVENT_OTHER_IMAGE_LOADED = 60,
    EVENT_OTHER_SOUND_LOADED = 61,
    EVENT_OTHER_HTTP = 62,
    EVENT_OTHER_DIALOG = 63,
    EVENT_OTHER_CLOUD = 67,
    EVENT_OTHER_NETWORKING = 68,
    EVENT_OTHER_STEAM = 69,
    EVENT_OTHER_SOCIAL = 70,
    EVENT_OTHER_PUSH = 71,
    EVENT_OTHER_SAVE_LOAD = 72,
    EVENT_OTHER_AUDIO_RECORDING = 73,
    EVENT_OTHER_AUDIO_PLAYBACK = 74,
    EVENT_OTHER_SYSTEM_EVENT = 75,
    EVENT_OTHER_BROADCAST_MESSAGE = 76,
    EVENT_OTHER_ROLLBACK_START = 77,
    EVENT_OTHER_ROLLBACK_EVENT = 78,
    EVENT_OTHER_WALLPAPER_CONFIG = 79,
    EVENT_OTHER_AUDIO_PLAYBACK_ENDED = 80,
};

// Type in the upper 32 bits, the subtype sign-extended in the lower.
constexpr int64_t Event_Key(int32_t type, int32_t subtype)
{
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32 |
                                static_cast<uint64_t>(static_cast<int64_t>(subtype)));
}

constexpr int32_t Event_KeyType(int64_t key)
{
    return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32);
}

constexpr int32_t Event_KeySubtype(int64_t key)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key)));
}

// One declared event: its code and the object that declared it. Objects
// that inherit the event share the record, so objectIndex names the
// declaring ancestor.
class CEvent
{
public:
    CEvent(CCode* code, int32_t objectIndex) : m_pCode(code), m_objectIndex(objectIndex) {}

    // Runs the code with argument_relative off; false when the run failed.
    bool Execute(ZqObjectBase* self, ZqObjectBase* other);

    CCode* m_pCode;
    int32_t m_objectIndex;
};
