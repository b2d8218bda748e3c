/*
 * Spreads the streamed channels over worker slots and keeps the table of sync groups. Source i
 * belongs to slot i % m_slotCount as channel i / m_slotCount, and a slot is started when GetSlot
 * first needs it. Play, stop and seek requests leave command bits in a channel under its slot's
 * lock, for the slot's pass to act on. Update then looks at the outcome from the runner's side: it
 * releases voices of ended channels, clears unused streams and frees failed groups. Init has to
 * run before requests have any effect, and StopAll undoes it.
 */
#include "audio/COggAudio.h"

#include "audio/Audio_Sound.h"
#include "audio/Audio_Stream.h"
#include "audio/Audio_Voice.h"
#include "audio/OggSyncGroup.h"
#include "audio/OggThreadSlot.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/files/LoadSave_Resolve.h"
#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"

#include <algorithm>

// Being a global, it runs StopAll from its destructor when the program exits normally.
COggAudio g_OggAudio;

namespace
{
constexpr int32_t kGroupTableGrowth = 8;
// Microseconds, so a polled slot gets a pass at most about every 15 ms.
constexpr int64_t kPollIntervalUs = 15000;
constexpr int kProgramPathCapacity = 1024;

// Starts from 0, which is neither the playing nor the paused state, so a query that writes nothing
// reads as neither.
int32_t SourceInt(uint32_t source, uint32_t param)
{
    int32_t value = 0;
    alGetSourcei(source, param, &value);
    return value;
}
} // namespace

// Defined here and not in the header, where OggThreadSlot is only declared: the unique_ptr member
// needs the complete type to destroy its slots.
COggAudio::COggAudio() = default;

COggAudio::~COggAudio()
{
    // The group table holds raw pointers, so the groups have to be deleted explicitly.
    StopAll();
}

void COggAudio::Init(int32_t slotCount, int32_t sourceCount)
{
    // Ends the old slots and groups before the counts they were built with change.
    StopAll();
    m_slotCount = std::max(slotCount, 1);
    // Rounded down so that the slots get equal shares: 10 sources on 4 slots give 8 channels, 2
    // per slot, and sources 8 and 9 are refused by GetSlot.
    m_channelTotal = sourceCount - sourceCount % m_slotCount;
    m_slots = std::make_unique<OggThreadSlot[]>(static_cast<size_t>(m_slotCount));
    for (int32_t s = 0; s < m_slotCount; ++s)
        m_slots[static_cast<size_t>(s)].slotIndex = s;
}

OggThreadSlot* COggAudio::GetSlot(int32_t sourceIndex, int32_t& channel)
{
    if (m_slots == nullptr || sourceIndex < 0 || sourceIndex >= m_channelTotal)
        return nullptr;
    // With 4 slots, source 6 is channel 1 of slot 2. Neighbouring sources land in different slots,
    // which spreads the decoding.
    OggThreadSlot& slot = m_slots[static_cast<size_t>(sourceIndex % m_slotCount)];
    channel = sourceIndex / m_slotCount;
    if (!slot.started) {
        if (!slot.Start(m_slotCount, ChannelsPerSlot()))
            return nullptr;
        // The slot stays usable without a thread. The flag covers the whole manager, but Update
        // polls only the slots whose own thread is not running.
        if (!slot.threadRunning) {
            g_pDebugConsole->Output("Error %d creating ogg thread, swapping to main thread polling\n",
                                    static_cast<int>(slot.thread->lastError));
            m_polling = true;
        }
    }
    return channel < slot.channelCount ? &slot : nullptr;
}

// The same mapping as GetSlot, but it never starts a slot and takes no lock, so the caller must do
// its own locking before touching shared fields.
SOggChannel* COggAudio::FindChannel(int32_t sourceIndex)
{
    if (m_slots == nullptr || sourceIndex < 0 || sourceIndex >= m_channelTotal)
        return nullptr;
    OggThreadSlot& slot = m_slots[static_cast<size_t>(sourceIndex % m_slotCount)];
    const int32_t channel = sourceIndex / m_slotCount;
    return slot.started && channel < slot.channelCount ? &slot.channels[static_cast<size_t>(channel)] : nullptr;
}

