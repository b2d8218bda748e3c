/*
 * Walks a script file's rows in order and stores a bound method for each in the global struct; an
 * empty list only sets the result to undefined.
 */
#include "game/Module/GameScript_Bind.h"

#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/Variable_Global.h"

RValue* GameScript_BindFile(int32_t binderCode, ZqObjectBase* self, RValue* result,
                            std::span<const GameScriptRow> rows)
{
    // A binder takes no arguments, and its self serves as other too.
    GameFunction f(binderCode, self, self, result, 0, nullptr);
    for (const GameScriptRow& row : rows) {
        f.Line(row.line);
        // The global struct is a collector root while its method is made.
        GC_RootScope root(Variable_GlobalObject());
        GameValue method;
        GameCall_NewMethod(method.Raw(), row.function, row.codeIndex, Variable_GlobalObject());
        global[*row.name] = method;
    }
    return f.Return();
}
