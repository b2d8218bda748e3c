/*
 * Runs a rollback session inside the game loop, from creation to reset. Rollback_CreateGame picks
 * a local backend and installs Rollback_StepOverride, which polls the backend, hands it the local
 * input and calls Rollback_AdvanceFrame to simulate a frame. Session events arrive through
 * Rollback_OnEvent, which updates the session first and then raises the script event. Everything
 * shares the session and settings singletons and the flags in g_RollbackSessionState. Simulation
 * code runs on its own random stream, so each entry to that stream needs a matching exit. Ending a
 * game only sets flags; the next step does the reset.
 */
#include "net/rollback/RollbackSession.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/time/FrameClock.h"
#include "base/time/Timing.h"
#include "graphics/sprites/SpriteTable.h"
#include "library/files/Builtins_FileName.h"
#include "net/rollback/core/SinglePlayerBackend.h"
#include "net/rollback/core/SyncTestBackend.h"
#include "net/rollback/RollbackFrame.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackListener.h"
#include "net/rollback/RollbackState.h"
#include "runtime/code/JS_Object.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/registry/Run_NewRoom.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "runtime/rollback/Run_Rollback.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/Run_Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kScriptMember = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
constexpr const char* kDefaultPlayerLayer = "Instances";

// Managed objects are read-only inside this scope, for the reason given.
class ManagedProtection
{
public:
    explicit ManagedProtection(const char* reason)
    {
        // The old reason is saved before it is overwritten, so that nested scopes put back the
        // outer one's text. Both arrays have the same size, so the saved copy is not cut short.
        std::snprintf(m_previous, sizeof m_previous, "%s", g_RollbackSessionState.readOnlyReason);
        std::snprintf(g_RollbackSessionState.readOnlyReason, sizeof g_RollbackSessionState.readOnlyReason, "%s", reason);
        ++g_RollbackSessionState.readOnlyDepth;
    }
    ~ManagedProtection()
    {
        --g_RollbackSessionState.readOnlyDepth;
        std::snprintf(g_RollbackSessionState.readOnlyReason, sizeof g_RollbackSessionState.readOnlyReason, "%s", m_previous);
    }
    ManagedProtection(const ManagedProtection&) = delete;
    ManagedProtection& operator=(const ManagedProtection&) = delete;

private:
    char m_previous[sizeof g_RollbackSessionState.readOnlyReason] = {};
};

// The simulation's random stream in place of the outside one, and back.
RandomState s_outsideRandom{};

void EnterSimulationRandom()
{
    // Calls must not nest: a second entry without an exit would save the simulation's stream as
    // the outside one and lose the real one.
    Random_GetState(&s_outsideRandom);
    Random_SetState(&Rollback_Session().simulationRandom);
    g_RollbackSessionState.seedLocked = 1;
}

void LeaveSimulationRandom()
{
    g_RollbackSessionState.seedLocked = 0;
    // The simulation's progress is read out before the outside stream replaces it; in the other
    // order the numbers drawn in this step would be forgotten.
    Random_GetState(&Rollback_Session().simulationRandom);
    Random_SetState(&s_outsideRandom);
}

void SetRollbackMode(bool on)
{
    // This flag covers the whole time from creation to leaving, while the session's own running
    // flag waits for SESSION_RUNNING.
    g_RollbackSessionState.running = on ? 1 : 0;
    if (on)
        CollisionTree_ExcludeRollbackInstances();
    else
        CollisionTree_IncludeRollbackInstances();
}

// The attribute lets the compiler check the arguments against the format, as it does for printf.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    // Longer lines are cut to 1023 characters. The result is printed through "%s", so a percent
    // sign in a chat message is not taken as a format.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_pMainConsole->Output("%s", line);
}

// The event param: a new struct, kept alive as a collector root while it
// is the param.
ZqObjectBase* NewEventParam()
{
    RollbackSession& s = Rollback_Session();
    // The old struct leaves the root container before the new one overwrites the value; afterwards
    // its pointer would be gone and it would stay rooted.
    if (RValue_GetKind(&s.eventParam) == VALUE_OBJECT && s.eventParam.pObj != nullptr)
        GC_RemoveFromRootContainer(s.eventParam.pObj);
    ZqObjectBase* param = JS_NewPlainStruct(&s.eventParam);
    GC_AddToRootContainer(param);
    return param;
}