template <typename Request>
void COggAudio::WithChannel(int32_t sourceIndex, Request request)
{
    int32_t number = 0;
    // The slot is started if it was not yet, even for a stop or pause. When there is no slot the
    // request is dropped silently.
    if (OggThreadSlot* slot = GetSlot(sourceIndex, number)) {
        ScopedLock hold(slot->lock);
        request(slot->channels[static_cast<size_t>(number)]);
    }
}

int32_t COggAudio::PlaySound(cAudio_Sound* sound, CNoise* voice, int32_t group)
{
    if (sound->streamedFromFile && sound->resolvedPath == nullptr) {
        g_pDebugConsole->Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                                sound->fileName != nullptr ? sound->fileName : "");
        return -1;
    }
    // For a group the voice is not used and may be null; the return value is then whatever
    // AddTrack gives, not a channel number.
    if (group != -1) {
        OggSyncGroup* syncGroup = SyncGroup(group);
        return syncGroup != nullptr ? syncGroup->AddTrack(sound) : -1;
    }
    int32_t number = 0;
    OggThreadSlot* slot = voice != nullptr ? GetSlot(voice->source, number) : nullptr;
    if (slot == nullptr)
        return -1;
    SOggChannel& channel = slot->channels[static_cast<size_t>(number)];
    ScopedLock hold(slot->lock);
    // Assigned, not added, so bits left from an earlier stop, seek or pause do not reach the new
    // sound. The seek and loop bits are then added to it.
    channel.command = SOggChannel::kPlay;
    if (voice->startOffset > 0.0f) {
        channel.command |= SOggChannel::kSeek;
        channel.seekTime = voice->startOffset;
    }
    if (voice->loop)
        channel.command |= SOggChannel::kLoop;
    channel.listenerMask = voice->listenerMask;
    // The sound is handed over as pending, apart from the channel's current one, which is why
    // StreamInUse compares both.
    channel.pendingSound = sound;
    channel.pendingVoice = voice;
    // Set in the same locked step as the command; otherwise Update could see an inactive channel
    // and release the voice before its sound began.
    channel.active = true;
    channel.fillCount = 0;
    const char* name = sound->fileName != nullptr ? sound->fileName : "";
    alBufferSetName(channel.buffers[0], name);
    alBufferSetName(channel.buffers[1], name);
    // Counts within the slot only, so channels of different slots can return the same number.
    return number;
}

void COggAudio::StopChannel(int32_t sourceIndex)
{
    // Replaces the whole command, which also cancels a play that has not been carried out yet.
    WithChannel(sourceIndex, [](SOggChannel& channel) { channel.command = SOggChannel::kStop; });
}

void COggAudio::PauseChannel(int32_t sourceIndex)
{
    WithChannel(sourceIndex, [](SOggChannel& channel) {
        // A source that already plays is paused at once. If its play command is still waiting
        // there is nothing to pause, so the wish is recorded as a bit beside kPlay.
        const int32_t state = SourceInt(channel.source, AL_SOURCE_STATE);
        if (state == static_cast<int32_t>(AL_PLAYING))
            alSourcePause(channel.source);
        else if (state != static_cast<int32_t>(AL_PAUSED) && (channel.command & SOggChannel::kPlay) != 0)
            channel.command |= SOggChannel::kStartPaused;
    });
}

void COggAudio::ResumeChannel(int32_t sourceIndex, const CNoise* voice)
{
    WithChannel(sourceIndex, [voice](SOggChannel& channel) {
        const int32_t state = SourceInt(channel.source, AL_SOURCE_STATE);
        if (state == static_cast<int32_t>(AL_PAUSED)) {
            // The call names no source, so it has to come directly before the play it is meant
            // for. The voice must not be null here.
            alSetListenerMask(voice->listenerMask);
            alSourcePlay(channel.source);
        } else if (state != static_cast<int32_t>(AL_PLAYING) && (channel.command & SOggChannel::kPlay) != 0) {
            // Takes back a pause that came before the start, so pause followed by resume leaves an
            // ordinary play command.
            channel.command &= static_cast<uint8_t>(~SOggChannel::kStartPaused);
        }
    });
}

