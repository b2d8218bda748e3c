// The silent output device: mixes fixed blocks on a clock-paced thread and
// discards them, so sources advance and end on time without sound.
#pragma once

#include "audio/mixer/ALCdevice.h"
#include "base/threads/Thread.h"

class ALCdevice_null : public ALCdevice_struct
{
public:
    ALCdevice_null() = default;
    ~ALCdevice_null() override;

    void StartThread() override;
    void RequestThreadStop() override;

    // Pacing without the thread: BeginPacing sets the time of the first
    // block; MixDueBlocks mixes every block due by now, back to back after
    // a stall, and returns how many it mixed; none once a stop was
    // requested.
    void BeginPacing(int64_t start);
    uint32_t MixDueBlocks(int64_t now);

private:
    static int64_t ThreadMain(Thread* thread);

    Thread m_thread;
    uint8_t* m_pMixBuffer = nullptr;
    int64_t m_blockStart = 0; // microseconds
};