void ClearEventParam()
{
    RollbackSession& s = Rollback_Session();
    if (RValue_GetKind(&s.eventParam) == VALUE_OBJECT && s.eventParam.pObj != nullptr)
        GC_RemoveFromRootContainer(s.eventParam.pObj);
    // With the kind set to null, the next NewEventParam finds no object to take out of the roots.
    s.eventParam.v64 = 0;
    s.eventParam.flags = 0;
    s.eventParam.kind = VALUE_NULL;
}

void FireStartEvent(bool firstStart, bool lateJoin)
{
    RollbackSession& s = Rollback_Session();
    ZqObjectBase* param = NewEventParam();
    param->SetMemberReal("num_players", s.playerCount, kScriptMember);
    param->SetMemberReal("player_id", s.localPlayer, kScriptMember);
    param->SetMemberBool("first_start", firstStart, kScriptMember);
    param->SetMemberBool("late_join", lateJoin, kScriptMember);
    // Id 0 marks the start event; the other events carry their session code here.
    s.eventId = 0;
    // Set before the scripts run, so Rollback_StepOverride fires the first start only once. Later
    // starts come from Rollback_AdvanceFrame after a room change.
    s.startEventFired = true;
    PerformEventAll(EVENT_OTHER, EVENT_OTHER_ROLLBACK_START);
}

bool RoomChangePending()
{
    return g_NewRoom != ROOM_CHANGE_NONE;
}

void SetPlayerVariables(CInstance* instance, int32_t index)
{
    RollbackSession& s = Rollback_Session();
    const auto info = s.info.find(index);
    // Player records normally supply the name. Without one, the two local kinds make up a name,
    // such as "local player 1" for index 1, and a multiplayer session reports an error.
    if (info != s.info.end()) {
        instance->SetMemberString("player_name", info->second.name.c_str(), kScriptMember);
    } else if (s.kind == ROLLBACK_ONE_PLAYER || s.kind == ROLLBACK_SYNC_TEST) {
        instance->SetMemberString("player_name", ("local player " + std::to_string(index)).c_str(), kScriptMember);
    } else {
        ReportError("Failed to get user info for player_id %d.", index);
    }
    instance->SetMemberReal("player_id", index, kScriptMember);
    instance->SetMemberBool("player_local", index == s.localPlayer, kScriptMember);
    // A player without a record gets the fields of a default PlayerInfo, so the instance has the
    // same set of variables either way.
    const PlayerInfo none;
    const PlayerInfo& record = info != s.info.end() ? info->second : none;
    instance->SetMemberString("player_avatar_url", record.avatarUrl.c_str(), kScriptMember);
    instance->SetMemberReal("player_avatar_sprite", record.avatarSprite, kScriptMember);
    instance->SetMemberString("player_type", record.guest ? "Guest" : "User", kScriptMember);
    instance->SetMemberString("player_user_id", record.userId.c_str(), kScriptMember);
    RValue prefs;
    prefs.v64 = 0;
    prefs.flags = 0;
    // The value starts as undefined, so player_prefs exists even for a player whose preferences
    // never arrived or are not valid.
    prefs.kind = VALUE_UNDEFINED;
    const auto found = s.prefs.find(index);
    if (found != s.prefs.end() && found->second.valid != 0)
        Rollback_PrefsToValue(found->second, &prefs);
    instance->SetMemberValue("player_prefs", &prefs, kScriptMember);
    RValue_Destroy(&prefs);
}

void CreatePlayerObject(CLayer* layer, int32_t index)
{
    Say("Creating player object for player %d.\n", index);
    const int32_t object = Rollback_Settings().playerObject;
    // A negative index means that no player object was defined. The player then keeps -1 in the
    // players map, and the scripts create their own instances.
    if (object < 0) {
        Say("If player objects are created manually, make sure they are managed or multiplayer may not work "
            "correctly.\n");
        return;
    }
    if (Object_Find(object) == nullptr || Run_CurrentRoom == nullptr) {
        Say("Could not find the provided player object: %d.\n", object);
        return;
    }
    CInstance* instance = Run_CurrentRoom->CreateLayerInstance(0.0f, 0.0f, layer, object);
    if (instance == nullptr)
        return;
    if ((instance->m_instanceFlags & INSTANCE_MANAGED) == 0)
        ReportError("Player objects must be managed when running multiplayer games.");
    // The instance id replaces the -1 placeholder, which lets PlayerDisconnected find the instance
    // later.
    Rollback_Session().players[index] = instance->m_id;
    // The variables are set before Pre-Create and Create, so both events can already read
    // player_id, player_local and the rest.
    SetPlayerVariables(instance, index);
    PerformInstanceEvent(instance, instance, EVENT_PRE_CREATE, 0);
    PerformInstanceEvent(instance, instance, EVENT_CREATE, 0);
    instance->m_instanceFlags |= INSTANCE_CREATED;
}

