/*
 * Runs listed codes in order, skipping those without a code object and freeing each result. The
 * end-of-game check comes before each code, so an end already pending runs none of them.
 */
#include "runtime/registry/Script_CodeList.h"

#include "runtime/code/CodeTable.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/registry/Run_NewRoom.h"

void CodeIndexList_Run(const CodeIndexList& list, bool untilGameEnds)
{
    ZqObjectBase* global = Variable_GlobalObject();
    for (uint32_t i = 0; i < list.count; ++i) {
        if (untilGameEnds && g_NewRoom == ROOM_CHANGE_END_GAME)
            return;
        CCode* code = Code_GetByIndex(Code_Add(CodeIndexList_Get(list, i), 0));
        if (code == nullptr)
            continue;
        RValue result{};
        Code_ExecuteChecked(global, global, code, &result, nullptr);
        RValue_Free(&result);
    }
}
