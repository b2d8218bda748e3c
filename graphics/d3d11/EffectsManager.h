// The manager of layer effects and filters: set up at game start, told of
// room starts and ends, stepping the effects of the room's layers, shut down
// at game end. Effects are not built yet: every entry does nothing.
#pragma once

class EffectsManager
{
public:
    static void Init();
    // "room_start" or "room_end" on the effect of every effect layer.
    static void RoomHook(const char* name);
    static void Shutdown();
    // Each layer effect's "step" method.
    static void StepLayers();
};