// The layer that player objects go on; null after the error.
CLayer* PlayerLayer()
{
    const std::string& name = Rollback_Settings().playerLayer;
    CLayer* layer = Run_CurrentRoom != nullptr
                        ? Layer_FindByName(Run_CurrentRoom, name.empty() ? kDefaultPlayerLayer : name.c_str())
                        : nullptr;
    if (layer == nullptr)
        ReportError("Could not get the layer to create players. You should pass layer name to the "
                    "rollback_define_player function or create Instances layer.");
    return layer;
}

void CreatePlayerObjects()
{
    RollbackSession& s = Rollback_Session();
    Say("Creating %d player objects in room.\n", static_cast<int>(s.players.size()));
    CLayer* layer = PlayerLayer();
    if (layer == nullptr)
        return;
    // Indices first: a player's Create event may change the map.
    std::vector<int32_t> indices;
    for (const auto& [index, id] : s.players)
        indices.push_back(index);
    for (int32_t index : indices)
        CreatePlayerObject(layer, index);
}

} // namespace

std::string Rollback_GetCommandLineValue(const char* key)
{
    const size_t keyLength = std::strlen(key);
    // A word matches when it starts with key and contains an equals sign, and the first match
    // wins. The value is everything after the first equals sign: "api_env=a=b" gives "a=b". Word 0
    // is skipped.
    for (int32_t i = 1; i < Parameter_Count(); ++i) {
        char* word = nullptr;
        Parameter_String(&word, i);
        if (word == nullptr)
            continue;
        // The text is copied so that the word can be freed at once, before any of the exits from
        // the loop body.
        std::string text(word);
        MemoryManager::Free(word);
        const size_t equals = text.find('=');
        if (text.compare(0, keyLength, key) == 0 && equals != std::string::npos)
            return text.substr(equals + 1);
    }
    // An empty result means not given, and Rollback_CreateGame then leaves the host setting as it
    // was.
    return {};
}

