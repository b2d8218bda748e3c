// Events of o_input and the methods they declare: the keys and pad buttons
// of both players turned into per-player action flags every Begin Step, the
// bindings with their configuration file, and the names of keys and buttons.
#include "game/shell/ShellControllers.h"
#include "game/shell/Shell_Code.h"
#include "game/Module/GameStrings.h"

namespace {

// Keys named other than by their digit or letter.
struct CodeName
{
    int32_t code;
    GameString name;
};
// Searched from top to bottom by key2str. A key that is missing here and is no digit, letter or
// numpad digit counts as unbindable, so adding a row also makes that key valid in the
// configuration file.
const CodeName kKeyNames[] = {
    {27, GameString("ESCAPE")},     {38, GameString("↑")},          {40, GameString("↓")},
    {37, GameString("←")},          {39, GameString("→")},          {32, GameString("SPACE")},
    {8, GameString("BACKSPACE")},   {16, GameString("SHIFT")},      {192, GameString("`")},
    {189, GameString("-")},         {187, GameString("=")},         {219, GameString("[")},
    {220, GameString("\\")},        {221, GameString("]")},         {186, GameString(";")},
    {222, GameString("'")},         {188, GameString(",")},         {190, GameString(".")},
    {191, GameString("/")},         {162, GameString("LEFT CTRL")}, {163, GameString("RIGHT CTRL")},
    {164, GameString("LEFT ALT")},  {165, GameString("RIGHT ALT")}, {106, GameString("NUMPAD *")},
    {107, GameString("NUMPAD +")},  {109, GameString("NUMPAD -")},  {110, GameString("NUMPAD .")},
    {111, GameString("NUMPAD /")},  {45, GameString("INSERT")},     {36, GameString("HOME")},
    {33, GameString("PAGE UP")},    {46, GameString("DELETE")},     {35, GameString("END")},
    {34, GameString("PAGE DOWN")},
};

// The pad buttons a player may bind (START and the d-pad are not bindable).
const CodeName kPadNames[] = {
    {32769, GameString("A")},  {32770, GameString("B")},  {32771, GameString("X")},      {32772, GameString("Y")},
    {32773, GameString("LB")}, {32774, GameString("RB")}, {32775, GameString("LT")},     {32776, GameString("RT")},
    {32779, GameString("LS")}, {32780, GameString("RS")}, {32777, GameString("SELECT")},
};

// Two players with kKeysPerPlayer keys each; player 2's bindings start at index 8.
constexpr int32_t kKeyCount = 16;
constexpr int32_t kPadCount = 8;
// Two players with kSlotsPerPlayer flags each.
constexpr int32_t kActionCount = 26;
// Held and pressed for four directions and for punch make ten; jump, skill and power have a
// pressed flag only.
constexpr int32_t kSlotsPerPlayer = 13;
constexpr int32_t kKeysPerPlayer = 8;
constexpr int32_t kButtonsPerPlayer = 4;

constexpr int32_t kAxisHorizontal = 32785;
constexpr int32_t kAxisVertical = 32786;
constexpr int32_t kButtonStart = 32778;
constexpr int32_t kKeyEnter = 13;
// Half of the axis range of -1 to 1; smaller tilts count as a centred stick.
constexpr double kStickThreshold = 0.5;

// A stick direction: its axis and side, its latch, its two action slots and
// the d-pad button of the same direction.
struct Direction
{
    int32_t axis;
    bool negative;
    // Index into the player's row of stick, where 1 means that the stick was already tilted this
    // way in an earlier step.
    int32_t latch;
    int32_t held;
    int32_t pressed;
    int32_t dpad;
};
// Each direction needs a latch of its own, so that a swing straight from left to right still gives
// a fresh press.
const Direction kDirections[] = {
    {kAxisVertical, true, 0, kUpHeld, kUpPressed, 32781},
    {kAxisVertical, false, 1, kDownHeld, kDownPressed, 32782},
    {kAxisHorizontal, true, 2, kLeftHeld, kLeftPressed, 32783},
    {kAxisHorizontal, false, 3, kRightHeld, kRightPressed, 32784},
};

// The stick, d-pad, buttons and START of player n's pad in slot s.
void PollPad(GameFunction& f, int32_t n, const GameValue& s)
{
    auto& me = f.me;
    const int32_t o = kSlotsPerPlayer * n;
    // Must be the stored row itself and not a copy, as the array_set calls below have to be seen
    // by the next step.
    const GameValue latches = me[g_var_stick][n];
    for (const Direction& d : kDirections) {
        f.Line(8); const GameValue v = f.Call(g_fn_gamepad_axis_value, s, d.axis);
        // Negative and positive sides are tested apart because one axis serves two directions.
        f.Line(9); if (d.negative ? v <= -kStickThreshold : v >= kStickThreshold) {
            f.Line(10); if (latches[d.latch] == 0) {
                // An axis has no pressed query, so the latch makes one: at -0.6 for two steps, the
                // first sets both pressed and held, the second only held.
                f.Line(11); f.Call(g_fn_array_set, latches, d.latch, 1);
                f.Line(12); me[g_var_action][o + d.pressed] = 1;
            }
            f.Line(13); me[g_var_action][o + d.held] = 1;
        } else {
            // Back inside the threshold the latch opens again, and the next tilt counts as a new
            // press.
            f.Line(14); if (latches[d.latch] == 1) f.Call(g_fn_array_set, latches, d.latch, 0);
        }
    }
    for (const Direction& d : kDirections) {
        // Asked only where the stick left 0; a plain assignment would wipe out the stick's flag
        // whenever the d-pad is idle.
        f.Line(15); if (me[g_var_action][o + d.held] == 0) me[g_var_action][o + d.held] = f.Call(g_fn_gamepad_button_check, s, d.dpad);
        f.Line(16); if (me[g_var_action][o + d.pressed] == 0) me[g_var_action][o + d.pressed] = f.Call(g_fn_gamepad_button_check_pressed, s, d.dpad);
    }
    const int32_t p = kButtonsPerPlayer * n;
    // Written without a test for 0, which is right only because the flags were just cleared and
    // the pad is polled before the keys. The order within pad is punch, jump, skill, power.
    f.Line(17); me[g_var_action][o + kPunchHeld] = f.Call(g_fn_gamepad_button_check, s, me[g_var_pad][p]);
    f.Line(18); me[g_var_action][o + kPunchPressed] = f.Call(g_fn_gamepad_button_check_pressed, s, me[g_var_pad][p]);
    f.Line(19); me[g_var_action][o + kJumpPressed] = f.Call(g_fn_gamepad_button_check_pressed, s, me[g_var_pad][p + 1]);
    f.Line(20); me[g_var_action][o + kSkillPressed] = f.Call(g_fn_gamepad_button_check_pressed, s, me[g_var_pad][p + 2]);
    f.Line(21); me[g_var_action][o + kPowerPressed] = f.Call(g_fn_gamepad_button_check_pressed, s, me[g_var_pad][p + 3]);
    // One flag serves both players, so player 2's idle pad must not clear a press made on player
    // 1's.
    f.Line(22); if (me[g_var_act_start] == 0) me[g_var_act_start] = f.Call(g_fn_gamepad_button_check_pressed, s, kButtonStart);
}

// Player n's keys; a flag that a pad already set stays set.
void PollKeys(GameFunction& f, int32_t n)
{
    auto& me = f.me;
    const int32_t o = kSlotsPerPlayer * n;
    const int32_t k = kKeysPerPlayer * n;
    for (int32_t r = 0; r < 4; ++r) {
        // Relies on the slots running up, down, left, right, with held at the even and pressed at
        // the odd offset, in the order of the key bindings. For player 2 and r = 2 that is key 10
        // into slots 17 and 18.
        f.Line(24); if (me[g_var_action][o + 2 * r] == 0) me[g_var_action][o + 2 * r] = f.Call(g_fn_keyboard_check, me[g_var_key][k + r]);
        f.Line(25); if (me[g_var_action][o + 2 * r + 1] == 0) me[g_var_action][o + 2 * r + 1] = f.Call(g_fn_keyboard_check_pressed, me[g_var_key][k + r]);
    }
    // Punch is the one button with a held flag as well, so its key is read twice.
    f.Line(26); if (me[g_var_action][o + kPunchHeld] == 0) me[g_var_action][o + kPunchHeld] = f.Call(g_fn_keyboard_check, me[g_var_key][k + 4]);
    f.Line(27); if (me[g_var_action][o + kPunchPressed] == 0) me[g_var_action][o + kPunchPressed] = f.Call(g_fn_keyboard_check_pressed, me[g_var_key][k + 4]);
    f.Line(28); if (me[g_var_action][o + kJumpPressed] == 0) me[g_var_action][o + kJumpPressed] = f.Call(g_fn_keyboard_check_pressed, me[g_var_key][k + 5]);
    f.Line(29); if (me[g_var_action][o + kSkillPressed] == 0) me[g_var_action][o + kSkillPressed] = f.Call(g_fn_keyboard_check_pressed, me[g_var_key][k + 6]);
    f.Line(30); if (me[g_var_action][o + kPowerPressed] == 0) me[g_var_action][o + kPowerPressed] = f.Call(g_fn_keyboard_check_pressed, me[g_var_key][k + 7]);
}

} // namespace

