// The one door between the session library and the runner: what a backend
// and the saved-frame ring ask of the game, and the events they report.
#pragma once

#include <cstdint>
#include <vector>

enum SessionEventCode : int32_t
{
    SESSION_CONNECTED = 1000,
    SESSION_SYNCHRONIZING = 1001,
    SESSION_SYNCHRONIZED = 1002,
    SESSION_RUNNING = 1003,
    SESSION_DISCONNECTED = 1004,
    SESSION_TIMESYNC = 1005,
    SESSION_INTERRUPTED = 1006,
    SESSION_RESUMED = 1007,
    SESSION_GAME_FULL = 1008,
    SESSION_PLAYER_INFO = 1009,
    SESSION_CLIENT_UNSUPPORTED = 1010,
    SESSION_PROTOCOL_UNSUPPORTED = 1011,
    SESSION_GAME_ENDED = 1012,
    SESSION_CHAT = 1013,
    SESSION_PREFS = 1014,
    SESSION_LATENCY_TOO_HIGH = 1015,
    SESSION_PLAYER_JOINED = 1016,
};

constexpr int32_t kPlayerPrefsBytes = 800;
constexpr int32_t kChatTextBytes = 128;

struct SessionEvent
{
    int32_t code = 0;
    int32_t first = 0;
    int32_t second = 0;
    union
    {
        int32_t third;
        uint8_t data[kPlayerPrefsBytes];
        char text[kChatTextBytes];
    } payload = {};
};

class SessionListener
{
public:
    virtual ~SessionListener() = default;
    // The current game state into state (its bytes) and ids (the saved
    // instances' ids, kept beside the state and outside its checksum).
    virtual bool SaveGameState(std::vector<uint8_t>& state, std::vector<int32_t>& ids) = 0;
    // A state squeezed for the wire, and back; false when it cannot be.
    virtual bool CompressState(const std::vector<uint8_t>& state, std::vector<uint8_t>& out) = 0;
    virtual bool LoadGameState(const std::vector<uint8_t>& state, const std::vector<int32_t>& ids) = 0;
    virtual bool DecompressState(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out) = 0;
    virtual bool LogGameState(const char* name, const uint8_t* bytes, int32_t size) = 0;
    virtual bool DiffGameStates(const uint8_t* base, int32_t baseSize, const uint8_t* rollback,
                                int32_t rollbackSize) = 0;
    virtual bool OnAdvanceFrame() = 0;
    virtual bool OnEvent(const SessionEvent& event) = 0;
    // Whether every player can be shown (the game is running, or each has
    // its information and a loaded avatar).
    virtual bool AllPlayersReady() = 0;
};
