/*
 * Builds the replies to the debugger's queries from the game's current state and sends each as one
 * packet. Debug_ProcessQuery writes the header, runs one command or a batch of them through
 * Debug_ReadCommand and passes the buffer to Debug_SendReply, which fills in the length. The
 * handlers take their arguments from the request in packet order and append to the reply, so the
 * order of their reads and writes is the wire format. The status query also consumes what it
 * reports: frame-rate samples and markers are emptied once written.
 */
#include "net/debugger/DebugQuery.h"

#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/TexturePages.h"
#include "net/debugger/DebugCode.h"
#include "net/debugger/DebugDataStructures.h"
#include "net/debugger/DebugInstanceRecord.h"
#include "net/debugger/DebugObjects.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugServer.h"
#include "net/debugger/DebugState.h"
#include "net/debugger/DebugValue.h"
#include "net/sockets/EngineProtocol.h"
#include "net/debugger/Debug_Poll.h"
#include "base/console/Console.h"
#include "runtime/debug/Profiler.h"
#include "base/time/FrameTiming.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "base/memory/MemoryManager.h"
#include "base/containers/CHash.h"

#include <algorithm>

namespace
{
constexpr uint32_t kBatch = 19;
constexpr uint32_t kMissing = 0xFFFFFFFFu;
constexpr int32_t kBufferBlock = 1024;

constexpr int32_t kStatusProfiling = 1 << 0;
constexpr int32_t kStatusUnpaced = 1 << 1;
constexpr int32_t kProfilerReportStart = 1024;

// The newer format's samples and the frames of the last second, or the
// older format's average; the samples are handed over.
void WriteFrameRate(DebugPacketWriter& out)
{
    std::vector<float>& samples = g_DebugState.samples;
    if (g_fFormat2)
    {
        out.U32(static_cast<uint32_t>(samples.size()));
        for (float sample : samples)
            out.F32(sample);
        out.S32(static_cast<int32_t>(g_FrameTiming.measuredRate));
    }
    else
    {
        const int64_t count = g_DebugState.sampleCount;
        // The older format sends the mean cut to a whole number: a total of 179.7 over 3 samples
        // is 59.9 and goes out as 59. Without samples 0 is sent, which avoids dividing by zero.
        out.S32(count > 0 ? static_cast<int32_t>(g_DebugState.sampleTotal / static_cast<double>(count)) : 0);
    }
    // The tallies of both formats are cleared, so each status reply covers only the time since the
    // one before it.
    samples.clear();
    g_DebugState.sampleTotal = 0;
    g_DebugState.sampleCount = 0;
}

void WriteProfilerReport(DebugPacketWriter& out)
{
    IBuffer report(kProfilerReportStart, BUFFER_GROW, 1);
    Profiler::WritePacket(&report);
    // Only the bytes before the write position are sent, not the whole allocation.
    out.Bytes(report.m_pData, static_cast<size_t>(report.m_position));
}

void WriteMarkers(DebugPacketWriter& out);

void WriteStatus(DebugPacketWriter& out, DebugPacketReader& request)
{
    uint32_t echo = 0;
    int32_t flags = 0;
    // Both words are read before anything is written, so a request that is too short adds nothing
    // to the reply.
    if (!request.U32(echo) || !request.S32(flags))
        return;
    out.U32(g_DebugState.paused);
    out.U32(echo);
    WriteFrameRate(out);
    Debug_WriteMemory(out);
    if (g_fFormat2)
        WriteMarkers(out);
    Debug_WriteConsoleOutput(out);
    // Every status request sets both switches anew: flags 1 enables the profiler, 2 sets
    // g_DebuggerUnpaced, 3 does both and 0 turns both off. A bit that is left out therefore
    // switches its feature off.
    Profiler::SetEnabled((flags & kStatusProfiling) != 0);
    g_DebuggerUnpaced = (flags & kStatusUnpaced) != 0 ? 1 : 0;
    WriteProfilerReport(out);
}

void WriteMarkers(DebugPacketWriter& out)
{
    std::vector<DebugMarker>& markers = g_DebugState.markers;
    out.U16(static_cast<uint16_t>(markers.size()));
    for (const DebugMarker& marker : markers)
    {
        out.U16(marker.category);
        out.Text(marker.text.c_str());
    }
    // Markers are handed over once; the next status reply carries only those added since.
    markers.clear();
    g_DebugState.markerOverflow = 0;
}

void WriteInstances(DebugPacketWriter& out, DebugPacketReader& request)
{
    uint32_t count = 0;
    // Each id takes 4 bytes and Count has checked that all of them are present, so the reads in
    // the loop need no test of their own.
    if (!request.Count(count, 4))
        return;
    out.U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t id = 0;
        request.S32(id);
        out.S32(id);
        CInstance* instance = Instance_FindById(id);
        if (instance == nullptr)
        {
            // An unknown id is answered with 0 and no record, which keeps the reply's entries in
            // step with the requested ids.
            out.U32(0);
            continue;
        }
        out.U32(1);
        VM_WriteInstanceRecord(out, instance, g_fFormat2);
    }
}

