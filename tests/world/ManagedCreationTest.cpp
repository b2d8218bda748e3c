// Instances created in the running room: by depth and on a layer, and the
// guard on managed objects while a rollback session forbids changes.
#include "base/console/ReportError.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/objects/CObject.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Table.h"

#include <cstdio>
#include <string>

using namespace gamedata;

namespace
{
constexpr int32_t kManaged = 0;

// One room with the layer "Actors" at depth 40; o_managed is managed by the
// rollback session.
class ManagedCreationTest : public WriterRoomTest
{
protected:
    void SetUp() override
    {
        WriterRoomTest::SetUp();
        GameDataWriter w = OneRoomGame();
        ObjectDesc managed;
        managed.name = "o_managed";
        WriteObjects(w, {managed});
        RoomLayerDesc actors;
        actors.name = "Actors";
        actors.id = 1;
        actors.depth = 40;
        RoomDesc room;
        room.name = "room";
        room.layers = {actors};
        WriteRooms(w, {room});
        LoadAndStartFirstRoom(w);
        Object_Find(kManaged)->m_flags |= OBJECT_MANAGED;
        m_saved = g_RollbackSessionState;
    }

    void TearDown() override
    {
        g_RollbackSessionState = m_saved;
        g_ErrorsSilenced = 0;
        g_ErrorRaised = 0;
        WriterRoomTest::TearDown();
    }

    // Creates by depth or on the layer; the error text, or "" when none.
    std::string Create(bool onLayer, CInstance** made)
    {
        *made = nullptr;
        try {
            *made = onLayer ? Run_CurrentRoom->CreateLayerInstance(1, 2, Layer_FindByName(Run_CurrentRoom, "Actors"),
                                                                   kManaged)
                            : Run_CurrentRoom->CreateInstanceDepth(1, 2, 7, kManaged);
        } catch (const ZqTSLException& e) {
            return e.Message();
        }
        return "";
    }

    RollbackSessionState m_saved;
};

TEST_F(ManagedCreationTest, ManagedObjectsAreMadeOnlyWhileTheRollbackSessionAllowsIt)
{
    const std::string message =
        "Unable to create managed object during draw or destroy event and before the rollback start event. ";
    std::snprintf(g_RollbackSessionState.readOnlyReason, sizeof g_RollbackSessionState.readOnlyReason, "%s",
                  "in a draw event");
    for (const bool onLayer : {false, true}) {
        SCOPED_TRACE(onLayer ? "on a layer" : "by depth");
        const int32_t before = Run_CurrentRoom->m_active.Count();
        CInstance* made = nullptr;
        // Allowed: no error.
        g_RollbackSessionState.readOnlyDepth = 0;
        EXPECT_EQ(Create(onLayer, &made), "");
        ASSERT_NE(made, nullptr);
        EXPECT_FLOAT_EQ(made->m_depth, onLayer ? 40.0f : 7.0f);
        // Forbidden: the error stops the script, and no instance is left over.
        g_RollbackSessionState.readOnlyDepth = 1;
        EXPECT_EQ(Create(onLayer, &made), message + "in a draw event");
        EXPECT_EQ(Run_CurrentRoom->m_active.Count(), before + 1);
        EXPECT_EQ(Object_Find(kManaged)->m_instances.count, before + 1);
        // Where the error comes back, the instance is still made.
        g_ErrorsSilenced = 1;
        EXPECT_EQ(Create(onLayer, &made), "");
        EXPECT_EQ(g_ErrorRaised, 1);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->m_instanceFlags & INSTANCE_MANAGED, 0u);
        EXPECT_EQ(Run_CurrentRoom->m_active.Count(), before + 2);
        g_ErrorsSilenced = 0;
        g_ErrorRaised = 0;
    }
}
} // namespace
