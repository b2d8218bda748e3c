/*
 * Keeps game states in a ring indexed by frame modulo 22, filled and restored through the
 * listener. LoadFrame also moves the current frame number back, so the IncrementFrame calls that
 * follow save over the later frames again.
 */
#include "net/rollback/core/Sync.h"

#include "net/rollback/core/Checksum.h"
#include "net/rollback/core/RollbackLog.h"

void Sync::Init(const SyncConfig& config)
{
    m_config = config;
    m_frameCount = 0;
}

void Sync::IncrementFrame()
{
    ++m_frameCount;
    SaveCurrentFrame();
}

void Sync::SaveCurrentFrame()
{
    SavedFrame& entry = m_ring[Slot(m_frameCount)];
    entry.state.clear();
    entry.ids.clear();
    entry.frame = m_frameCount;
    m_config.listener->SaveGameState(entry.state, entry.ids);
    entry.checksum = Checksum_Fletcher32(entry.state.data(), entry.state.size());
    Rollback_Log("=== Saved frame info %d (size: %d  checksum: %08x).\n", entry.frame,
                 static_cast<int>(entry.state.size()), entry.checksum);
    m_lastSavedFrame = m_frameCount;
}

void Sync::LoadFrame(int32_t frame)
{
    SavedFrame* state = &m_ring[Slot(frame)];
    // Frames 22 apart share a slot, so the stored number tells whether the wanted one is still
    // there: saving frame 25 replaces frame 3.
    ROLLBACK_ASSERT(state->frame == frame);
    Rollback_Log("=== Loading frame info %d (size: %d  checksum: %08x).\n", frame,
                 static_cast<int>(state->state.size()), state->checksum);
    ROLLBACK_ASSERT_AS(!state->state.empty(), "state->state && state->state_size");
    m_config.listener->LoadGameState(state->state, state->ids);
    m_frameCount = state->frame;
    m_lastSavedFrame = state->frame;
}

const SavedFrame& Sync::GetLastSavedFrame() const
{
    return m_ring[Slot(m_lastSavedFrame)];
}
