/*
 * Walks the linked stack-trace frames twice, first to count them up to the depth limit and then to
 * write each as text into an array of exactly that size plus one. The previous result is destroyed
 * only once the arguments have been read and the array is filled.
 */
#include "runtime/code/DebugCallstack.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/StackTrace.h"

#include <cstdio>

namespace {
constexpr int32_t kDefaultMaxDepth = 100;

void SetFrameText(RValue* element, const StackTraceFrame* frame)
{
    const char* name = frame->name != nullptr ? frame->name : "";
    if (frame->line < 0) {
        RValue_InitString(element, name);
        return;
    }
    char text[1024];
    std::snprintf(text, sizeof text, "%s:%d", name, frame->line + 1);
    RValue_InitString(element, text);
}
} // namespace

void F_DebugGetCallstack(RValue& result, ZqObjectBase* /*self*/, ZqObjectBase* /*other*/, int argc, RValue* args)
{
    const int32_t maxDepth = argc > 0 ? Arg_GetInt32(args, 0) : kDefaultMaxDepth;
    int32_t n = 0;
    // A limit of zero or less counts no frames, and the array then holds just the closing 0.
    for (const StackTraceFrame* frame = g_pStackTraceHead; frame != nullptr && n < maxDepth; frame = frame->next)
        ++n;
    RefDynamicArrayOfRValue* array = Array_New();
    // Cleared storage: the last element is the number 0.
    array->m_pElements = static_cast<RValue*>(
        MemoryManager::Alloc(sizeof(RValue) * static_cast<uint64_t>(n + 1), __FILE__, __LINE__, true));
    array->m_length = n + 1;
    const StackTraceFrame* frame = g_pStackTraceHead;
    for (int32_t i = 0; i < n; ++i, frame = frame->next)
        SetFrameText(array->ElementAt(i), frame);
    RValue_Destroy(&result);
    result.pArray = array;
    result.kind = VALUE_ARRAY;
}