namespace
{

void AddPlayers(bool sendPrefs)
{
    RollbackSession& s = Rollback_Session();
    const PlayerPrefs& prefs = Rollback_Settings().defaultPrefs;
    for (int32_t i = 0; i < s.playerCount; ++i) {
        // Player 0 is the local user and the others are guests.
        Rollback_EnsurePlayerInfo(i, i != 0);
        int32_t handle = 0;
        // Players are numbered from 1 here but from 0 in the info map and in SetPlayerPrefs: the
        // local player is number 1 with index 0.
        s.backend->AddPlayer({i == 0 ? ROLLBACK_PLAYER_LOCAL : ROLLBACK_PLAYER_OTHER, i + 1}, &handle);
        if (sendPrefs && prefs.valid != 0 && s.backend->SetPlayerPrefs(prefs.data, prefs.size, i) != ROLLBACK_OK)
            ReportError("rollback_create_game failed to set the default player preferences.");
    }
}

void StartSyncTest()
{
    RollbackSession& s = Rollback_Session();
    const RollbackSettings& settings = Rollback_Settings();
    Say("Starting in local synctest mode, all events will fire twice.\n");
    // The player count and the input size are fixed at this point, so Rollback_CreateGame sets the
    // count and ensures an input definition before it calls this.
    s.backend = std::make_unique<SyncTestBackend>(Rollback_GetListener(), "forgeloom", s.playerCount,
                                                  RollbackInput_Size(), settings.manualStart, settings.usePlayerPrefs);
    s.backend->SetRandomInput(settings.useRandomInput);
    HookTable<RollbackFrame>::Current().setStepOverride(Rollback_StepOverride);
    Run_SetRollbackActive(1);
    // Any value other than -1 makes Rollback_StepOverride gather device input and pass it to the
    // backend for this player.
    s.localPlayer = 0;
    AddPlayers(true);
}

void StartOnePlayer()
{
    RollbackSession& s = Rollback_Session();
    const RollbackSettings& settings = Rollback_Settings();
    Say("Starting in single player mode.\n");
    s.backend = std::make_unique<SinglePlayerBackend>(Rollback_GetListener(), settings.manualStart,
                                                      settings.usePlayerPrefs);
    HookTable<RollbackFrame>::Current().setStepOverride(Rollback_StepOverride);
    s.localPlayer = 0;
    Rollback_EnsurePlayerInfo(0, false);
    int32_t handle = 0;
    // The only player is number 1 for the backend and index 0 in the session. Its preferences go
    // through SetLocalPrefs, where the sync test sets them per player.
    s.backend->AddPlayer({ROLLBACK_PLAYER_LOCAL, 1}, &handle);
    const PlayerPrefs& prefs = settings.defaultPrefs;
    if (prefs.valid != 0 && s.backend->SetLocalPrefs(prefs.data, prefs.size) != ROLLBACK_OK)
        ReportError("rollback_create_game failed to set the default player preferences.");
}

// The game starts (event 1003).
void GameRunning()
{
    RollbackSession& s = Rollback_Session();
    Say("Game is running! You are player %u.\n", static_cast<unsigned>(s.localPlayer));
    // The value -1 stands for a player in the session who has no instance yet. CreatePlayerObjects
    // walks these keys, so a player missing here would get no object.
    if (!s.lateJoin)
        s.players[s.localPlayer] = -1;
    // A sync test has no peers that would connect, so each player is entered by hand: a count of 2
    // gives keys 0 and 1.
    if (s.kind == ROLLBACK_SYNC_TEST)
        for (int32_t i = 0; i < s.playerCount; ++i)
            s.players[i] = -1;
    // In a networked game the buffers are allocated by PlayerInfoReceived, once the player count
    // is known.
    if (s.kind == ROLLBACK_SYNC_TEST || s.kind == ROLLBACK_ONE_PLAYER)
        RollbackInput_AllocatePlayers(s.playerCount);
    s.running = true;
    Run_SetRollbackFrame(s.currentFrame);
    // The rest prepares a fresh start. A late joiner enters a game already under way, so its
    // random stream and animations must not be set back.
    if (s.lateJoin)
        return;
    // A known seed and image index give the simulation the same starting point wherever the
    // session starts.
    Random_SetSeed(static_cast<uint32_t>(s.randomSeed));
    std::vector<CInstance*> managed;
    Rollback_ManagedInstances(managed);
    for (CInstance* instance : managed)
        instance->m_imageIndex = 0.0f;
}

// The server names this peer's player and the session's size (event 1009).
void PlayerInfoReceived(const SessionEvent& e)
{
    RollbackSession& s = Rollback_Session();
    const RollbackSettings& settings = Rollback_Settings();
    Say("Server says you are player %d of total %d players.\n", e.first, e.second);
    Random_SetSeed(static_cast<uint32_t>(s.randomSeed));
    const int32_t startFrame = e.payload.third;
    // A start frame of 0 or more means joining a running game: 240 sets currentFrame to 240 and
    // lateJoin. A negative one, such as -1, begins at frame 0 and leaves lateJoin alone.
    s.currentFrame = startFrame >= 0 ? startFrame : 0;
    if (startFrame >= 0)
        s.lateJoin = true;
    s.localPlayer = e.first;
    s.playerCount = e.second;
    s.connected = true;
    if (s.backend != nullptr) {
        s.backend->SetFrameDelay(settings.frameDelay);
        s.backend->SetExtraLatency(settings.extraLatency);
        if (settings.usePlayerPrefs && settings.defaultPrefs.valid != 0)
            s.backend->SetLocalPrefs(settings.defaultPrefs.data, settings.defaultPrefs.size);
    }
    // The per-player buffers depend on the count just received, so this must follow the assignment
    // above.
    RollbackInput_AllocatePlayers(s.playerCount);
}

void SetStatus(int32_t player, const char* status)
{
    // The lookup uses find, since indexing would create an empty record for an unknown player.
    auto found = Rollback_Session().info.find(player);
    if (found != Rollback_Session().info.end())
        found->second.status = status;
}

void PlayerDisconnected(int32_t player)
{
    RollbackSession& s = Rollback_Session();
    const auto found = s.players.find(player);
    if (found != s.players.end()) {
        // The id can still be -1, or the instance may have been destroyed by the game already;
        // both cases skip the destruction.
        if (found->second >= 0 && Instance_FindById(found->second) != nullptr)
            Instance_DestroyById(found->second, true);
        s.players.erase(found);
    }
    // The info record stays after the player is erased from the map, so its status can still be
    // read.
    SetStatus(player, "DISCONNECTED");
}

// The effects of an event and the param keys that scripts get; false for
// the events that scripts do not see.
bool Effects(const SessionEvent& e, ZqObjectBase*& param)
{
    RollbackSession& s = Rollback_Session();
    // Each call starts a new event param and fills it with numbers. Cases that add strings or
    // values must do so after it, as chat and preferences do; an empty list gives scripts an empty
    // struct.
    auto keys = [&param](std::initializer_list<std::pair<const char*, int32_t>> values) {
        param = NewEventParam();
        for (const auto& [name, value] : values)
            param->SetMemberReal(name, value, kScriptMember);
    };
    switch (e.code) {
    case SESSION_CONNECTED:
        Say("Connected to player %d.\n", e.first);
        s.players[e.first] = -1;
        keys({{"player_id", e.first}});
        return true;
    case SESSION_SYNCHRONIZING:
        // Only the first count is logged. The percentage is the share of one step: a total of 5
        // prints 20%. A total of 0 prints 0 instead of dividing by zero.
        if (e.second == 1)
            Say("Synchronizing with player %d, progress: %d%%\n", e.first,
                e.payload.third != 0 ? 100 / e.payload.third : 0);
        keys({{"player_id", e.first}, {"count", e.second}, {"total", e.payload.third}});
        return true;
    case SESSION_SYNCHRONIZED:
        Say("Synchronized with player %d.\n", e.first);
        keys({{"player_id", e.first}});
        return true;
    case SESSION_RUNNING:
        // Scripts get no session event for this. Rollback_StepOverride fires the start event once
        // it sees the running flag.
        GameRunning();
        return false;
    case SESSION_DISCONNECTED:
        Say("Disconnected from player %u.\n", static_cast<unsigned>(e.first));
        PlayerDisconnected(e.first);
        keys({{"player_id", e.first}});
        return true;
    case SESSION_TIMESYNC: {
        // The event gives a number of frames to wait, turned into microseconds at the game's
        // speed: 3 frames at 60 fps are 50000. If the clock reports no speed, 60 fps is assumed.
        const double fps = FrameClock_GetFPS(&g_GameClock);
        s.wakeUpTime = Timing_GetTime() + static_cast<int64_t>(e.first * 1000000.0 / (fps > 0 ? fps : 60.0));
        return false;
    }
    case SESSION_INTERRUPTED:
        Say("Connection to player %u interrupted, timeout: %d\n", static_cast<unsigned>(e.first), e.second);
        SetStatus(e.first, "INTERRUPTED");
        keys({{"player_id", e.first}, {"timeout", e.second}});
        return true;
    case SESSION_RESUMED:
        Say("Connection to player %u resumed.\n", static_cast<unsigned>(e.first));
        SetStatus(e.first, "RESUMED");
        keys({{"player_id", e.first}});
        return true;
    case SESSION_GAME_FULL:
        Say("Game is full!\n");
        keys({});
        return true;
    case SESSION_PLAYER_INFO:
        PlayerInfoReceived(e);
        keys({{"player_id", e.first}, {"num_players", e.second}});
        return true;
    case SESSION_CLIENT_UNSUPPORTED:
        Say("Client version unsupported\n");
        keys({});
        return true;
    case SESSION_PROTOCOL_UNSUPPORTED:
        Say("Unsupported protocol version. Error: %.*s\n", kChatTextBytes, e.payload.text);
        // The flag makes the next Rollback_StepOverride reset the session, instead of dropping the
        // backend in the middle of an event.
        s.ended = true;
        s.running = false;
        keys({});
        return true;
    case SESSION_GAME_ENDED:
        Say("The game has ended. Error: %.*s\n", kChatTextBytes, e.payload.text);
        SetRollbackMode(false);
        s.ended = true;
        s.running = false;
        keys({});
        return true;
    case SESSION_CHAT: {
        // The payload text may fill its array without a terminator, so the copy has one extra zero
        // byte. The log lines above pass an explicit length for the same reason.
        char text[kChatTextBytes + 1] = {};
        std::memcpy(text, e.payload.text, kChatTextBytes);
        // A receiver of -1 means the message went to everyone.
        if (e.second == -1)
            Say("Received chat message from player %d to everyone: \"%s\".\n", e.first, text);
        else
            Say("Received chat message from player %d to %d: \"%s\".\n", e.first, e.second, text);
        keys({{"from", e.first}, {"to", e.second}});
        param->SetMemberString("message", text, kScriptMember);
        return true;
    }
    case SESSION_PREFS: {
        Say("Preferences set for player %d.\n", e.first);
        PlayerPrefs& prefs = s.prefs[e.first];
        // The size comes with the event, so it is limited before the copy: a negative one becomes
        // 0 and a larger one becomes kPlayerPrefsBytes.
        prefs.size = static_cast<uint32_t>(std::clamp(e.second, 0, kPlayerPrefsBytes));
        prefs.valid = 1;
        std::memcpy(prefs.data, e.payload.data, prefs.size);
        keys({{"player_id", e.first}});
        RValue value;
        Rollback_PrefsToValue(prefs, &value);
        param->SetMemberValue("preferences", &value, kScriptMember);
        RValue_Destroy(&value);
        return true;
    }
    case SESSION_LATENCY_TOO_HIGH:
        Say("Latency too high, not allowed to join game.\n");
        keys({});
        return true;
    case SESSION_PLAYER_JOINED:
        Say("Player %d joined the game.\n", e.first);
        // If no layer is found, PlayerLayer has already reported it and no object is made, but
        // scripts still get the event.
        if (CLayer* layer = PlayerLayer())
            CreatePlayerObject(layer, e.first);
        keys({});
        return true;
    default:
        return false;
    }
}
} // namespace

