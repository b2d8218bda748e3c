#include "game/Module/GameScript_Bind.h"

#include "runtime/Code/GC_RootStack.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/Variable_Global.h"
#include "runtime/Code/ZqObjectBase.h"

RValue* GameScript_BindFile(const char* binderName, ZqObjectBase* self, RValue* result,
                            std::span<const GameScriptRow> rows)
{
    GameFrame frame(binderName, self, result);
    ZqObjectBase* global = Variable_GlobalObject();
    for (const GameScriptRow& row : rows) {
        frame.Line(row.line);
        GC_RootScope root(global);
        ScopedValue method;
        GameCall_NewMethod(&method.value, row.function, row.codeIndex, global);
        RValue_Assign(global->GetOwnVarSlot(row.name->id), &method.value);
    }
    return result;
}
