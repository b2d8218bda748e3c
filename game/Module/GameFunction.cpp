/*
 * Supplies the parts of the running function that are not inline: its event form, the static
 * struct and calls through method values. A script gets its statics at entry, an event at the
 * first Statics call. Member calls first work out the self from the target, then go through
 * CallMethod, which keeps the function's own other.
 */
#include "game/Module/GameFunction.h"

#include "runtime/code/MethodCall.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/objects/CInstance.h"
#include "runtime/code/ZqObjectBase.h"

// There is no result to write here, so an event leaves by the Return without a value.
GameFunction::GameFunction(int32_t code, ZqObjectBase* self, ZqObjectBase* other)
    : self(self), other(other), m_frame(g_CodeSlots[code].name, self), m_code(code), m_result(nullptr), m_argc(0),
      m_argv(nullptr)
{
}

ZqObjectBase* GameFunction::Statics()
{
    if (m_statics == nullptr)
        m_statics = GameCall_Statics(m_code);
    return m_statics;
}

GameValue GameFunction::CallMethod(ZqObjectBase* methodSelf, const GameValue& callee, int argc, RValue** argv)
{
    GameValue result;
    CallMethodValue(methodSelf, other, result.Raw(), argc, callee.Argument(), argv);
    return result;
}

ZqObjectBase* GameFunction::MemberSelf(const GameValue& target)
{
    // The game holds instances by id (what instance creation returns).
    if (target.Kind() != VALUE_OBJECT) {
        const bool id = target.Kind() == VALUE_REAL || target.Kind() == VALUE_INT32 || target.Kind() == VALUE_INT64 ||
                        target.Kind() == VALUE_REF;
        // A negative number finds nothing: 100003 is looked up, -1 gives null.
        return id && target.Real() >= 0 ? Instance_FindByObjectOrId(target.Int()) : nullptr;
    }
    ZqObjectBase* object = target.Raw()->pObj;
    const bool holder = object != nullptr && (object->m_objectKind == OBJECT_KIND_STRUCT ||
                                              object->m_objectKind == OBJECT_KIND_INSTANCE);
    return holder ? object : nullptr;
}

GameWith::GameWith(GameFunction& f, const GameValue& target) : GameWith(f.self, f.other, target.Raw()) {}