RollbackSettings& Rollback_Settings()
{
    static RollbackSettings s_settings;
    return s_settings;
}

RollbackSession& Rollback_Session()
{
    static RollbackSession s_session = [] {
        RollbackSession s;
        // NewEventParam and ClearEventParam look at the kind before the pointer, so it has to be
        // null before the first event.
        s.eventParam.kind = VALUE_NULL;
        return s;
    }();
    return s_session;
}

void Rollback_CreateGame(CInstance* self, int32_t playerCount, bool syncTest)
{
    RollbackSession& s = Rollback_Session();
    RollbackSettings& settings = Rollback_Settings();
    SetRollbackMode(true);
    s.created = true;
    g_RollbackSessionState.seedLocked = 1;
    if (self == nullptr || (self->m_instanceFlags & INSTANCE_MANAGED) == 0)
        Say("Warning: Function rollback_create_game is called from an unmanaged instance.\n");
    const std::string api = Rollback_GetCommandLineValue("api_env");
    const std::string frontend = Rollback_GetCommandLineValue("frontend_env");
    if (!api.empty())
        settings.apiHost = api;
    if (!frontend.empty())
        settings.frontendHost = frontend;
    // The count is stored before the backends start, since both the sync test's backend and
    // AddPlayers read it.
    s.playerCount = playerCount;
    // A sync test takes precedence over the count. Without it, 1 gives ROLLBACK_ONE_PLAYER and any
    // other count gives ROLLBACK_MULTIPLAYER.
    s.kind = syncTest ? ROLLBACK_SYNC_TEST : (playerCount == 1 ? ROLLBACK_ONE_PLAYER : ROLLBACK_MULTIPLAYER);
    RollbackInput_EnsureDefinition();
    // The simulation's stream begins as a copy of the current one. This must come before the first
    // step, which switches to it.
    Random_GetState(&s.simulationRandom);
    if (s.kind == ROLLBACK_SYNC_TEST)
        StartSyncTest();
    else if (s.kind == ROLLBACK_ONE_PLAYER)
        StartOnePlayer();
    // Reported once the session stands: a reported error leaves the builtin.
    if (playerCount < 1 || playerCount > 4)
        ReportError("rollback_create_game, number of players set to %d but must be in the range 1 to 4.",
                    playerCount);
    if (s.kind == ROLLBACK_MULTIPLAYER)
        ReportError("Multiplayer rollback is only supported in the Pvxnet target.");
}

