// The names error headings give to events, keys, mouse events, other events
// and asynchronous events. Each returns text in a static buffer (or a
// constant), valid until the next call of the same function.
#pragma once

#include <cstdint>

const char* Event_GetName(int32_t type, int32_t subtype);
const char* Key_GetName(int32_t key);
const char* MouseEvent_GetName(int32_t subtype);
// Subtypes below 60; "<unknown>" for the asynchronous ones.
const char* OtherEvent_GetName(int32_t subtype);
// Subtypes from 60 up; "<unknown>" below.
const char* AsyncEvent_GetName(int32_t subtype);
