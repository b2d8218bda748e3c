// Base of every script-visible object: structs, instances, methods, arrays,
// weak references and the collector's proxies.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

// Tells script objects apart through m_objectKind, which holds these values as a plain int32_t.
enum ObjectKind : int32_t
{
    OBJECT_KIND_STRUCT = 0,
    OBJECT_KIND_INSTANCE = 1,
    OBJECT_KIND_ACCESSOR_PAIR = 2,
    OBJECT_KIND_SCRIPTREF = 3,
    OBJECT_KIND_PROPERTY = 4,
    OBJECT_KIND_ARRAY = 5,
    OBJECT_KIND_WEAKREF = 6,
    OBJECT_KIND_CONTAINER = 7,
};

// The virtual destructor lets derived objects be deleted through this base.
class CInstanceBase
{
public:
    virtual ~CInstanceBase() = default;

    RValue* m_pVariables = nullptr;
};

class ZqObjectBase : public CInstanceBase
{
public:
    ZqObjectBase(uint32_t variableCount, uint32_t defaultSlotKind);

    ZqObjectBase* m_pPoolNext = nullptr;
    ZqObjectBase* m_pPoolPrev = nullptr;
    ZqObjectBase* m_pPrototype = nullptr;
    const char* m_pClassName = nullptr;
    // The constructor only records this count; m_pVariables stays null until storage is attached.
    uint32_t m_variableCount = 0;
    uint32_t m_flags = 1;
    int32_t m_slot = -1;
    // Starts as a struct, so other kinds must set it after construction.
    int32_t m_objectKind = OBJECT_KIND_STRUCT;
    uint32_t m_defaultSlotKind = VALUE_UNSET;
};
