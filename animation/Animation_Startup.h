// Entry points of timelines and sequences that the runner's start-up, game
// preparation and shutdown call (particles: particles/Particles.h). They do
// nothing yet.
#pragma once

// 1 when ready; anything else fails the game preparation.
int Timeline_Prepare();
int Sequence_Prepare();
void Sequence_FreeAll();
void Sequence_FreeCaches();
