/*
 * Both lookups ignore their argument and answer null, so callers must test.
 */
#include "animation/SequenceManager.h"

ZqObjectBase* SequenceManager::GetSequence(int32_t)
{
    return nullptr;
}

ZqObjectBase* SequenceTrack_FindById(int32_t)
{
    return nullptr;
}