void Rollback_LeaveGame()
{
    // Only flags change here, because a script may call this in the middle of a frame while the
    // backend is still in use. The backend goes away in Rollback_Reset on the next step.
    SetRollbackMode(false);
    Rollback_Session().ended = true;
    Rollback_Session().running = false;
}

void Rollback_Reset()
{
    RollbackSession& s = Rollback_Session();
    s.backend.reset();
    // The next session has to create its players again; the flags in the next line go back to
    // false.
    s.playersNeedCreating = true;
    s.startEventFired = s.created = s.ended = s.connected = s.running = s.lateJoin = false;
    s.playerCount = 0;
    s.players.clear();
    s.info.clear();
    s.localPlayer = -1;
    s.randomSeed = 0;
    s.kind = ROLLBACK_NO_SESSION;
    s.currentFrame = 0;
    s.eventId = 0;
    s.wakeUpTime = 0;
    ClearEventParam();
    // Of the settings, only those about preferences are cleared. The player object, the layer and
    // the hosts stay for the next session.
    Rollback_Settings().usePlayerPrefs = false;
    Rollback_Settings().defaultPrefs = PlayerPrefs{};
    s.prefs.clear();
    // Without the override, steps no longer come through Rollback_StepOverride.
    HookTable<RollbackFrame>::Current().setStepOverride(nullptr);
    Run_SetRollbackActive(0);
    g_RollbackSessionState.seedLocked = 0;
    RollbackInput_Reset();
}

