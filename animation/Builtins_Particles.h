// The effect and particle builtin group.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void Builtins_RegisterParticles();
