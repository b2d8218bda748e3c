/*
 * Checks that the game simulates deterministically by running a frame twice and comparing the
 * checksums of the two results. SyncInput hands out the inputs and AdvanceFrame saves the state
 * they led to; AdvanceFrame then loads the last verified frame and calls the listener's
 * OnAdvanceFrame, which has to come back through SyncInput and AdvanceFrame. m_rollingBack marks
 * that nested pass, which replays the saved inputs and returns before it could start another
 * rollback.
 */
#include "net/rollback/core/SyncTestBackend.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
// A debugger that traces the process gets a break on a mismatch; nobody
// else does.
bool TracerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // "TracerPid:" is 10 characters long and atoi skips the whitespace after it, so the number
    // read is 0 when nothing traces the process. If the file cannot be opened the loop ends at
    // once and the answer is false.
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::atoi(line.c_str() + 10) != 0;
    return false;
}

void BreakIfTraced()
{
    if (TracerAttached())
        std::raise(SIGTRAP);
}
} // namespace

// The input vectors are sized from m_playerCount, which is declared before them in the class and
// therefore initialised first; that order has to stay.
SyncTestBackend::SyncTestBackend(SessionListener* listener, const char* /*gameName*/, int32_t playerCount,
                                 int32_t inputSize, bool manualStart, bool usePrefs)
    : LocalBackend(listener, manualStart, usePrefs)
    , m_playerCount(std::max(playerCount, 0))
    , m_inputSize(std::clamp(inputSize, 0, GAMEINPUT_MAX_BYTES))
    , m_currentInputs(static_cast<size_t>(m_playerCount))
    , m_lastInputs(static_cast<size_t>(m_playerCount))
    , m_savedInputs(static_cast<size_t>(m_playerCount))
{
    m_sync.Init(SyncConfig{listener, 8});
}

int32_t SyncTestBackend::AddPlayer(const RollbackPlayer& player, int32_t* handle)
{
    if (player.number < 1 || player.number > m_playerCount)
        return ROLLBACK_INVALID_PLAYER;
    *handle = player.number - 1;
    return ROLLBACK_OK;
}

int32_t SyncTestBackend::AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size)
{
    if (!m_running)
        return ROLLBACK_NOT_RUNNING;
    if (handle < 0 || handle >= m_playerCount)
        return ROLLBACK_INVALID_PLAYER;
    const int32_t n = std::clamp(size, 0, GAMEINPUT_MAX_BYTES);
    for (int32_t i = 0; i < n; ++i)
        m_currentInputs[static_cast<size_t>(handle)].bits[i] |= bytes[i];
    return ROLLBACK_OK;
}

int32_t SyncTestBackend::SyncInput(uint8_t* out, int32_t size, int32_t* disconnectFlags)
{
    if (m_rollingBack) {
        m_lastInputs = m_savedInputs;
    } else {
        // No AdvanceFrame leads into frame 0, so its state is saved here instead of by
        // IncrementFrame.
        if (CurrentFrame() == 0)
            m_sync.SaveCurrentFrame();
        // Overwrites whatever AddLocalInput collected for handles 1 and up; handle 0 keeps its
        // real input.
        if (m_randomInput && m_playerCount >= 2)
            for (int32_t i = 1; i < m_playerCount; ++i)
                for (int32_t b = 0; b < m_inputSize; ++b)
                    m_currentInputs[static_cast<size_t>(i)].bits[b] = static_cast<uint8_t>(std::rand());
        m_lastInputs = m_currentInputs;
    }
    for (int32_t i = 0; i < m_playerCount; ++i) {
        const int32_t offset = i * m_inputSize;
        // A player whose block would pass the end of out is skipped: with 4-byte inputs and a size
        // of 10, players 0 and 1 are copied and player 2 is not.
        if (offset + m_inputSize <= size)
            std::memcpy(out + offset, m_lastInputs[static_cast<size_t>(i)].bits, static_cast<size_t>(m_inputSize));
    }
    *disconnectFlags = 0;
    return ROLLBACK_OK;
}

