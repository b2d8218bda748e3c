// The ring of the most recent saved game states: every frame's state with
// its checksum, so that a backend can go back to any of the last 22 frames.
#pragma once

#include "net/rollback/core/SessionListener.h"

#include <cstdint>
#include <vector>

constexpr int32_t kSavedFrameCount = 22;

struct SavedFrame
{
    // The buffers keep their capacity from one use of the entry to the next.
    std::vector<uint8_t> state;
    std::vector<int32_t> ids;
    int32_t frame = -1;
    uint32_t checksum = 0;
};

struct SyncConfig
{
    SessionListener* listener = nullptr;
    int32_t predictionFrames = 8;
};

class Sync
{
public:
    virtual ~Sync() = default;

    void Init(const SyncConfig& config);
    // The next frame, saved.
    void IncrementFrame();
    void SaveCurrentFrame();
    // Puts the state of a frame still in the ring back; a frame that is no
    // longer there is an assertion failure.
    void LoadFrame(int32_t frame);

    const SavedFrame& GetLastSavedFrame() const;
    const SavedFrame& Entry(int32_t frame) const { return m_ring[Slot(frame)]; }
    int32_t FrameCount() const { return m_frameCount; }

private:
    static int32_t Slot(int32_t frame) { return ((frame % kSavedFrameCount) + kSavedFrameCount) % kSavedFrameCount; }

    SyncConfig m_config;
    SavedFrame m_ring[kSavedFrameCount];
    int32_t m_lastSavedFrame = -1;
    int32_t m_frameCount = 0;
};
