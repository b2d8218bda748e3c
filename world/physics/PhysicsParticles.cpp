/*
 * Keeps particles in parallel arrays joined by a common index and moves them through each world
 * step. Destroying a particle only marks it; Step first closes those gaps, then applies gravity
 * and movement, then pushes particles out of the fixtures they hit. A group owns one unbroken run
 * of indices, first to last - 1, and m_group names the group slot of each particle. Whatever
 * reorders or removes particles must treat the arrays alike and rebuild those runs, and indices
 * held by callers do not survive it.
 */
#include "world/physics/PhysicsParticles.h"

#include "base/console/ReportError.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>

namespace {

// More samples than this for one group would exhaust memory long before
// the particles could be made.
constexpr double kMaxGroupSamples = 16.0 * 1024 * 1024;
// How far outside a fixture's surface a particle is put back.
constexpr float kSurfaceGap = 0.005f;

// The fixtures whose boxes meet the query box; sensors take no part.
class FixtureCollector : public b2QueryCallback
{
public:
    explicit FixtureCollector(std::vector<const b2Fixture*>& out)
        : m_out(out)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (!fixture->IsSensor())
            m_out.push_back(fixture);
        // Returning true keeps the query going; false would end it at the first fixture.
        return true;
    }

private:
    std::vector<const b2Fixture*>& m_out;
};

// Moves a point inside a circle or polygon to the nearest surface point;
// false for other shapes. n is the outward normal there.
bool PushOut(const b2Fixture* fixture, b2Vec2& p, b2Vec2& n)
{
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    // The work is done in the body's frame, where the shape's centre, vertices and normals are
    // stored, and the results are turned back to world space.
    const b2Vec2 local = b2MulT(xf, p);
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        b2Vec2 d = local - circle->m_p;
        const float length = d.Length();
        // At the very centre no direction is nearest and dividing by the length would fail, so a
        // fixed one is used.
        d = length > b2_epsilon ? (1.0f / length) * d : b2Vec2(0.0f, -1.0f);
        p = b2Mul(xf, circle->m_p + circle->m_radius * d);
        n = b2Mul(xf.q, d);
        return true;
    }
    if (shape->GetType() != b2Shape::e_polygon)
        return false;
    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
    int32_t best = 0;
    float bestSeparation = -b2_maxFloat;
    for (int32_t i = 0; i < polygon->m_count; ++i) {
        // Inside, every separation is negative and the largest belongs to the nearest face. In a
        // box reaching 1 each way, (0.7, 0.2) has -0.3 to the right face and -0.8 to the next
        // nearest, so it moves 0.3 along the right normal to x = 1.
        const float s = b2Dot(polygon->m_normals[i], local - polygon->m_vertices[i]);
        if (s > bestSeparation) {
            bestSeparation = s;
            best = i;
        }
    }
    p = b2Mul(xf, local - bestSeparation * polygon->m_normals[best]);
    n = b2Mul(xf.q, polygon->m_normals[best]);
    return true;
}

} // namespace

PhysicsParticles::PhysicsParticles() = default;

int32_t PhysicsParticles::Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, ParticleColour colour,
                                 int64_t userData)
{
    // A maximum of 0 or less means no limit. Marked particles still count towards it until the
    // next Step removes them.
    if (m_maxCount > 0 && Count() >= m_maxCount)
        return -1;
    m_flags.push_back(flags);
    m_x.push_back(position.x);
    m_y.push_back(position.y);
    m_vx.push_back(velocity.x);
    m_vy.push_back(velocity.y);
    m_colour.push_back(colour);
    m_userData.push_back(userData);
    // New particles belong to no group; CreateGroup overwrites this entry afterwards.
    m_group.push_back(-1);
    m_hasZombies |= (flags & PARTICLE_ZOMBIE) != 0;
    return Count() - 1;
}

