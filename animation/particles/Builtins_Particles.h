// The particle builtin group: the effect builtins, then the part_* and
// particle_* builtins (the three layer builtins only when rooms use layers).
// They convert their arguments and call the particle functions, which
// ignore ids that name nothing.
#pragma once

void Builtins_RegisterParticles();
