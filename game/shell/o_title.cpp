// Events of o_title and the methods they declare: the title screen. One state
// machine in `step` runs the rising logo, the press-start prompt, the main,
// mode and controls menus, the keyboard and gamepad binding pages and the
// missing-gamepad notice; choosing a mode writes the globals of a new game
// and goes to the character select.
#include "game/shell/Shell_Code.h"
#include "game/Module/GameStrings.h"

#include "game/shell/ShellControllers.h"

namespace {

// These are GameMaker's own gamepad button codes. GamepadPage tests them directly and not through
// the bindings, so the page can be steered whatever is bound.
constexpr int32_t kPadStart = 32778;
constexpr int32_t kPadUp = 32781;
constexpr int32_t kPadDown = 32782;
constexpr int32_t kPadLeft = 32783;
constexpr int32_t kPadRight = 32784;
// The wait, in units of the global `time`, before the contact row opens its page again.
constexpr int32_t kPageWait = 180;

// Drawing.
constexpr int32_t kCentre = 160;
// The two player columns start at x 60 and 60 + 128 = 188; the names of the bindings stand 40
// further right, at 100 and 228.
constexpr int32_t kColumn = 60;
constexpr int32_t kColumnStep = 128;
constexpr int32_t kRowHeight = 12;
constexpr int32_t kNameDx = 40;
constexpr int32_t kNameDy = 3;

// The cursor moves by v over rows 0 to last, wrapping at both ends.
void MoveCursor(GameFunction& f, const GameValue& v, const GameValue& last)
{
    auto& me = f.me;
    // v is -1, 0 or 1, so one correction is enough: with last 4, row 4 plus 1 gives 5 and becomes
    // 0, and row 0 minus 1 becomes 4.
    me[g_var_sel] += v;
    if (me[g_var_sel] > last) me[g_var_sel] = 0;
    if (me[g_var_sel] < 0) me[g_var_sel] = last;
}

// The working copy takes the input object's bindings: count entries of the
// array named.
void CopyBindings(GameFunction& f, const VariableSlotRecord& array, int32_t count)
{
    auto& me = f.me;
    // Both binding pages share tempcode, so each fills it on entry: 16 keys or 8 buttons, player
    // 2's half after player 1's.
    for (int32_t i = 0; i < count; ++i)
        me[g_var_tempcode][i] = ShellInput()[array][i];
}

// Step 2 has no handler in the Step event, so input is ignored until the alarm opens the main menu
// 40 steps later.
void PressStart(GameFunction& f, bool start)
{
    auto& me = f.me;
    f.Line(20); if (!start) return;
    f.Line(21); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_stop);
    f.Line(22); f.Script(tsl_Script_play_sound, SND_confirm, 5);
    f.Line(23); me[g_var_step] = 2;
    f.Line(24); me[g_var_alarm][0] = 40;
    // Up held at the moment start is pressed sets the flag, which ModeMenu turns into extra lives.
    f.Line(25); if (f.CallMember(ShellInput(), g_var_up, 0)) global[g_var_cheat] = 1;
}

// Start goes before the cursor: in a step with both, the row already selected is the one chosen.
void MainMenu(GameFunction& f, bool start, const GameValue& v)
{
    auto& me = f.me;
    f.Line(30); if (!start) {
        if (v != 0) MoveCursor(f, v, 4);
        return;
    }
    f.Line(31); if (me[g_var_sel] <= 2) {
        // The tests build on each other: row 1 sets `two` alone, row 2 sets `two` and `pk`.
        f.Line(32); if (me[g_var_sel] > 0) global[g_var_two] = 1;
        f.Line(33); if (me[g_var_sel] > 1) global[g_var_pk] = 1;
        f.Line(34); me[g_var_step] = 4;
        f.Line(35); me[g_var_sel] = 0;
    } else if (me[g_var_sel] == 3) {
        f.Line(37); me[g_var_step] = 6;
        f.Line(38); me[g_var_sel] = 0;
    } else if (global[g_var_time] > me[g_var_about_tm]) {
        f.Line(40); f.Call(g_fn_url_open, kAuthorPage);
        // Until the global time has passed this mark, start on the contact row does nothing, so
        // repeated presses do not open the page again and again.
        f.Line(41); me[g_var_about_tm] = global[g_var_time] + kPageWait;
    }
}