void PhysicsParticles::Destroy(int32_t index)
{
    if (index < 0 || index >= Count())
        return;
    // The arrays keep their size here, so loops that destroy while they walk, as DestroyInShape
    // does, see no index shift.
    m_flags[index] |= PARTICLE_ZOMBIE;
    m_hasZombies = true;
}

void PhysicsParticles::SetFlags(int32_t index, uint32_t flags)
{
    if (index < 0 || index >= Count())
        return;
    // The flags are replaced whole, so leaving out the zombie bit before the next Step brings a
    // marked particle back. m_hasZombies then stays set, which costs one scan that removes
    // nothing.
    m_flags[index] = flags;
    m_hasZombies |= (flags & PARTICLE_ZOMBIE) != 0;
}

void PhysicsParticles::DestroyInShape(const b2Shape& shape, const b2Transform& transform)
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (shape.TestPoint(transform, b2Vec2(m_x[i], m_y[i])))
            Destroy(i);
    }
}

int32_t PhysicsParticles::NewGroupSlot()
{
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (!m_groups[i].live)
            return static_cast<int32_t>(i);
    }
    const size_t first = m_groups.size();
    // Without a free slot the table grows from 0 to 1, 3, 6 and then 10 entries. The resize can
    // move the groups, so no reference to one may be held across this call.
    m_groups.resize((first * 3 + 3) / 2);
    return static_cast<int32_t>(first);
}

int32_t PhysicsParticles::CreateGroup(const ParticleGroupDef& def, const b2Shape& shape)
{
    b2AABB box;
    b2Transform identity;
    identity.SetIdentity();
    // The shape is sampled in its own frame on a grid of multiples of the spacing, and only the
    // hits are carried to the group's place and angle.
    shape.ComputeAABB(&box, identity, 0);
    const float spacing = Spacing();
    // A box from -1 to 1 at spacing 0.3 gives 6 + 2 = 8 columns, the samples -1.2 to 0.9. Counting
    // in double avoids integer overflow for huge shapes.
    const double columns = std::floor((box.upperBound.x - box.lowerBound.x) / spacing) + 2.0;
    const double rows = std::floor((box.upperBound.y - box.lowerBound.y) / spacing) + 2.0;
    // Written as a negated comparison so that a NaN product, as well as an infinite one, is
    // refused. No slot has been taken yet at this point.
    if (!(columns * rows <= kMaxGroupSamples)) {
        ReportError("The particle group shape is too large for the particle radius");
        return -1;
    }
    const int32_t slot = NewGroupSlot();
    ParticleGroup& group = m_groups[slot];
    group.live = true;
    group.flags = def.groupFlags;
    group.strength = def.strength;
    group.transform = b2Transform(def.position, b2Rot(def.angle));
    // Create appends at the end, so the group's particles form one run from here on.
    group.first = Count();
    for (float y = std::floor(box.lowerBound.y / spacing) * spacing; y < box.upperBound.y; y += spacing) {
        for (float x = std::floor(box.lowerBound.x / spacing) * spacing; x < box.upperBound.x; x += spacing) {
            if (!shape.TestPoint(identity, b2Vec2(x, y)))
                continue;
            const b2Vec2 p = b2Mul(group.transform, b2Vec2(x, y));
            // The spin adds a velocity at right angles to the arm from the group's position: an
            // angular velocity of 2 with arm (1, 0) adds (0, 2).
            const b2Vec2 v = def.linearVelocity + b2Cross(def.angularVelocity, p - group.transform.p);
            // Reaching the maximum leaves this row only, but later rows fail at their first hit
            // too. The group keeps what was made, possibly nothing.
            if (Create(def.flags, p, v, def.colour, def.userData) < 0)
                break;
            m_group.back() = slot;
        }
    }
    group.last = Count();
    return slot;
}

bool PhysicsParticles::ValidGroup(int32_t group) const
{
    return group >= 0 && group < GroupTableSize() && m_groups[group].live;
}

