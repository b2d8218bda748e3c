#include "graphics/backend/ShaderDevice.h"

#include "graphics/backend/ShaderProgram.h"

// The constant buffers' shadow copies stay, so uniform values set before a
// reset reach the new buffers at the next draw.
void Shader_ReleaseDeviceObjects()
{
    for (int i = 0; i < ShaderProgram_Count(); ++i)
        ShaderProgram_Get(i)->ReleaseDeviceObjects();
}

void Shader_RestoreDeviceObjects()
{
    for (int i = 0; i < ShaderProgram_Count(); ++i)
    {
        ShaderProgram* program = ShaderProgram_Get(i);
        if (program->CreateDeviceObjects() != 0)
            program->ReleaseDeviceObjects();
    }
}
