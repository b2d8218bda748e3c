// A variable table for the length of a test when none is loaded, so that
// script errors are thrown as a running game's are; freed again only when
// this scope made it.
#pragma once

#include "runtime/code/Code_Variable.h"

class ScopedVariableTable
{
public:
    ScopedVariableTable() : m_owns(!Code_Variable_MapExists())
    {
        if (m_owns)
            Code_Variable_Init(0, 0, 0);
    }
    ~ScopedVariableTable()
    {
        if (m_owns)
            Code_Variable_Free();
    }
    ScopedVariableTable(const ScopedVariableTable&) = delete;
    ScopedVariableTable& operator=(const ScopedVariableTable&) = delete;

private:
    bool m_owns;
};
