// The objects that take part in collision events and the set of object
// pairs with a collision event between them (rollback and physics walk it).
#pragma once

#include <cstdint>
#include <vector>

// Key of an unordered object pair: the larger index in the upper 32 bits,
// the smaller in the lower.
constexpr uint64_t CollisionPair_Key(int32_t a, int32_t b)
{
    const uint32_t lo = static_cast<uint32_t>(a < b ? a : b);
    const uint32_t hi = static_cast<uint32_t>(a < b ? b : a);
    return static_cast<uint64_t>(hi) << 32 | lo;
}

// Flags every object in a collision event (on either side) and, when the
// header's option bit 57 is set, some object is managed or some object uses
// physics, fills the pair set.
void CreateColPairs();
// The pair keys in set order.
const std::vector<uint64_t>& CollisionPairs_Keys();
void CollisionPairs_Clear();
