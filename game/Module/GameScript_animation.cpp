// The functions of the script file "animation": the state machine of every
// character. A state is a struct under its name in the anim_map map: the
// user event run each step, the frames (image), their cumulative end times
// (time) and optional start and update methods; anim_endmap holds the
// methods run when a state is left.
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameStrings.h"

#include "runtime/datastructures/Support_DsEventMaps.h"
#include "world/builtins/Builtins_Event.h"

GAME_SCRIPT(anim_init)
{
    f.Line(2); me[g_var_image_speed] = 0;
    f.Line(3); me[g_var_anim] = kEmpty;
    f.Line(4); me[g_var_anim_prev] = kEmpty;
    f.Line(5); me[g_var_anim_index] = 0;
    f.Line(6); me[g_var_anim_time] = 0;
    f.Line(7); me[g_var_anim_event] = 0;
    f.Line(8); me[g_var_anim_endmap] = f.Call(g_fn_ds_map_create);
    f.Line(9); me[g_var_anim_map] = f.Call(g_fn_ds_map_create);
    return f.Return();
}

// A name already in the map keeps its first entry.
GAME_SCRIPT(anim_add)
{
    const GameArgument name = f.Arg(0), entry = f.Arg(1);
    f.Line(12); DsMap_Add(me[g_var_anim_map].Int(), name.Raw(), entry.Raw());
    return f.Return();
}

// The end method of the state left runs after anim_prev and img_prev are
// set and before anim changes; the new state's start runs last.
GAME_SCRIPT(anim_switch)
{
    const GameArgument name = f.Arg(0);
    f.Line(16); if (me[g_var_anim] == name) return f.Return();
    f.Line(18); me[g_var_anim_prev] = me[g_var_anim];
    f.Line(19); me[g_var_img_prev] = me[g_var_image_index];
    f.Line(21); if (f.Call(g_fn_ds_map_exists, me[g_var_anim_endmap], me[g_var_anim])) f.CallValue(f.Call(g_fn_ds_map_find_value, me[g_var_anim_endmap], me[g_var_anim]));
    f.Line(23); me[g_var_anim] = name;
    f.Line(24); const GameValue entry = f.Call(g_fn_ds_map_find_value, me[g_var_anim_map], me[g_var_anim]);
    f.Line(25); me[g_var_anim_event] = entry[g_var_event];
    f.Line(26); me[g_var_anim_index] = 0;
    f.Line(27); me[g_var_anim_time] = 0;
    f.Line(28); me[g_var_image_index] = entry[g_var_image][me[g_var_anim_index]];
    f.Line(30); if (f.Call(g_fn_variable_struct_exists, entry, kStart)) f.CallMember(entry, g_var_start);
    return f.Return();
}

// The new state goes on at the frame position and time reached in the old.
GAME_SCRIPT(anim_switch_keep)
{
    const GameArgument name = f.Arg(0);
    f.Line(35); if (me[g_var_anim] == name) return f.Return();
    f.Line(37); me[g_var_anim_prev] = me[g_var_anim];
    f.Line(38); me[g_var_img_prev] = me[g_var_image_index];
    f.Line(40); if (f.Call(g_fn_ds_map_exists, me[g_var_anim_endmap], me[g_var_anim])) f.CallValue(f.Call(g_fn_ds_map_find_value, me[g_var_anim_endmap], me[g_var_anim]));
    f.Line(42); me[g_var_anim] = name;
    f.Line(43); const GameValue entry = f.Call(g_fn_ds_map_find_value, me[g_var_anim_map], me[g_var_anim]);
    f.Line(44); me[g_var_anim_event] = entry[g_var_event];
    f.Line(45); me[g_var_image_index] = entry[g_var_image][me[g_var_anim_index]];
    f.Line(47); if (f.Call(g_fn_variable_struct_exists, entry, kStart)) f.CallMember(entry, g_var_start);
    return f.Return();
}

// No end method runs; anim_prev, img_prev and anim_event stay.
GAME_SCRIPT(anim_restart)
{
    f.Line(51); me[g_var_anim_index] = 0;
    f.Line(52); me[g_var_anim_time] = 0;
    f.Line(53); const GameValue entry = f.Call(g_fn_ds_map_find_value, me[g_var_anim_map], me[g_var_anim]);
    f.Line(54); me[g_var_image_index] = entry[g_var_image][0];
    f.Line(55); if (f.Call(g_fn_variable_struct_exists, entry, kStart)) {
        f.Line(57); f.CallMember(entry, g_var_start);
    }
    return f.Return();
}

// One step: the state's user event (which may switch, restart or destroy
// the machine), then at most one frame change.
GAME_SCRIPT(anim_update)
{
    f.Line(62); if (me[g_var_anim_event] == 0) return f.Return();
    f.Line(64); Event_User(f.self, f.other, me[g_var_anim_event].Int());
    f.Line(66); if (me[g_var_anim_event] == 0) return f.Return();
    f.Line(68); const GameValue entry = f.Call(g_fn_ds_map_find_value, me[g_var_anim_map], me[g_var_anim]);
    f.Line(70); if (!f.Call(g_fn_variable_struct_exists, entry, kTime)) return f.Return();
    f.Line(73); me[g_var_anim_time] += 1; if (me[g_var_anim_time] >= entry[g_var_time][me[g_var_anim_index]]) {
        f.Line(74); if (me[g_var_anim_index] + 1 >= f.Call(g_fn_array_length, entry[g_var_time])) {
            me[g_var_anim_index] = 0;
            f.Line(75); me[g_var_anim_time] = 0;
        } else {
            f.Line(77); me[g_var_anim_index] += 1;
        }
        f.Line(79); me[g_var_image_index] = entry[g_var_image][me[g_var_anim_index]];
        f.Line(81); if (f.Call(g_fn_variable_struct_exists, entry, kUpdate)) f.CallMember(entry, g_var_update, me[g_var_anim_index]);
    }
    return f.Return();
}

GAME_SCRIPT(anim_destroy)
{
    f.Line(86); me[g_var_anim_event] = 0;
    f.Line(87); f.Call(g_fn_ds_map_destroy, me[g_var_anim_map]);
    f.Line(88); f.Call(g_fn_ds_map_destroy, me[g_var_anim_endmap]);
    return f.Return();
}

GAME_SCRIPT(anim_end)
{
    const GameArgument name = f.Arg(0), method = f.Arg(1);
    f.Line(91); DsMap_Add(me[g_var_anim_endmap].Int(), name.Raw(), method.Raw());
    return f.Return();
}
