// The engine of one rollback session as the session handle sees it. The
// operations answer result codes; the base answers "not supported" for all
// but the polling and frame operations.
#pragma once

#include "net/rollback/core/SessionListener.h"

#include <cstdint>

enum RollbackResult : int32_t
{
    ROLLBACK_OK = 0,
    ROLLBACK_INVALID_PLAYER = 3,
    ROLLBACK_UNSUPPORTED = 5,
    ROLLBACK_NOT_RUNNING = 6,
    ROLLBACK_NOT_ALLOWED = 11,
    ROLLBACK_PREFS_TOO_LARGE = 14,
};

enum RollbackPlayerType : int32_t
{
    ROLLBACK_PLAYER_LOCAL = 0,
    ROLLBACK_PLAYER_OTHER = 1,
};

struct RollbackPlayer
{
    int32_t type = ROLLBACK_PLAYER_LOCAL;
    int32_t number = 1; // from 1
};

class Backend
{
public:
    virtual ~Backend() = default;
    virtual int32_t Poll() { return ROLLBACK_OK; }
    virtual int32_t AddPlayer(const RollbackPlayer& player, int32_t* handle) = 0;
    virtual int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t size) = 0;
    virtual int32_t SyncInput(uint8_t* out, int32_t size, int32_t* disconnectFlags) = 0;
    virtual int32_t AdvanceFrame() { return ROLLBACK_OK; }
    virtual int32_t SetFrameDelay(int32_t /*frames*/) { return ROLLBACK_UNSUPPORTED; }
    virtual int32_t SetRandomInput(bool /*on*/) { return ROLLBACK_UNSUPPORTED; }
    virtual int32_t SyncOnFrame(int32_t /*unused*/) { return ROLLBACK_UNSUPPORTED; }
    virtual int32_t StartGame() { return ROLLBACK_UNSUPPORTED; }
    virtual int32_t SendChat(const char* /*text*/, int32_t /*recipient*/) { return ROLLBACK_UNSUPPORTED; }
    virtual int32_t SetPlayerPrefs(const uint8_t* /*bytes*/, uint32_t /*size*/, int32_t /*player*/)
    {
        return ROLLBACK_UNSUPPORTED;
    }
    virtual int32_t SetLocalPrefs(const uint8_t* /*bytes*/, uint32_t /*size*/) { return ROLLBACK_UNSUPPORTED; }
    virtual int32_t SetExtraLatency(int32_t /*latency*/) { return ROLLBACK_UNSUPPORTED; }
    virtual int32_t GetConfirmedFrame() { return -1; }
};

// What both backends of this build share: the start gate (manual start and
// preferences), preferences, chat and the running flag.
class LocalBackend : public Backend
{
public:
    LocalBackend(SessionListener* listener, bool manualStart, bool usePrefs)
        : m_listener(listener), m_manualStart(manualStart), m_usePrefs(usePrefs)
    {
    }

    // Starts the game (event 1003) once nothing holds it back.
    int32_t Poll() override;
    int32_t StartGame() override;
    int32_t SendChat(const char* text, int32_t recipient) override;
    int32_t SetLocalPrefs(const uint8_t* bytes, uint32_t size) override;
    bool Running() const { return m_running; }

protected:
    int32_t PostPrefs(const uint8_t* bytes, uint32_t size, int32_t player);
    void Post(const SessionEvent& event) { m_listener->OnEvent(event); }

    SessionListener* m_listener;
    bool m_manualStart;
    bool m_usePrefs;
    bool m_prefsSent = false;
    bool m_startRequested = false;
    bool m_running = false;
};