// The last row is the way back, so with modeNum 4 rows 0 to 2 start a game and row 3 returns to
// the main menu.
void ModeMenu(GameFunction& f, bool start, const GameValue& v)
{
    auto& me = f.me;
    f.Line(45); if (start) {
        f.Line(46); if (me[g_var_sel] < me[g_var_modeNum] - 1) {
            f.Line(47); f.Script(tsl_Script_play_sound, SND_confirm, 5);
            // The row number is the mode itself. The character select goes by the same numbers
            // when it picks its room, so the order of `modes` in Create must stay in line with
            // them.
            f.Line(48); global[g_var_mode] = me[g_var_sel];
            f.Line(49); me[g_var_step] = 5;
            // The alarm goes to the character select after 40 steps; step 5 has no handler, so the
            // choice is fixed meanwhile.
            f.Line(50); me[g_var_alarm][0] = 40;
            for (int32_t i = 0; global[g_var_two] >= i; ++i) {
                // 5 lives, or 5 + 1 * 15 = 20 with the cheat flag, for each player taking part.
                f.Line(52); global[g_var_rest][i] = 5 + global[g_var_cheat] * 15;
            }
        } else {
            f.Line(55); me[g_var_sel] = 0;
            f.Line(56); me[g_var_step] = 3;
        }
        return;
    }
    f.Line(59); if (v != 0) {
        MoveCursor(f, v, me[g_var_modeNum] - 1);
        // Changing rows drops the chosen stage, since only row 0 lets the player set one.
        f.Line(60); global[g_var_stage] = 0;
    }
    f.Line(62); const GameValue h = f.CallMember(ShellInput(), g_var_right1, 0) - f.CallMember(ShellInput(), g_var_left1, 0);
    // The stage runs from 0 to 5 and wraps at both ends: right from 5 gives 0, left from 0 gives
    // 5.
    f.Line(63); if (h != 0 && me[g_var_sel] == 0) {
        f.Line(64); global[g_var_stage] += h;
        f.Line(65); if (global[g_var_stage] > 5) global[g_var_stage] = 0;
        f.Line(66); if (global[g_var_stage] < 0) global[g_var_stage] = 5;
    }
}

void ControlsMenu(GameFunction& f, bool start, const GameValue& v)
{
    auto& me = f.me;
    f.Line(70); if (!start) {
        if (v != 0) MoveCursor(f, v, 2);
        return;
    }
    f.Line(71); if (me[g_var_sel] == 0) {
        f.Line(72); me[g_var_step] = 7;
        // The page draws and edits the working copy, so it must be filled before the page is first
        // shown. sel is already 0 here and needs no reset.
        f.Line(73); CopyBindings(f, g_var_key, 16);
    } else if (me[g_var_sel] == 1) {
        // A negative entry means player 1 has no gamepad. Step 9 then shows the notice, and start
        // leads back to this menu with the row unchanged.
        f.Line(75); if (ShellInput()[g_var_cpad][0] < 0) {
            me[g_var_step] = 9;
        } else {
            f.Line(76); me[g_var_step] = 8;
            // sel is 1 on this menu and would otherwise open the page on its second row.
            f.Line(77); me[g_var_sel] = 0;
            f.Line(78); CopyBindings(f, g_var_pad, 8);
        }
    } else {
        f.Line(80); me[g_var_step] = 3;
        // Puts the cursor back on the main menu's controls row, the one that led here.
        f.Line(81); me[g_var_sel] = 3;
    }
}

