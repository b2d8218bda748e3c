// Event keys and records: every event is a (type, subtype) pair of signed
// 32-bit integers (runtime/code/EventIds.h), keyed in the objects' event maps
// as one 64-bit value.
#pragma once

#include "runtime/code/CodeRepeatedRun.h"
#include "runtime/code/EventIds.h"
#include "runtime/registry/Variable_ArgumentRelative.h"

#include <cstdint>

class CCode;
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

// Restores argument_relative also when a script error unwinds the event.
struct EventRelativeOff
{
    EventRelativeOff() : saved(g_ArgumentRelative) { g_ArgumentRelative = false; }
    ~EventRelativeOff() { g_ArgumentRelative = saved; }
    EventRelativeOff(const EventRelativeOff&) = delete;
    EventRelativeOff& operator=(const EventRelativeOff&) = delete;
    bool saved;
};

// One declared event: its code and the object that declared it. Objects
// that inherit the event share the record, so objectIndex names the
// declaring ancestor.
class CEvent
{
public:
    CEvent(CCode* code, int32_t objectIndex) : m_pCode(code), m_objectIndex(objectIndex) {}

    // Runs the code with argument_relative off; false when the run failed.
    bool Execute(ZqObjectBase* self, ZqObjectBase* other);
    // The same through the repeated run of the code that a walk raising the
    // event on many instances keeps, which holds argument_relative off for
    // its runs. In line: walks run it for every instance.
    bool ExecuteWithRelativeOff(ZqObjectBase* self, ZqObjectBase* other, CodeRepeatedRun& repeated)
    {
        // A game data file without any code gives events nothing to run.
        if (m_pCode == nullptr)
            return false;
        // What an event returns goes nowhere.
        return repeated.Execute(self, other, nullptr);
    }

    CCode* m_pCode;
    int32_t m_objectIndex;
};