void PhysicsParticles::DestroyGroup(int32_t group)
{
    if (!ValidGroup(group))
        return;
    ParticleGroup& g = m_groups[group];
    for (int32_t i = g.first; i < g.last; ++i) {
        // Detaching at once matters because the slot is free for reuse straight away, while the
        // particles stay until the next Step; they would otherwise be counted into the slot's next
        // group.
        m_group[i] = -1;
        Destroy(i);
    }
    g.live = false;
}

void PhysicsParticles::JoinGroups(int32_t a, int32_t b)
{
    if (!ValidGroup(a) || !ValidGroup(b) || a == b)
        return;
    const ParticleGroup& ga = m_groups[a];
    const ParticleGroup& gb = m_groups[b];
    // B's particles move right behind A's so that the group stays in one run.
    if (ga.last > ga.first && ga.last != gb.first) {
        // The order lists old indices by new place. With A at 0-1, another group at 2-3 and B at
        // 4-5 it becomes 0, 1, 4, 5, 2, 3. An empty A needs no move, since B's run can serve as it
        // is.
        std::vector<int32_t> order;
        order.reserve(m_flags.size());
        for (int32_t i = 0; i < Count(); ++i) {
            if (i >= gb.first && i < gb.last)
                continue;
            order.push_back(i);
            if (i == ga.last - 1) {
                for (int32_t j = gb.first; j < gb.last; ++j)
                    order.push_back(j);
            }
        }
        Permute(order);
    }
    // B's particles take A's slot number before the ranges are rebuilt, which gives A the joined
    // run and corrects any group that shifted.
    for (int32_t& g : m_group)
        g = g == b ? a : g;
    m_groups[b].live = false;
    RecomputeGroupRanges();
}

template <typename T>
void PhysicsParticles::PermuteArray(std::vector<T>& values, const std::vector<int32_t>& order)
{
    // The order must name each old index exactly once and be as long as the array, or values would
    // be lost or doubled.
    std::vector<T> moved(values.size());
    for (size_t i = 0; i < order.size(); ++i)
        moved[i] = values[order[i]];
    values.swap(moved);
}

void PhysicsParticles::Permute(const std::vector<int32_t>& order)
{
    // Every per-particle array has to be listed; one left out would pair its values with the wrong
    // particles. RemoveZombies and Create need the same care.
    PermuteArray(m_flags, order);
    PermuteArray(m_x, order);
    PermuteArray(m_y, order);
    PermuteArray(m_vx, order);
    PermuteArray(m_vy, order);
    PermuteArray(m_colour, order);
    PermuteArray(m_userData, order);
    PermuteArray(m_group, order);
}

void PhysicsParticles::RecomputeGroupRanges()
{
    // First, -1 marks a group as not yet seen. The scan then takes its lowest index and one past
    // its highest, which is right only while its particles are adjacent. Groups never seen end as
    // the empty range 0 to 0.
    for (ParticleGroup& g : m_groups)
        g.first = g.last = -1;
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t slot = m_group[i];
        if (slot < 0)
            continue;
        ParticleGroup& g = m_groups[slot];
        if (g.first < 0)
            g.first = i;
        g.last = i + 1;
    }
    for (ParticleGroup& g : m_groups) {
        if (g.first < 0)
            g.first = g.last = 0;
    }
}

float PhysicsParticles::GroupMass(int32_t group) const
{
    // The slot is not checked here or in the other group measures, so the caller must pass one
    // inside the table. An empty group gives zeros.
    const ParticleGroup& g = m_groups[group];
    return static_cast<float>(g.last - g.first) * ParticleMass();
}

b2Vec2 PhysicsParticles::GroupCentre(int32_t group) const
{
    const ParticleGroup& g = m_groups[group];
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = g.first; i < g.last; ++i)
        sum += b2Vec2(m_x[i], m_y[i]);
    return g.last > g.first ? (1.0f / static_cast<float>(g.last - g.first)) * sum : sum;
}

