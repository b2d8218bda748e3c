#include "animation/Animation_Startup.h"

void Particles_Init() {}

void Particles_CreateTextures() {}

void Particles_FreeAll() {}

int Timeline_Prepare()
{
    return 1;
}

int Sequence_Prepare()
{
    return 1;
}

void Sequence_FreeAll() {}

void Sequence_FreeCaches() {}
