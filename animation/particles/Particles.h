// The particle machinery as a whole, for runner start-up and shutdown.
#pragma once

// Runner initialisation: frees every system, type, asset and effect record
// left from an earlier run of the start-up.
void Particle_Reset();
// Shutdown: the same, and the built-in shape textures are released.
void Particle_FreeAll();