b2Vec2 PhysicsParticles::GroupLinearVelocity(int32_t group) const
{
    const ParticleGroup& g = m_groups[group];
    b2Vec2 sum(0.0f, 0.0f);
    for (int32_t i = g.first; i < g.last; ++i)
        sum += b2Vec2(m_vx[i], m_vy[i]);
    return g.last > g.first ? (1.0f / static_cast<float>(g.last - g.first)) * sum : sum;
}

float PhysicsParticles::GroupInertia(int32_t group) const
{
    const ParticleGroup& g = m_groups[group];
    const b2Vec2 c = GroupCentre(group);
    float sum = 0.0f;
    for (int32_t i = g.first; i < g.last; ++i)
        sum += (b2Vec2(m_x[i], m_y[i]) - c).LengthSquared();
    return sum * ParticleMass();
}

float PhysicsParticles::GroupAngularVelocity(int32_t group) const
{
    const ParticleGroup& g = m_groups[group];
    const b2Vec2 c = GroupCentre(group);
    const b2Vec2 v = GroupLinearVelocity(group);
    float sum = 0.0f;
    float inertia = 0.0f;
    for (int32_t i = g.first; i < g.last; ++i) {
        // Angular momentum over inertia, both about the centre; the particle mass cancels out.
        // Particles at (1, 0) and (-1, 0) moving at (0, 2) and (0, -2) give 4 / 2 = 2.
        const b2Vec2 r = b2Vec2(m_x[i], m_y[i]) - c;
        sum += b2Cross(r, b2Vec2(m_vx[i], m_vy[i]) - v);
        inertia += r.LengthSquared();
    }
    // A single particle, or several at one spot, has no inertia and so no spin.
    return inertia > 0.0f ? sum / inertia : 0.0f;
}

void PhysicsParticles::Step(b2World& world, float dt)
{
    // Removal comes first so that marked particles neither move nor collide, and it happens even
    // when dt is 0.
    if (m_hasZombies)
        RemoveZombies();
    if (m_flags.empty() || dt <= 0.0f)
        return;
    const b2Vec2 gravity = m_gravityScale * world.GetGravity();
    if (HasRigidGroup()) {
        // Gravity goes into the velocities before SolveRigid because a rigid group moves by the
        // mean of its particles' velocities. Without rigid groups, Integrate does both parts in
        // one pass.
        AccelerateAll(dt * gravity);
        SolveRigid(dt);
        MoveLoose(dt);
    } else {
        Integrate(gravity, dt);
    }
    if (world.GetBodyCount() > 0)
        Collide(world, dt);
}

// Closes the gaps in order; groups that lose their last particle go.
void PhysicsParticles::RemoveZombies()
{
    m_hasZombies = false;
    int32_t kept = 0;
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        if ((m_flags[i] & PARTICLE_ZOMBIE) != 0)
            continue;
        // kept never runs ahead of i, so copying down in place overwrites no value still to be
        // read.
        m_flags[kept] = m_flags[i];
        m_x[kept] = m_x[i];
        m_y[kept] = m_y[i];
        m_vx[kept] = m_vx[i];
        m_vy[kept] = m_vy[i];
        m_colour[kept] = m_colour[i];
        m_userData[kept] = m_userData[i];
        m_group[kept] = m_group[i];
        ++kept;
    }
    if (kept == count)
        return;
    m_flags.resize(kept);
    m_x.resize(kept);
    m_y.resize(kept);
    m_vx.resize(kept);
    m_vy.resize(kept);
    m_colour.resize(kept);
    m_userData.resize(kept);
    m_group.resize(kept);
    RecomputeGroupRanges();
    // The ranges must be rebuilt before this test, since the old ones still count the removed
    // particles.
    for (ParticleGroup& g : m_groups) {
        if (g.live && g.first == g.last)
            g.live = false;
    }
}

