// Rules shared by every data structure: the ds epsilon that their
// comparisons use, the nested-structure marks in a stored value's kind word,
// the collector-visible kinds and the hash of a map key.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// Comparison tolerance of the data structures (ds_set_precision); separate
// from the operators' math epsilon.
extern double g_DsEpsilon;

// Kind-word marks: the number is the index of a list (bit 30) or a map
// (bit 31) that the holding structure owns.
constexpr uint32_t DS_MARK_LIST = 0x40000000u;
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARKS_MASK = 0xFF000000u;

// Kind codes shared by ds_exists, the proxies and scripts.
enum DsKind : int32_t
{
    DS_KIND_MAP = 1,
    DS_KIND_LIST = 2,
    DS_KIND_STACK = 3,
    DS_KIND_QUEUE = 4,
    DS_KIND_GRID = 5,
    DS_KIND_PRIORITY = 6,
};

// Compares two stored values under the ds epsilon; never reports.
int DS_Compare(const RValue* left, const RValue* right);
inline bool DS_Equal(const RValue* left, const RValue* right) { return DS_Compare(left, right) == 0; }

// Arrays, objects and accessors: values the collector must see through the
// holding structure's proxy.
inline bool DS_IsGCVisible(const RValue* v)
{
    const uint32_t kind = RValue_GetKind(v);
    return kind <= 11 && ((0x844u >> kind) & 1) != 0;
}

// A copy handed out to a caller: the marks of the top byte cleared.
inline void DS_CopyOut(RValue* dst, const RValue* src)
{
    RValue_CopyConstruct(dst, src);
    dst->kind &= ~DS_MARKS_MASK;
}

// A stored value released whatever marks it carries.
inline void DS_Release(RValue* v)
{
    v->kind &= ~DS_MARKS_MASK;
    RValue_Destroy(v);
}

// The hash of a map key: equal numbers of every numeric kind hash alike.
uint32_t DS_HashValue(const RValue* v);
