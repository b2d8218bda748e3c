#include "world/Object/Event.h"

#include "runtime/Code/CodeTable.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Registry/Variable_ArgumentRelative.h"

namespace
{
// Restores argument_relative also when a script error unwinds the event.
struct RelativeOff
{
    RelativeOff() : saved(g_ArgumentRelative) { g_ArgumentRelative = false; }
    ~RelativeOff() { g_ArgumentRelative = saved; }
    RelativeOff(const RelativeOff&) = delete;
    RelativeOff& operator=(const RelativeOff&) = delete;
    bool saved;
};
} // namespace

bool CEvent::Execute(ZqObjectBase* self, ZqObjectBase* other)
{
    // A game data file without any code gives events nothing to run.
    if (m_pCode == nullptr)
        return false;
    RelativeOff relative;
    ScopedValue result;
    return Code_ExecuteChecked(self, other, m_pCode, &result.value, nullptr);
}
