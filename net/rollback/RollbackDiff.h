// Diagnostics of saved game states, printed to the runner's output
// console: a summary, a hex dump, and a field-by-field diff of two states
// (the sync test's two runs of one frame).
#pragma once

#include <cstdint>

void Rollback_PrintStateSummary(const uint8_t* bytes, int32_t size);
// The summary, then every byte in hex, 32 to a line.
void Rollback_LogGameState(const uint8_t* bytes, int32_t size);
void Rollback_StateDiff(const uint8_t* base, int32_t baseSize, const uint8_t* rollback, int32_t rollbackSize);