RValue* Input_ActionFlag(GameFunction& f, int32_t slot)
{
    auto& me = f.me;
    const GameArgument n = f.Arg(0);
    // Player n, 0 or 1, owns 13 slots in a row: slot 3 of player 1 is element 1 * 13 + 3 = 16. The
    // value is the one stored at Begin Step and does not change when read.
    f.Line(1); return f.Return(me[g_var_action][n * kSlotsPerPlayer + slot]);
}

GAME_EVENT(o_input, Create, 0)
{
    f.Line(1); me[g_var_persistent] = true;
    f.Line(2); me[g_var_depth] = -1000;
    // The entry names in the configuration file. kstr, dkey and key run in parallel, so their
    // orders have to change together, along with the offsets in PollKeys.
    f.Line(3); me[g_var_kstr] = f.Array(kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyPunch, kKeyJump, kKeySkill, kKeyPower, kKeyUp2, kKeyDown2, kKeyLeft2, kKeyRight2, kKeyPunch2, kKeyJump2, kKeySkill2, kKeyPower2);
    f.Line(4); me[g_var_sstr] = f.Array(kCaptionUp, kCaptionDown, kCaptionLeft, kCaptionRight, kCaptionPunch, kCaptionJump, kCaptionSkill, kCaptionPower);
    f.Line(5); me[g_var_dkey] = f.Array(87, 83, 65, 68, 74, 75, 76, 73, 38, 40, 37, 39, 97, 98, 99, 101);
    f.Line(6); me[g_var_pstr] = f.Array(kKeyPunch, kKeyJump, kKeySkill, kKeyPower, kKeyPunch2, kKeyJump2, kKeySkill2, kKeyPower2);
    // The default pad buttons, not the directional pad: X, A, B, Y for punch, jump, skill and
    // power, the same for both players.
    f.Line(7); me[g_var_dpad] = f.Array(32771, 32769, 32770, 32772, 32771, 32769, 32770, 32772);
    f.Line(8); me[g_var_cfg] = kConfigFile;
    // The same codes in the same order as kPadNames; a button added to one belongs in the other
    // too.
    f.Line(9); me[g_var_pad_list] = f.Array(32769, 32770, 32771, 32772, 32773, 32774, 32775, 32776, 32779, 32780, 32777);
    f.Line(10); me[g_var_stick] = f.Array(f.Array(0, 0, 0, 0), f.Array(0, 0, 0, 0));
    // The pad slot each player reads; -1 stands for no pad.
    f.Line(11); me[g_var_cpad] = f.Array(-1, -1);
    // Gives every slot a value, so that a flag asked for before the first Begin Step reads as 0.
    f.Line(12); for (int32_t i = 0; i < kActionCount; ++i) me[g_var_action][i] = 0;
    f.Line(13); me[g_var_act_start] = 0;
    f.Line(14); me[g_var_load_cfg] = f.Method(CODE_Script_load_cfg_tsl_Object_o_input_Create_0);
    f.Line(15); me[g_var_save_key] = f.Method(CODE_Script_save_key_tsl_Object_o_input_Create_0);
    f.Line(16); me[g_var_reset_key] = f.Method(CODE_Script_reset_key_tsl_Object_o_input_Create_0);
    f.Line(17); me[g_var_save_pad] = f.Method(CODE_Script_save_pad_tsl_Object_o_input_Create_0);
    f.Line(18); me[g_var_reset_pad] = f.Method(CODE_Script_reset_pad_tsl_Object_o_input_Create_0);
    f.Line(19); me[g_var_key2str] = f.Method(CODE_Script_key2str_tsl_Object_o_input_Create_0);
    f.Line(20); me[g_var_pad2str] = f.Method(CODE_Script_pad2str_tsl_Object_o_input_Create_0);
    f.Line(21); me[g_var_valid_key] = f.Method(CODE_Script_valid_key_tsl_Object_o_input_Create_0);
    f.Line(22); me[g_var_up] = f.Method(CODE_Script_up_tsl_Object_o_input_Create_0);
    f.Line(23); me[g_var_up1] = f.Method(CODE_Script_up1_tsl_Object_o_input_Create_0);
    f.Line(24); me[g_var_down] = f.Method(CODE_Script_down_tsl_Object_o_input_Create_0);
    f.Line(25); me[g_var_down1] = f.Method(CODE_Script_down1_tsl_Object_o_input_Create_0);
    f.Line(26); me[g_var_left] = f.Method(CODE_Script_left_tsl_Object_o_input_Create_0);
    f.Line(27); me[g_var_left1] = f.Method(CODE_Script_left1_tsl_Object_o_input_Create_0);
    f.Line(28); me[g_var_right] = f.Method(CODE_Script_right_tsl_Object_o_input_Create_0);
    f.Line(29); me[g_var_right1] = f.Method(CODE_Script_right1_tsl_Object_o_input_Create_0);
    f.Line(30); me[g_var_punch] = f.Method(CODE_Script_punch_tsl_Object_o_input_Create_0);
    f.Line(31); me[g_var_punch1] = f.Method(CODE_Script_punch1_tsl_Object_o_input_Create_0);
    f.Line(32); me[g_var_jump] = f.Method(CODE_Script_jump_tsl_Object_o_input_Create_0);
    f.Line(33); me[g_var_skill] = f.Method(CODE_Script_skill_tsl_Object_o_input_Create_0);
    f.Line(34); me[g_var_pow] = f.Method(CODE_Script_pow_tsl_Object_o_input_Create_0);
    f.Line(35); me[g_var_start] = f.Method(CODE_Script_start_tsl_Object_o_input_Create_0);
    f.Line(36); me[g_var_check_conn_pad] = f.Method(CODE_Script_check_conn_pad_tsl_Object_o_input_Create_0);
    f.Line(37); f.CallValue(me[g_var_load_cfg]);
}

