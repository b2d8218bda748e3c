// The native exception that carries a thrown script value up to the
// script's catch block.
#pragma once

#include "runtime/Code/RValue.h"

class ZqTSLException
{
public:
    explicit ZqTSLException(const RValue* value) { RValue_CopyConstruct(&m_value, value); }
    ZqTSLException(const ZqTSLException& other) { RValue_CopyConstruct(&m_value, &other.m_value); }
    ZqTSLException& operator=(const ZqTSLException& other)
    {
        RValue_Assign(&m_value, &other.m_value);
        return *this;
    }
    ~ZqTSLException() { RValue_Destroy(&m_value); }

    RValue m_value;
};