// Waiting on the keyboard page: the first valid key held that the cell does
// not already hold is bound; a cell of either player that held it takes the
// old key, so no key is ever bound twice.
void BindKey(GameFunction& f)
{
    auto& me = f.me;
    // Player 2 (sel2 1) on row 3 gives 1 * 8 + 3 = 11. The save arrays and the drawn table use the
    // same layout.
    f.Line(90); const int32_t c = GameValue(me[g_var_sel2] * 8 + me[g_var_sel]).Int();
    f.Line(91); const GameValue k = me[g_var_keyboard_key];
    // Nothing held, the cell's own key or a key that valid_key refuses leaves the page waiting,
    // and the test runs again in the next step.
    f.Line(92); if (k == 0 || k == me[g_var_tempcode][c] || !f.CallMember(ShellInput(), g_var_valid_key, k)) return;
    for (int32_t i = 0; i < 16; ++i) {
        f.Line(94); if (i != c && me[g_var_tempcode][i] == k) {
            // If cell 2 holds A and cell 9 holds B, pressing B for cell 2 hands A to cell 9. The
            // old key must be passed on before cell 2 is overwritten below. One match ends the
            // search, because the codes stay distinct.
            f.Line(95); me[g_var_tempcode][i] = me[g_var_tempcode][c];
            break;
        }
    }
    f.Line(98); me[g_var_tempcode][c] = k;
    for (int32_t i = 0; i < 16; ++i) {
        // All 16 go back, since the exchange may have changed a cell of the other player too, and
        // they must be in place before save_key is called.
        f.Line(99); ShellInput()[g_var_key][i] = me[g_var_tempcode][i];
    }
    f.Line(100); f.CallMember(ShellInput(), g_var_save_key);
    f.Line(101); me[g_var_input] = false;
}

// Rows 0 to 7 are the bindings, 8 resets, 9 swaps the players and 10 leaves. Start is handled
// first, so pressing it while the page waits for a key ends the wait without binding.
void KeyboardPage(GameFunction& f, bool start, const GameValue& v)
{
    auto& me = f.me;
    f.Line(105); if (start) {
        f.Line(106); if (me[g_var_sel] < 8) {
            me[g_var_input] = !me[g_var_input];
        } else if (me[g_var_sel] == 8) {
            f.Line(108); f.CallMember(ShellInput(), g_var_reset_key);
            // The reset acts on the input object, so the working copy is read again to show the
            // new keys.
            f.Line(109); CopyBindings(f, g_var_key, 16);
        } else if (me[g_var_sel] == 9) {
            for (int32_t i = 0; i < 8; ++i) {
                // Both halves are read from the working copy, which stays untouched during the
                // loop; swapping within the input object's own array would overwrite keys before
                // they were moved.
                f.Line(111); ShellInput()[g_var_key][i] = me[g_var_tempcode][i + 8];
                f.Line(112); ShellInput()[g_var_key][i + 8] = me[g_var_tempcode][i];
            }
            f.Line(114); f.CallMember(ShellInput(), g_var_save_key);
            f.Line(115); CopyBindings(f, g_var_key, 16);
        } else {
            f.Line(117); me[g_var_step] = 6;
            f.Line(118); me[g_var_sel] = 0;
        }
        return;
    }
    // While waiting, the cursor stands still, so a direction key can be bound like any other.
    f.Line(121); if (me[g_var_input]) {
        BindKey(f);
        return;
    }
    f.Line(124); if (v != 0) {
        MoveCursor(f, v, 10);
    } else if ((f.CallMember(ShellInput(), g_var_right1, 0) || f.CallMember(ShellInput(), g_var_left1, 0)) && me[g_var_sel] < 8) {
        // There are two columns, so left and right both just switch to the other player.
        f.Line(125); me[g_var_sel2] = 1 - me[g_var_sel2];
    }
}

