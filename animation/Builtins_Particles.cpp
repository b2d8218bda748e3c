/*
 * Registers nothing, so calling it leaves the builtins as they were.
 */
#include "animation/Builtins_Particles.h"

void Builtins_RegisterParticles() {}
