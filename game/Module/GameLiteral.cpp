/*
 * Turns literals into runtime values. A struct literal's members are laid out as id and value
 * pairs behind an empty first argument; NewStruct puts the constructor there and calls the struct
 * builtin, and GameLiteral_Construct stores the pairs into the new struct. Array literals pass
 * their items straight to the array builtin.
 */
#include "game/Module/GameLiteral.h"

#include "game/Module/GameFunction.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CallBuiltin.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/ZqObjectBase.h"

#include <vector>

namespace {

TSLScriptFunction CodeFunction(int32_t code)
{
    // The table stores functions as void pointers, so code must be a valid position whose entry
    // has the script signature.
    return reinterpret_cast<TSLScriptFunction>(g_GameCodeTable[code].function);
}

// out := the constructor of the code entry at code, unbound, with the
// entry's statics (the prototype of the structs it makes).
void NewConstructor(RValue* out, int32_t code)
{
    GameCall_NewMethod(out, CodeFunction(code), code, nullptr);
    out->pObj->m_flags |= OBJECT_FLAG_CONSTRUCTOR;
}

} // namespace

RValue* GameLiteral_Construct(int32_t code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc,
                              RValue** argv)
{
    GameFunction f(code, self, other, result, argc, argv);
    GC_RootScope root(self);
    // Arguments alternate id and value: with argc 4, argv[1] goes under id argv[0] and argv[3]
    // under argv[2]. An id without a value is skipped, and a repeated id keeps the last value.
    for (int i = 0; i + 1 < argc; i += 2)
        RValue_Assign(self->GetOwnVarSlot(RValue_ToInt32(argv[i])), argv[i + 1]);
    return result;
}

GameValue GameFunction::NewArray(int argc, RValue** argv)
{
    GameValue array;
    GameStatementSelf token;
    CallBuiltinByIndex(self, other, array.Raw(), argc, g_fn_NewTSLArray.id, argv);
    return array;
}

GameValue GameFunction::NewStruct(const VariableSlotRecord& constructorName, int32_t constructorCode, int argc,
                                  RValue** argv)
{
    // The constructor is made once and kept in the statics under its name.
    GameValue made;
    ZqObjectBase* statics = Statics();
    // made is declared outside the branches because constructor may point at it until the builtin
    // returns.
    RValue* constructor = made.Raw();
    if (statics != nullptr) {
        constructor = statics->GetOwnVarSlot(constructorName.id);
        if (!JS_IsMethodValue(constructor)) {
            NewConstructor(made.Raw(), constructorCode);
            GameCall_SetVar(statics, constructorName, made.Raw());
        }
    } else {
        // Without statics there is nowhere to keep the constructor, so each evaluation makes a new
        // one.
        NewConstructor(made.Raw(), constructorCode);
    }
    argv[0] = constructor;
    GameValue object;
    CallBuiltinByIndex(self, other, object.Raw(), argc, g_fn_NewTSLObject.id, argv);
    return object;
}

GameValue GameFunction::Struct(const VariableSlotRecord& constructorName, int32_t constructorCode)
{
    RValue* argv[1] = {nullptr};
    return NewStruct(constructorName, constructorCode, 1, argv);
}

GameValue GameFunction::Method(int32_t code)
{
    GameValue method;
    GameCall_NewMethod(method.Raw(), CodeFunction(code), code, self);
    return method;
}

GameValue GameFunction::Array(std::span<const double> items)
{
    std::vector<RValue> values(items.size());
    std::vector<RValue*> argv(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        values[i].flags = 0;
        RValue_FromReal(&values[i], items[i]);
        argv[i] = &values[i];
    }
    return NewArray(static_cast<int>(argv.size()), argv.data());
}

GameValue GameFunction::Struct(const VariableSlotRecord& constructorName, int32_t constructorCode,
                               std::span<const GameMember> members)
{
    std::vector<RValue> ids(members.size());
    // Both vectors get their full size before the loop, since argv holds pointers into ids that a
    // reallocation would break. Two members give argc 5: ids at 1 and 3, values at 2 and 4.
    std::vector<RValue*> argv(1 + 2 * members.size());
    for (size_t i = 0; i < members.size(); ++i) {
        ids[i].flags = 0;
        RValue_FromReal(&ids[i], members[i].name.id);
        argv[1 + 2 * i] = &ids[i];
        argv[2 + 2 * i] = members[i].value.Argument();
    }
    return NewStruct(constructorName, constructorCode, static_cast<int>(argv.size()), argv.data());
}