// Waiting on the gamepad page: the first listed button pressed that the cell
// does not already hold is bound; conflicts are settled within the player's
// own four cells.
void BindButton(GameFunction& f, const GameValue& p)
{
    auto& me = f.me;
    // The first of the player's four cells: player 2 (sel2 1) on row 2 has base 4 and cell 6, and
    // the loops below stay within cells 4 to 7.
    f.Line(130); const int32_t base = GameValue(me[g_var_sel2] * 4).Int();
    f.Line(131); const int32_t c = base + GameValue(me[g_var_sel]).Int();
    for (int32_t i = 0; i <= 10; ++i) {
        f.Line(133); const GameValue b = ShellInput()[g_var_pad_list][i];
        // The cell's own button is passed over, so the search goes on to the buttons after it in
        // the list.
        f.Line(134); if (b == me[g_var_tempcode][c] || !f.Call(g_fn_gamepad_button_check_pressed, p, b)) continue;
        for (int32_t j = base; j <= base + 3; ++j) {
            f.Line(136); if (j != c && me[g_var_tempcode][j] == b) {
                // The other cell takes the old button, as in BindKey, so one player's four buttons
                // stay distinct while both players may use the same one.
                f.Line(137); me[g_var_tempcode][j] = me[g_var_tempcode][c];
                break;
            }
        }
        f.Line(140); me[g_var_tempcode][c] = b;
        for (int32_t j = base; j <= base + 3; ++j) {
            f.Line(141); ShellInput()[g_var_pad][j] = me[g_var_tempcode][j];
        }
        f.Line(142); f.CallMember(ShellInput(), g_var_save_pad);
        f.Line(143); me[g_var_input] = false;
        // Leaving here makes one step bind one button, even when several are pressed at once.
        return;
    }
}

// Player 1's pad alone drives this page; without one it waits.
void GamepadPage(GameFunction& f)
{
    auto& me = f.me;
    // Tested in each step, so a pad that goes away while the page is open is never asked for its
    // buttons.
    f.Line(150); if (ShellInput()[g_var_cpad][0] < 0) return;
    f.Line(151); const GameValue p = ShellInput()[g_var_cpad][0];
    f.Line(152); const GameValue st = f.Call(g_fn_gamepad_button_check_pressed, p, kPadStart);
    f.Line(153); const GameValue v = f.Call(g_fn_gamepad_button_check_pressed, p, kPadDown) - f.Call(g_fn_gamepad_button_check_pressed, p, kPadUp);
    f.Line(154); if (st) {
        // Rows 0 to 3 are the bindings, 4 resets and 5 leaves.
        f.Line(155); if (me[g_var_sel] < 4) {
            me[g_var_input] = !me[g_var_input];
        } else if (me[g_var_sel] == 4) {
            f.Line(157); f.CallMember(ShellInput(), g_var_reset_pad);
            f.Line(158); CopyBindings(f, g_var_pad, 8);
        } else {
            f.Line(160); me[g_var_step] = 6;
            // Back to the controls menu with the cursor on its gamepad row.
            f.Line(161); me[g_var_sel] = 1;
        }
    }
    // The start branch above does not return, so waiting takes effect in the same step that turned
    // it on.
    f.Line(164); if (me[g_var_input]) {
        BindButton(f, p);
        return;
    }
    f.Line(167); if (v != 0) {
        MoveCursor(f, v, 5);
    } else if ((f.Call(g_fn_gamepad_button_check_pressed, p, kPadLeft) || f.Call(g_fn_gamepad_button_check_pressed, p, kPadRight)) && me[g_var_sel] < 4) {
        f.Line(168); me[g_var_sel2] = 1 - me[g_var_sel2];
    }
}

} // namespace

