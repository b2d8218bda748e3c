// Collision categories: 32 slots, each owned by one object (or the family
// that shares its collision events), with a category bit and the mask of
// the categories it collides with. The library's own filter has 16-bit
// category and mask words, so the 32-bit ones ride in each fixture's user
// data and a contact filter applies the rule: fixtures of the same positive
// group always collide, of the same negative group never, else when each
// one's mask holds the other's category.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>

class b2Fixture;

constexpr int32_t PHYSICS_CATEGORY_SLOTS = 32;
// The object collides with nothing.
constexpr int32_t PHYSICS_NO_CATEGORY = -1;
// All 32 slots were taken (reported).
constexpr int32_t PHYSICS_CATEGORIES_FULL = -2;

struct PhysicsCategory
{
    int32_t object = -1; // -1: a free slot
    uint32_t category = 0;
    uint32_t mask = 0;
};

struct PhysicsFilterBits
{
    uint32_t category;
    uint32_t mask;
};

PhysicsFilterBits Physics_FixtureBits(const b2Fixture* fixture);
void Physics_SetFixtureBits(b2Fixture* fixture, PhysicsFilterBits bits);
// The rule above, for a pair of fixtures.
bool Physics_ShouldCollide(const b2Fixture* a, const b2Fixture* b);

class CRunnerContactFilter : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
