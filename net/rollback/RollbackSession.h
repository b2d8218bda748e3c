// The rollback session as scripts and the frame loop see it: settings that
// outlive a session, the one session with its backend, the step that
// replaces the normal step while the session exists, the advance of one
// simulated frame, player objects, and the effects of session events.
#pragma once

#include "base/support/Random.h"
#include "net/rollback/core/Backend.h"
#include "runtime/code/RValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct RunStepContext;
class CInstance;

enum RollbackSessionKind : int32_t
{
    ROLLBACK_ONE_PLAYER = 0,
    ROLLBACK_SYNC_TEST = 1,
    ROLLBACK_MULTIPLAYER = 2,
    ROLLBACK_NO_SESSION = 3,
};

struct PlayerPrefs
{
    uint32_t size = 0;
    uint8_t valid = 0;
    uint8_t data[kPlayerPrefsBytes] = {};
};

struct PlayerInfo
{
    int32_t index = 0;
    std::string name;
    std::string avatarUrl;
    int32_t avatarSprite = -1;
    std::string status;
    bool guest = false;
    std::string userId;
};

struct RollbackSettings
{
    int32_t playerObject = -1;
    std::string playerLayer;
    int32_t frameDelay = -1;
    int32_t extraLatency = 0;
    bool displayEvents = true;
    bool useRandomInput = true;
    bool manualStart = false;
    bool lateJoinAllowed = false;
    bool usePlayerPrefs = false;
    PlayerPrefs defaultPrefs;
    std::string apiHost = "api.brawlmark.invalid";
    std::string frontendHost = "play.brawlmark.invalid";
};

struct RollbackSession
{
    int32_t kind = ROLLBACK_NO_SESSION;
    bool created = false;
    bool ended = false;
    bool connected = false;
    bool running = false;
    bool lateJoin = false;
    bool startEventFired = false;
    bool playersNeedCreating = true;
    int32_t playerCount = 0;
    int32_t localPlayer = -1;
    int32_t randomSeed = 0;
    int64_t currentFrame = 0;
    int64_t eventId = 0;
    RValue eventParam{}; // a struct kept as a collector root, or null
    int64_t wakeUpTime = 0;
    std::unique_ptr<Backend> backend;
    std::map<int32_t, int32_t> players; // player index -> instance id, -1 until made
    std::map<int32_t, PlayerInfo> info;
    std::map<int32_t, PlayerPrefs> prefs;
    // The simulation draws from its own random stream.
    RandomState simulationRandom{};
};

RollbackSettings& Rollback_Settings();
RollbackSession& Rollback_Session();

// rollback_create_game; self is the calling instance (null for none).
void Rollback_CreateGame(CInstance* self, int32_t playerCount, bool syncTest);
void Rollback_LeaveGame();
// Puts the session and the settings it clears back to their start.
void Rollback_Reset();

void Rollback_StepOverride(RunStepContext* context);
// One simulated frame; true when it ran.
bool Rollback_AdvanceFrame();
// The effects of a session event, and its delivery to scripts.
void Rollback_OnEvent(const SessionEvent& event);
// The confirmed frame; -1 without a session.
int32_t Rollback_ConfirmedFrame();

// The text after the first "=" of the first program argument (from index 1)
// that begins with key and holds a "="; empty when none does.
std::string Rollback_GetCommandLineValue(const char* key);

void Rollback_EnsurePlayerInfo(int32_t index, bool guest);
// Encodes a value into a preferences record; false (error reported) when it
// cannot be encoded or does not fit.
bool Rollback_PrefsFromValue(const RValue* value, PlayerPrefs& out);
void Rollback_PrefsToValue(const PlayerPrefs& prefs, RValue* out);
// The player information struct of rollback_get_info.
void Rollback_InfoStruct(int32_t player, RValue* out);
