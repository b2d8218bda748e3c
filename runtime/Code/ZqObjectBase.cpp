/*
 * Sets a script object's variable count and default slot kind; the other fields keep their initial
 * values.
 */
#include "runtime/Code/ZqObjectBase.h"

ZqObjectBase::ZqObjectBase(uint32_t variableCount, uint32_t defaultSlotKind)
    : m_variableCount(variableCount), m_defaultSlotKind(defaultSlotKind)
{
}