// A stored binding that names no key or no bindable button (a damaged file:
// 0 would stand for "no key" and fire whenever nothing is held) takes its
// default instead.
GAME_METHOD(load_cfg, o_input, Create, 0)
{
    f.Line(2); f.Call(g_fn_ini_open, me[g_var_cfg]);
    for (int32_t i = 0; i < kKeyCount; ++i) {
        // An entry missing from the file reads as its default, so a first start without a file
        // gives the full default set. The real number read is turned into an integer key code.
        f.Line(4); me[g_var_key][i] = f.Call(g_fn_int64, f.Call(g_fn_ini_read_real, kKeysSection, me[g_var_kstr][i], me[g_var_dkey][i]));
        // A stored 13, for instance, has no name in key2str and falls back to the default, which
        // keeps Enter free for start.
        f.Line(5); if (!f.CallValue(me[g_var_valid_key], me[g_var_key][i])) me[g_var_key][i] = f.Call(g_fn_int64, me[g_var_dkey][i]);
    }
    for (int32_t i = 0; i < kPadCount; ++i) {
        f.Line(8); me[g_var_pad][i] = f.Call(g_fn_int64, f.Call(g_fn_ini_read_real, kPadsSection, me[g_var_pstr][i], me[g_var_dpad][i]));
        // pad2str serves as the test here: START and the d-pad are not in its table, so a file
        // cannot bind them.
        f.Line(9); if (f.CallValue(me[g_var_pad2str], me[g_var_pad][i]) == kUnknown) me[g_var_pad][i] = f.Call(g_fn_int64, me[g_var_dpad][i]);
    }
    // Only one ini file can be open at a time, so it must be closed before a save opens it again.
    f.Line(11); f.Call(g_fn_ini_close);
    return f.Return();
}

