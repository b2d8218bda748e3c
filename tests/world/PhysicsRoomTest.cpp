// Physics worlds from the game data: the room record's world settings and
// the objects' physics settings as the writer puts them and the loader
// reads them, bodies made when rooms start and taken away when they end.
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/runner/GameDataFixture.h"
#include "tests/world/TestMaskSprites.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsObject.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Table.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

using namespace gamedata;

namespace {

// These values are positions in the lists that LoadGame hands to WriteObjects and WriteRooms, so a
// change of order there must be matched here.
constexpr int32_t kBall = 0;
constexpr int32_t kCrate = 1;
constexpr int32_t kArena = 0;
constexpr int32_t kBrokenScale = 1;
constexpr int32_t kPlain = 2;

class PhysicsRoomTest : public GameDataTest
{
protected:
    // The running room goes first, while the records, objects and fixtures it was built from still
    // exist; the base class tears down last.
    void TearDown() override
    {
        Room_FreeRunning();
        CollisionTree_Reset();
        Room_FreeAll();
        Background_FreeAll();
        Object_FreeAll();
        PhysicsFixture_FreeAll();
        GameDataTest::TearDown();
        // This global reads true after LoadGame, so it is put back for tests that expect the older
        // state.
        g_fFormat2 = false;
    }

    // o_ball: a circle of radius 8 around (8, 8); o_crate: a 16 x 16 box
    // with no physics. The arena (scale 0.1, gravity (0.5, 9.8)) holds one
    // of each; the second room's scale is 0; the third has no physics.
    void LoadGame()
    {
        GameDataWriter w;
        HeaderDesc h;
        h.roomOrder = {kArena, kBrokenScale, kPlain};
        // Above both instance ids placed in the arena, 100001 and 100002, so that ids handed out
        // later do not meet them.
        h.lastInstanceId = 100010;
        WriteHeader(w, h);
        w.AddStringTable();
        ObjectDesc ball;
        ball.name = "o_ball";
        ball.spriteField = 0;
        ball.physics.usesPhysics = true;
        ball.physics.shapeKind = 0;
        ball.physics.density = 2.0f;
        ball.physics.restitution = 0.5f;
        ball.physics.friction = 0.3f;
        // The first point is the centre and the second lies on the rim: from (8, 8) to (8, 0) is 8
        // pixels, which the arena's scale of 0.1 turns into a radius of 0.8 metres.
        ball.physics.points = {{8.0f, 8.0f}, {8.0f, 0.0f}};
        ObjectDesc crate;
        crate.name = "o_crate";
        crate.spriteField = 0;
        WriteObjects(w, {ball, crate});
        RoomDesc arena;
        arena.name = "arena";
        arena.physics = true;
        arena.gravityX = 0.5f;
        arena.gravityY = 9.8f;
        arena.pixelsToMetres = 0.1f;
        arena.instances = {RoomInstanceDesc{100, 100, kBall, 100001}, RoomInstanceDesc{200, 100, kCrate, 100002}};
        // Copied from the arena so that the scale is the only physics setting that differs, which
        // leaves it as the one reason for a missing world. The instances are cleared so that no id
        // is placed in two rooms.
        RoomDesc broken = arena;
        broken.name = "broken";
        broken.pixelsToMetres = 0.0f;
        broken.instances.clear();
        RoomDesc plain;
        plain.name = "plain";
        WriteRooms(w, {arena, broken, plain});
        ASSERT_TRUE(Load(w.Build())) << m_output;
        // Both objects use sprite 0. The bounds are inclusive, so 0 to 15 gives 16 pixels a side.
        m_masks.Add(0, 0, 0, 15, 15);
    }

    TestMaskSprites m_masks;
};

TEST_F(PhysicsRoomTest, TheRoomRecordMakesTheWorld)
{
    LoadGame();
    const CPhysicsWorld* world = Room_Data(kArena)->m_pPhysicsWorld;
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->Scale(), 0.1f);
    ASSERT_TRUE(g_fFormat2);
    EXPECT_EQ(world->m_updateSpeed, 60) << "the header's game speed, with layers on";
    EXPECT_EQ(world->m_iterations, 10);
    // The cast drops const just to reach Library(); the test only reads through it.
    const b2Vec2 gravity = const_cast<CPhysicsWorld*>(world)->Library()->GetGravity();
    EXPECT_EQ(gravity.x, 0.0f) << "whole numbers, cut toward zero";
    EXPECT_EQ(gravity.y, 9.0f);
    // A bad scale costs the room its world and reports a message, but loading still succeeds and
    // goes on to the room after it.
    EXPECT_EQ(Room_Data(kBrokenScale)->m_pPhysicsWorld, nullptr);
    EXPECT_NE(m_output.find("Room broken: physics scale 0 is not a positive number of metres per pixel"),
              std::string::npos)
        << m_output;
    EXPECT_EQ(Room_Data(kPlain)->m_pPhysicsWorld, nullptr);

