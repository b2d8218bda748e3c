// The camera functions of the demo game in its running first room, called
// through the methods that global initialisation left in the global struct.
#include "base/console/ReportError.h"
#include "game/Module/GameAssets.h"
#include "game/Module/GameScripts_Code.h"
#include "runtime/code/CurrentSelf.h"
#include "runtime/code/StackTrace.h"
#include "tests/game/DemoRoom.h"

namespace {

using DemoCameraTest = DemoRoomTest;

TEST_F(DemoCameraTest, TheViewMovesAndReportsItsEdges)
{
    Call(g_var_cam_set_pos, {40, 16});
    EXPECT_TRUE(GameEqual(Call(g_var_cam_x, {}), 40));
    EXPECT_TRUE(GameEqual(Call(g_var_cam_y, {}), 16));
    Call(g_var_cam_y_add, {-8});
    EXPECT_TRUE(GameEqual(Call(g_var_cam_y, {}), 8));
    EXPECT_TRUE(GameEqual(Call(g_var_cam_x, {}), 40));
}

TEST_F(DemoCameraTest, ACharacterIsHeldInsideTheView)
{
    Call(g_var_cam_set_pos, {100, 0});
    CInstance* character = Instance_FindById(100001);
    ASSERT_NE(character, nullptr);
    const struct
    {
        double x, held, answer;
    } cases[] = {{102, 106, 1}, {418, 414, -1}, {200, 200, 0}, {106, 106, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        character->m_x = static_cast<float>(c.x);
        // Characters call it directly, as themselves.
        RValue margin = GameCall_Real(6);
        RValue* args[] = {&margin};
        ScopedValue result;
        tsl_Script_x_in_cam(character, character, &result.value, 1, args);
        EXPECT_TRUE(GameEqual(result.value.real, c.answer));
        EXPECT_TRUE(GameEqual(character->m_x, c.held));
    }
}

// A native event running a with-block over every instance of an object.
struct WithVisit
{
    std::vector<ZqObjectBase*> selves;
    std::vector<ZqObjectBase*> others;
    ZqObjectBase* selfAfter = nullptr;
    bool raise = false;
};
WithVisit s_visit;

void WithEvent(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFrame frame("tsl_Object_o_test_Other_10", self);
    frame.Line(2);
    RValue target = GameCall_Real(OBJ_o_view);
    {
        for (GameWith with(self, other, &target); with.Next();) {
            s_visit.selves.push_back(self);
            s_visit.others.push_back(other);
            if (s_visit.raise)
                ReportError("inside the block");
        }
    }
    s_visit.selfAfter = self;
}

TEST_F(DemoCameraTest, WithBlocksRunAsEachInstanceAndRestoreSelf)
{
    CInstance* logo = Instance_FindById(100002); // after the persistent view
    ASSERT_NE(logo, nullptr);
    ASSERT_EQ(logo->m_objectIndex, OBJ_o_logo);
    s_visit = WithVisit{};
    WithEvent(logo, logo);
    ASSERT_EQ(s_visit.selves.size(), 1u);
    EXPECT_EQ(static_cast<CInstance*>(s_visit.selves[0])->m_objectIndex, OBJ_o_view);
    EXPECT_EQ(s_visit.others[0], logo);
    EXPECT_EQ(s_visit.selfAfter, logo);

    // An error in the body leaves the block and the event; the stack-trace
    // head and the current self are as before the call.
    s_visit = WithVisit{};
    s_visit.raise = true;
    StackTraceFrame* head = g_pStackTraceHead;
    ZqObjectBase* current = g_pCurrentSelf;
    EXPECT_THROW(WithEvent(logo, logo), ZqTSLException);
    EXPECT_EQ(g_pStackTraceHead, head);
    EXPECT_EQ(g_pCurrentSelf, current);
    EXPECT_EQ(s_visit.selves.size(), 1u);
}

} // namespace
