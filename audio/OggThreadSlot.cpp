/*
 * Runs a set of streamed channels from a worker that wakes about every 16 ms. Other threads leave
 * commands in the channels under the slot's lock; a pass copies and clears them in one short hold,
 * then opens, seeks and refills without it, so that decoding does not block whoever posts. Start
 * has to come before the passes, and Stop before another Start, because the channel array is
 * replaced. Stop raises the quit flag, and the last pass closes the channels before the array is
 * freed.
 */
#include "audio/OggThreadSlot.h"

#include "audio/Audio_Voice.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"

#include <chrono>

namespace
{
constexpr int32_t kPassMs = 16;

// The worker paces itself on the real clock, whatever clock the runner uses.
int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The sleep is what is left of the 16 ms after the pass: one of 5 ms is followed by 11 ms of
// sleep, one of 16 ms or more by the next pass at once.
int64_t SlotThread(Thread* thread)
{
    auto* slot = static_cast<OggThreadSlot*>(thread->data);
    for (;;) {
        const int64_t begin = NowMicroseconds();
        if (slot->Pass())
            return 0;
        const auto took = static_cast<int32_t>((NowMicroseconds() - begin) / 1000);
        if (took < kPassMs)
            Thread_Sleep(kPassMs - took);
    }
}
} // namespace

OggThreadSlot::OggThreadSlot() : lock(new Mutex("OggMutex")) {}

OggThreadSlot::~OggThreadSlot()
{
    // The worker uses the lock, the thread object and the channels, so it has to be joined before
    // any of them goes.
    Stop();
    delete thread;
    delete lock;
}

bool OggThreadSlot::Start(int32_t slotCount, int32_t channelsPerSlot)
{
    // Slots share the sources by interleaving. With 4 slots of 8 channels, slot 1 takes sources 1,
    // 5, 9 and so on up to 1 + 4 x 7 = 29, so at least 30 sources must exist.
    if (slotIndex + slotCount * (channelsPerSlot - 1) >= g_AudioSourceCount || channelsPerSlot <= 0)
        return false;
    channelCount = channelsPerSlot;
    channels = std::make_unique<SOggChannel[]>(static_cast<size_t>(channelCount));
    commandCopies = std::make_unique<uint8_t[]>(static_cast<size_t>(channelCount));
    for (int32_t i = 0; i < channelCount; ++i) {
        SOggChannel& channel = channels[static_cast<size_t>(i)];
        channel.sourceIndex = slotIndex + slotCount * i;
        channel.source = g_pAudioSources[channel.sourceIndex];
        channel.MakeBuffers();
    }
    // Cleared before the thread starts, or the first pass after an earlier Stop would quit again.
    quit = false;
    started = true;
    if (thread == nullptr)
        thread = new Thread;
    threadRunning = Thread_Start(thread, SlotThread, this, "OggThread", kThreadPriorityTimeCritical);
    return true;
}

void OggThreadSlot::Play(SOggChannel& channel, uint8_t command)
{
    if (channel.state != SOggChannel::kClosed)
        channel.Close(lock);
    channel.state = SOggChannel::kOpening;
    channel.looping = (command & SOggChannel::kLoop) != 0;
    // Play and seek bits together start the sound at the seek position: 0x13 is play, loop and
    // seek. Without the seek bit it starts at 0.
    channel.startPosition = (command & SOggChannel::kSeek) != 0 ? channel.seekPosition : 0;
    if (!channel.Open(errors, lock)) {
        channel.state = SOggChannel::kClosed;
        ScopedLock hold(lock);
        channel.active = false;
        return;
    }
    channel.StartPlayback(errors, lock);
}

bool OggThreadSlot::Pass()
{
    bool quitting = false;
    {
        ScopedLock hold(lock);
        quitting = quit;
        for (int32_t i = 0; i < channelCount; ++i) {
            SOggChannel& channel = channels[static_cast<size_t>(i)];
            // Clearing the command in the same hold that copies it makes it run once, and one
            // posted during the rest of this pass waits for the next.
            commandCopies[static_cast<size_t>(i)] = channel.command;
            channel.sound = channel.pendingSound;
            channel.voice = channel.pendingVoice;
            channel.command = 0;
            // Seconds become whole milliseconds, the fraction dropped: 1.5 gives 1500.
            channel.seekPosition = static_cast<int32_t>(channel.seekTime * 1000.0f);
        }
    }
    if (quitting) {
        ScopedLock hold(lock);
        for (int32_t i = 0; i < channelCount; ++i) {
            SOggChannel& channel = channels[static_cast<size_t>(i)];
            // Close takes the lock again while it is held here, so this relies on a Mutex that its
            // owner can lock twice.
            if (channel.state != SOggChannel::kClosed)
                channel.Close(lock);
            channel.active = false;
        }
        return true;
    }
    for (int32_t i = 0; i < channelCount; ++i) {
        SOggChannel& channel = channels[static_cast<size_t>(i)];
        const uint8_t command = commandCopies[static_cast<size_t>(i)];
        if (channel.state == SOggChannel::kOpening)
            continue;
        if (channel.state == SOggChannel::kOpened) {
            channel.StartPlayback(errors, lock);
            continue;
        }
        if (command == 0 && channel.state == SOggChannel::kClosed)
            continue;
        // Stop counts when it is the whole command; combined with play, the play bit wins and the
        // channel restarts.
        if ((command & SOggChannel::kPlay) != 0 || command == SOggChannel::kStop) {
            if (channel.state != SOggChannel::kClosed)
                channel.Close(lock);
            if (command == SOggChannel::kStop) {
                ScopedLock hold(lock);
                channel.active = false;
            }
        }
        if ((command & SOggChannel::kPlay) != 0)
            Play(channel, command);
        else if ((command & SOggChannel::kSeek) != 0 && channel.state != SOggChannel::kClosed)
            channel.Seek(errors, lock);
        // Also reached right after a play or seek. The state, not the command, decides about
        // looping, so a change made by SetLooping during playback takes effect at the next refill.
        if (channel.state != SOggChannel::kClosed)
            channel.Service(errors, lock, channel.state == SOggChannel::kPlayingLooped);
    }
    return false;
}

void OggThreadSlot::Stop()
{
    if (!started)
        return;
    {
        ScopedLock hold(lock);
        quit = true;
    }
    if (threadRunning)
        Thread_Join(thread);
    else
        Pass();
    // By now the quitting pass has closed the channels, on the worker or, without one, through the
    // direct call above. The thread object stays for the next Start.
    threadRunning = false;
    channels.reset();
    commandCopies.reset();
    channelCount = 0;
    started = false;
}
