// Event keys and records: every event is a (type, subtype) pair of signed
// 32-bit integers (runtime/code/EventIds.h), keyed in the objects' event maps
// as one 64-bit value.
#pragma once

#include "runtime/code/EventIds.h"

#include <cstdint>

class CCode;
class CodeRepeatedRun;
class ZqObjectBase;

// Type in the upper 32 bits, the subtype sign-extended in the lower.
constexpr int64_t Event_Key(int32_t type, int32_t subtype)
{
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32 |
                                static_cast<uint64_t>(static_cast<int64_t>(subtype)));
}

constexpr int32_t Event_KeyType(int64_t key)
{
    return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32);
}

constexpr int32_t Event_KeySubtype(int64_t key)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key)));
}

// One declared event: its code and the object that declared it. Objects
// that inherit the event share the record, so objectIndex names the
// declaring ancestor.
class CEvent
{
public:
    CEvent(CCode* code, int32_t objectIndex) : m_pCode(code), m_objectIndex(objectIndex) {}

    // Runs the code with argument_relative off; false when the run failed.
    // A walk that raises the event on many instances gives the repeated run
    // of its code.
    bool Execute(ZqObjectBase* self, ZqObjectBase* other, CodeRepeatedRun* repeated = nullptr);

    CCode* m_pCode;
    int32_t m_objectIndex;
};
