/*
 * Empty bodies, so these calls may come in any order or repeat.
 */
#include "animation/Animation_Startup.h"

void Particles_Init() {}

void Particles_CreateTextures() {}

void Particles_FreeAll() {}

