// The one-player backend: the local input passes straight through.
#pragma once

#include "net/rollback/core/Backend.h"
#include "net/rollback/core/GameInput.h"

// Accepts only player number 1, gives it handle 0 and ignores the handle in later calls. The
// confirmed frame is simply the count of advanced frames, since nothing here ever simulates a
// frame again.
class SinglePlayerBackend : public LocalBackend
{
public:
    SinglePlayerBackend(SessionListener* listener, bool manualStart, bool usePrefs)
        : LocalBackend(listener, manualStart, usePrefs)
    {
    }

    int32_t AddPlayer(const RollbackPlayer& player, int32_t* handle) override;
    int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) override;
    int32_t SyncInput(uint8_t* out, int32_t size, int32_t* disconnectFlags) override;
    int32_t AdvanceFrame() override;
    int32_t SyncOnFrame(int32_t unused) override;
    int32_t GetConfirmedFrame() override { return m_frameCount; }

private:
    // Starts at -1, so the first AdvanceFrame makes the confirmed frame 0.
    int32_t m_frameCount = -1;
    GameInput m_input;
};
