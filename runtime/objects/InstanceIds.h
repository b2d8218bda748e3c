// The instance numbers of variable references, with blocks and instance
// arguments: 0 and up an object index, INSTANCE_ID_FIRST and up an instance
// id, and these special values below zero.
#pragma once

#include <cstdint>

constexpr int32_t INSTANCE_ID_SELF = -1;
constexpr int32_t INSTANCE_ID_OTHER = -2;
constexpr int32_t INSTANCE_ID_ALL = -3;
constexpr int32_t INSTANCE_ID_NOONE = -4;
constexpr int32_t INSTANCE_ID_GLOBAL = -5;
constexpr int32_t INSTANCE_ID_BUILTIN = -6;
constexpr int32_t INSTANCE_ID_LOCAL = -7;
constexpr int32_t INSTANCE_ID_LOCAL_THEN_SELF = -8;
constexpr int32_t INSTANCE_ID_STACK_TOP = -9;
constexpr int32_t INSTANCE_ID_KEYED_STACK_TOP = -10;
constexpr int32_t INSTANCE_ID_ARGUMENT_SLOT = -13;
constexpr int32_t INSTANCE_ID_UNSET = -14;
constexpr int32_t INSTANCE_ID_ARGUMENT = -15;
constexpr int32_t INSTANCE_ID_STATIC = -16;
constexpr int32_t INSTANCE_ID_FIRST = 100000;
