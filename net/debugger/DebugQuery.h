// The debugger's queries and the game-data and debug-symbol packets: each
// reply is built in the link's reply buffer and sent in one write. Objects
// are named by instance ids and table indices only; a request's counts and
// texts are bounded by the bytes of the packet, and a request that runs out
// of bytes ends its reply where it stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class zqSocket;
class DebugPacketReader;
class DebugPacketWriter;

void Debug_ProcessQuery(uint32_t command, zqSocket* link, std::vector<uint8_t>& reply, const uint8_t* packet,
                        size_t length);
// Writes one query's reply payload; false when the request ran out of bytes.
bool Debug_ReadCommand(uint32_t command, DebugPacketWriter& reply, DebugPacketReader& request);
// A runner packet's header with its length word still 0, and the send of
// the whole packet once that word is patched to its size.
void Debug_WriteReplyHeader(DebugPacketWriter& out, uint32_t command);
void Debug_SendReply(zqSocket* link, std::vector<uint8_t>& reply);
void Debug_SendZqDebug(zqSocket* link, std::vector<uint8_t>& reply);
// One frame-rate sample while the game runs (kept until a status request).
void Debug_RecordFrameRate(float fps);
