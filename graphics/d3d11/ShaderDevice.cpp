#include "graphics/d3d11/ShaderDevice.h"

// The game's shader programs are not loaded yet: there is nothing to release
// or restore.
void Shader_ReleaseDeviceObjects() {}

void Shader_RestoreDeviceObjects() {}
