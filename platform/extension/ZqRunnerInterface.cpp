/*
 * Builds the table for extensions: clears it, then runs three fillers, so a slot they leave unset
 * stays null.
 */
#include "platform/extension/ZqRunnerInterface.h"

#include "platform/extension/ZqRunnerInterface_Slots.h"

void ZqRunnerInterface_Fill(ZqRunnerInterface& table)
{
    table = ZqRunnerInterface{};
    ZqRunnerInterface_FillRuntime(table);
    ZqRunnerInterface_FillData(table);
    ZqRunnerInterface_FillServices(table);
}