void Rollback_StepOverride(RunStepContext* context)
{
    RollbackSession& s = Rollback_Session();
    // This comes before any use of the backend or the random streams, so the reset happens with no
    // simulation code on the stack.
    if (s.ended) {
        Say("Resetting the game state\n");
        Rollback_Reset();
        return;
    }
    if (s.backend == nullptr)
        return;
    EnterSimulationRandom();
    HookTable<RollbackFrame>::Current().stepBegin();
    // Polling comes before the wait check, so the backend is still served while the game holds
    // back to let time pass.
    s.backend->Poll();
    if (s.wakeUpTime != 0) {
        if (s.wakeUpTime > Timing_GetTime()) {
            // A waiting step still collects but neither simulates nor draws. This early exit has
            // to restore the outside random stream itself.
            HookTable<RollbackFrame>::Current().stepCollect();
            LeaveSimulationRandom();
            return;
        }
        s.wakeUpTime = 0;
    }
    HookTable<RollbackFrame>::Current().stepIO();
    if (!s.running) {
        // Before the start, ordinary objects keep updating, but managed ones are read-only, since
        // a change to them would not be part of the simulated frames.
        ManagedProtection guard("Managed object can't be changed before the game has started");
        HookTable<RollbackFrame>::Current().update(context);
    } else {
        bool advance = true;
        if (!s.startEventFired) {
            FireStartEvent(true, s.lateJoin);
            // A room the start event went to gets the players and the
            // first frame once the frame has changed to it.
            advance = !RoomChangePending();
        }
        if (advance && s.playersNeedCreating) {
            // Cleared before any Create event runs, so the players are made once for each session
            // here; room changes create them again in Rollback_AdvanceFrame.
            s.playersNeedCreating = false;
            Rollback_CheckManagedReferences();
            if (!s.lateJoin)
                CreatePlayerObjects();
        }
        if (!advance || s.ended || s.backend == nullptr) {
            // A script left the game during the start: the next step resets.
        } else if (s.localPlayer == -1) {
            // Without a local player there is no input to hand over, so the frame advances
            // directly.
            Rollback_AdvanceFrame();
        } else {
            const std::vector<uint8_t>& local = RollbackInput_Gather();
            // If the backend does not accept the input, no frame is simulated in this step, but
            // drawing still takes place.
            if (s.backend->AddLocalInput(s.localPlayer, local.data(), static_cast<int32_t>(local.size())) ==
                ROLLBACK_OK)
                Rollback_AdvanceFrame();
        }
    }
    LeaveSimulationRandom();
    {
        // Drawing happens outside the simulation: it uses the outside random stream, so random
        // calls in draw events do not shift the simulation's numbers, and managed objects are
        // read-only.
        ManagedProtection guard("Managed object can't be changed during the draw event");
        HookTable<RollbackFrame>::Current().stepDraw();
    }
    EnterSimulationRandom();
    HookTable<RollbackFrame>::Current().stepCollect();
    LeaveSimulationRandom();
}