GAME_EVENT(o_title, Create, 0)
{
    f.Line(1); global[g_var_play] = 0;
    f.Line(2); me[g_var_ver] = kVersion;
    f.Line(3); me[g_var_input] = false;
    f.Line(4); me[g_var_options] = f.Array(kSingle, kTwoA, kTwoB, kControls, kContact);
    f.Line(5); me[g_var_modes] = f.Array(kStory, kTraining, kSurvivalMode, kBackItem);
    f.Line(6); me[g_var_setup] = f.Array(kKeyboard, kGamepad, kBackItem);
    // Taken from the array, so ModeMenu and the drawing follow when a mode is added; the back row
    // must stay last.
    f.Line(7); me[g_var_modeNum] = f.Call(g_fn_array_length, me[g_var_modes]);
    f.Line(8); me[g_var_sel] = 0;
    f.Line(9); me[g_var_sel2] = 0;
    f.Line(10); me[g_var_pek_y] = 126;
    f.Line(11); me[g_var_about_tm] = 0;
    f.Line(12); me[g_var_image_speed] = 0;
    f.Line(13); me[g_var_y] = 240;
    // Only y is moved: the built-in ystart keeps the height at which the instance was placed, and
    // Step uses it as the goal of the rise.
    f.Line(14); me[g_var_step] = 0;
    f.Line(15); f.Call(g_fn_audio_stop_all);
}

// Each timed wait ends here, and step tells which one it was: the logo's arrival, the pause after
// the prompt or the pause after a mode was chosen.
GAME_EVENT(o_title, Alarm, 0)
{
    f.Line(1); if (me[g_var_step] == 0) {
        // During step 0 sel only marked that the logo had arrived; from here on it is the menu
        // row.
        f.Line(2); me[g_var_sel] = 0;
        f.Line(3); me[g_var_step] = 1;
        f.Line(4); f.CallMember(GameValue(OBJ_o_audio), g_var_bgm_play, SND_music_title);
    } else if (me[g_var_step] == 2) {
        f.Line(6); me[g_var_step] = 3;
    } else if (me[g_var_step] == 5) {
        f.Line(8); f.Call(g_fn_room_goto, ROOM_r_select);
    }
}

GAME_EVENT(o_title, Step, 0)
{
    f.Line(1); if (me[g_var_step] == 0) {
        // Once the logo has arrived, nothing more happens until the alarm. Without this return the
        // alarm would be set back to 10 in each step and never fire.
        f.Line(2); if (me[g_var_sel] != 0) return;
        // The logo may pass its goal by up to 7 and is not set back: with a goal of 100 it stops
        // at 240 - 18 * 8 = 96.
        f.Line(3); me[g_var_y] -= 8;
        f.Line(4); if (me[g_var_y] <= me[g_var_ystart]) {
            f.Line(5); me[g_var_sel] = 1;
            f.Line(6); me[g_var_image_index] = 1;
            f.Line(7); f.Script(tsl_Script_play_sound, SND_arrival, 3);
            f.Line(8); me[g_var_alarm][0] = 10;
        }
        return;
    }
    f.Line(11); const bool start = static_cast<bool>(f.CallMember(ShellInput(), g_var_start));
    f.Line(12); const GameValue v = f.CallMember(ShellInput(), g_var_down1, 0) - f.CallMember(ShellInput(), g_var_up1, 0);
    // One handler at most runs per step, so the press of start that opens a menu is not read again
    // by that menu. Steps 2 and 5 match no branch and ignore input.
    f.Line(13); const GameValue step = me[g_var_step];
    if (step == 1) PressStart(f, start);
    else if (step == 3) MainMenu(f, start, v);
    else if (step == 4) ModeMenu(f, start, v);
    else if (step == 6) ControlsMenu(f, start, v);
    else if (step == 7) KeyboardPage(f, start, v);
    else if (step == 8) GamepadPage(f);
    else if (step == 9 && start) me[g_var_step] = 6;
}

