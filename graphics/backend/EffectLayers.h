// The rooms' layers as the effects manager reaches them: the game-start
// set-up of every room's layer effects, the game-end clear, the per-frame
// step and the room events. The rooms install theirs at start-up; by
// default there are no rooms and these do nothing.
#pragma once

#include "base/support/HookTable.h"

class CRoom;

// Installed by LayerHooks_Views() (runner/layerhooks/LayerHooks_Views.cpp).
struct EffectLayers
{
    // Every layer of every room gets the effect its record or name asks for.
    void (*setUp)() = [] {};
    // Every layer of every room loses its effect.
    void (*clear)() = [] {};
    // Layers take their requested enabled state and the effects of visible
    // enabled layers step, once per frame each (null: the current room).
    void (*step)(CRoom* room) = [](CRoom*) {};
    // The method on the effect of every layer of the room (null: the
    // current room), skipping invisible layers when visibleOnly is set.
    void (*callEvent)(CRoom* room, const char* method, bool visibleOnly) = [](CRoom*, const char*, bool) {};
};
