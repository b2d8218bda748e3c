#include "runtime/Buffer/BufferManager_FreeAll.h"

void BufferManager_FreeAll() {}
