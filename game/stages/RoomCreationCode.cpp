// Creation code of the placed instances of the stage rooms: each puts its
// enemy into the idle state it waits in. Each piece is a source unit of its
// own, with its own constant of the state name.
#include "game/stages/Stages_Code.h"
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameString.h"
#include "runtime/Code/ScopedValue.h"

namespace {

// Switches the placed instance to the state.
void SwitchTo(const char* name, ZqObjectBase* self, ZqObjectBase* other, const GameString& state)
{
    GameFrame frame(name, self);
    frame.Line(1);
    ScopedValue ignored;
    RValue* args[] = {const_cast<RValue*>(&state.Value())};
    tsl_Script_anim_switch(self, other, &ignored.value, 1, args);
}

const GameString k_tsl_RoomCC_r_stage0a_0_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage0a_1_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage0a_2_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage0a_3_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage0a_4_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage0b_0_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage0b_1_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage0b_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage0c_0_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage1a_0_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage1a_1_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage1a_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage1a_3_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage1a_4_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage1b_0_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage1b_1_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage1b_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage1b_3_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage1c_0_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage2a_0_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2a_1_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage2a_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2a_3_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2a_4_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2b_0_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage2b_1_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2b_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2b_3_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage2b_4_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2b_5_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2b_6_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage2b_7_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage2b_8_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage2b_9_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage2b_10_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage3a_0_Create_state("wait");
const GameString k_tsl_RoomCC_r_stage3a_1_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage3a_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage3a_3_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage3a_4_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage3a_5_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage3a_6_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage3a_7_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage3c_0_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage3c_1_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage3c_2_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage4a_0_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4a_1_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage4a_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4a_3_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage4a_4_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4a_5_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage4a_6_Create_state("wait3");
const GameString k_tsl_RoomCC_r_stage4b_0_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_1_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_2_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_3_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_4_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_5_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_6_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_7_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_8_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4b_9_Create_state("wait2");
const GameString k_tsl_RoomCC_r_stage4c_0_Create_state("wait3");

} // namespace

void tsl_RoomCC_r_stage0a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0a_0_Create", self, other, k_tsl_RoomCC_r_stage0a_0_Create_state);
}

void tsl_RoomCC_r_stage0a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0a_1_Create", self, other, k_tsl_RoomCC_r_stage0a_1_Create_state);
}

void tsl_RoomCC_r_stage0a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0a_2_Create", self, other, k_tsl_RoomCC_r_stage0a_2_Create_state);
}

void tsl_RoomCC_r_stage0a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0a_3_Create", self, other, k_tsl_RoomCC_r_stage0a_3_Create_state);
}

void tsl_RoomCC_r_stage0a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0a_4_Create", self, other, k_tsl_RoomCC_r_stage0a_4_Create_state);
}

void tsl_RoomCC_r_stage0b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0b_0_Create", self, other, k_tsl_RoomCC_r_stage0b_0_Create_state);
}

void tsl_RoomCC_r_stage0b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0b_1_Create", self, other, k_tsl_RoomCC_r_stage0b_1_Create_state);
}

void tsl_RoomCC_r_stage0b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0b_2_Create", self, other, k_tsl_RoomCC_r_stage0b_2_Create_state);
}

void tsl_RoomCC_r_stage0c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage0c_0_Create", self, other, k_tsl_RoomCC_r_stage0c_0_Create_state);
}

void tsl_RoomCC_r_stage1a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1a_0_Create", self, other, k_tsl_RoomCC_r_stage1a_0_Create_state);
}

void tsl_RoomCC_r_stage1a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1a_1_Create", self, other, k_tsl_RoomCC_r_stage1a_1_Create_state);
}

void tsl_RoomCC_r_stage1a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1a_2_Create", self, other, k_tsl_RoomCC_r_stage1a_2_Create_state);
}

void tsl_RoomCC_r_stage1a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1a_3_Create", self, other, k_tsl_RoomCC_r_stage1a_3_Create_state);
}

