// A joint between two bodies of one world, known to scripts by an id from
// the run-wide joint table. Its values are read and written through numbered
// selectors in the runner's units (pixels, degrees where stated); motors are
// switched on and off.
//
// The library has no rope joint: a rope is a distance joint with minimum
// length 0, maximum length L and no spring, marked as a rope here. Springs
// are given as frequency and damping ratio and kept in that form for the
// selectors that read them back; the library takes stiffness and damping.
#pragma once

#include <cstdint>

class b2Joint;
class CPhysicsWorld;

enum PhysicsJointSelector : int32_t
{
    JOINT_ANCHOR_A_X = 0,
    JOINT_ANCHOR_A_Y = 1,
    JOINT_ANCHOR_B_X = 2,
    JOINT_ANCHOR_B_Y = 3,
    JOINT_REACTION_FORCE_X = 4,
    JOINT_REACTION_FORCE_Y = 5,
    JOINT_REACTION_TORQUE = 6,
    JOINT_MOTOR_SPEED = 7,
    JOINT_ANGLE = 8,
    JOINT_MOTOR_TORQUE = 9,
    JOINT_MAX_MOTOR_TORQUE = 10,
    JOINT_TRANSLATION = 11,
    JOINT_SPEED = 12,
    JOINT_MOTOR_FORCE = 13,
    JOINT_MAX_MOTOR_FORCE = 14,
    JOINT_LENGTH_1 = 15,
    JOINT_LENGTH_2 = 16,
    JOINT_DAMPING_RATIO = 17,
    JOINT_FREQUENCY = 18,
    JOINT_LOWER_ANGLE_LIMIT = 19,
    JOINT_UPPER_ANGLE_LIMIT = 20,
    JOINT_ANGLE_LIMITS = 21,
    JOINT_MAX_LENGTH = 22,
    JOINT_MAX_TORQUE = 23,
    JOINT_MAX_FORCE = 24,
};

class CPhysicsJoint
{
public:
    CPhysicsJoint(CPhysicsWorld* world, b2Joint* joint, int32_t id);
    CPhysicsJoint(const CPhysicsJoint&) = delete;
    CPhysicsJoint& operator=(const CPhysicsJoint&) = delete;

    // Revolute, prismatic and wheel joints; both bodies are woken.
    void EnableMotor(bool enable);
    // 0 for a selector outside 0..24 or one the joint's type does not have.
    float GetValue(int32_t selector) const;
    // Nothing for a selector the joint's type does not have; a value the
    // library would stop on is reported and not set.
    void SetValue(int32_t selector, float value);
    // Frequency (Hz) and damping ratio of the joint's spring, passed on to
    // the library as stiffness and damping.
    void SetSpring(float frequency, float dampingRatio);

    CPhysicsWorld* World() const { return m_world; }
    b2Joint* Joint() const { return m_joint; }
    int32_t Id() const { return m_id; }
    bool IsRope() const { return m_rope; }

    bool m_rope = false;

private:
    void WakeBodies() const;
    float Length1() const;
    void SetDistanceLength(float metres);

    CPhysicsWorld* m_world;
    b2Joint* m_joint;
    int32_t m_id;
    float m_frequency = 0.0f;
    float m_dampingRatio = 0.0f;
};

// The next id (the first of a run is 1; ids are never reused); the entry is
// stored in the library joint's user data as well.
CPhysicsJoint* PhysicsJoint_Add(CPhysicsWorld* world, b2Joint* joint);
CPhysicsJoint* PhysicsJoint_Find(int32_t id);
// The entry of a library joint, or null.
CPhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint);
// Removes the entry (the library joint is the caller's); false when absent.
bool PhysicsJoint_Remove(int32_t id);
// Empties the table and numbers from 1 again (a new game); the worlds
// normally go first.
void PhysicsJoint_FreeAll();
