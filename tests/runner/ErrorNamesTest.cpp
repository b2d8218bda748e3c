/*
 * Pins the wording that error reports use for events, keys and mouse actions. Event_GetName picks
 * a phrase by event type and, for many types, completes it from the subtype; the lookups for
 * single kinds of name are also tested directly, including the placeholders for numbers without a
 * name.
 */
#include "runner/errors/Error_Names.h"
#include "world/objects/CObject.h"
#include "world/objects/ObjectTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EventNameCase
{
    int32_t type;
    int32_t subtype;
    const char* name;
};

TEST(ErrorNames, EventNamesByTypeAndSubtype)
{
    // Texts are compared exactly, so the leading space of the step names and the missing space
    // before their number count. Type 7 covers two families: 59 is still an unknown Other event,
    // 62 is already an async one.
    const EventNameCase cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 0, " Step Event0"},
        {3, 2, " Step Event2"},
        {5, 65, "Keyboard Event for A-key Key"},
        {5, 37, "Keyboard Event for <Left> Key"},
        {6, 60, "Mouse Event for Mouse Wheel Up"},
        {7, 12, "Other Event: User Defined 2"},
        {7, 59, "Other Event: <unknown>"},
        {7, 62, "Async Event: HTTP"},
        {7, 80, "Async Event: Audio Playback Ended"},
        {8, 64, "Draw Event"},
        {9, 112, "Key Press Event for F1 Key"},
        {10, 99, "Key Release Event for Keypad-3 Key"},
        {14, 0, "PreCreate Event"},
        {12, 0, "<Unknown Event>"},
        {-7, 0, "<Unknown Event>"},
    };
    for (const EventNameCase& c : cases)
        EXPECT_STREQ(Event_GetName(c.type, c.subtype), c.name) << c.type << "/" << c.subtype;
}

TEST(ErrorNames, CollisionEventNamesTheOtherObject)
{
    Object_Init();
    const int32_t object = Object_Add();
    Object_Find(object)->SetName("o_enemy");
    // The subtype of a collision is the index of the other object, looked up in the object table;
    // object + 50 has no entry there and gives the undefined name.
    EXPECT_STREQ(Event_GetName(4, object), " Step Evento_enemy");
    EXPECT_STREQ(Event_GetName(4, object + 50), " Step Event<undefined>");
    Object_FreeAll();
}

TEST(ErrorNames, KeyNames)
{
    // Digits and keypad keys are named by their offset: 57 is nine past 48, so 9-key, and 105 is
    // nine past 96, so Keypad-9.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "<no key>"},    {1, "<any key>"},  {13, "<Enter>"},   {46, "<Delete>"},  {48, "0-key"},
        {57, "9-key"},      {90, "Z-key"},     {96, "Keypad-0"},  {105, "Keypad-9"}, {106, "Keypad *"},
        {108, "<unknown>"}, {111, "Keypad /"}, {123, "F12"},      {124, "<unknown>"}, {97 + 0, "Keypad-1"},
        {-1, "<unknown>"},  {200, "<unknown>"}, {47, "<unknown>"}, {64, "<unknown>"},
    };
    for (const auto& [key, name] : cases)
        EXPECT_STREQ(Key_GetName(key), name) << key;
}

TEST(ErrorNames, OtherAndAsyncNamesSplitAtSixty)
{
    EXPECT_STREQ(OtherEvent_GetName(58), "Animation Update");
    EXPECT_STREQ(OtherEvent_GetName(62), "<unknown>");
    EXPECT_STREQ(AsyncEvent_GetName(72), "Save-Load");
    EXPECT_STREQ(AsyncEvent_GetName(4), "<unknown>");
    EXPECT_STREQ(MouseEvent_GetName(20), "<unknown>");
}

} // namespace
