// Installs a hook table for the scope (the table's fallback unless one is
// given) and puts the one installed before it back.
#pragma once

#include "base/support/HookTable.h"

template <typename Table>
class ScopedHookTable
{
public:
    explicit ScopedHookTable(const Table& table = Table{}) : m_previous(HookTable<Table>::Current())
    {
        HookTable<Table>::Install(table);
    }
    ~ScopedHookTable() { HookTable<Table>::Install(m_previous); }
    ScopedHookTable(const ScopedHookTable&) = delete;
    ScopedHookTable& operator=(const ScopedHookTable&) = delete;

private:
    Table m_previous;
};
