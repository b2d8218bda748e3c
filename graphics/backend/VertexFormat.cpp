/*
 * Builds custom vertex formats one element at a time and files them in a hash table of 128
 * buckets. Begin allocates the format held in g_Building, AddElement appends to it, and End gives
 * it an id and hands it to the table, which owns it from then on. Find tries the last format found
 * before it walks the bucket. AddElement relies on an open Begin and on HasRoom having answered
 * true.
 */
#include "graphics/backend/VertexFormat.h"

#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/VertexBufferDevice.h"

#include <vector>

namespace
{
constexpr uint32_t kBucketCount = 128;

struct FormatTable
{
    // Each bucket keeps its formats in insertion order.
    std::vector<VertexFormat*> buckets[kBucketCount];
    VertexFormat* cached = nullptr;
    int32_t counter = 0;
};

FormatTable g_Formats;

struct Building
{
    VertexFormat* format = nullptr;
    // Bit for the next element: 1, 2, 4 and so on. The 32nd shift pushes it out to 0, which is how
    // HasRoom knows the format is full.
    uint32_t nextBit = 0;
};

Building g_Building;

std::vector<VertexFormat*>& BucketOf(uint32_t id)
{
    // The mask keeps the low seven bits: id 0x1000082 (counter 130) lands in bucket 2.
    return g_Formats.buckets[id & (kBucketCount - 1)];
}

void FreeFormat(VertexFormat* format)
{
    VertexFormat_FreeInputElements(*format);
    delete[] format->elements;
    delete format;
}
} // namespace

uint32_t VertexElement_Size(int32_t type)
{
    switch (type)
    {
    case VET_FLOAT1: return 4;
    case VET_FLOAT2: return 8;
    case VET_FLOAT3: return 12;
    case VET_FLOAT4: return 16;
    case VET_COLOUR:
    case VET_UBYTE4: return 4;
    default: return 0;
    }
}

VertexFormat* VertexFormat_Find(uint32_t id)
{
    if (g_Formats.cached && static_cast<uint32_t>(g_Formats.cached->id) == id)
        return g_Formats.cached;
    for (VertexFormat* format : BucketOf(id))
        if (static_cast<uint32_t>(format->id) == id)
            return g_Formats.cached = format;
    g_Formats.cached = nullptr;
    return nullptr;
}

bool VertexFormat_Begin()
{
    if (g_Building.format)
        return false;
    g_Building.format = new VertexFormat{};
    g_Building.nextBit = 1;
    return true;
}

bool VertexFormat_IsBuilding()
{
    return g_Building.format != nullptr;
}

bool VertexFormat_HasRoom()
{
    return g_Building.nextBit != 0;
}

void VertexFormat_AddElement(int32_t type, int32_t usage)
{
    VertexFormat& f = *g_Building.format;
    auto* elements = new VertexElement[f.elementCount + 1];
    for (int32_t i = 0; i < f.elementCount; ++i)
        elements[i] = f.elements[i];
    delete[] f.elements;
    f.elements = elements;
    // Elements are packed without padding: a FLOAT3 position and then a colour get offsets 0 and
    // 12, stride 16 and usage mask 2 | 4 = 6.
    const uint32_t offset = f.stride;
    elements[f.elementCount++] = {offset, type, usage, g_Building.nextBit};
    f.allElementsMask |= g_Building.nextBit;
    f.stride = offset + VertexElement_Size(type);
    f.usageMask |= 1u << usage;
    g_Building.nextBit <<= 1;
}

int32_t VertexFormat_End()
{
    VertexFormat* format = g_Building.format;
    if (!format)
        return -1;
    format->id = static_cast<int32_t>(static_cast<uint32_t>(g_Formats.counter++) | kVertexFormatCustomBit);
    BucketOf(static_cast<uint32_t>(format->id)).push_back(format);
    VertexFormat_BuildInputElements(*format);
    g_Building = {};
    return format->id;
}

void VertexFormat_Delete(int32_t id)
{
    // Vertices still batched may need the format, so they go out before it is freed.
    Graphics::Flush();
    auto& bucket = BucketOf(static_cast<uint32_t>(id));
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
    {
        if ((*it)->id != id)
            continue;
        // Otherwise the next Find would read an id through a freed pointer.
        if (g_Formats.cached == *it)
            g_Formats.cached = nullptr;
        FreeFormat(*it);
        bucket.erase(it);
        return;
    }
}

void VertexFormat_FreeAll()
{
    Graphics::Flush();
    for (auto& bucket : g_Formats.buckets)
    {
        for (VertexFormat* format : bucket)
            FreeFormat(format);
        bucket.clear();
    }
    // The counter is not reset, so later ids carry on from the last one.
    g_Formats.cached = nullptr;
}
