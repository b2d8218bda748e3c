/*
 * Collects one player's input bytes during a frame and hands them back unchanged, with no saved
 * state and no rollback. AddLocalInput merges into the pending input, SyncInput copies it out, and
 * AdvanceFrame clears it for the next frame.
 */
#include "net/rollback/core/SinglePlayerBackend.h"

#include <algorithm>
#include <cstring>

int32_t SinglePlayerBackend::AddPlayer(const RollbackPlayer& player, int32_t* handle)
{
    if (player.number != 1)
        return ROLLBACK_INVALID_PLAYER;
    *handle = 0;
    return ROLLBACK_OK;
}

int32_t SinglePlayerBackend::AddLocalInput(int32_t /*handle*/, const uint8_t* bytes, int32_t size)
{
    if (!m_running)
        return ROLLBACK_NOT_RUNNING;
    const int32_t n = std::clamp(size, 0, GAMEINPUT_MAX_BYTES);
    // OR-ing lets several calls in one frame add up: 0x01 followed by 0x04 leaves 0x05.
    for (int32_t i = 0; i < n; ++i)
        m_input.bits[i] |= bytes[i];
    return ROLLBACK_OK;
}

int32_t SinglePlayerBackend::SyncInput(uint8_t* out, int32_t size, int32_t* disconnectFlags)
{
    std::memcpy(out, m_input.bits, static_cast<size_t>(std::clamp(size, 0, GAMEINPUT_MAX_BYTES)));
    *disconnectFlags = 0;
    return ROLLBACK_OK;
}

int32_t SinglePlayerBackend::AdvanceFrame()
{
    ++m_frameCount;
    m_input.Clear();
    return ROLLBACK_OK;
}

int32_t SinglePlayerBackend::SyncOnFrame(int32_t /*unused*/)
{
    return ROLLBACK_OK;
}
