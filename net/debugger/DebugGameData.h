// The game-data packet that tells the debugger which code blocks, objects,
// scripts, functions, rooms and timelines exist. Code is named by a code
// address made of its code-table index (high half) and a byte offset (low
// half), the form the debugger's breakpoints come back in; no memory
// address leaves the runner.
#pragma once

#include <cstdint>
#include <vector>

class CCode;
class DebugPacketWriter;
class zqSocket;

uint64_t Debug_CodeAddress(const CCode* code, uint32_t offset = 0);
// The code-table index of a code block.
uint32_t Debug_CodeId(const CCode* code);

void Debug_WriteCodeList(DebugPacketWriter& out);
void Debug_WriteObjects(DebugPacketWriter& out);
void Debug_WriteScripts(DebugPacketWriter& out);
void Debug_WriteFunctions(DebugPacketWriter& out);
void Debug_WriteRoomCode(DebugPacketWriter& out);
void Debug_WriteTimelines(DebugPacketWriter& out);
void Debug_SendGameData(zqSocket* link, std::vector<uint8_t>& reply);