// The names, values and defaults are variable ids and not arrays, so the shared save and reset
// look them up on the instance at the time of the call.
const InputTable kKeyTable{kKeysSection, g_var_kstr, g_var_key, g_var_dkey, kKeyCount, g_var_save_key};
const InputTable kPadTable{kPadsSection, g_var_pstr, g_var_pad, g_var_dpad, kPadCount, g_var_save_pad};

RValue* Input_SaveTable(GameFunction& f, const InputTable& table, int32_t firstLine)
{
    auto& me = f.me;
    f.Line(firstLine); f.Call(g_fn_ini_open, me[g_var_cfg]);
    for (int32_t i = 0; i < table.count; ++i) {
        // Writes every binding of the table, changed or not, under the names that load_cfg reads.
        // Entries of the other table keep their place in the file.
        f.Line(firstLine + 2); f.Call(g_fn_ini_write_real, table.section, me[table.names][i], me[table.values][i]);
    }
    // The written values reach the disk when the file is closed.
    f.Line(firstLine + 3); f.Call(g_fn_ini_close);
    return f.Return();
}

RValue* Input_ResetTable(GameFunction& f, const InputTable& table, int32_t firstLine)
{
    auto& me = f.me;
    for (int32_t i = 0; i < table.count; ++i) {
        f.Line(firstLine); me[table.values][i] = me[table.defaults][i];
    }
    // Saves through the table's own method, so that the file matches the values now in use and the
    // reset outlasts a restart.
    f.Line(firstLine + 1); f.CallValue(me[table.save]);
    return f.Return();
}