void COggAudio::SeekChannel(int32_t sourceIndex, float seconds)
{
    WithChannel(sourceIndex, [seconds](SOggChannel& channel) {
        // Added to the command so that a waiting play survives. Of several seeks before the
        // command is handled, the last time counts.
        channel.command |= SOggChannel::kSeek;
        channel.seekTime = seconds;
    });
}

void COggAudio::SetChannelLoopStart(int32_t sourceIndex, double seconds)
{
    WithChannel(sourceIndex, [seconds](SOggChannel& channel) { channel.SetLoopStart(seconds); });
}

void COggAudio::SetChannelLoopEnd(int32_t sourceIndex, double seconds)
{
    WithChannel(sourceIndex, [seconds](SOggChannel& channel) { channel.SetLoopEnd(seconds); });
}

void COggAudio::SetChannelLooping(int32_t sourceIndex, bool on)
{
    WithChannel(sourceIndex, [on](SOggChannel& channel) { channel.SetLooping(on); });
}

// Finds the position through markers, pairs of an offset in the queued audio and the sound's frame
// at that offset. A loop makes the frame jump back, so the offset alone would not do. Without a
// slot, a positive rate or markers the answer is 0.
double COggAudio::ChannelPosition(int32_t sourceIndex, int32_t rate)
{
    int32_t number = 0;
    OggThreadSlot* slot = GetSlot(sourceIndex, number);
    if (slot == nullptr || rate <= 0)
        return 0.0;
    const SOggChannel& channel = slot->channels[static_cast<size_t>(number)];
    int32_t offset = 0;
    int32_t processed = 0;
    OggMarkerTable current;
    {
        ScopedLock hold(slot->lock);
        if (channel.markers.empty())
            return 0.0;
        offset = SourceInt(channel.source, AL_SAMPLE_OFFSET);
        processed = SourceInt(channel.source, AL_BUFFERS_PROCESSED);
        // The number of processed buffers picks the table; it is clamped to the last one so that
        // it cannot run past the list.
        const auto index = std::min<size_t>(static_cast<size_t>(std::max(processed, 0)), channel.markers.size() - 1);
        // Copied so that the search below runs without holding the lock.
        current = channel.markers[index];
    }
    std::pair<int64_t, int64_t> pair{0, 0};
    // Keeps the last entry at or before the offset, which relies on entries in ascending order.
    // With none, the pair stays 0, 0 and the offset itself is the position.
    for (const auto& entry : current)
        if (entry.first <= offset)
            pair = entry;
    // With markers (0, 88200) and (1000, 0) at rate 44100, offset 500 gives 88700 frames or about
    // 2.01 s, and offset 1500 gives 500 frames or about 0.01 s.
    return static_cast<double>(pair.second + offset - pair.first) / rate;
}

void COggAudio::ReadSoundInfo(cAudio_Sound* sound)
{
    // A path found here stays in the sound, and PlaySound depends on it for sounds streamed from a
    // file.
    if (sound->streamedFromFile && sound->resolvedPath == nullptr)
        sound->resolvedPath = Audio_ResolveProgramFile(sound->fileName);
    if (sound->streamedFromFile && sound->resolvedPath == nullptr) {
        // Names the path that was looked at, not only the file's name.
        char tried[kProgramPathCapacity] = {};
        LoadSave_ResolveBundlePath(tried, sizeof tried, sound->fileName);
        g_pDebugConsole->Output("can't find file for %s at %s\n", sound->fileName != nullptr ? sound->fileName : "",
                                tried);
        return;
    }
    // A temporary channel outside the slots opens the file just to read its header data, so no
    // worker or lock is involved. If it cannot be opened, the sound's figures stay as they were.
    SOggChannel probe;
    probe.sound = sound;
    OggErrorText ignored;
    if (!probe.Open(ignored, nullptr))
        return;
    const int64_t total = ov_pcm_total(&probe.decoder, -1);
    sound->sampleRate = probe.Rate();
    sound->channels = probe.info->channels;
    sound->sampleFrames = total;
    // Needs the rate stored just above: 441000 frames at 44100 make 10 s. A stream whose total
    // cannot be determined gets length 0.
    sound->length = total == OV_EINVAL ? 0.0f : static_cast<float>(static_cast<double>(total) / sound->sampleRate);
    probe.Close(nullptr);
}