namespace {

// The rows of a menu centred under the prompt, the selected one green.
void DrawMenu(GameFunction& f, const GameValue& rows, const GameValue& count)
{
    auto& me = f.me;
    for (int32_t i = 0; count > i; ++i) {
        // With pek_y at 126 the rows stand at 126, 138, 150 and so on.
        f.Line(30); f.Script(tsl_Script_show_zh_text, kCentre, me[g_var_pek_y] + kRowHeight * i, rows[i], 1, me[g_var_sel] == i ? kColorGreen : kColorWhite);
    }
}

void DrawStageLabel(GameFunction& f)
{
    auto& me = f.me;
    // Stage 0 is the ordinary start and gets no label.
    f.Line(35); if (global[g_var_stage] == 0) return;
    // Stages count from 0 but are shown from 1: stage 1 is labelled 2 and stage 4 is labelled 5,
    // while stage 5 has a text of its own.
    f.Line(36); const GameValue label = global[g_var_stage] == 5 ? GameValue(kLastStage) : kStagePrefix + f.Call(g_fn_string, global[g_var_stage] + 1);
    f.Line(37); f.Script(tsl_Script_show_en_text, 224, me[g_var_pek_y] + 2, label);
}

void DrawPlayerHeadings(GameFunction& f, int32_t y)
{
    for (int32_t j = 0; j < 2; ++j) {
        f.Line(40); f.Script(tsl_Script_show_zh_text, kColumn + kColumnStep * j, y, kPlayer + f.Call(g_fn_string, j + 1));
    }
}

// One binding table: rows captions from sstr[first...], the names of the
// working copy's codes beside them, the selected cell green (its name yellow
// while waiting).
void DrawBindingTable(GameFunction& f, int32_t top, int32_t rows, int32_t first, const VariableSlotRecord& namer)
{
    auto& me = f.me;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < 2; ++j) {
            const int32_t y = top + kRowHeight * i;
            f.Line(45); const bool chosen = me[g_var_sel] == i && me[g_var_sel2] == j;
            f.Line(46); const double caption = chosen ? kColorGreen : kColorWhite;
            // Yellow on the name alone tells the player that this cell is waiting for input.
            f.Line(47); const double name = chosen ? (me[g_var_input] ? kColorYellow : kColorGreen) : kColorWhite;
            // The gamepad page passes first = 4, so its four rows use captions 4 to 7, while the
            // keyboard page uses 0 to 7.
            f.Line(48); f.Script(tsl_Script_show_zh_text, kColumn + kColumnStep * j, y, ShellInput()[g_var_sstr][i + first], 0, caption);
            // i + rows * j is the cell number the binding methods use, for example 3 + 8 * 1 = 11
            // on the keyboard page. A different count of rows would show the wrong cells.
            f.Line(49); f.Script(tsl_Script_show_en_text, kColumn + kNameDx + kColumnStep * j, y + kNameDy, f.CallMember(ShellInput(), namer, me[g_var_tempcode][i + rows * j]), 0, name);
        }
}

void DrawKeyboardPage(GameFunction& f)
{
    auto& me = f.me;
    f.Line(55); f.Script(tsl_Script_draw_black, 0.8);
    f.Line(56); f.Script(tsl_Script_show_zh_text, kCentre, 16, kKeyboard, 1, kColorOrange);
    DrawPlayerHeadings(f, 32);
    DrawBindingTable(f, 48, 8, 0, g_var_key2str);
    // The order must match the rows KeyboardPage handles: 8 resets, 9 swaps and 10 leaves.
    const GameString* rows[] = {&kResetKeys, &kSwapKeys, &kBackItem};
    for (int32_t r = 0; r < 3; ++r) {
        f.Line(60); f.Script(tsl_Script_show_zh_text, kCentre, 152 + kRowHeight * r, *rows[r], 1, me[g_var_sel] == 8 + r ? kColorGreen : kColorWhite);
    }
    f.Line(62); if (me[g_var_sel] == 8) f.Script(tsl_Script_show_zh_text, kCentre, 200, kHintReset, 1, kColorRed);
    f.Line(63); if (me[g_var_sel] == 9) f.Script(tsl_Script_show_zh_text, kCentre, 200, kHintSwap, 1, kColorRed);
    // The hint for a binding row depends on whether the page waits for a key; row 10 has no hint.
    f.Line(64); if (me[g_var_sel] < 8) f.Script(tsl_Script_show_zh_text, kCentre, 200, me[g_var_input] ? kHintWaiting : kHintKeyboard, 1, kColorRed);
}

