/*
 * Translates event types through one table, from a listing's word to the type and from the type to
 * the name of its code entry.
 */
#include "tools/bytecode/BytecodeEvents.h"

#include "runtime/code/EventIds.h"

namespace
{

struct EventKind
{
    int32_t type;
    const char* word;     // in listings; null: written as a number
    const char* codeName; // in code entry names
};

// Both functions search by value, so the order of rows is free, but codeName must not be null
// because it is assigned to a std::string.
constexpr EventKind kKinds[] = {
    {EVENT_CREATE, "create", "Create"},
    {EVENT_DESTROY, "destroy", "Destroy"},
    {EVENT_ALARM, "alarm", "Alarm"},
    {EVENT_STEP, "step", "Step"},
    {EVENT_COLLISION, "collision", "Collision"},
    {EVENT_KEYBOARD, "keyboard", "Keyboard"},
    {EVENT_MOUSE, "mouse", "Mouse"},
    {EVENT_OTHER, "other", "Other"},
    {EVENT_DRAW, "draw", "Draw"},
    {EVENT_KEYPRESS, "keypress", "KeyPress"},
    {EVENT_KEYRELEASE, "keyrelease", "KeyRelease"},
    {EVENT_TRIGGER, nullptr, "Trigger"},
    {EVENT_CLEANUP, "cleanup", "CleanUp"},
    {EVENT_GESTURE, nullptr, "Gesture"},
    {EVENT_PRE_CREATE, nullptr, "PreCreate"},
};

} // namespace

std::optional<int32_t> Bytecode_EventType(std::string_view word)
{
    // The null test has to come first, since comparing a string_view with a null pointer is
    // undefined.
    for (const EventKind& kind : kKinds)
        if (kind.word != nullptr && word == kind.word)
            return kind.type;
    return std::nullopt;
}

std::string Bytecode_EventCodeName(const std::string& object, int32_t type, int32_t subtype,
                                   const std::string* otherObject)
{
    std::string kind = std::to_string(type);
    for (const EventKind& k : kKinds)
        if (k.type == type)
            kind = k.codeName;
    // A collision of o_box with o_wall at subtype 3 ends in "_Collision_o_wall", or in
    // "_Collision_3" without otherObject.
    const bool byName = type == EVENT_COLLISION && otherObject != nullptr;
    return "tsl_Object_" + object + "_" + kind + "_" + (byName ? *otherObject : std::to_string(subtype));
}