template <typename Match>
bool COggAudio::SyncGroupsHold(Match match)
{
    // Freed groups leave null entries below the high-water mark, so each one is checked.
    for (int32_t g = 0; g < m_groupCount; ++g)
        if (OggSyncGroup* group = m_groups[static_cast<uint64_t>(g)]; group != nullptr && group->HoldsSound(match))
            return true;
    return false;
}

bool COggAudio::StreamInUse(const cAudio_Sound* stream)
{
    for (int32_t s = 0; s < m_slotCount && m_slots != nullptr; ++s) {
        OggThreadSlot& slot = m_slots[static_cast<size_t>(s)];
        ScopedLock hold(slot.lock);
        for (int32_t c = 0; c < slot.channelCount; ++c) {
            const SOggChannel& channel = slot.channels[static_cast<size_t>(c)];
            // An inactive channel may still point to its last sound, which does not count as use.
            // A pending sound does, as it may not have been picked up yet.
            if (channel.active && (channel.sound == stream || channel.pendingSound == stream))
                return true;
        }
    }
    // Sync group tracks keep their sounds for the next start.
    return SyncGroupsHold([stream](const cAudio_Sound* sound) { return sound == stream; });
}

bool COggAudio::SyncGroupsHoldAudioGroup(int32_t audioGroup)
{
    // Sounds streamed from their own files do not read the group's data.
    return SyncGroupsHold([audioGroup](const cAudio_Sound* sound) {
        return sound->audioGroup == audioGroup && !sound->streamedFromFile;
    });
}

void COggAudio::Update()
{
    const auto poolSize = static_cast<int32_t>(g_AudioVoices.Length());
    for (int32_t s = 0; s < m_slotCount && m_slots != nullptr; ++s) {
        OggThreadSlot& slot = m_slots[static_cast<size_t>(s)];
        if (!slot.started)
            continue;
        slot.errors.Flush(slot.lock, s);
        // The time is taken before the pass, so the pass's own duration counts towards the next
        // interval.
        if (m_polling && !slot.threadRunning && Mixer_RunnerClock() - slot.lastPoll > kPollIntervalUs) {
            slot.lastPoll = Mixer_RunnerClock();
            slot.Pass();
        }
        for (int32_t c = 0; c < slot.channelCount; ++c) {
            const SOggChannel& channel = slot.channels[static_cast<size_t>(c)];
            // Source indices in a slot rise with the channel number, so the first one beyond the
            // voice pool ends the scan.
            if (channel.sourceIndex >= poolSize)
                break;
            CNoise* voice = g_AudioVoices[static_cast<uint64_t>(channel.sourceIndex)];
            bool active = false;
            {
                // The lock covers only the read of the flag; the voice is released after it is let
                // go, leaving that call free to lock the slot itself.
                ScopedLock hold(slot.lock);
                active = channel.active;
            }
            if (voice->inUse && voice->oggVoice && !active)
                Audio_ReleaseVoice(voice);
        }
    }
    for (uint64_t i = g_AudioStreams.Length(); i-- > 0;) {
        cAudio_Sound* stream = g_AudioStreams[i];
        // A destroyed stream stays in its slot until no channel or sync group refers to it, and is
        // looked at again on the next update.
        if (stream != nullptr && stream->destroyed && !StreamInUse(stream))
            g_AudioStreams.ClearSlot(i);
    }
    for (int32_t g = 0; g < m_groupCount; ++g) {
        OggSyncGroup* group = m_groups[static_cast<uint64_t>(g)];
        if (group == nullptr)
            continue;
        group->errors.Flush(group->lock, g);
        // Copied out so that the lock is released before the group is freed, since the lock is a
        // member of the group being deleted.
        bool failed = false;
        {
            ScopedLock hold(group->lock);
            failed = group->failed;
        }
        if (failed)
            FreeSyncGroup(g);
    }
}

