// A sequence asset: playback settings, its message-event and moment keys,
// its top-level track list and the script functions bound to its events.
#pragma once

#include "animation/sequences/KeyframeStore.h"

class CSequenceBaseTrack;

enum SequenceLoopMode : int32_t
{
    SEQUENCE_PLAY_ONCE = 0,
    SEQUENCE_LOOP = 1,
    SEQUENCE_PING_PONG = 2,
};

enum SequenceSpeedType : int32_t
{
    SEQUENCE_FRAMES_PER_SECOND = 0,
    SEQUENCE_FRAMES_PER_GAME_FRAME = 1,
};

// Event ids of the event-function table; each names a member holding a
// method ("event_broadcast_message" has no id).
constexpr int32_t kSequenceEventIdCount = 7;
extern const char* const kSequenceEventMembers[kSequenceEventIdCount];

class CSequence : public CSequenceBaseClass
{
public:
    CSequence();
    ~CSequence() override;

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;

    // Makes the track the new first top-level track.
    void AddTrack(CSequenceBaseTrack* track);
    CKeyFrameStore<CMessageEventKey>* Messages() const
    {
        return static_cast<CKeyFrameStore<CMessageEventKey>*>(messageEventKeyframes);
    }
    CKeyFrameStore<CMomentEventKey>* Moments() const
    {
        return static_cast<CKeyFrameStore<CMomentEventKey>*>(momentKeyframes);
    }
    int32_t index = 0;
    char* name = nullptr;
    int32_t loopmode = SEQUENCE_PLAY_ONCE;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = SEQUENCE_FRAMES_PER_SECOND;
    float length = 0.0f;
    float xorigin = 0.0f;
    float yorigin = 0.0f;
    float volume = 1.0f;
    bool fromGameData = false;
    IKeyframeStore* messageEventKeyframes;
    IKeyframeStore* momentKeyframes;
    CSequenceBaseTrack* tracks = nullptr;
    CSequenceBaseTrack* lastTrack = nullptr;
    int32_t eventFunctionCount = 0;
    CHashMap<int32_t, int32_t> eventFunctions;
};
