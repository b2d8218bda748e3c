// A game for the session library alone: its state is a frame counter and a
// value; the frame advance runs the backend's input and frame steps as the
// runner does. A frame may be made to come out differently on its second
// run, as simulation that reads the wall clock would.
#pragma once

#include "net/rollback/core/Backend.h"
#include "net/rollback/core/SessionListener.h"

#include <cstring>
#include <vector>

class FakeGame : public SessionListener
{
public:
    bool SaveGameState(std::vector<uint8_t>& state, std::vector<int32_t>& ids) override
    {
        ++saves;
        state.resize(sizeof frame + sizeof value);
        std::memcpy(state.data(), &frame, sizeof frame);
        std::memcpy(state.data() + sizeof frame, &value, sizeof value);
        ids.assign(1, 100001);
        return true;
    }
    bool CompressState(const std::vector<uint8_t>&, std::vector<uint8_t>&) override { return false; }
    bool DecompressState(const std::vector<uint8_t>&, std::vector<uint8_t>&) override { return false; }
    bool AllPlayersReady() override { return true; }
    bool LoadGameState(const std::vector<uint8_t>& state, const std::vector<int32_t>&) override
    {
        ++loads;
        std::memcpy(&frame, state.data(), sizeof frame);
        std::memcpy(&value, state.data() + sizeof frame, sizeof value);
        return true;
    }
    bool LogGameState(const char* name, const uint8_t*, int32_t) override
    {
        logged.emplace_back(name);
        return false;
    }
    bool DiffGameStates(const uint8_t*, int32_t, const uint8_t*, int32_t) override
    {
        diffs.push_back(frame);
        return true;
    }
    bool OnAdvanceFrame() override
    {
        std::vector<uint8_t> inputs(static_cast<size_t>(inputBytes), 0);
        int32_t flags = 0;
        backend->SyncInput(inputs.data(), inputBytes, &flags);
        lastInputs = inputs;
        ++frame;
        ++runs[static_cast<size_t>(frame)];
        value += inputs.empty() ? 1 : inputs[0] + 1;
        // The second run of the frame sees another "clock".
        if (frame == unstableFrame && runs[static_cast<size_t>(frame)] > 1)
            value += 1000;
        backend->AdvanceFrame();
        return true;
    }
    bool OnEvent(const SessionEvent& event) override
    {
        events.push_back(event);
        return true;
    }

    Backend* backend = nullptr;
    int32_t inputBytes = 0;
    int32_t frame = 0;
    int32_t value = 0;
    int32_t unstableFrame = -1;
    int32_t saves = 0;
    int32_t loads = 0;
    std::vector<int32_t> runs = std::vector<int32_t>(64, 0);
    std::vector<uint8_t> lastInputs;
    std::vector<const char*> logged;
    std::vector<int32_t> diffs;
    std::vector<SessionEvent> events;
};
