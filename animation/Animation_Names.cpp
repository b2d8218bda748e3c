/*
 * Answers -1 to every name, null included, as the argument goes unread.
 */
#include "animation/Animation_Names.h"

int32_t ParticleSystem_Find(const char*)
{
    return -1;
}
