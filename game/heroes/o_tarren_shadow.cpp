// Events of o_tarren_shadow and the methods they declare: Tarren's
// afterimage.
#include "game/heroes/Heroes_Code.h"

#include "game/player/HeroAfterimage.h"
#include "game/heroes/TarrenFrames.h"

// Connects Tarren's afterimage object to the shared afterimage code: each entry opens a
// GameFunction frame under its own code id and hands over. Create passes on the id of the init
// entry, which is bound to the instance there and later receives its arguments through argv. Draw
// alone adds something of this hero's, the frame offset table.
void tsl_Object_o_tarren_shadow_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_tarren_shadow_Create_0, self, other);
    HeroAfterimage_Create(f, CODE_Script_init_tsl_Object_o_tarren_shadow_Create_0);
}

RValue* tsl_Script_init_tsl_Object_o_tarren_shadow_Create_0(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_init_tsl_Object_o_tarren_shadow_Create_0, self, other, result, argc, argv);
    HeroAfterimage_Init(f);
    return f.Return();
}

void tsl_Object_o_tarren_shadow_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_tarren_shadow_Step_0, self, other);
    HeroAfterimage_Step(f);
}

void tsl_Object_o_tarren_shadow_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_tarren_shadow_Draw_0, self, other);
    HeroAfterimage_Draw(f, kTarrenFrameOffsets);
}
