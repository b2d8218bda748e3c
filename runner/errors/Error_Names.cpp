/*
 * Turns event and key numbers into the words of error headings. Event_GetName picks a phrase by
 * type and completes it from the subtype, which may be a plain number, an object index, a key or a
 * mouse or other-event code. It and Key_GetName format into separate static buffers, so a key name
 * can be put inside an event name. The next call may overwrite an earlier result, and threads
 * would share the same buffers.
 */
#include "runner/errors/Error_Names.h"

#include "world/objects/Event.h"
#include "world/objects/EventNames.h"
#include "world/objects/ObjectTable.h"

#include <cstdio>

namespace {

constexpr const char* kUnknown = "<unknown>";

struct KeyText
{
    int32_t key;
    const char* text;
};

// Key_GetName searches this table before it tries its ranges, so an entry added here wins over a
// range that also covers the key.
constexpr KeyText kKeys[] = {
    {0, "<no key>"},   {1, "<any key>"},   {8, "<Backspace>"},  {9, "<Tab>"},     {13, "<Enter>"},
    {16, "<Shift>"},   {17, "<Ctrl>"},     {18, "<Alt>"},       {27, "<Escape>"}, {32, "<Space>"},
    {33, "<Page Up>"}, {34, "<Page Down>"}, {35, "<End>"},      {36, "<Home>"},   {37, "<Left>"},
    {38, "<Up>"},      {39, "<Right>"},    {40, "<Down>"},      {45, "<Insert>"}, {46, "<Delete>"},
    {106, "Keypad *"}, {107, "Keypad +"},  {109, "Keypad -"},   {110, "Keypad ."}, {111, "Keypad /"},
};

const char* ObjectNameOrUndefined(int32_t index)
{
    // The result goes to a "%s", which must not be given null, so an object without a name gets a
    // placeholder.
    const char* name = Object_Name(index);
    return name != nullptr ? name : "<undefined>";
}

// "<kind> Event for <key name> Key" into the buffer.
const char* KeyEventName(char (&buffer)[512], const char* kind, int32_t key)
{
    // The buffer comes in as an array reference, so sizeof gives its full 512 bytes and not the
    // size of a pointer.
    std::snprintf(buffer, sizeof buffer, "%s Event for %s Key", kind, Key_GetName(key));
    return buffer;
}

} // namespace

const char* Key_GetName(int32_t key)
{
    static char buffer[64];
    for (const KeyText& entry : kKeys) {
        if (entry.key == key)
            return entry.text;
    }
    // Digits and capital letters use their character code as the key number: 65 gives "A-key".
    // Lower-case codes are not letters here: 97 falls in the next range and gives "Keypad-1", as
    // 97 - 96 is 1. In the last range 112 gives "F1" and 123 gives "F12".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        std::snprintf(buffer, sizeof buffer, "%c-key", static_cast<char>(key));
    else if (key >= 96 && key <= 105)
        std::snprintf(buffer, sizeof buffer, "Keypad-%d", key - 96);
    else if (key >= 112 && key <= 123)
        std::snprintf(buffer, sizeof buffer, "F%d", key - 111);
    else
        return kUnknown;
    return buffer;
}

const char* MouseEvent_GetName(int32_t subtype)
{
    return Event_MouseText(subtype);
}

const char* OtherEvent_GetName(int32_t subtype)
{
    return subtype < EVENT_OTHER_FIRST_ASYNC ? Event_OtherText(subtype) : kUnknown;
}

const char* AsyncEvent_GetName(int32_t subtype)
{
    return subtype >= EVENT_OTHER_FIRST_ASYNC ? Event_OtherText(subtype) : kUnknown;
}

const char* Event_GetName(int32_t type, int32_t subtype)
{
    static char buffer[512];
    switch (type) {
    case EVENT_CREATE:
        return "Create Event";
    case EVENT_DESTROY:
        return "Destroy Event";
    case EVENT_ALARM:
        std::snprintf(buffer, sizeof buffer, "Alarm Event for alarm %d", subtype);
        break;
    case EVENT_STEP:
        std::snprintf(buffer, sizeof buffer, " Step Event%d", subtype);
        break;
    case EVENT_COLLISION:
        std::snprintf(buffer, sizeof buffer, " Step Event%s", ObjectNameOrUndefined(subtype));
        break;
    case EVENT_KEYBOARD:
        return KeyEventName(buffer, "Keyboard", subtype);
    case EVENT_MOUSE:
        std::snprintf(buffer, sizeof buffer, "Mouse Event for %s", MouseEvent_GetName(subtype));
        break;
    case EVENT_OTHER:
        // Tests the same limit as the two name functions, so neither takes its own "<unknown>"
        // branch when called from here.
        if (subtype < EVENT_OTHER_FIRST_ASYNC)
            std::snprintf(buffer, sizeof buffer, "Other Event: %s", OtherEvent_GetName(subtype));
        else
            std::snprintf(buffer, sizeof buffer, "Async Event: %s", AsyncEvent_GetName(subtype));
        break;
    case EVENT_DRAW:
        return "Draw Event";
    case EVENT_KEYPRESS:
        return KeyEventName(buffer, "Key Press", subtype);
    case EVENT_KEYRELEASE:
        return KeyEventName(buffer, "Key Release", subtype);
    case EVENT_PRE_CREATE:
        return "PreCreate Event";
    default:
        return "<Unknown Event>";
    }
    return buffer;
}
