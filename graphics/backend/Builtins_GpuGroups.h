// The 3D, shader, vertex-format and vertex-buffer builtin groups.
#pragma once

void Builtins_Register3D();
void Builtins_RegisterShaders();
void Builtins_RegisterVertexFormats();
void Builtins_RegisterVertexBuffers();
