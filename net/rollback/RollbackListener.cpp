/*
 * Serves the session backend's callbacks by packing game state into bytes and restoring it, and by
 * passing frame advances and events on to the session code. Saving and loading are mirror images:
 * frame, room index, instances, previous input and random state are written and read in the same
 * order, so a change to one needs the same change in the other. Compression and decompression
 * share one helper that runs the bytes through a temporary buffer. The listener holds no state of
 * its own and works on the shared session and input records.
 */
#include "net/rollback/RollbackListener.h"

#include "net/rollback/RollbackDiff.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackSession.h"
#include "net/rollback/RollbackState.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "base/support/Random.h"
#include "runtime/rollback/Run_Rollback.h"
#include "runtime/buffers/Buffer_Standard.h"
#include "runtime/buffers/SaveReader.h"
#include "base/memory/MemoryManager.h"
#include "world/rooms/Room_Life.h"

#include <climits>
#include <cstring>

namespace
{
// Appends the raw bytes of value, so T must be trivially copyable and hold no pointers that need
// to outlive the state.
template <typename T>
void Put(std::vector<uint8_t>& out, const T& value)
{
    const size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

// The bytes in a fixed buffer, through one of its whole-buffer transforms;
// false when that yields nothing.
template <typename Transform>
bool ThroughBuffer(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out, Transform transform)
{
    // Clearing first leaves out empty on each false return, and means that bytes and out must be
    // different vectors.
    out.clear();
    // Buffer sizes are int32_t, so a larger vector is refused before the narrowing cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
        return false;
    const auto size = static_cast<int32_t>(bytes.size());
    Buffer_Standard buffer(size, BUFFER_FIXED, 1);
    buffer.WriteBlock(bytes.data(), 1, size);
    int32_t length = 0;
    uint8_t* block = transform(buffer, length);
    if (block == nullptr || length <= 0) {
        MemoryManager::Free(block);
        return false;
    }
    // The transform's block belongs to this function: it is copied into out and then freed.
    out.assign(block, block + length);
    MemoryManager::Free(block);
    return true;
}

// An avatar still being fetched is the 1 x 1 placeholder sprite.
bool AvatarLoaded(int32_t sprite)
{
    const CSprite* data = Sprite_Exists(sprite) ? Sprite_Data(sprite) : nullptr;
    return data != nullptr && !(data->width == 1 && data->height == 1);
}
} // namespace

namespace Rollback
{
bool VrSessionListener::SaveGameState(std::vector<uint8_t>& state, std::vector<int32_t>& ids)
{
    state.clear();
    Put(state, static_cast<uint64_t>(Rollback_Session().currentFrame));
    Put(state, Room_CurrentIndex());
    if (!Rollback_SaveInstances(state, ids))
        return false;
    const std::vector<uint8_t>& input = RollbackInput_AllPrevious();
    state.insert(state.end(), input.begin(), input.end());
    RandomState random{};
    Random_GetState(&random);
    Put(state, random);
    return true;
}

bool VrSessionListener::LoadGameState(const std::vector<uint8_t>& state, const std::vector<int32_t>& ids)
{
    SaveReader reader(state.data(), state.size());
    reader.SetPart("rollback state");
    const auto frame = static_cast<int64_t>(reader.U64());
    reader.I32(); // the room: the state applies to the current room
    std::vector<uint8_t>& input = RollbackInput_AllPrevious();
    // The restore judges deferred destructions against the frame it restores.
    const int64_t previousFrame = Run_GetRollbackFrame();
    Run_SetRollbackFrame(frame);
    // The last argument is the size of what follows the instances: the previous input and the
    // random state.
    if (!reader.Ok() || !Rollback_LoadInstances(reader, ids, input.size() + sizeof(RandomState))) {
        Run_SetRollbackFrame(previousFrame);
        return false;
    }
    Rollback_Session().currentFrame = frame;
    // The input is read into the existing vector, so its size must match the one at saving or the
    // random state is read from the wrong offset.
    reader.Block(input.data(), input.size());
    RandomState random{};
    if (reader.Block(&random, sizeof random))
        Random_SetState(&random);
    return reader.Ok();
}

bool VrSessionListener::CompressState(const std::vector<uint8_t>& state, std::vector<uint8_t>& out)
{
    return ThroughBuffer(state, out, [](IBuffer& b, int32_t& length) {
        return b.Compress(0, b.m_usedSize, &length);
    });
}

bool VrSessionListener::DecompressState(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out)
{
    return ThroughBuffer(packed, out, [](IBuffer& b, int32_t& length) { return b.Decompress(&length); });
}

bool VrSessionListener::AllPlayersReady()
{
    // Avatars only hold back the start; once the session runs, the answer stays true. With no
    // players the loop finds nothing to wait for.
    const RollbackSession& session = Rollback_Session();
    if (session.running)
        return true;
    for (const auto& [player, instance] : session.players) {
        const auto info = session.info.find(player);
        if (info == session.info.end() || !AvatarLoaded(info->second.avatarSprite))
            return false;
    }
    return true;
}

bool VrSessionListener::LogGameState(const char* /*name*/, const uint8_t* bytes, int32_t size)
{
    Rollback_LogGameState(bytes, size);
    return false;
}

bool VrSessionListener::DiffGameStates(const uint8_t* base, int32_t baseSize, const uint8_t* rollback,
                                       int32_t rollbackSize)
{
    Rollback_StateDiff(base, baseSize, rollback, rollbackSize);
    return true;
}

bool VrSessionListener::OnAdvanceFrame()
{
    return Rollback_AdvanceFrame();
}

bool VrSessionListener::OnEvent(const SessionEvent& event)
{
    Rollback_OnEvent(event);
    return true;
}
} // namespace Rollback

SessionListener* Rollback_GetListener()
{
    // One listener serves every backend, which gets a plain pointer to this static and must not
    // delete it.
    static Rollback::VrSessionListener s_listener;
    return &s_listener;
}
