#include "runner/Run/Run_ObjectChange.h"

// The step does not queue object changes yet: the list is empty.
void ObjectChange_ForEachPending(InstanceVisitor /*visit*/, void* /*data*/)
{
}
