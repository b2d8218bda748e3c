// A worker slot of the Ogg layer: a share of the streamed channels and the
// thread that serves them every 16 ms (or the main thread, when no thread
// could be started).
#pragma once

#include "audio/OggErrorText.h"
#include "audio/SOggChannel.h"

#include <cstdint>
#include <memory>

class Mutex;
struct Thread;

struct OggThreadSlot
{
    OggThreadSlot();
    ~OggThreadSlot();
    OggThreadSlot(const OggThreadSlot&) = delete;
    OggThreadSlot& operator=(const OggThreadSlot&) = delete;

    // Binds channel i to source slotIndex + slotCount x i and starts the
    // thread; false when the last channel would need a missing source.
    bool Start(int32_t slotCount, int32_t channelsPerSlot);
    // One service pass over the channels; true once the slot is told to quit.
    bool Pass();
    // Asks the thread to quit, waits for it and frees the channels.
    void Stop();

    int64_t lastPoll = 0;
    OggErrorText errors;
    bool quit = false;
    bool started = false;
    std::unique_ptr<SOggChannel[]> channels;
    int32_t channelCount = 0;
    int32_t slotIndex = 0;
    std::unique_ptr<uint8_t[]> commandCopies;
    Mutex* lock = nullptr;
    Thread* thread = nullptr;
    bool threadRunning = false;

private:
    void Play(SOggChannel& channel, uint8_t command);
};