void COggAudio::StopAll()
{
    // Each slot is stopped before the array that holds it is released. The slot and channel counts
    // keep their values, so the null array is what makes later requests fail.
    for (int32_t s = 0; s < m_slotCount && m_slots != nullptr; ++s)
        m_slots[static_cast<size_t>(s)].Stop();
    m_slots.reset();
    for (int32_t g = 0; g < m_groupCount; ++g)
        FreeSyncGroup(g);
    m_groups.Clear();
    m_groupCount = 0;
    m_polling = false;
}

OggSyncGroup* COggAudio::SyncGroup(int32_t index)
{
    if (index < 0 || index >= m_groupCount)
        return nullptr;
    return m_groups[static_cast<uint64_t>(index)];
}

// Does no range check, so callers pass an index below m_groupCount. An entry that is already null
// is harmless.
void COggAudio::FreeSyncGroup(int32_t index)
{
    delete m_groups[static_cast<uint64_t>(index)];
    m_groups[static_cast<uint64_t>(index)] = nullptr;
}

int32_t COggAudio::CreateSyncGroup(bool looping)
{
    // The lowest free index is reused: with groups 0 to 2 and 1 freed, the next one gets 1 and the
    // count stays 3. Script code that keeps an old number may therefore reach a newer group.
    int32_t index = 0;
    while (index < m_groupCount && m_groups[static_cast<uint64_t>(index)] != nullptr)
        ++index;
    if (index == m_groupCount) {
        if (static_cast<uint64_t>(m_groupCount) == m_groups.Length())
            m_groups.SetLength(m_groups.Length() + kGroupTableGrowth);
        ++m_groupCount;
    }
    auto* group = new OggSyncGroup(index, ChannelsPerSlot(), looping);
    // Entered in the table before Start so that a failure can be cleaned up through FreeSyncGroup;
    // the entry is then free for the next create.
    m_groups[static_cast<uint64_t>(index)] = group;
    if (!group->Start()) {
        FreeSyncGroup(index);
        return -1;
    }
    return index;
}

void COggAudio::DestroySyncGroup(int32_t index)
{
    if (SyncGroup(index) != nullptr)
        FreeSyncGroup(index);
}

void COggAudio::StartSyncGroup(int32_t index)
{
    OggSyncGroup* group = SyncGroup(index);
    if (group == nullptr)
        return;
    ScopedLock hold(group->lock);
    // An empty group gets no start command, and the script is not told. Count and command are
    // handled under one lock.
    if (group->trackCount >= 1)
        group->command = OggSyncGroup::kStart;
}

void COggAudio::StopSyncGroup(int32_t index)
{
    if (OggSyncGroup* group = SyncGroup(index))
        group->SetCommand(OggSyncGroup::kStop);
}

void COggAudio::PauseSyncGroup(int32_t index)
{
    if (OggSyncGroup* group = SyncGroup(index))
        group->SetCommand(OggSyncGroup::kPause);
}

void COggAudio::ResumeSyncGroup(int32_t index)
{
    if (OggSyncGroup* group = SyncGroup(index))
        group->SetCommand(OggSyncGroup::kResume);
}

bool COggAudio::SyncGroupIsPlaying(int32_t index)
{
    OggSyncGroup* group = SyncGroup(index);
    if (group == nullptr)
        return false;
    ScopedLock hold(group->lock);
    // A paused group counts as playing too, so use SyncGroupIsPaused to tell the two apart.
    return group->state == OggSyncGroup::kPlaying || group->state == OggSyncGroup::kPaused;
}

bool COggAudio::SyncGroupIsPaused(int32_t index)
{
    OggSyncGroup* group = SyncGroup(index);
    if (group == nullptr)
        return false;
    ScopedLock hold(group->lock);
    return group->state == OggSyncGroup::kPaused;
}

double COggAudio::GetSyncGroupTrackPosition(int32_t index)
{
    OggSyncGroup* group = SyncGroup(index);
    // A missing group gives -1, unlike ChannelPosition, which answers 0 when it has no slot.
    return group != nullptr ? group->TrackPosition() : -1.0;
}
