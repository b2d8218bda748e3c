#include "world/objects/Event.h"

#include "runtime/code/CodeRepeatedRun.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/registry/Variable_ArgumentRelative.h"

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

bool CEvent::Execute(ZqObjectBase* self, ZqObjectBase* other, CodeRepeatedRun* repeated)
{
    // A game data file without any code gives events nothing to run.
    if (m_pCode == nullptr)
        return false;
    RelativeOff relative;
    ScopedValue result;
    if (repeated != nullptr)
        return repeated->Execute(self, other, &result.value);
    return Code_ExecuteChecked(self, other, m_pCode, &result.value, nullptr);
}
