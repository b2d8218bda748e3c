// The one place that fixes the order in which every builtin is registered:
// builtin indices, which game code calls by, follow from this order.
#pragma once

// Registers every builtin, group by group, each group's label on the debug
// console, into an emptied table. Runs once per restart turn from the header
// pre-pass.
void InitTSLFunctions();