void tsl_RoomCC_r_stage1a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1a_4_Create", self, other, k_tsl_RoomCC_r_stage1a_4_Create_state);
}

void tsl_RoomCC_r_stage1b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1b_0_Create", self, other, k_tsl_RoomCC_r_stage1b_0_Create_state);
}

void tsl_RoomCC_r_stage1b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1b_1_Create", self, other, k_tsl_RoomCC_r_stage1b_1_Create_state);
}

void tsl_RoomCC_r_stage1b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1b_2_Create", self, other, k_tsl_RoomCC_r_stage1b_2_Create_state);
}

void tsl_RoomCC_r_stage1b_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1b_3_Create", self, other, k_tsl_RoomCC_r_stage1b_3_Create_state);
}

void tsl_RoomCC_r_stage1c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage1c_0_Create", self, other, k_tsl_RoomCC_r_stage1c_0_Create_state);
}

void tsl_RoomCC_r_stage2a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2a_0_Create", self, other, k_tsl_RoomCC_r_stage2a_0_Create_state);
}

void tsl_RoomCC_r_stage2a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2a_1_Create", self, other, k_tsl_RoomCC_r_stage2a_1_Create_state);
}

void tsl_RoomCC_r_stage2a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2a_2_Create", self, other, k_tsl_RoomCC_r_stage2a_2_Create_state);
}

void tsl_RoomCC_r_stage2a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2a_3_Create", self, other, k_tsl_RoomCC_r_stage2a_3_Create_state);
}

void tsl_RoomCC_r_stage2a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2a_4_Create", self, other, k_tsl_RoomCC_r_stage2a_4_Create_state);
}

void tsl_RoomCC_r_stage2b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_0_Create", self, other, k_tsl_RoomCC_r_stage2b_0_Create_state);
}

void tsl_RoomCC_r_stage2b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_1_Create", self, other, k_tsl_RoomCC_r_stage2b_1_Create_state);
}

void tsl_RoomCC_r_stage2b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_2_Create", self, other, k_tsl_RoomCC_r_stage2b_2_Create_state);
}

void tsl_RoomCC_r_stage2b_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_3_Create", self, other, k_tsl_RoomCC_r_stage2b_3_Create_state);
}

void tsl_RoomCC_r_stage2b_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_4_Create", self, other, k_tsl_RoomCC_r_stage2b_4_Create_state);
}

void tsl_RoomCC_r_stage2b_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_5_Create", self, other, k_tsl_RoomCC_r_stage2b_5_Create_state);
}

void tsl_RoomCC_r_stage2b_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_6_Create", self, other, k_tsl_RoomCC_r_stage2b_6_Create_state);
}

void tsl_RoomCC_r_stage2b_7_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_7_Create", self, other, k_tsl_RoomCC_r_stage2b_7_Create_state);
}

void tsl_RoomCC_r_stage2b_8_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_8_Create", self, other, k_tsl_RoomCC_r_stage2b_8_Create_state);
}

void tsl_RoomCC_r_stage2b_9_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_9_Create", self, other, k_tsl_RoomCC_r_stage2b_9_Create_state);
}

void tsl_RoomCC_r_stage2b_10_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage2b_10_Create", self, other, k_tsl_RoomCC_r_stage2b_10_Create_state);
}

void tsl_RoomCC_r_stage3a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_0_Create", self, other, k_tsl_RoomCC_r_stage3a_0_Create_state);
}

void tsl_RoomCC_r_stage3a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_1_Create", self, other, k_tsl_RoomCC_r_stage3a_1_Create_state);
}

void tsl_RoomCC_r_stage3a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_2_Create", self, other, k_tsl_RoomCC_r_stage3a_2_Create_state);
}

void tsl_RoomCC_r_stage3a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_3_Create", self, other, k_tsl_RoomCC_r_stage3a_3_Create_state);
}