void PhysicsParticles::Integrate(b2Vec2 gravity, float dt)
{
    const float dvx = gravity.x * dt;
    const float dvy = gravity.y * dt;
    const int32_t count = Count();
    const uint32_t* __restrict flags = m_flags.data();
    float* __restrict x = m_x.data();
    float* __restrict y = m_y.data();
    float* __restrict vx = m_vx.data();
    float* __restrict vy = m_vy.data();
    // Without branches, so that the loop runs several particles at once.
    for (int32_t i = 0; i < count; ++i) {
        // A factor of 0 leaves a wall particle's place and velocity as they were.
        const float moves = (flags[i] & PARTICLE_WALL) != 0 ? 0.0f : 1.0f;
        vx[i] += dvx * moves;
        vy[i] += dvy * moves;
        // The position uses the velocity just updated: from rest, gravity 10 over 0.1 s gives
        // velocity 1 and a move of 0.1. CollideFixture relies on this to step back to the old
        // position.
        x[i] += vx[i] * dt * moves;
        y[i] += vy[i] * dt * moves;
    }
}

bool PhysicsParticles::IsRigid(const ParticleGroup& g)
{
    // Requiring particles keeps an empty group from sending the whole step down the rigid path.
    return g.live && (g.flags & PARTICLE_GROUP_RIGID) != 0 && g.last > g.first;
}

bool PhysicsParticles::HasRigidGroup() const
{
    return std::any_of(m_groups.begin(), m_groups.end(), IsRigid);
}

void PhysicsParticles::AccelerateAll(b2Vec2 dv)
{
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        if ((m_flags[i] & PARTICLE_WALL) != 0)
            continue;
        m_vx[i] += dv.x;
        m_vy[i] += dv.y;
    }
}

// Each rigid group moves its particles as one body: by the rotation its
// angular velocity about the centre of mass gives over the step and by its
// mean velocity; they leave with the velocities of that body at their new
// places, so that the group's motion carries over to the next step whole.
// The group's transform takes the same move.
void PhysicsParticles::SolveRigid(float dt)
{
    const int32_t groups = GroupTableSize();
    for (int32_t slot = 0; slot < groups; ++slot) {
        ParticleGroup& g = m_groups[slot];
        if (!IsRigid(g))
            continue;
        // All three are measured before any particle moves, as they read the same arrays the loop
        // below rewrites. Wall particles count in them although they stay put.
        const b2Vec2 centre = GroupCentre(slot);
        const b2Vec2 velocity = GroupLinearVelocity(slot);
        const float spin = GroupAngularVelocity(slot);
        const b2Rot turn(dt * spin);
        // This is a turn about the centre followed by the shift dt * velocity, expanded into one
        // transform: a particle at the centre lands exactly on movedCentre.
        const b2Transform move(centre + dt * velocity - b2Mul(turn, centre), turn);
        const b2Vec2 movedCentre = centre + dt * velocity;
        g.transform = b2Mul(move, g.transform);
        for (int32_t i = g.first; i < g.last; ++i) {
            if ((m_flags[i] & PARTICLE_WALL) != 0)
                continue;
            const b2Vec2 p = b2Mul(move, b2Vec2(m_x[i], m_y[i]));
            const b2Vec2 v = velocity + b2Cross(spin, p - movedCentre);
            m_x[i] = p.x;
            m_y[i] = p.y;
            m_vx[i] = v.x;
            m_vy[i] = v.y;
        }
    }
}

// Particles outside rigid groups, which those groups moved already.
void PhysicsParticles::MoveLoose(float dt)
{
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        // The test for a group comes first, because -1 for a loose particle must not index the
        // table.
        if ((m_flags[i] & PARTICLE_WALL) != 0 || (m_group[i] >= 0 && IsRigid(m_groups[m_group[i]])))
            continue;
        m_x[i] += m_vx[i] * dt;
        m_y[i] += m_vy[i] * dt;
    }
}

