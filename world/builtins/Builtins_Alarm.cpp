/*
 * Lets scripts set and read the alarms of the instance they run in, handing the work to the
 * instance functions once self has proved to be an instance.
 */
#include "world/builtins/Builtins_Alarm.h"

#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceState.h"

namespace
{
CInstance* SelfInstance(ZqObjectBase* self)
{
    if (self == nullptr || self->m_objectKind != OBJECT_KIND_INSTANCE)
        return nullptr;
    // The kind test above must come first, since static_cast checks nothing at run time.
    return static_cast<CInstance*>(self);
}
} // namespace

void F_AlarmSet(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t value = Arg_GetInt32(args, 1);
    if (CInstance* instance = SelfInstance(self))
        Instance_SetAlarm(instance, index, value);
}

void F_AlarmGet(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const CInstance* instance = SelfInstance(self);
    // Without an instance the alarm index is not looked at.
    RValue_FromReal(&result, instance != nullptr ? Instance_GetAlarm(instance, index) : -1.0);
}

void Alarm_RegisterBuiltins()
{
    const LibraryBuiltinRow rows[] = {
        {"alarm_set", F_AlarmSet, 2},
        {"alarm_get", F_AlarmGet, 1},
    };
    Library_AddRows(rows);
}
