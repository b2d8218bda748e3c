// The collector's switches and statistics as builtins.
#pragma once

// Adds gc_collect ... gc_get_target_frame_time in their order.
void GC_RegisterBuiltins();