bool Rollback_AdvanceFrame()
{
    RollbackSession& s = Rollback_Session();
    if (s.backend == nullptr)
        return false;
    RunStepContext* context = HookTable<RollbackFrame>::Current().stepContext();
    // The backend writes the records of all players straight into this buffer, so its size has to
    // be settled before the call.
    std::vector<uint8_t>& all = RollbackInput_AllCurrent();
    int32_t disconnected = 0;
    if (s.backend->SyncInput(all.data(), static_cast<int32_t>(all.size()), &disconnected) != ROLLBACK_OK)
        return false;
    // This must come between SyncInput and the update, so that the scripts read the new records as
    // current and the last frame's as previous.
    RollbackInput_ShiftFrames();
    HookTable<RollbackFrame>::Current().update(context);
    // Scripts in the update may have ended the session, so the backend is checked again before it
    // is used below.
    if (s.ended || s.backend == nullptr)
        return false;
    if (RoomChangePending()) {
        // A room change needs the backend's agreement. On refusal the request is dropped and the
        // frame is not counted, so it can run again and ask anew.
        if (s.backend->SyncOnFrame(1) != ROLLBACK_OK) {
            Say("Failed sync_on_frame: %ld, skip changing rooms to %d and rerun the frame.\n",
                static_cast<long>(s.currentFrame), g_NewRoom);
            g_NewRoom = ROOM_CHANGE_NONE;
            return false;
        }
        Say("Success sync_on_frame: %ld, change room to %d.\n", static_cast<long>(s.currentFrame), g_NewRoom);
    }
    // The frame is counted before the room changes, so the new room's events already see the new
    // number.
    ++s.currentFrame;
    Run_SetRollbackFrame(s.currentFrame);
    Run_SetConfirmedFrame(s.backend->GetConfirmedFrame());
    // Still pending only if the sync above succeeded. The new room then gets its own player
    // objects and a start event with first_start false.
    if (RoomChangePending()) {
        if (HookTable<RollbackFrame>::Current().processRoomChange())
            return false;
        Rollback_CheckManagedReferences();
        CreatePlayerObjects();
        FireStartEvent(false, false);
    }
    // Reached only by a completed frame; the returns above leave the backend's frame where it was.
    s.backend->AdvanceFrame();
    return true;
}

void Rollback_OnEvent(const SessionEvent& event)
{
    ZqObjectBase* param = nullptr;
    // Effects has updated the session by now, so scripts that handle the event see the new state.
    if (!Effects(event, param))
        return;
    Rollback_Session().eventId = event.code;
    PerformEventAll(EVENT_OTHER, EVENT_OTHER_ROLLBACK_EVENT);
}

int32_t Rollback_ConfirmedFrame()
{
    const RollbackSession& s = Rollback_Session();
    // The value -1 means that there is no session to ask.
    return s.backend != nullptr ? s.backend->GetConfirmedFrame() : -1;
}

void Rollback_EnsurePlayerInfo(int32_t index, bool guest)
{
    // Creates the record or overwrites an existing one, with a name such as "player 1" for index 1
    // and an empty sprite in place of the avatar.
    PlayerInfo& info = Rollback_Session().info[index];
    info.index = index;
    info.name = "player " + std::to_string(index);
    info.avatarUrl.clear();
    info.userId.clear();
    info.status = "JOINED";
    info.guest = guest;
    info.avatarSprite = Sprite_AddEmpty();
}

bool Rollback_PrefsFromValue(const RValue* value, PlayerPrefs& out)
{
    std::vector<uint8_t> bytes;
    // Both refusals leave out untouched, so earlier preferences survive a value that cannot be
    // encoded or is too large.
    if (!Rollback_EncodeValue(value, bytes))
        return false;
    if (bytes.size() > static_cast<size_t>(kPlayerPrefsBytes)) {
        ReportError("Player preferences take %d bytes, more than the %d bytes allowed.", static_cast<int>(bytes.size()),
                    kPlayerPrefsBytes);
        return false;
    }
    out = PlayerPrefs{};
    out.size = static_cast<uint32_t>(bytes.size());
    out.valid = 1;
    std::memcpy(out.data, bytes.data(), bytes.size());
    return true;
}

void Rollback_PrefsToValue(const PlayerPrefs& prefs, RValue* out)
{
    Rollback_DecodeValue(prefs.data, prefs.size, out);
}

void Rollback_InfoStruct(int32_t player, RValue* out)
{
    // The struct is made before the range check, so the caller holds a valid empty struct even
    // when the index is refused.
    ZqObjectBase* info = JS_NewPlainStruct(out);
    const RollbackSession& s = Rollback_Session();
    if (player < 0 || player >= s.playerCount) {
        ReportError("Info player_id %d is out of range.", player);
        return;
    }
    const auto found = s.info.find(player);
    const PlayerInfo none;
    const PlayerInfo& record = found != s.info.end() ? found->second : none;
    // A player in range but without a record gets a made-up name, such as "local player 2", and
    // default values for the rest.
    const std::string name = found != s.info.end() ? record.name : "local player " + std::to_string(player);
    info->SetMemberString("player_name", name.c_str(), kScriptMember);
    info->SetMemberString("player_avatar_url", record.avatarUrl.c_str(), kScriptMember);
    info->SetMemberReal("player_avatar_sprite", record.avatarSprite, kScriptMember);
    info->SetMemberString("player_type", record.guest ? "Guest" : "User", kScriptMember);
    info->SetMemberString("player_user_id", record.userId.c_str(), kScriptMember);
}
