/*
 * Grows one managed buffer as pieces of text are appended. TextBuilder_Append asks
 * TextBuilder_Reserve for room, copies the bytes, ends them with a zero and only then moves the
 * length on. Values are first written to a scratch block of their own and then appended like other
 * text.
 */
#include "runtime/code/TextBuilder.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/ValueText.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kValueScratchBytes = 256;

// Frees the writer's scratch block, also when an error unwinds.
struct ScratchBlock
{
    ScratchBlock()
        : start(static_cast<char*>(MemoryManager::Alloc(kValueScratchBytes, __FILE__, __LINE__, false))),
          position(start), capacity(kValueScratchBytes)
    {
        *start = '\0';
    }
    ~ScratchBlock() { MemoryManager::Free(start); }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;

    // The value writer gets the addresses of these three fields and may change them, so the
    // destructor frees whatever start holds by then.
    char* start;
    char* position;
    int32_t capacity;
};
} // namespace

char* TextBuilder_Reserve(TextBuilder* builder, int32_t n)
{
    // One byte is kept back for the terminator: capacity 10 with length 4 has room for 5 more, and
    // a sixth makes the buffer grow.
    if (builder->m_capacity - builder->m_length - 1 < n)
    {
        // Worked out in 64 bits: the growth of a text near the longest a
        // string holds stops at that length instead of wrapping.
        const int64_t needed = int64_t{builder->m_length} + n;
        // Capacity 100, length 90 and 20 more bytes give 150, then 165 from the needed 110, so 165
        // is allocated. A first single byte gives 1 and 1, and the terminator rule lifts it to 2.
        int64_t grown = int64_t{builder->m_capacity != 0 ? builder->m_capacity : n} * 3 / 2;
        grown = std::max(grown, needed * 3 / 2);
        // The growth rule alone leaves no room for the terminator of tiny texts.
        grown = std::max(grown, needed + 1);
        const auto capacity = static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX));
        auto* data = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(capacity), __FILE__, __LINE__, false));
        if (builder->m_pData != nullptr)
        {
            memcpy(data, builder->m_pData, static_cast<size_t>(builder->m_capacity));
            MemoryManager::Free(builder->m_pData);
        }
        builder->m_pData = data;
        builder->m_capacity = capacity;
    }
    return builder->m_pData + builder->m_length;
}

void TextBuilder_Append(TextBuilder* builder, const char* text, int32_t length)
{
    // The text must not lie in this builder's own buffer, because growing frees that buffer before
    // the copy below.
    char* at = TextBuilder_Reserve(builder, length);
    memcpy(at, text, static_cast<size_t>(length));
    at[length] = '\0';
    builder->m_length += length;
}

void TextBuilder_AppendValue(TextBuilder* builder, const RValue* value)
{
    ScratchBlock scratch;
    RValue_AppendToString(&scratch.position, &scratch.start, &scratch.capacity, value);
    TextBuilder_Append(builder, scratch.start, static_cast<int32_t>(scratch.position - scratch.start));
}

void TextBuilder_Free(TextBuilder* builder)
{
    if (builder->m_pData != nullptr)
        MemoryManager::Free(builder->m_pData);
    // Back to the state of a new builder, so it can be filled again or freed a second time without
    // effect.
    builder->m_pData = nullptr;
    builder->m_capacity = 0;
    builder->m_length = 0;
}

const char* TextBuilder_Text(const TextBuilder* builder) { return builder->m_pData != nullptr ? builder->m_pData : ""; }
