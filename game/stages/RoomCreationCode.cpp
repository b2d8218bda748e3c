// Creation code of the instances placed in the stage rooms: each puts its
// enemy into the idle state it waits in until the heroes come near.
#include "game/stages/Stages_Code.h"

namespace {

// Puts each placed stage instance into a starting state through one shared helper. Each function
// below is one piece of creation code: it passes its own CODE_ id, the two instances it was given
// and a state name to WaitIn, which builds a GameFunction from them and runs the anim_switch
// script through it. The pieces share only the three state names and keep nothing between calls. A
// change to how instances start therefore belongs in WaitIn, and a change to one instance belongs
// in its own function.
const GameString kWait("wait");
// The state reaches anim_switch as text, so the compiler cannot catch a misspelt one; these
// constants keep each spelling in one place. Editing this one changes 41 of the 64 pieces at once.
const GameString kWait2("wait2");
const GameString kWait3("wait3");

// The one statement of every piece, as the placed instance.
void WaitIn(int32_t code, ZqObjectBase* self, ZqObjectBase* other, const GameString& state)
{
    // Both calls on the next line go through f, so it has to be built first. It takes the id of
    // the calling piece, not one belonging to WaitIn, so the pieces stay distinct although they
    // share this body.
    GameFunction f(code, self, other);
    // The state is the only argument. The instance is not passed here and reaches the script
    // through f, so swapping self and other above would still compile but hand over the wrong
    // instance.
    f.Line(1); f.Script(tsl_Script_anim_switch, state);
}

} // namespace

void tsl_RoomCC_r_stage0a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // The id is a plain int32_t, so any CODE_ constant compiles here. When a piece is copied for
    // another instance, the function name and the constant must change together; otherwise f is
    // built with the neighbour's id.
    WaitIn(CODE_RoomCC_r_stage0a_0_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage0a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage0a_1_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage0a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // Piece 2 is the only one of stage0a in wait3. The state is chosen per instance and cannot be
    // worked out from the room or the piece number.
    WaitIn(CODE_RoomCC_r_stage0a_2_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage0a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage0a_3_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage0a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage0a_4_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage0b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // The three pieces of stage0b all use wait2, so here the bodies differ in nothing but the id.
    WaitIn(CODE_RoomCC_r_stage0b_0_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage0b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage0b_1_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage0b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage0b_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage0c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // A room with a single piece, in wait3; stage1c and stage4c are set up the same way.
    WaitIn(CODE_RoomCC_r_stage0c_0_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage1a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1a_0_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage1a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // Piece 1 is the one in wait3 here, while 0, 2, 3 and 4 use wait2. The pieces of stage2a
    // follow the same pattern but are separate functions, so an edit to one room does not carry
    // over to the other.
    WaitIn(CODE_RoomCC_r_stage1a_1_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage1a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1a_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage1a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1a_3_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage1a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1a_4_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage1b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // In stage1b the wait3 piece is number 0, not 1 as in stage1a; pieces 1 to 3 use wait2.
    WaitIn(CODE_RoomCC_r_stage1b_0_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage1b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1b_1_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage1b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1b_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage1b_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1b_3_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage1c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage1c_0_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage2a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2a_0_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2a_1_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage2a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2a_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2a_3_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2a_4_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // The eleven pieces of stage2b are mixed: 0, 3 and 7 to 10 use wait3, while 1, 2, 4, 5 and 6
    // use wait2.
    WaitIn(CODE_RoomCC_r_stage2b_0_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage2b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_1_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2b_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_3_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage2b_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_4_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2b_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_5_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2b_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_6_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage2b_7_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_7_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage2b_8_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_8_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage2b_9_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_9_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage2b_10_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage2b_10_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage3a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // The one use of kWait. It makes stage3a the only room here with all three states: wait for
    // piece 0, wait3 for pieces 1 and 3, and wait2 for the rest.
    WaitIn(CODE_RoomCC_r_stage3a_0_Create, self, other, kWait);
}

void tsl_RoomCC_r_stage3a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3a_1_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage3a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3a_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage3a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3a_3_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage3a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3a_4_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage3a_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3a_5_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage3a_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3a_6_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage3a_7_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3a_7_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage3c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // All three pieces of stage3c use wait3.
    WaitIn(CODE_RoomCC_r_stage3c_0_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage3c_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3c_1_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage3c_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage3c_2_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage4a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4a_0_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // The states of stage4a alternate from piece 0 to piece 5, wait2 on even numbers and wait3 on
    // odd ones, but piece 6 is wait3 again, so parity is no rule to build on.
    WaitIn(CODE_RoomCC_r_stage4a_1_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage4a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4a_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4a_3_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage4a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4a_4_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4a_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4a_5_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage4a_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4a_6_Create, self, other, kWait3);
}

void tsl_RoomCC_r_stage4b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    // The ten pieces of stage4b all use wait2. They remain ten functions because the signature
    // carries only self and other: nothing in it could tell a shared function which id to use.
    WaitIn(CODE_RoomCC_r_stage4b_0_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_1_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_2_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_3_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_4_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_5_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_6_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_7_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_7_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_8_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_8_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4b_9_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4b_9_Create, self, other, kWait2);
}

void tsl_RoomCC_r_stage4c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    WaitIn(CODE_RoomCC_r_stage4c_0_Create, self, other, kWait3);
}