void DrawGamepadPage(GameFunction& f)
{
    auto& me = f.me;
    f.Line(70); f.Script(tsl_Script_draw_black, 0.8);
    f.Line(71); f.Script(tsl_Script_show_zh_text, kCentre, 40, kGamepad, 1, kColorOrange);
    DrawPlayerHeadings(f, 56);
    // Four rows from y 72 end at 108, which leaves room for the two items at 128 and 140 and the
    // hint at 160.
    DrawBindingTable(f, 72, 4, 4, g_var_pad2str);
    f.Line(74); f.Script(tsl_Script_show_zh_text, kCentre, 128, kResetKeys, 1, me[g_var_sel] == 4 ? kColorGreen : kColorWhite);
    f.Line(75); f.Script(tsl_Script_show_zh_text, kCentre, 140, kBackItem, 1, me[g_var_sel] == 5 ? kColorGreen : kColorWhite);
    f.Line(76); if (me[g_var_sel] == 4) f.Script(tsl_Script_show_zh_text, kCentre, 160, kHintReset, 1, kColorRed);
    f.Line(77); if (me[g_var_sel] < 4) f.Script(tsl_Script_show_zh_text, kCentre, 160, me[g_var_input] ? kHintWaiting : kHintGamepad, 1, kColorRed);
}

} // namespace

GAME_EVENT(o_title, Draw, 0)
{
    f.Line(1); f.Call(g_fn_draw_self);
    f.Line(2); if (me[g_var_step] > 0) {
        f.Line(3); f.Script(tsl_Script_show_en_text, 248, 68, me[g_var_ver], 0, kColorRed);
        f.Line(4); f.Call(g_fn_draw_sprite, SPR_title_second, 0, 184, 96);
    }
    f.Line(6); const GameValue step = me[g_var_step];
    if (step == 1 || step == 2) {
        // In step 1 less_time decides whether the prompt shows; after start, in step 2, it stays
        // on.
        f.Line(7); if (step == 2 || f.Script(tsl_Script_less_time, 50, 25)) f.Script(tsl_Script_show_zh_text, kCentre, me[g_var_pek_y], kPrompt, 1);
    } else if (step == 3) {
        f.Line(9); DrawMenu(f, me[g_var_options], 5);
    } else if (step == 4 || step == 5) {
        // Step 5 draws the same menu, so the chosen mode stays on screen until the room changes.
        f.Line(11); DrawStageLabel(f);
        f.Line(12); DrawMenu(f, me[g_var_modes], me[g_var_modeNum]);
    } else if (step == 6 || step == 9) {
        f.Line(14); DrawMenu(f, me[g_var_setup], 3);
        // The setup menu is drawn first, so the darkening covers it and the notice stands out on
        // top.
        f.Line(15); if (step == 9) {
            f.Script(tsl_Script_draw_black, 0.8);
            f.Script(tsl_Script_show_zh_text, kCentre, 112, kNoGamepad, 1);
        }
    } else if (step == 7) {
        f.Line(17); DrawKeyboardPage(f);
    } else if (step == 8) {
        f.Line(19); DrawGamepadPage(f);
    }
    // The binding pages and the notice, steps 7 to 9, go without these two lines, and so does the
    // rising logo.
    f.Line(21); if (step > 0 && step <= 6) {
        f.Line(22); f.Script(tsl_Script_show_zh_text, kCentre, 204, kShellCreditsLine, 1, kColorCyan);
        f.Line(23); f.Script(tsl_Script_show_en_text, kCentre, 222, kShellAddressLine, 1, kColorYellow);
    }
}
