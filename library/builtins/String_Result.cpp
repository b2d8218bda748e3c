/*
 * Turns built bytes into a string held by a builtin's result. Both entry points end in AdoptText,
 * which hands a heap buffer to a RefString; one copies the caller's bytes first, the other gives
 * up the builder's own buffer.
 */
#include "library/builtins/String_Result.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/RefString.h"

#include <cstring>

namespace
{
void AdoptText(RValue& result, char* text, int32_t length)
{
    RefString* record = RefString_Adopt(text, length);
    RValue_Destroy(&result);
    result.flags = 0;
    result.pRefString = record;
    result.kind = VALUE_STRING;
}
} // namespace

void String_SetResult(RValue& result, const char* text, int32_t length)
{
    auto* copy = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(length) + 1, __FILE__, __LINE__, false));
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    AdoptText(result, copy, length);
}

void String_SetResultFromBuilder(RValue& result, TextBuilder* builder)
{
    if (builder->m_pData == nullptr)
    {
        String_SetResult(result, "", 0);
        return;
    }
    // The terminator goes one past the text, so the builder's buffer must have room for m_length +
    // 1 bytes.
    builder->m_pData[builder->m_length] = '\0';
    AdoptText(result, builder->m_pData, builder->m_length);
    *builder = TextBuilder{};
}
