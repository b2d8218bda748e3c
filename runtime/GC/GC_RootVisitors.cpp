/*
 * Keeps a fixed array of root visitors in the order they were added. The slots below s_count are
 * the ones in use.
 */
#include "runtime/GC/GC_RootVisitors.h"

namespace {

constinit GC_RootVisitor s_visitors[GC_ROOT_VISITOR_MAX] = {};
constinit int32_t s_count = 0;

} // namespace

bool GC_AddRootVisitor(GC_RootVisitor visitor)
{
    // The search comes before the capacity test, so adding a known visitor succeeds even when the
    // array is full.
    for (int32_t i = 0; i < s_count; ++i)
        if (s_visitors[i] == visitor)
            return true;
    if (s_count == GC_ROOT_VISITOR_MAX)
        return false;
    s_visitors[s_count++] = visitor;
    return true;
}

int32_t GC_RootVisitorCount()
{
    return s_count;
}

GC_RootVisitor GC_RootVisitorAt(int32_t index)
{
    return index >= 0 && index < s_count ? s_visitors[index] : nullptr;
}
