// The instance record of the debugger's instance dump: the builtin state of
// one instance as fixed 4-byte fields (316 bytes, 320 with the layer field
// of the newer game-data format), then its sequence_instance value and its
// instance variables.
#pragma once

#include <cstdint>

class CInstance;
class DebugPacketWriter;

constexpr uint32_t kInstanceRecordBytes = 316;

void VM_WriteInstanceRecord(DebugPacketWriter& out, CInstance* instance, bool layerField);
