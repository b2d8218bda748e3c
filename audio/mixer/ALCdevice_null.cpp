/*
 * Mixes audio against a clock without sending it to any output, so sources advance as if they were
 * heard. The thread sets the start time, then repeatedly mixes the blocks that have fallen due and
 * sleeps briefly when there are none.
 */
#include "audio/mixer/ALCdevice_null.h"

#include "audio/mixer/Mixer_Format.h"
#include "audio/mixer/Mixer_MixBlock.h"
#include "base/memory/MemoryManager.h"

namespace
{
constexpr int64_t kMicrosecondsPerSecond = 1000000;
} // namespace

ALCdevice_null::~ALCdevice_null()
{
    // The thread mixes into the buffer, so it must end before the buffer is freed. The stop
    // request is not made here but through RequestThreadStop.
    Thread_Join(&m_thread);
    MemoryManager::Free(m_pMixBuffer);
}

void ALCdevice_null::StartThread()
{
    Thread_Start(&m_thread, ThreadMain, this, "ALCdevice_null thread", kThreadPriorityNormal);
}

void ALCdevice_null::RequestThreadStop()
{
    m_thread.RequestStop();
}

void ALCdevice_null::BeginPacing(int64_t start)
{
    // Allocated once, for the format and updateSize of that moment: 1600 frames of 16-bit stereo
    // take 6400 bytes.
    if (m_pMixBuffer == nullptr) {
        const uint64_t bytes =
            static_cast<uint64_t>(Mixer_BytesPerSample(format)) * Mixer_ChannelCount(format) * updateSize;
        m_pMixBuffer = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, true));
    }
    m_blockStart = start;
}

uint32_t ALCdevice_null::MixDueBlocks(int64_t now)
{
    // A zero frequency would divide by zero below, and a zero updateSize would never use up the
    // backlog.
    if (frequency == 0 || updateSize == 0)
        return 0;
    // At 48000 Hz, 100000 microseconds make 4800 frames, or three blocks of 1600.
    int64_t due = (now - m_blockStart) * frequency / kMicrosecondsPerSecond;
    uint32_t mixed = 0;
    // After a long stall the backlog can be many seconds of mixing; a device
    // that is closing drops it, so that shutdown does not wait on silence.
    while (due >= updateSize && !m_thread.StopRequested()) {
        Mixer_MixBlock(this, m_pMixBuffer, updateSize, clock);
        Mixer_AdvanceSources(this, updateSize);
        // Moves on by the block's length rather than to now, so a partial block still counts next
        // time.
        m_blockStart += static_cast<int64_t>(updateSize) * kMicrosecondsPerSecond / frequency;
        due -= updateSize;
        ++mixed;
    }
    return mixed;
}

int64_t ALCdevice_null::ThreadMain(Thread* thread)
{
    auto* device = static_cast<ALCdevice_null*>(thread->data);
    device->BeginPacing(device->clock());
    while (!thread->StopRequested()) {
        if (device->MixDueBlocks(device->clock()) == 0)
            Thread_Sleep(1);
    }
    return 0;
}
