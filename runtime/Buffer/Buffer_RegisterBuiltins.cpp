#include "runtime/Buffer/Buffer_RegisterBuiltins.h"

void Buffer_RegisterBuiltins() {}