void WriteDataStructures(DebugPacketWriter& out, DebugPacketReader& request)
{
    uint32_t count = 0;
    // An entry is three 4-byte words, so 36 bytes left allow at most 3 entries and the reads below
    // cannot run out.
    if (!request.Count(count, 12))
        return;
    out.U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t kind = 0;
        int32_t index = 0;
        int32_t start = 0;
        request.U32(kind);
        request.S32(index);
        request.S32(start);
        // A negative start is raised to 0, and the reply carries the corrected value, the same one
        // that is passed on.
        start = std::max(start, 0);
        out.U32(kind);
        out.S32(index);
        out.S32(start);
        Debug_WriteDataStructure(out, kind, index, start);
    }
}

void WriteBufferContents(DebugPacketWriter& out, DebugPacketReader& request)
{
    uint32_t count = 0;
    if (!request.Count(count, 8))
        return;
    out.U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t index = 0;
        uint32_t block = 0;
        request.S32(index);
        request.U32(block);
        out.S32(index);
        const IBuffer* buffer = BufferManager_Get(index);
        if (buffer == nullptr)
        {
            // This marker stands where the size would be, and nothing more follows for the entry.
            out.U32(kMissing);
            continue;
        }
        const int64_t size = buffer->m_size;
        // Widened to 64 bits first, because a large block number times 1024 does not fit in 32.
        int64_t offset = static_cast<int64_t>(block) * kBufferBlock;
        // A block past the end is replaced by the last block that holds data. With a size of 2500,
        // block 5 starts at 5120, so the offset becomes 2499 / 1024 * 1024 = 2048 and n is 452. An
        // empty buffer gives offset 0 and n 0.
        if (offset >= size)
            offset = size > 0 ? (size - 1) / kBufferBlock * kBufferBlock : 0;
        const auto n = static_cast<uint32_t>(std::clamp<int64_t>(size - offset, 0, kBufferBlock));
        out.U32(static_cast<uint32_t>(size));
        out.U32(static_cast<uint32_t>(buffer->m_type));
        out.U32(static_cast<uint32_t>(buffer->m_alignment));
        out.U32(static_cast<uint32_t>(buffer->m_position));
        out.U32(static_cast<uint32_t>(offset));
        out.U32(n);
        out.Bytes(buffer->m_pData + offset, n);
    }
}

void WriteState(DebugPacketWriter& out, DebugPacketReader& request)
{
    int32_t flags = 0;
    if (!request.S32(flags))
        return;
    out.U32(g_DebugState.paused);
    // The paused word just written tells the debugger which layout follows: the quick state while
    // the game runs, or memory and the execution state while it is paused.
    if (g_DebugState.paused == 0)
        return VM_WriteQuickState(out, flags);
    Debug_WriteMemory(out);
    VM_WriteExecutionState(out, flags);
}

