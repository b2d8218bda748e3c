// The particles of a physics world: liquid-like points stored as flat
// arrays (flags, position, velocity, colour, user data, group), advanced by
// the world step after each library step, and kept out of the bodies'
// fixtures. Particles move ballistically under the world's gravity times
// the gravity scale; there are no forces between particles. Metres,
// seconds and radians throughout. A rigid group moves as one body: each
// step its particles share the group's linear and angular velocity, and
// the group's transform follows them.
//
// A particle's index is its place in the arrays; removals take effect at
// the next step, which closes the gaps in order, so indices change then.
// A group's particles are consecutive; its number is its slot in the group
// table, which reuses empty slots and grows to (size * 3 + 3) / 2.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

class b2Fixture;
class b2World;

enum ParticleFlag : uint32_t
{
    PARTICLE_ZOMBIE = 0x2, // removed at the next step
    PARTICLE_WALL = 0x4,   // never moves
};

// Colour bytes in memory order r, g, b, a.
struct ParticleColour
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

enum ParticleGroupFlag : uint32_t
{
    PARTICLE_GROUP_RIGID = 0x2,
};

struct ParticleGroupDef
{
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    ParticleColour colour;
    float strength = 1.0f;
    int64_t userData = 0;
};

// The shape of the group being put together; it stays for the next group
// until replaced.
struct PendingParticleShape
{
    enum Kind : int32_t
    {
        NONE,
        CIRCLE,
        BOX,
        POLYGON, // points appended one by one, set into the polygon at the end
    };
    static constexpr int32_t kMaxPoints = 8;

    Kind kind = NONE;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Vec2 points[kMaxPoints];
    int32_t pointCount = 0;
};

struct ParticleGroup
{
    int32_t first = 0; // particles first .. last - 1
    int32_t last = 0;
    uint32_t flags = 0;
    float strength = 1.0f;
    b2Transform transform;
    bool live = false;
};

class PhysicsParticles
{
public:
    PhysicsParticles();

    // The new particle's index; -1 when the maximum count is reached.
    int32_t Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, ParticleColour colour, int64_t userData);
    // Marks the particle for removal; nothing for an index out of range.
    void Destroy(int32_t index);
    // Marks every particle inside the shape placed at the transform.
    void DestroyInShape(const b2Shape& shape, const b2Transform& transform);
    // Fills the shape placed at the definition's position and angle with
    // particles one spacing apart; the group's slot, or -1 when the shape
    // would need more samples than memory allows (reported).
    int32_t CreateGroup(const ParticleGroupDef& def, const b2Shape& shape);
    // Moves group b's particles into group a; slot b empties.
    void JoinGroups(int32_t a, int32_t b);
    // Marks the group's particles for removal; the slot empties now.
    void DestroyGroup(int32_t group);
    bool ValidGroup(int32_t group) const;
    const ParticleGroup& Group(int32_t group) const { return m_groups[group]; }
    void SetGroupFlags(int32_t group, uint32_t flags) { m_groups[group].flags = flags; }
    int32_t GroupTableSize() const { return static_cast<int32_t>(m_groups.size()); }

    // Group values: mass and rotational inertia from the particle density,
    // centre of mass, mean velocity and angular velocity about the centre.
    float GroupMass(int32_t group) const;
    float GroupInertia(int32_t group) const;
    b2Vec2 GroupCentre(int32_t group) const;
    b2Vec2 GroupLinearVelocity(int32_t group) const;
    float GroupAngularVelocity(int32_t group) const;

    // Removes the marked particles, then advances the others by dt under
    // gravity and keeps them out of the world's fixtures. No allocation once
    // the fixture list has grown to the scene.
    void Step(b2World& world, float dt);

    int32_t Count() const { return static_cast<int32_t>(m_flags.size()); }
    // The distance between neighbouring particles of a group.
    float Spacing() const { return m_radius * 1.5f; }
    float ParticleMass() const { return m_density * Spacing() * Spacing(); }

    uint32_t FlagsAt(int32_t index) const { return m_flags[index]; }
    // Replaces the flags of one particle; nothing out of range.
    void SetFlags(int32_t index, uint32_t flags);
    const float* X() const { return m_x.data(); }
    const float* Y() const { return m_y.data(); }
    const float* VelocityX() const { return m_vx.data(); }
    const float* VelocityY() const { return m_vy.data(); }
    const ParticleColour* Colours() const { return m_colour.data(); }
    const int64_t* UserData() const { return m_userData.data(); }

    // The group that the group builtins are putting together.
    ParticleGroupDef m_pendingDef;
    PendingParticleShape m_pendingShape;

    // 0: no limit.
    int32_t m_maxCount = 0;
    // Must stay positive: it sets the sampling spacing of groups.
    float m_radius = 1.0f;
    float m_density = 1.0f;
    // The share (0 to 1) of a particle's speed into a fixture that the
    // contact takes away; the rest bounces it back.
    float m_damping = 1.0f;
    float m_gravityScale = 1.0f;

private:
    void RemoveZombies();
    void RecomputeGroupRanges();
    void Integrate(b2Vec2 gravity, float dt);
    static bool IsRigid(const ParticleGroup& g);
    bool HasRigidGroup() const;
    void AccelerateAll(b2Vec2 dv);
    void SolveRigid(float dt);
    void MoveLoose(float dt);
    void ComputeBounds();
    void Collide(b2World& world, float dt);
    void CollideFixture(const b2Fixture* fixture, float dt);
    int32_t NewGroupSlot();
    // Reorders every array so that slot i holds the particle at order[i].
    void Permute(const std::vector<int32_t>& order);
    template <typename T>
    void PermuteArray(std::vector<T>& values, const std::vector<int32_t>& order);

    std::vector<uint32_t> m_flags;
    std::vector<float> m_x;
    std::vector<float> m_y;
    std::vector<float> m_vx;
    std::vector<float> m_vy;
    std::vector<ParticleColour> m_colour;
    std::vector<int64_t> m_userData;
    std::vector<int32_t> m_group;
    std::vector<ParticleGroup> m_groups;
    // Fixtures near the particles, refilled by each step.
    std::vector<const b2Fixture*> m_fixtures;
    bool m_hasZombies = false;
    // Bounds of the particles after integration, when bodies are near.
    b2Vec2 m_lower{0.0f, 0.0f};
    b2Vec2 m_upper{0.0f, 0.0f};
};
