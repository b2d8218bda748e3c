// The buffer builtins that read vertex buffers belong to the graphics layer,
// which installs their rows here. They are registered among the buffer
// builtins, whose indices follow that order; until then there are none.
#pragma once

#include "base/support/HookTable.h"

#include "runtime/datastructures/DsBuiltin.h"

#include <cstdint>

// Installed by LayerHooks_Assets() (runner/layerhooks/LayerHooks_Assets.cpp).
struct BufferVertexRows
{
    const DsBuiltinRow* rows = nullptr;
    int32_t count = 0;
};