// Reads four words that address the value, then a value type: 1 is followed by a text, anything
// else by an 8-byte double. False means either that the bytes ran out or that the store reported
// failure; only the first also marks the request as failed.
bool SetValue(DebugPacketReader& request)
{
    uint32_t kind = 0;
    int32_t index = 0;
    int32_t position = 0;
    int32_t row = 0;
    uint32_t valueType = 0;
    if (!request.U32(kind) || !request.S32(index) || !request.S32(position) || !request.S32(row) ||
        !request.U32(valueType))
        return false;
    RValue value;
    if (valueType == 1)
    {
        std::string text;
        if (!request.Text(text))
            return false;
        RValue_InitString(&value, text.c_str());
    }
    else
    {
        double number = 0;
        if (!request.F64(number))
            return false;
        RValue_FromReal(&value, number);
    }
    const bool stored = Debug_SetDataStructureValue(kind, index, position, row, &value);
    // The value is released on both outcomes, so the result is kept in a variable until that is
    // done.
    RValue_Destroy(&value);
    return stored;
}

// The texture page or the surface's texture; null for an id that names
// neither.
TextureRecord* ImageTexture(int32_t id, bool texture)
{
    if (texture)
        return Texture_GetGPUTexture(id);
    return GR_Surface_Exists(id) ? GR_Surface_GetTextureRecord(id) : nullptr;
}

// Per entry s32 -1 when the image cannot be read (no device, a format
// other than 8-bit RGBA, an unknown id), else the ids, the size and the
// RGBA bytes read back after the pending batch is drawn.
void Debug_WriteTextureImages(DebugPacketWriter& out, DebugPacketReader& request)
{
    uint32_t count = 0;
    if (!request.Count(count, 8))
        return;
    out.U32(count);
    // One flush ahead of the loop serves every entry.
    if (g_GraphicsDisplay.device != nullptr)
        Graphics::Flush();
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t id = 0;
        uint32_t textureFlag = 0;
        request.S32(id);
        request.U32(textureFlag);
        TextureRecord* texture = ImageTexture(id, textureFlag != 0);
        // The pointer is tested before its fields are read. A failed test and a failed read both
        // leave pixels null, so the one branch below answers for all of them.
        uint8_t* pixels = texture != nullptr && texture->format == kTextureFormatRGBA8 && texture->width > 0 &&
                                  texture->height > 0
                              ? GR_Surface_Read(texture, 0, 0, texture->width, texture->height)
                              : nullptr;
        if (pixels == nullptr)
        {
            out.S32(-1);
            continue;
        }
        // Four bytes per pixel: a 64 by 32 image gives 8192.
        const auto bytes = static_cast<uint32_t>(texture->width) * static_cast<uint32_t>(texture->height) * 4;
        // The texture id goes first and the surface id second. A texture request has -1 as its
        // surface; a surface request has its texture looked up.
        out.S32(textureFlag != 0 ? id : GR_Surface_GetTexture(id));
        out.S32(textureFlag != 0 ? -1 : id);
        out.U32(static_cast<uint32_t>(texture->width));
        out.U32(static_cast<uint32_t>(texture->height));
        out.U32(bytes);
        out.Bytes(pixels, bytes);
        // The pixels belong to this loop and are freed once their bytes have been copied into the
        // reply.
        MemoryManager::Free(pixels);
    }
}
} // namespace

