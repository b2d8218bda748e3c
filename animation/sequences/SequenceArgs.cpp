/*
 * Resolves a script value to a sequence or track object by branching on its value kind: structs
 * are checked against the wanted object kind, other values go to a lookup by name, index or id.
 */
#include "animation/sequences/SequenceArgs.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstdint>

namespace
{

// The struct when it is of the wanted object kind; null for other structs.
ZqObjectBase* StructOfKind(const RValue* argument, int32_t kind)
{
    ZqObjectBase* object = argument->pObj;
    return object != nullptr && object->m_objectKind == kind ? object : nullptr;
}

} // namespace

ZqObjectBase* Resource_SequenceFromArg(const RValue* argument)
{
    switch (RValue_GetKind(argument))
    {
    case VALUE_OBJECT: return StructOfKind(argument, OBJECT_KIND_SEQUENCE);
    case VALUE_STRING: return SequenceManager::FindSequenceByName(RValue_GetStringText(argument));
    default: return SequenceManager::GetSequence(Arg_GetInt32(argument, 0));
    }
}

ZqObjectBase* Resource_TrackFromArg(const RValue* argument)
{
    // Unlike the sequence decoder there is no name lookup, so a string takes the same integer path
    // as every other non-struct value.
    if (RValue_GetKind(argument) == VALUE_OBJECT)
        return StructOfKind(argument, OBJECT_KIND_SEQUENCE_TRACK);
    return SequenceTrack_FindById(Arg_GetInt32(argument, 0));
}