// Digits and letters name themselves; the numpad digits, the arrows and
// the keys of the table have names of their own; other keys have none.
GAME_METHOD(key2str, o_input, Create, 0)
{
    const GameArgument code = f.Arg(0);
    // Codes 48 to 57 are the digits: 53 gives "5".
    f.Line(37); if (code >= 48 && code <= 57) return f.Return(f.Call(g_fn_string, code - 48));
    f.Line(38); if (code >= 65 && code <= 90) return f.Return(f.Call(g_fn_chr, code));
    // Kept apart from the main digits by the prefix: 101 gives the numpad's 5, while 53 is the
    // plain one.
    f.Line(39); if (code >= 96 && code <= 105) return f.Return(kNumpad + f.Call(g_fn_string, code - 96));
    for (const CodeName& key : kKeyNames) {
        f.Line(40); if (code == key.code) return f.Return(key.name);
    }
    // Besides being shown, this value marks a key as invalid: valid_key compares with it, so no
    // real key may bear the same name.
    f.Line(41); return f.Return(kUnknown);
}

GAME_METHOD(pad2str, o_input, Create, 0)
{
    const GameArgument code = f.Arg(0);
    for (const CodeName& button : kPadNames) {
        f.Line(45); if (code == button.code) return f.Return(button.name);
    }
    // load_cfg takes this result as the sign to restore the default button.
    f.Line(46); return f.Return(kUnknown);
}

