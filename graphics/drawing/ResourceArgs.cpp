/*
 * Gathers the text pointers of a string or array argument into one new list, without copying any
 * characters.
 */
#include "graphics/drawing/ResourceArgs.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"

namespace
{

const char** NewTextList(int32_t capacity)
{
    return static_cast<const char**>(
        MemoryManager::Alloc(sizeof(const char*) * static_cast<uint64_t>(capacity), __FILE__, __LINE__, true));
}

} // namespace

const char** Resource_StringListFromArg(const RValue* args, int32_t index, const char* builtinName, int32_t* count)
{
    *count = 0;
    const RValue* argument = &args[index];
    switch (RValue_GetKind(argument))
    {
    case VALUE_STRING:
    {
        const char** texts = NewTextList(1);
        // Just the pointer is kept, so the list is usable only as long as the argument holds its
        // string.
        texts[0] = RValue_GetStringText(argument);
        *count = 1;
        return texts;
    }
    case VALUE_ARRAY:
    {
        RefDynamicArrayOfRValue* array = argument->pArray;
        if (array == nullptr || array->Length() <= 0)
        {
            g_pDebugConsole->Output("%s: array parameter %d invalid\n", builtinName, index + 1);
            return nullptr;
        }
        // Room for every element, so the loop cannot overrun. Elements that are not strings are
        // skipped: "a", 5, "b" gives three slots and a count of 2. With no strings the count is 0
        // but the block is not null and must still be freed.
        const char** texts = NewTextList(array->Length());
        for (int32_t i = 0; i < array->Length(); ++i)
            if (RValue_GetKind(array->ElementAt(i)) == VALUE_STRING)
                texts[(*count)++] = RValue_GetStringText(array->ElementAt(i));
        return texts;
    }
    default:
        g_pDebugConsole->Output("%s: parameter %d should be string or array of strings\n", builtinName, index + 1);
        return nullptr;
    }
}
