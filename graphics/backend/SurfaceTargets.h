// Drawing into surfaces: four target slots and a stack of the states that a
// slot-0 target replaces (viewport, view or camera, culling switch and the
// slots' targets), so that each reset brings back what its set replaced.
#pragma once

#include <cstdint>

constexpr int kSurfaceStackSize = 17;
constexpr int kSurfaceTargetSlots = 4;

bool GR_Surface_SetTarget(int32_t slot, int32_t id);
bool GR_Surface_ResetTarget();
// The slot-0 target; -1 for none.
int32_t GR_Surface_GetTarget();
// The slot's target; -1 for none or a slot outside 0..3.
int32_t GR_Surface_GetTargetExt(int32_t slot);
// A current target of any slot.
bool GR_Surface_IsCurrentTarget(int32_t id);
// A current target or saved in any stack entry.
bool GR_Surface_IsInUse(int32_t id);
// Entries that saved this camera no longer bring it back (it is destroyed).
void GR_Surface_ForgetCamera(int32_t camera);
int32_t GR_Surface_GetStackDepth();

