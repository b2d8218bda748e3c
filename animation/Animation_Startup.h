// Entry points of particles, timelines and sequences that the runner's
// start-up, game preparation and shutdown call. They do nothing yet.
#pragma once

void Particles_Init();
void Particles_CreateTextures();
void Particles_FreeAll();
// 1 when ready; anything else fails the game preparation.
int Timeline_Prepare();
int Sequence_Prepare();
void Sequence_FreeAll();
void Sequence_FreeCaches();
