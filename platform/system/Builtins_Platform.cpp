#include "platform/system/Builtins_Platform.h"

#include "library/encoding/Hash_Builtins.h"

// The codec and digest builtins stand at their place in the platform table;
// the platform's own rows go around them as they are built.
void Builtins_RegisterPlatform() { Hash_RegisterBuiltins(); }

void Builtins_RegisterPlatformShell() {}
