#include "runtime/gc/GC_RootVisitors.h"

#include "base/support/HookList.h"

namespace {

// Initialized at compile time, so the list is ready before any dynamic initializer runs.
constinit HookList<GC_RootVisitor, GC_ROOT_VISITOR_MAX> s_visitors;

} // namespace

bool GC_AddRootVisitor(GC_RootVisitor visitor)
{
    return s_visitors.Add(visitor);
}

int32_t GC_RootVisitorCount()
{
    return static_cast<int32_t>(s_visitors.Items().size());
}

GC_RootVisitor GC_RootVisitorAt(int32_t index)
{
    const std::span<const GC_RootVisitor> visitors = s_visitors.Items();
    // A negative index, or one at or past the count, gives null.
    return index >= 0 && static_cast<size_t>(index) < visitors.size() ? visitors[static_cast<size_t>(index)] : nullptr;
}