void tsl_RoomCC_r_stage3a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_4_Create", self, other, k_tsl_RoomCC_r_stage3a_4_Create_state);
}

void tsl_RoomCC_r_stage3a_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_5_Create", self, other, k_tsl_RoomCC_r_stage3a_5_Create_state);
}

void tsl_RoomCC_r_stage3a_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_6_Create", self, other, k_tsl_RoomCC_r_stage3a_6_Create_state);
}

void tsl_RoomCC_r_stage3a_7_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3a_7_Create", self, other, k_tsl_RoomCC_r_stage3a_7_Create_state);
}

void tsl_RoomCC_r_stage3c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3c_0_Create", self, other, k_tsl_RoomCC_r_stage3c_0_Create_state);
}

void tsl_RoomCC_r_stage3c_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3c_1_Create", self, other, k_tsl_RoomCC_r_stage3c_1_Create_state);
}

void tsl_RoomCC_r_stage3c_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage3c_2_Create", self, other, k_tsl_RoomCC_r_stage3c_2_Create_state);
}

void tsl_RoomCC_r_stage4a_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4a_0_Create", self, other, k_tsl_RoomCC_r_stage4a_0_Create_state);
}

void tsl_RoomCC_r_stage4a_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4a_1_Create", self, other, k_tsl_RoomCC_r_stage4a_1_Create_state);
}

void tsl_RoomCC_r_stage4a_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4a_2_Create", self, other, k_tsl_RoomCC_r_stage4a_2_Create_state);
}

void tsl_RoomCC_r_stage4a_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4a_3_Create", self, other, k_tsl_RoomCC_r_stage4a_3_Create_state);
}

void tsl_RoomCC_r_stage4a_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4a_4_Create", self, other, k_tsl_RoomCC_r_stage4a_4_Create_state);
}

void tsl_RoomCC_r_stage4a_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4a_5_Create", self, other, k_tsl_RoomCC_r_stage4a_5_Create_state);
}

void tsl_RoomCC_r_stage4a_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4a_6_Create", self, other, k_tsl_RoomCC_r_stage4a_6_Create_state);
}

void tsl_RoomCC_r_stage4b_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_0_Create", self, other, k_tsl_RoomCC_r_stage4b_0_Create_state);
}

void tsl_RoomCC_r_stage4b_1_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_1_Create", self, other, k_tsl_RoomCC_r_stage4b_1_Create_state);
}

void tsl_RoomCC_r_stage4b_2_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_2_Create", self, other, k_tsl_RoomCC_r_stage4b_2_Create_state);
}

void tsl_RoomCC_r_stage4b_3_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_3_Create", self, other, k_tsl_RoomCC_r_stage4b_3_Create_state);
}

void tsl_RoomCC_r_stage4b_4_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_4_Create", self, other, k_tsl_RoomCC_r_stage4b_4_Create_state);
}

void tsl_RoomCC_r_stage4b_5_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_5_Create", self, other, k_tsl_RoomCC_r_stage4b_5_Create_state);
}

void tsl_RoomCC_r_stage4b_6_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_6_Create", self, other, k_tsl_RoomCC_r_stage4b_6_Create_state);
}

void tsl_RoomCC_r_stage4b_7_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_7_Create", self, other, k_tsl_RoomCC_r_stage4b_7_Create_state);
}

void tsl_RoomCC_r_stage4b_8_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_8_Create", self, other, k_tsl_RoomCC_r_stage4b_8_Create_state);
}

void tsl_RoomCC_r_stage4b_9_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4b_9_Create", self, other, k_tsl_RoomCC_r_stage4b_9_Create_state);
}

void tsl_RoomCC_r_stage4c_0_Create(ZqObjectBase* self, ZqObjectBase* other)
{
    SwitchTo("tsl_RoomCC_r_stage4c_0_Create", self, other, k_tsl_RoomCC_r_stage4c_0_Create_state);
}

