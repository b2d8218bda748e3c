// Binding fixture definitions to instances: the bind builtins bind one to
// every instance a target denotes, in the current room's world.
#pragma once

#include <cstdint>

class ZqObjectBase;

// The fixture id of the last binding, or -1 when the target denotes no
// instance that can take one. Offsets in pixels.
int32_t PhysicsFixture_Bind(ZqObjectBase* self, int32_t definitionId, int32_t target, float offsetX, float offsetY);
