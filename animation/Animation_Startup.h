// Entry points of particles that the runner's start-up and shutdown call.
// They do nothing yet.
#pragma once

void Particles_Init();
void Particles_CreateTextures();
void Particles_FreeAll();