    const CObject* ball = Object_Find(kBall);
    EXPECT_EQ(ball->m_usesPhysics, 1);
    EXPECT_FLOAT_EQ(ball->m_friction, 0.3f);
}

TEST_F(PhysicsRoomTest, StartingTheRoomGivesItsInstancesBodiesInAWorldOfItsOwn)
{
    LoadGame();
    Room_StartRoom(kArena, true);
    CPhysicsWorld* world = Run_CurrentRoom->m_pPhysicsWorld;
    ASSERT_NE(world, nullptr);
    // The running room does not borrow the record's world. Bodies go into the room's own copy,
    // which is why the record's world still counts none below while scale and gravity agree.
    EXPECT_NE(world, Room_Data(kArena)->m_pPhysicsWorld);
    EXPECT_FLOAT_EQ(world->Scale(), 0.1f);
    EXPECT_EQ(world->Library()->GetGravity().y, 9.0f);
    EXPECT_EQ(Room_Data(kArena)->m_pPhysicsWorld->Library()->GetBodyCount(), 0);

    CInstance* ball = Instance_FindById(100001);
    CInstance* crate = Instance_FindById(100002);
    ASSERT_NE(ball->m_pPhysicsObject, nullptr);
    EXPECT_EQ(crate->m_pPhysicsObject, nullptr);
    // Valid only until the ball changes object further down, since that change removes the body
    // along with its fixture.
    const b2Body* body = ball->m_pPhysicsObject->Body();
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    // The instance stands at x 100 and the circle's centre is 8 pixels to its right: 108 x 0.1 =
    // 10.8 metres.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 10.8f) << "at the circle's centre";
    const b2Fixture* fixture = body->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.8f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 2.0f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.5f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);

    // A changed object takes a body of the new object's settings.
    Instance_ChangeObject(crate, kBall);
    EXPECT_NE(crate->m_pPhysicsObject, nullptr);
    Instance_ChangeObject(ball, kCrate);
    EXPECT_EQ(ball->m_pPhysicsObject, nullptr);
    // The crate gained a body and the ball lost one. A count of 1 shows that the ball's old body
    // left the world and was not merely unlinked from the instance.
    EXPECT_EQ(world->Library()->GetBodyCount(), 1);
}

TEST_F(PhysicsRoomTest, BodiesStayWithTheirRoomAndPersistentInstancesGetNewOnes)
{
    LoadGame();
    Room_StartRoom(kArena, true);
    CInstance* ball = Instance_FindById(100001);
    // Without this flag the ball would not outlive Room_EndRoom, and the pointer kept here could
    // not be used in the rooms that follow.
    ball->m_instanceFlags |= INSTANCE_PERSISTENT;
    Room_EndRoom(false);
    EXPECT_EQ(ball->m_pPhysicsObject, nullptr) << "left with the arena's world";

    Room_StartRoom(kPlain, false);
    // The same CInstance is carried over, not a copy with the same id, so the checks through ball
    // remain meaningful.
    EXPECT_EQ(Instance_FindById(100001), ball);
    EXPECT_EQ(ball->m_pPhysicsObject, nullptr) << "no world here";
    Room_EndRoom(false);

    // The arena's record lists id 100001 again while the persistent ball is already present.
    // Making it a second time would give two bodies; the crate adds none, as its object has no
    // physics.
    Room_StartRoom(kArena, false);
    ASSERT_NE(ball->m_pPhysicsObject, nullptr) << "a body in the new arena's world";
    EXPECT_EQ(ball->m_pPhysicsObject->World(), Run_CurrentRoom->m_pPhysicsWorld);
    EXPECT_EQ(Run_CurrentRoom->m_pPhysicsWorld->Library()->GetBodyCount(), 1) << "the record of the ball is skipped";
}

} // namespace
