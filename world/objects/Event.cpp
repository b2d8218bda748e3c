#include "world/objects/Event.h"

#include "runtime/code/CodeTable.h"
#include "runtime/code/ScopedValue.h"

bool CEvent::Execute(ZqObjectBase* self, ZqObjectBase* other)
{
    // A game data file without any code gives events nothing to run.
    if (m_pCode == nullptr)
        return false;
    EventRelativeOff relative;
    ScopedValue result;
    return Code_ExecuteChecked(self, other, m_pCode, &result.value, nullptr);
}
