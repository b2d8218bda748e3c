// The sync-group overlay: the group chosen by audio_sync_group_debug with its
// queued buffers, how far the playing one has got, and a line per track
// coloured by the group's source state.
#include "audio/Audio_Sound.h"
#include "audio/COggAudio.h"
#include "audio/OggSyncGroup.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/threads/Mutex.h"
#include "graphics/debug/DebugDraw.h"

#include <vector>

namespace
{
// Colours hold alpha in the top byte and red in the lowest, so 0xFF0000FF is opaque red and
// 0xFFFF0000 opaque blue.
constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFF00FFFF;
constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr float kLeft = 10.0f;
constexpr float kTop = 100.0f;
constexpr float kLineHeight = 14.0f;
// The boxes start two text lines below the title (100 + 2 x 14) and the track list two lines below
// the boxes (128 + 2 x 14), so changing kLineHeight means moving both by hand.
constexpr float kBoxesTop = 128.0f;
constexpr float kTracksTop = 156.0f;
constexpr float kBoxWidth = 100.0f;
constexpr float kBoxStep = 105.0f;
constexpr float kBufferBytes = 16384.0f;

// What one track's line needs from the group, copied so that the text can be drawn without holding
// the group's lock.
struct TrackLine
{
    cAudio_Sound* sound;
    int64_t syncLength;
};

// The sound's asset name; streams, which have none, show their file.
const char* SoundName(const cAudio_Sound* sound)
{
    if (sound == nullptr)
        return "NULL";
    // A linear search by address, because the name is looked up by the sound's index in
    // g_AudioSounds; it runs for each track drawn.
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i)
        if (g_AudioSounds[i] == sound)
            return Audio_GetSoundNameByIndex(static_cast<int32_t>(i));
    return sound->fileName != nullptr ? sound->fileName : "NULL";
}

uint32_t TrackColour(int32_t sourceState, const cAudio_Sound* sound)
{
    switch (sourceState)
    {
    case AL_INITIAL:
        return kYellow;
    case AL_PAUSED:
        return kBlue;
    case AL_STOPPED:
        return kMagenta;
    default:
        // Playing, and any state not listed above, falls through to the gain: green above 0.01,
        // red for a muted track or one without a sound.
        return sound != nullptr && sound->gain.Get() > 0.01f ? kGreen : kRed;
    }
}

void DrawQueue(const OggSyncGroup& group, int32_t queued, int32_t channels)
{
    for (int32_t i = 0; i < queued; ++i)
        DebugDraw_FillRect(kLeft + kBoxStep * static_cast<float>(i), kBoxesTop, kBoxWidth, g_DebugLineHeight, kWhite);
    if (queued > 0)
    {
        const float offset = static_cast<float>(group.SourceValue(AL_SAMPLE_OFFSET));
        // A frame takes 2 bytes per channel and a full 16384-byte buffer is 100 units wide, hence
        // the factor 200. In stereo, frame 2048 gives 2048 x 200 x 2 / 16384 = 50, the middle of
        // the first box.
        DebugDraw_FillRect(kLeft + offset * 200.0f * static_cast<float>(channels) / kBufferBytes, kBoxesTop, 1.0f,
                           g_DebugLineHeight, kRed);
    }
    DebugDraw_TextOutlined(kLeft, kBoxesTop, kOutline, kWhite, "%d buffers queued", queued);
}
} // namespace

void COggAudio::DrawSyncGroupDebug()
{
    // Group -1 turns the overlay off; a number without a group behind it still shows the group
    // count.
    if (m_debugGroup == -1)
        return;
    OggSyncGroup* group = SyncGroup(m_debugGroup);
    if (group == nullptr)
    {
        DebugDraw_TextOutlined(kLeft, kTop, kOutline, kWhite, "Audio Sync Count %d", m_groupCount);
        return;
    }
    // Copied under the lock, drawn after it; kept between frames.
    static std::vector<TrackLine> lines;
    lines.clear();
    int32_t underruns = 0;
    int64_t syncPosition = 0;
    {
        // The underruns, the position and the tracks are read under one hold of the lock, so the
        // figures drawn together belong to the same moment.
        ScopedLock hold(group->lock);
        underruns = group->underruns;
        syncPosition = group->syncPosition;
        for (int32_t i = 0; i < group->trackCount; ++i)
        {
            const SOggChannel& t = group->tracks[static_cast<size_t>(i)];
            // A track that has not taken over its sound yet is shown with the pending one; both
            // may be null, which the drawing below allows for.
            lines.push_back({t.sound != nullptr ? t.sound : t.pendingSound, t.syncLength});
        }
    }
    DebugDraw_TextOutlined(kLeft, kTop, kOutline, kWhite, "Audio Sync Count %d Debug %d, %d channels, %d fails",
                           m_groupCount, m_debugGroup, static_cast<int32_t>(lines.size()), underruns);
    const int32_t state = group->SourceValue(AL_SOURCE_STATE);
    const bool started = state == AL_PLAYING || state == AL_PAUSED || state == AL_STOPPED;
    // The first track stands for the group's channel count when the offset is turned into a width;
    // mono is assumed when there is no track or no sound.
    const int32_t firstChannels = !lines.empty() && lines[0].sound != nullptr ? lines[0].sound->channels : 1;
    DrawQueue(*group, group->SourceValue(AL_BUFFERS_QUEUED), firstChannels);
    float y = kTracksTop;
    for (size_t i = 0; i < lines.size(); ++i, y += kLineHeight)
    {
        cAudio_Sound* sound = lines[i].sound;
        // A sample rate of 0 marks a sound whose header has not been read yet, so it is read here
        // before its channels and rate are printed.
        if (sound != nullptr && sound->sampleRate == 0)
            ReadSoundInfo(sound);
        DebugDraw_TextOutlined(kLeft, y, kOutline, TrackColour(state, sound),
                               "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)",
                               static_cast<int32_t>(i), SoundName(sound),
                               static_cast<long long>(started && sound != nullptr ? sound->sampleFrames : 0),
                               sound != nullptr ? sound->channels : 1, sound != nullptr ? sound->sampleRate : 44100,
                               static_cast<long long>(lines[i].syncLength), static_cast<long long>(syncPosition));
    }
}
