/*
 * Decides which fixtures collide, from the pairs of objects that have collision events.
 * AssignCollisionCategory gives an object's family one of the world's slots, each with its own
 * category bit, and records partners in the masks of both sides. Those two words are packed into
 * the user data of each fixture, where the contact filter reads them through
 * Physics_ShouldCollide. Since a new assignment can change the masks of existing slots,
 * RefreshFilters has to run afterwards to carry them to fixtures already bound.
 */
#include "world/physics/PhysicsCategories.h"

#include "base/console/ReportError.h"
#include "runtime/objects/CInstance.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionPairs.h"
#include "world/objects/ObjectTable.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/physics/PhysicsAssert.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <vector>

static_assert(sizeof(uintptr_t) >= 2 * sizeof(uint32_t), "the fixture user data holds both filter words");

namespace {

// A pair key holds two object indices, one in each 32-bit half.
uint32_t LowObject(uint64_t key)
{
    return static_cast<uint32_t>(key);
}

uint32_t HighObject(uint64_t key)
{
    return static_cast<uint32_t>(key >> 32);
}

bool Holds(uint64_t key, int32_t object)
{
    return LowObject(key) == static_cast<uint32_t>(object) || HighObject(key) == static_cast<uint32_t>(object);
}

// An object paired with itself counts once, as Holds accepts either half. Partners likewise lists
// it once, as its own partner.
int32_t PairsWith(int32_t object)
{
    int32_t count = 0;
    for (uint64_t key : CollisionPairs_Keys())
        count += Holds(key, object) ? 1 : 0;
    return count;
}

// The objects the object has a collision event with, in pair-set order.
std::vector<int32_t> Partners(int32_t object)
{
    std::vector<int32_t> partners;
    for (uint64_t key : CollisionPairs_Keys()) {
        if (LowObject(key) == static_cast<uint32_t>(object))
            partners.push_back(static_cast<int32_t>(HighObject(key)));
        else if (HighObject(key) == static_cast<uint32_t>(object))
            partners.push_back(static_cast<int32_t>(LowObject(key)));
    }
    return partners;
}

// The highest ancestor that has exactly as many pairs as the object: a
// family with the same collision events shares one category.
int32_t FamilyHead(int32_t object)
{
    // Climbing stops at the first ancestor whose count differs. If the object and its parent have
    // 2 pairs each and the grandparent 3, the parent is the head. An index with no object stands
    // for itself.
    const int32_t pairs = PairsWith(object);
    const CObject* current = Object_Find(object);
    while (current != nullptr && current->m_pParent != nullptr && PairsWith(current->m_pParent->m_index) == pairs)
        current = current->m_pParent;
    return current != nullptr ? current->m_index : object;
}

} // namespace

PhysicsFilterBits Physics_FixtureBits(const b2Fixture* fixture)
{
    const uintptr_t packed = const_cast<b2Fixture*>(fixture)->GetUserData().pointer;
    return {static_cast<uint32_t>(packed), static_cast<uint32_t>(static_cast<uint64_t>(packed) >> 32)};
}

void Physics_SetFixtureBits(b2Fixture* fixture, PhysicsFilterBits bits)
{
    // The category takes the low word and the mask the high one, the layout Physics_FixtureBits
    // unpacks. Category 4 with mask 3 is stored as 0x0000000300000004.
    fixture->GetUserData().pointer =
        static_cast<uintptr_t>(static_cast<uint64_t>(bits.mask) << 32 | static_cast<uint64_t>(bits.category));
}

bool Physics_ShouldCollide(const b2Fixture* a, const b2Fixture* b)
{
    const int16_t groupA = a->GetFilterData().groupIndex;
    const int16_t groupB = b->GetFilterData().groupIndex;
    // A shared non-zero group overrides the bits: positive collides, negative does not. Different
    // groups, or group 0 on both, fall through to the masks.
    if (groupA == groupB && groupA != 0)
        return groupA > 0;
    const PhysicsFilterBits bitsA = Physics_FixtureBits(a);
    const PhysicsFilterBits bitsB = Physics_FixtureBits(b);
    return (bitsA.mask & bitsB.category) != 0 && (bitsA.category & bitsB.mask) != 0;
}

bool CRunnerContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    return Physics_ShouldCollide(fixtureA, fixtureB);
}

int32_t CPhysicsWorld::AssignCollisionCategory(int32_t objectIndex)
{
    const std::vector<int32_t> partners = Partners(objectIndex);
    if (partners.empty())
        return PHYSICS_NO_CATEGORY;
    const int32_t owner = FamilyHead(objectIndex);
    int32_t slot = PHYSICS_NO_CATEGORY;
    // Both searches stop as soon as slot is no longer negative, so a free slot is taken only when
    // the family owns none. Slot 5, for example, gets category bit 32 and an empty mask.
    for (int32_t s = 0; s < PHYSICS_CATEGORY_SLOTS && slot < 0; ++s)
        slot = m_categories[s].object == owner ? s : slot;
    for (int32_t s = 0; s < PHYSICS_CATEGORY_SLOTS && slot < 0; ++s) {
        if (m_categories[s].object == -1) {
            slot = s;
            m_categories[s] = {owner, 1u << s, 0};
        }
    }
    if (slot < 0) {
        ReportError("Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                    "collision overheads where possible.",
                    Physics_ObjectName(objectIndex));
        return PHYSICS_CATEGORIES_FULL;
    }
    PhysicsCategory& mine = m_categories[slot];
    // Both masks are widened together because Physics_ShouldCollide needs each side to accept the
    // other. Between slots 0 and 3, with categories 1 and 8, the first mask gains 8 and the second
    // gains 1. A partner that owns no slot adds nothing.
    for (int32_t partner : partners) {
        for (PhysicsCategory& theirs : m_categories) {
            if (theirs.object != partner)
                continue;
            mine.mask |= theirs.category;
            theirs.mask |= mine.category;
        }
    }
    return slot;
}

void CPhysicsWorld::RefreshFilters()
{
    for (b2Body* body = m_world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        const CInstance* instance = Physics_InstanceOf(body);
        if (instance == nullptr || instance->m_pPhysicsObject == nullptr)
            continue;
        // Bodies without a category keep the bits they were bound with.
        const int32_t slot = instance->m_pPhysicsObject->m_category;
        if (slot < 0)
            continue;
        const PhysicsFilterBits bits{m_categories[slot].category, m_categories[slot].mask};
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            // Unchanged fixtures are passed over, since Refilter makes the library examine the
            // fixture's contacts and possible pairs again.
            const PhysicsFilterBits old = Physics_FixtureBits(f);
            if (old.category == bits.category && old.mask == bits.mask)
                continue;
            Physics_SetFixtureBits(f, bits);
            // Pairs already met are filtered again with the new bits.
            f->Refilter();
        }
    }
}
