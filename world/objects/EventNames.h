// The texts that event names are built from: the mouse subtypes and the
// other and asynchronous subtypes. "<unknown>" where a subtype has none.
#pragma once

#include <cstdint>

const char* Event_MouseText(int32_t subtype);
const char* Event_OtherText(int32_t subtype);
// Subtypes from 60 up of the other type are asynchronous results.
constexpr int32_t EVENT_OTHER_FIRST_ASYNC = 60;
