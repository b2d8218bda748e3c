// The interaction group: key and mouse tests and clearing, the key map, the
// dialogs, the high-score table and the builtins other platforms answer.
#pragma once

#include <cstdint>

// Adds the group in its fixed order (the on-screen keyboard rows and the
// gesture builtins only with the layer system).
void Interaction_RegisterBuiltins();
