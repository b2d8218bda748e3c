// The device objects of the game's shaders, released and made again around
// a device reset.
#pragma once

void Shader_ReleaseDeviceObjects();
void Shader_RestoreDeviceObjects();
