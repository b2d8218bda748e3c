// The buffer builtins, with the buffer table's locks.
#pragma once

// Creates "g_pBufferMutex", then registers the buffer builtins in order, the
// installed vertex-buffer rows among them.
void Buffer_RegisterBuiltins();