GAME_METHOD(valid_key, o_input, Create, 0)
{
    const GameArgument code = f.Arg(0);
    // A key is valid exactly when it has a name, so whatever can be bound can also be shown.
    f.Line(49); return f.Return(f.CallValue(me[g_var_key2str], code) != kUnknown);
}

GAME_METHOD(start, o_input, Create, 0)
{
    // Takes no player: START on either pad and the Enter key all set the same flag.
    f.Line(1); return f.Return(me[g_var_act_start]);
}

// Slots 0 and 1 are the first two standard pads, 4 and 5 the first two of
// the others; with only pad 0 left, player 2 keeps the slot they had.
GAME_METHOD(check_conn_pad, o_input, Create, 0)
{
    // On Windows, GameMaker gives slots 0 to 3 to XInput pads and those from 4 on to DirectInput
    // pads.
    f.Line(52); if (f.Call(g_fn_gamepad_is_connected, 0)) {
        f.Line(53); me[g_var_cpad][0] = 0;
        f.Line(54); if (f.Call(g_fn_gamepad_is_connected, 1)) {
            me[g_var_cpad][1] = 1;
        } else {
            // One pad of each kind: the standard pad goes to player 1 and the other one to player
            // 2.
            f.Line(55); if (f.Call(g_fn_gamepad_is_connected, 4)) me[g_var_cpad][1] = 4;
        }
    } else if (f.Call(g_fn_gamepad_is_connected, 4)) {
        f.Line(57); me[g_var_cpad][0] = 4;
        // Reached only with slot 0 empty. With pads in 4 and 5 the players get 4 and 5; with 4
        // alone, player 2 gets -1 and plays on the keys.
        f.Line(58); me[g_var_cpad][1] = f.Call(g_fn_gamepad_is_connected, 5) ? GameValue(5) : GameValue(-1);
    } else {
        // Both are reset, so that PollPad is skipped and no unplugged slot is read.
        f.Line(60); me[g_var_cpad][0] = -1;
        f.Line(61); me[g_var_cpad][1] = -1;
    }
    return f.Return();
}

// Begin Step: every flag anew from the pads and keys of this frame; the
// stick's latches carry over.
GAME_EVENT(o_input, Step, 1)
{
    // The clearing must come first, because the polling below mostly fills flags that are still 0
    // and would keep those of the last frame.
    f.Line(2); for (int32_t i = 0; i < kActionCount; ++i) me[g_var_action][i] = 0;
    f.Line(3); me[g_var_act_start] = 0;
    // Asked anew each step, so a pad plugged in or pulled out during play is noticed before it is
    // polled.
    f.Line(4); f.CallValue(me[g_var_check_conn_pad]);
    for (int32_t n = 0; n < 2; ++n) {
        f.Line(6); const GameValue s = me[g_var_cpad][n];
        f.Line(7); if (s >= 0) PollPad(f, n, s);
        // After the pad, never before it: PollPad assigns the button flags outright and would
        // erase what the keys had set.
        f.Line(23); PollKeys(f, n);
    }
    // Once, after both players, and only if neither pad has given a start already.
    f.Line(31); if (me[g_var_act_start] == 0) me[g_var_act_start] = f.Call(g_fn_keyboard_check_pressed, kKeyEnter);
}
