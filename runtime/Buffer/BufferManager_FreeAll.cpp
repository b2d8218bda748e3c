/*
 * Both functions have empty bodies, so calling them changes nothing.
 */
#include "runtime/Buffer/BufferManager_FreeAll.h"

void BufferManager_Free(int32_t) {}

void BufferManager_FreeAll() {}
