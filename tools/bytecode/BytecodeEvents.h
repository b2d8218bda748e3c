// The event kinds of assembled games: the word a listing names each by and
// the part of the code entry's name that shows it, as the runner's own
// translated events are named (tsl_Object_o_box_Step_0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The event type a listing's word names (create, step, keypress, ...).
std::optional<int32_t> Bytecode_EventType(std::string_view word);

// The code entry name of an object's event: "tsl_Object_" OBJECT "_" KIND
// "_" SUBTYPE, a collision's subtype given by the other object's name
// (otherObject) when it has one; a type without a kind name keeps its
// number.
std::string Bytecode_EventCodeName(const std::string& object, int32_t type, int32_t subtype,
                                   const std::string* otherObject);
