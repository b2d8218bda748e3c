#include "animation/Animation_Startup.h"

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
