// The runner's side of the session library: saves, loads, advances and
// diagnoses game frames for the backend, and takes its events.
#pragma once

#include "net/rollback/core/SessionListener.h"

namespace Rollback
{
class VrSessionListener final : public SessionListener
{
public:
    // Frame, room index, the managed instances, the previous input of all
    // players and the simulation's random stream.
    bool SaveGameState(std::vector<uint8_t>& state, std::vector<int32_t>& ids) override;
    // zlib, as buffers compress.
    bool CompressState(const std::vector<uint8_t>& state, std::vector<uint8_t>& out) override;
    bool LoadGameState(const std::vector<uint8_t>& state, const std::vector<int32_t>& ids) override;
    bool DecompressState(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out) override;
    bool LogGameState(const char* name, const uint8_t* bytes, int32_t size) override;
    bool DiffGameStates(const uint8_t* base, int32_t baseSize, const uint8_t* rollback, int32_t rollbackSize) override;
    bool OnAdvanceFrame() override;
    bool OnEvent(const SessionEvent& event) override;
    bool AllPlayersReady() override;
};
} // namespace Rollback

SessionListener* Rollback_GetListener();