// The result speaks only of the request's bytes: an unknown command is logged, writes no payload
// and still returns true unless an earlier read failed. The batch command has no case here, so a
// batch inside a batch counts as unknown.
bool Debug_ReadCommand(uint32_t command, DebugPacketWriter& reply, DebugPacketReader& request)
{
    switch (command)
    {
    case 1:
        WriteStatus(reply, request);
        break;
    case 7:
        WriteInstances(reply, request);
        break;
    case 8:
        Debug_WriteStructs(request, reply);
        break;
    case 10:
        Debug_EvaluateWatches(request, reply);
        break;
    case 11:
        WriteState(reply, request);
        break;
    case 12:
        Debug_WriteArrays(request, reply);
        break;
    case 13:
        WriteDataStructures(reply, request);
        break;
    // Serves batches; a lone command 15 is answered by ProcessDebugPacket itself.
    case 15:
        reply.S32(g_DebugState.instanceUnderMouse);
        break;
    case 16:
        WriteBufferContents(reply, request);
        break;
    case 17:
        reply.U32(SetValue(request) ? 1 : 0);
        break;
    case 18:
        Debug_WriteTextureImages(reply, request);
        break;
    default:
        g_pDebugConsole->Output("Debug_ReadCommand: unknown command %d\n", static_cast<int>(command));
        break;
    }
    return !request.Failed();
}

void Debug_ProcessQuery(uint32_t command, zqSocket* link, std::vector<uint8_t>& reply, const uint8_t* packet,
                        size_t length)
{
    reply.clear();
    DebugPacketWriter out(reply);
    Debug_WriteReplyHeader(out, command);
    // The packet must hold at least the request header, or this subtraction would wrap;
    // ProcessDebugPacket checks that before calling.
    DebugPacketReader request(packet + kDebugRequestHeader, length - kDebugRequestHeader);
    if (command != kBatch)
        Debug_ReadCommand(command, out, request);
    else
    {
        uint32_t count = 0;
        // Each entry takes at least its command word.
        if (request.Count(count, 4))
        {
            out.U32(count);
            for (uint32_t i = 0; i < count; ++i)
            {
                int32_t sub = 0;
                if (!request.S32(sub))
                    break;
                out.U32(static_cast<uint32_t>(sub));
                // Once an entry runs out of bytes there is no telling where the next would start,
                // so the batch ends there and what was written is still sent.
                if (!Debug_ReadCommand(static_cast<uint32_t>(sub), out, request))
                    break;
            }
        }
    }
    if (request.Failed())
        g_pMainConsole->Output("Debugger: request %u ran past its packet\n", command);
    Debug_SendReply(link, reply);
}

void Debug_WriteReplyHeader(DebugPacketWriter& out, uint32_t command)
{
    out.U32(kDebuggerMagic);
    out.U32(0); // the length, patched once the payload is written
    out.U32(command);
}

void Debug_SendReply(zqSocket* link, std::vector<uint8_t>& reply)
{
    // The length word follows the 4-byte magic, hence offset 4. It counts the header too, so a
    // reply without payload has length 12.
    DebugPacketWriter(reply).Patch(4, static_cast<uint32_t>(reply.size()));
    Debug_Send(link, reply.data(), reply.size());
}

void Debug_SendZqDebug(zqSocket* link, std::vector<uint8_t>& reply)
{
    // No command word: the magic, the length and the side file's bytes, or
    // a u32 0 without one.
    reply.clear();
    DebugPacketWriter out(reply);
    out.U32(kDebuggerMagic);
    const size_t at = out.Reserve();
    // Without a side file the packet is 12 bytes: magic, length and the 0.
    if (g_DebugSideFile.image != nullptr)
        out.Bytes(g_DebugSideFile.image, g_DebugSideFile.size);
    else
        out.U32(0);
    out.Patch(at, static_cast<uint32_t>(reply.size()));
    g_pDebugConsole->Output("Debug_SendZqDebug: packet size %d\n", static_cast<int>(reply.size()));
    Debug_Send(link, reply.data(), reply.size());
}

void Debug_RecordFrameRate(float fps)
{
    if (!g_fFormat2)
    {
        // A total and a count are enough for the mean that the older format reports.
        g_DebugState.sampleTotal += fps;
        ++g_DebugState.sampleCount;
        return;
    }
    std::vector<float>& samples = g_DebugState.samples;
    // Samples beyond the cap are dropped until a status request empties the list, so it stays
    // bounded while nobody asks.
    if (samples.size() < kDebugMaxSamples)
        samples.push_back(fps);
}
