// The index of the runner's internal object, which the object table makes
// after the game's objects and the layers that list objects pass over.
#pragma once

#include <cstdint>

int32_t Object_InternalIndex();
// Remembered by the object table when it makes or frees the internal object.
void Object_SetInternalIndex(int32_t index);