int32_t SyncTestBackend::AdvanceFrame()
{
    const int32_t before = CurrentFrame();
    m_sync.IncrementFrame();
    for (GameInput& input : m_currentInputs)
        input.Clear();
    if (m_rollingBack)
        return ROLLBACK_OK;

    const int32_t frame = CurrentFrame();
    m_lastFrame = frame;
    // m_currentInputs has just been cleared, so the replay takes the inputs that SyncInput last
    // handed out.
    m_savedInputs = m_lastInputs;
    const SavedFrame& saved = m_sync.GetLastSavedFrame();
    // A copy is needed because the replay saves the same frame into the same ring slot.
    m_savedState = saved.state;
    m_savedChecksum = saved.checksum;
    // A room change falls between these frames: there is nothing to compare.
    if (before == m_syncFrame || before == m_syncFrame + 1) {
        // SyncOnFrame at frame 10 exempts the steps out of 10 and 11. As m_syncFrame starts at -1,
        // the step out of frame 0 is passed over too. Marking the frame as verified makes the next
        // rollback start from here, not from before the room change.
        m_verifiedFrame = frame;
        return ROLLBACK_OK;
    }
    if (m_verifiedFrame >= frame)
        return ROLLBACK_OK;

    // The verified frame is normally the one just before, so one OnAdvanceFrame brings the count
    // back: at frame 8, frame 7 is loaded and simulated once.
    m_sync.LoadFrame(m_verifiedFrame);
    m_rollingBack = true;
    m_listener->OnAdvanceFrame();
    if (CurrentFrame() != m_lastFrame) {
        std::fprintf(stderr, "Frame number %d does not match saved frame number %d\n", CurrentFrame(), m_lastFrame);
        BreakIfTraced();
    }
    // The nested AdvanceFrame saved the frame again, so the last entry now holds the second run's
    // result.
    const uint32_t resimulated = m_sync.GetLastSavedFrame().checksum;
    if (resimulated != m_savedChecksum)
        ReportMismatch(frame, resimulated);
    m_verifiedFrame = frame;
    m_rollingBack = false;
    return ROLLBACK_OK;
}

void SyncTestBackend::ReportMismatch(int32_t frame, uint32_t resimulated)
{
    // The second run is read straight from the ring and the first from the copy in m_savedState,
    // so this has to run before another frame is saved.
    const SavedFrame& again = m_sync.GetLastSavedFrame();
    const auto savedSize = static_cast<int32_t>(m_savedState.size());
    const auto againSize = static_cast<int32_t>(again.state.size());
    m_listener->LogGameState("state-original.log", m_savedState.data(), savedSize);
    m_listener->LogGameState("state-rollback.log", again.state.data(), againSize);
    m_listener->DiffGameStates(m_savedState.data(), savedSize, again.state.data(), againSize);
    std::fprintf(stderr, "Checksum for frame %d does not match saved (%u != %u)\n", frame, resimulated,
                 m_savedChecksum);
    BreakIfTraced();
    // The game cannot be trusted past this frame: the session ends.
    SessionEvent ended;
    ended.code = SESSION_GAME_ENDED;
    std::snprintf(ended.payload.text, sizeof ended.payload.text, "sync test checksum mismatch on frame %d", frame);
    Post(ended);
}

int32_t SyncTestBackend::SetRandomInput(bool on)
{
    m_randomInput = on;
    return ROLLBACK_OK;
}

int32_t SyncTestBackend::SyncOnFrame(int32_t /*unused*/)
{
    m_syncFrame = CurrentFrame();
    return ROLLBACK_OK;
}

int32_t SyncTestBackend::SetPlayerPrefs(const uint8_t* bytes, uint32_t size, int32_t player)
{
    return PostPrefs(bytes, size, player);
}

int32_t SyncTestBackend::GetConfirmedFrame()
{
    // With the count at 5 the normal pass answers 4, because 5 has yet to be replayed; during the
    // replay the count itself is the answer. The floor of 0 covers frame 0.
    return std::max(m_rollingBack ? CurrentFrame() : CurrentFrame() - 1, 0);
}
