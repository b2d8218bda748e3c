// The local sync test: every player runs here, the others on random input;
// every frame is saved, rolled back once, simulated again and its checksum
// compared with the first run's, so that simulation that is not
// deterministic shows on the frame it happens.
#pragma once

#include "net/rollback/core/Backend.h"
#include "net/rollback/core/GameInput.h"
#include "net/rollback/core/Sync.h"

#include <vector>

class SyncTestBackend : public LocalBackend
{
public:
    SyncTestBackend(SessionListener* listener, const char* gameName, int32_t playerCount, int32_t inputSize,
                    bool manualStart, bool usePrefs);

    int32_t AddPlayer(const RollbackPlayer& player, int32_t* handle) override;
    int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) override;
    int32_t SyncInput(uint8_t* out, int32_t size, int32_t* disconnectFlags) override;
    int32_t AdvanceFrame() override;
    int32_t SetRandomInput(bool on) override;
    int32_t SyncOnFrame(int32_t unused) override;
    int32_t SetPlayerPrefs(const uint8_t* bytes, uint32_t size, int32_t player) override;
    int32_t GetConfirmedFrame() override;

private:
    int32_t CurrentFrame() const { return m_sync.FrameCount(); }
    // Dumps and diffs the two runs of frame, then ends the session.
    void ReportMismatch(int32_t frame, uint32_t resimulated);

    Sync m_sync;
    int32_t m_playerCount;
    int32_t m_inputSize;
    std::vector<GameInput> m_currentInputs;
    std::vector<GameInput> m_lastInputs;
    std::vector<GameInput> m_savedInputs;
    bool m_randomInput = true;
    bool m_rollingBack = false;
    int32_t m_verifiedFrame = 0;
    int32_t m_syncFrame = -1;
    int32_t m_lastFrame = 0;
    uint32_t m_savedChecksum = 0;
    std::vector<uint8_t> m_savedState;
};
