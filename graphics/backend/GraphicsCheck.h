// Reports failed device calls: once per failure, silent while the device
// is lost.
#pragma once

#include "host/gpu/GpuTypes.h"

void Graphics_CheckHResult(GpuResult hr, const char* call, const char* path, int line);
