/*
 * Keeps the roots in one shared vector that each function here reaches through RootStack();
 * popping or reading an empty stack is harmless.
 */
#include "runtime/Code/GC_RootStack.h"

#include <vector>

namespace
{
std::vector<ZqObjectBase*>& RootStack()
{
    // Built on first use, so pushes during static initialisation also work.
    static std::vector<ZqObjectBase*> s_stack;
    return s_stack;
}
} // namespace

void GC_PushRoot(ZqObjectBase* object) { RootStack().push_back(object); }

void GC_PopRoots(int count)
{
    auto& stack = RootStack();
    for (; count > 0 && !stack.empty(); --count)
        stack.pop_back();
}

void GC_PopRootOne() { GC_PopRoots(1); }

ZqObjectBase* GC_RootTop()
{
    const auto& stack = RootStack();
    return stack.empty() ? nullptr : stack.back();
}

int GC_RootDepth() { return static_cast<int>(RootStack().size()); }
