// The manager of layer effects and filters: the descriptions by name, the
// instance that script effect constructors run as, the game-start set-up of
// the rooms' layer effects, their step and room events, the temporary
// surfaces the filters draw through, and the game-end clear.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class CInstance;
class ChunkReader;
class CRoom;
class EffectInstance;
class TempSurfacePool;
class ZqObjectBase;
struct EffectDescription;

class EffectsManager
{
public:
    // The effects chunk ("FEDS"): one description per record, by name.
    static bool LoadChunk(const ChunkReader& chunk);
    // The stored description; else one from the global variable named
    // name + "_info", else one made up from the name. Never null.
    static const EffectDescription* GetDescription(const char* name);
    // The descriptions of the game data go with it; those made so far stay
    // alive for the effects that use them.
    static void ForgetDescriptions();
    // A new effect of that name, or null (a line on the output console says
    // why) when its description gives no script or shader.
    static EffectInstance* CreateEffect(const char* name);

    // Game start: a new host instance, and the effect of every layer of
    // every room whose record names one or whose name starts with "effect_"
    // or "filter_".
    static void Init();
    // Game end: layers lose their effects, the temporary surfaces go.
    static void Clear();
    // Per frame: layers take their requested enabled state, the effects of
    // visible enabled layers step (once per frame each), idle temporary
    // surfaces are freed. A null room is the current room.
    static void Step(CRoom* room);
    // Calls the method on the effect of every layer of the room (null: the
    // current room), skipping invisible layers when visibleOnly is set.
    static void CallRoomEvent(CRoom* room, const char* method, bool visibleOnly);

    // The runner's entry points: the room hook ("room_start", "room_end"),
    // the step and the game end.
    static void RoomHook(const char* method) { CallRoomEvent(nullptr, method, false); }
    static void StepLayers() { Step(nullptr); }
    static void Shutdown() { Clear(); }

    static bool IsEffectInstance(const RValue* value);
    // The host of an effect instance value, else null.
    static ZqObjectBase* GetFilterHost(const RValue* value);

    static int32_t AcquireTempSurface(int32_t width, int32_t height);
    static void ReleaseTempSurface(int32_t surface);
    static const TempSurfacePool& TempSurfaces();
    // Advances once per step.
    static int32_t Frame();
    // Self of script effect constructors; null outside a game.
    static CInstance* HostInstance();
};
