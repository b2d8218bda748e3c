/*
 * Gathers the contacts reported during a world step into one record per fixture pair and answers
 * questions about the record in hand. The listener passes contacts to PushContact, which finds or
 * makes the pair's record through a hash index and appends the manifold. PopContact takes records
 * off the top, and the collision queries read m_currentContact rather than the stack. The index is
 * wiped only when a push finds the stack empty, so the stack must be drained between steps.
 */
#include "world/physics/PhysicsContacts.h"

#include "base/console/Console.h"
#include "world/physics/CPhysicsWorld.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <bit>

namespace {

size_t PairHash(const b2Fixture* a, const b2Fixture* b)
{
    // Putting the two addresses in order first gives (a, b) and (b, a) the same hash, to match
    // HoldsPair, which accepts either order.
    auto lo = reinterpret_cast<uintptr_t>(a);
    auto hi = reinterpret_cast<uintptr_t>(b);
    if (lo > hi)
        std::swap(lo, hi);
    const uint64_t h = (static_cast<uint64_t>(lo) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(hi);
    return static_cast<size_t>((h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull >> 16);
}

bool HoldsPair(const ContactRecord& r, const b2Fixture* a, const b2Fixture* b)
{
    return (r.fixtureA == a && r.fixtureB == b) || (r.fixtureA == b && r.fixtureB == a);
}

// Whether the query's instance is one of the record's two.
bool Involves(const ContactRecord* record, const CInstance* instance)
{
    if (record == nullptr)
        return false;
    // ForgetFixture may have nulled either side while the record is still in use, so each is
    // tested before its body is read.
    for (const b2Fixture* f : {record->fixtureA, record->fixtureB}) {
        if (f != nullptr && f->GetBody() != nullptr && Physics_InstanceOf(f->GetBody()) == instance)
            return true;
    }
    return false;
}

// The manifold covering a point index and the point within it; false past
// the last point.
bool LocatePoint(const ContactRecord& record, int32_t index, int32_t& manifold, int32_t& point)
{
    // With point counts 2, 0 and 1, index 2 passes over the first two manifolds and gives manifold
    // 2, point 0; a negative index matches none.
    int32_t start = 0;
    for (int32_t i = 0; i < record.manifoldCount; ++i) {
        const int32_t count = record.manifolds[i].pointCount;
        if (index >= start && index < start + count) {
            manifold = i;
            point = index - start;
            return true;
        }
        start += count;
    }
    return false;
}

} // namespace

void CRunnerContactListener::BeginContact(b2Contact* contact)
{
    // The solver skips sensors, so PostSolve never reports them. Solid pairs are left to
    // PostSolve, or they would be recorded twice.
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        m_world->PushContact(contact);
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* /*impulse*/)
{
    m_world->PushContact(contact);
}

int32_t CPhysicsWorld::FindRecord(const b2Fixture* a, const b2Fixture* b)
{
    // The mask works as a modulo because the table size is a power of two. Probing ends at the
    // first -1, so the table must keep free slots. A slot may still name a popped record, which
    // the comparison with m_contactCount passes over.
    const size_t mask = m_contactIndex.size() - 1;
    for (size_t slot = PairHash(a, b) & mask;; slot = (slot + 1) & mask) {
        const int32_t record = m_contactIndex[slot];
        if (record < 0)
            return -1;
        if (record < m_contactCount && HoldsPair(m_contacts[record], a, b))
            return record;
    }
}

void CPhysicsWorld::IndexRecord(int32_t record)
{
    const ContactRecord& r = m_contacts[record];
    const size_t mask = m_contactIndex.size() - 1;
    size_t slot = PairHash(r.fixtureA, r.fixtureB) & mask;
    while (m_contactIndex[slot] >= 0)
        slot = (slot + 1) & mask;
    m_contactIndex[slot] = record;
}

// The stack grows by a fixed step; the index keeps at most a quarter of its
// slots in use.
void CPhysicsWorld::GrowContacts()
{
    // A capacity of 10 asks for 40 slots, rounded up to 64; 20 gives 128. Slot positions depend on
    // the table size, so the records are all entered anew.
    const int32_t capacity = m_contactCapacity + PHYSICS_CONTACT_GROWTH;
    auto contacts = std::make_unique<ContactRecord[]>(static_cast<size_t>(capacity));
    std::copy_n(m_contacts.get(), m_contactCount, contacts.get());
    m_contacts = std::move(contacts);
    m_contactCapacity = capacity;
    m_contactIndex.assign(std::bit_ceil(static_cast<size_t>(capacity) * 4), -1);
    for (int32_t i = 0; i < m_contactCount; ++i)
        IndexRecord(i);
}

void CPhysicsWorld::PushContact(b2Contact* contact)
{
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    // Each step starts on an empty stack.
    if (m_contactCount == 0)
        std::fill(m_contactIndex.begin(), m_contactIndex.end(), -1);
    int32_t index = FindRecord(a, b);
    if (index >= 0 && m_contacts[index].manifoldCount >= PHYSICS_MAX_MANIFOLDS) {
        g_pMainConsole->Output("WARNING: Too many manifolds in collision\n");
        return;
    }
    if (index < 0) {
        // Growth replaces the array, so it has to come before any reference into it is taken.
        if (m_contactCount == m_contactCapacity)
            GrowContacts();
        index = m_contactCount++;
        ContactRecord& fresh = m_contacts[index];
        fresh.manifoldCount = 0;
        fresh.fixtureA = a;
        fresh.fixtureB = b;
        IndexRecord(index);
    }
    ContactRecord& record = m_contacts[index];
    // A sensor contact has no manifold points; its world manifold stays zero.
    b2WorldManifold world{};
    contact->GetWorldManifold(&world);
    const int32_t m = record.manifoldCount++;
    record.manifolds[m] = *contact->GetManifold();
    record.worldData[m] = {world.normal.x, world.normal.y, world.points[0].x, world.points[0].y,
                           world.points[1].x, world.points[1].y};
}

ContactRecord* CPhysicsWorld::PopContact()
{
    if (m_contactCount == 0)
        return nullptr;
    // The record stays in the array just above the new top, so the pointer holds only until a push
    // reuses the place or growth frees it.
    return &m_contacts[--m_contactCount];
}

void CPhysicsWorld::ForgetFixture(b2Fixture* fixture)
{
    auto forget = [fixture](ContactRecord& r) {
        if (r.fixtureA == fixture)
            r.fixtureA = nullptr;
        if (r.fixtureB == fixture)
            r.fixtureB = nullptr;
    };
    for (int32_t i = 0; i < m_contactCount; ++i)
        forget(m_contacts[i]);
    // A popped record lies beyond m_contactCount, where the loop does not reach, so the current
    // one is handled by itself.
    if (m_currentContact != nullptr)
        forget(*m_currentContact);
}

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* instance) const
{
    if (!Involves(m_currentContact, instance))
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < m_currentContact->manifoldCount; ++i)
        count += m_currentContact->manifolds[i].pointCount;
    return count;
}

const ContactWorldData* CPhysicsWorld::LocateContactPoint(const CInstance* instance, int32_t index,
                                                          int32_t& point) const
{
    int32_t manifold = 0;
    if (!Involves(m_currentContact, instance) || !LocatePoint(*m_currentContact, index, manifold, point))
        return nullptr;
    return &m_currentContact->worldData[manifold];
}

bool CPhysicsWorld::GetCollisionPoint(const CInstance* instance, int32_t index, float& x, float& y) const
{
    int32_t point = 0;
    const ContactWorldData* w = LocateContactPoint(instance, index, point);
    if (w == nullptr)
        return false;
    // The stored points are in metres: 2 m at a scale of 0.1 gives 20 pixels.
    x = (point == 0 ? w->point0X : w->point1X) / m_scale;
    y = (point == 0 ? w->point0Y : w->point1Y) / m_scale;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(const CInstance* instance, int32_t index, float& x, float& y) const
{
    int32_t point = 0;
    const ContactWorldData* w = LocateContactPoint(instance, index, point);
    if (w == nullptr)
        return false;
    // The normal is a direction shared by both points of the manifold, so it is not scaled.
    x = w->normalX;
    y = w->normalY;
    return true;
}
