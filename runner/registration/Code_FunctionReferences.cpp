/*
 * Walks the function table in record order, looks up each name and hands its id to Chain_Patch,
 * stopping at the first failure; patches go straight into the image, so a false result can leave
 * earlier records already rewritten.
 */
#include "runner/registration/Code_FunctionReferences.h"

#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Reader.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameData_Chains.h"
#include "runtime/registry/GameData_Variables.h"

#include <string>

bool FUNC_ResolveIds(uint8_t* image, uint32_t size)
{
    const FunctionTable& table = g_Functions;
    for (uint32_t i = 0; i < table.count; ++i) {
        const FunctionRecord& record = table.records[i];
        int32_t id;
        if (!Function_Find(record.name, id)) {
            // A std::string must not be built from null, so a nameless record is reported with an
            // empty name.
            const char* name = record.name != nullptr ? record.name : "";
            GameData_NoteProblem(LoadProblem::Unknown,
                                 std::string("its code calls a function this runner does not have (") + name + ")");
            ReportError("Error on load\nUnable to find function %s\n", name);
            return false;
        }
        if (!Chain_Patch(image, size, table.Chain(), record.firstOccurrence, record.occurrences, id))
            return false;
    }
    return true;
}