// The box around all particles, for the fixture query.
void PhysicsParticles::ComputeBounds()
{
    // The extremes start reversed so that the first particle sets them. With no particles the box
    // would stay inside out; Step returns before that.
    float minX = b2_maxFloat, minY = b2_maxFloat, maxX = -b2_maxFloat, maxY = -b2_maxFloat;
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) {
        minX = std::min(minX, m_x[i]);
        maxX = std::max(maxX, m_x[i]);
        minY = std::min(minY, m_y[i]);
        maxY = std::max(maxY, m_y[i]);
    }
    m_lower.Set(minX, minY);
    m_upper.Set(maxX, maxY);
}

void PhysicsParticles::Collide(b2World& world, float dt)
{
    ComputeBounds();
    // The list is refilled on each call, so fixtures destroyed between steps leave no stale
    // pointer to be used.
    m_fixtures.clear();
    FixtureCollector collector(m_fixtures);
    b2AABB box;
    box.lowerBound = m_lower;
    box.upperBound = m_upper;
    world.QueryAABB(&collector, box);
    // A fixture of several children is reported once per child.
    std::sort(m_fixtures.begin(), m_fixtures.end());
    // Without this a fixture with several children would be collided several times over, as
    // CollideFixture already goes through all of them.
    m_fixtures.erase(std::unique(m_fixtures.begin(), m_fixtures.end()), m_fixtures.end());
    for (const b2Fixture* fixture : m_fixtures)
        CollideFixture(fixture, dt);
}

// A particle whose last move crossed the fixture's surface goes back to
// the crossing point; one found inside goes to the nearest surface point.
// Either way the part of its velocity into the surface is damped and
// reflected.
void PhysicsParticles::CollideFixture(const b2Fixture* fixture, float dt)
{
    // Scales the correction that turns the inward velocity round. Damping 0.25 gives 1.75, so -4
    // along the normal becomes -4 + 7 = 3; damping 1 stops that part and 0 returns it in full.
    const float bounce = 2.0f - std::clamp(m_damping, 0.0f, 1.0f);
    const int32_t children = fixture->GetShape()->GetChildCount();
    const int32_t count = Count();
    for (int32_t child = 0; child < children; ++child) {
        const b2AABB& box = fixture->GetAABB(child);
        for (int32_t i = 0; i < count; ++i) {
            if ((m_flags[i] & PARTICLE_WALL) != 0)
                continue;
            b2Vec2 p(m_x[i], m_y[i]);
            const b2Vec2 v(m_vx[i], m_vy[i]);
            // The start of the move is rebuilt from the velocity. After a hit on an earlier
            // fixture or child, it uses the corrected place and velocity.
            const b2Vec2 from = p - dt * v;
            // Cheap rejection: the box around the move, not just its end, is compared with the
            // child's box, so a fast particle that jumped right across is still tested.
            if (std::max(p.x, from.x) < box.lowerBound.x || std::min(p.x, from.x) > box.upperBound.x ||
                std::max(p.y, from.y) < box.lowerBound.y || std::min(p.y, from.y) > box.upperBound.y)
                continue;
            b2RayCastInput ray{from, p, 1.0f};
            b2RayCastOutput hit;
            b2Vec2 n;
            // A ray that starts inside a circle or polygon reports no hit, so those particles fall
            // through to the inside test. Edges and chains have no inside and act only through
            // crossings.
            if (fixture->RayCast(&hit, ray, child)) {
                p = from + hit.fraction * (p - from);
                n = hit.normal;
            } else if (!fixture->TestPoint(p) || !PushOut(fixture, p, n)) {
                continue;
            }
            // The gap sets the particle just off the surface, so that the next step's ray starts
            // outside.
            p += kSurfaceGap * n;
            const float into = b2Dot(v, n);
            // A particle already moving away keeps its velocity; reflecting it would drive it back
            // in.
            const b2Vec2 w = into < 0.0f ? v - (bounce * into) * n : v;
            m_x[i] = p.x;
            m_y[i] = p.y;
            m_vx[i] = w.x;
            m_vy[i] = w.y;
        }
    }
}
