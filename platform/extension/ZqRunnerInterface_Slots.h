// The slots of the runner interface table by subject: consoles, memory,
// arguments and values; data structures, buffers and structs; requests,
// time, locks, files and options.
#pragma once

struct ZqRunnerInterface;

void ZqRunnerInterface_FillRuntime(ZqRunnerInterface& table);
void ZqRunnerInterface_FillData(ZqRunnerInterface& table);
void ZqRunnerInterface_FillServices(ZqRunnerInterface& table);
