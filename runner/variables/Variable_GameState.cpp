/*
 * Serves the game-wide builtin variables: score, lives, health, their display flags and captions,
 * the cursor sprite and font page size from g_GameState, and the last error from the error state.
 * The object and array index are ignored, since one value serves the whole game. Every setter
 * returns true, even when it ignored the value. Text goes through one pair of helpers: a write
 * shares the script's string record, a read hands out a copy. Lowering lives or health can also
 * raise an event from inside the setter.
 */
#include "runner/variables/Variable_GameState.h"

#include "runtime/code/ArgGetters.h"
#include "runtime/code/ErrorState.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/registry/GameState.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"
#include "world/objects/Run_Event.h"

namespace {

// PerformEventAll takes a category and an event within it: running out of lives is sent as 7, 6
// and running out of health as 7, 9.
constexpr int32_t kEventOther = 7;
constexpr int32_t kOtherNoMoreLives = 6;
constexpr int32_t kOtherNoMoreHealth = 9;

// Takes the pointer by reference so that the owner's own slot is nulled; an empty slot is
// accepted, and a second call does nothing.
void Release(RefString*& record)
{
    if (record != nullptr)
        RefString_Release(record);
    record = nullptr;
}

// A caption reads as a new string with a copy of its text.
bool GetCaption(const RefString* caption, RValue* out)
{
    // The old content goes first and the kind is unset, so that the copy is not put into a value
    // whose kind still describes a destroyed payload.
    RValue_Destroy(out);
    out->flags = 0;
    out->kind = VALUE_UNSET;
    RValue_SetRefStringCopy(out, caption);
    return true;
}

// A caption takes the string value's record with one more reference; other
// values leave it as it is.
bool SetCaption(RefString*& caption, const RValue* value)
{
    if (RValue_GetKind(value) != VALUE_STRING || value->pRefString == nullptr)
        return true;
    // The new reference is taken before the old one is dropped. If both are the same record with a
    // count of 1, the count goes 1, 2, 1; the other order would reach 0 and free the record about
    // to be stored.
    RefString_AddRef(value->pRefString);
    Release(caption);
    caption = value->pRefString;
    return true;
}

bool OutFlag(RValue* out, uint8_t flag)
{
    return BuiltIn_OutReal(out, flag != 0 ? 1.0 : 0.0);
}

} // namespace

bool BuiltIn_GetScore(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_GameState.score);
}

bool BuiltIn_SetScore(ZqObjectBase*, int32_t, const RValue* value)
{
    g_GameState.score = BuiltIn_Round(value);
    return true;
}

bool BuiltIn_GetLives(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_GameState.lives);
}

bool BuiltIn_SetLives(ZqObjectBase*, int32_t, const RValue* value)
{
    // The old value is kept so that the event fires only on the step from positive to below 1: 1
    // to 0 fires, 0 to -1 does not, and going back to 3 arms it again. The new value is stored
    // before the event, so its code sees the new count, and a count it sets itself is not
    // overwritten here.
    const int32_t old = g_GameState.lives;
    g_GameState.lives = BuiltIn_Round(value);
    if (old > 0 && g_GameState.lives < 1)
        PerformEventAll(kEventOther, kOtherNoMoreLives);
    return true;
}

bool BuiltIn_GetHealth(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_GameState.health);
}

bool BuiltIn_SetHealth(ZqObjectBase*, int32_t, const RValue* value)
{
    const double old = g_GameState.health;
    // Health keeps its fraction, unlike lives: a drop from 5 to 0.3 raises nothing, and a later
    // one from 0.3 to 0 does.
    g_GameState.health = RValue_Real(value);
    if (old > 0.0 && g_GameState.health <= 0.0)
        PerformEventAll(kEventOther, kOtherNoMoreHealth);
    return true;
}

bool BuiltIn_GetShowScore(ZqObjectBase*, int32_t, RValue* out)
{
    return OutFlag(out, g_GameState.showScore);
}

bool BuiltIn_SetShowScore(ZqObjectBase*, int32_t, const RValue* value)
{
    g_GameState.showScore = BuiltIn_RuleH(value) ? 1 : 0;
    // Set whichever flag value was written, so an explicit false can be told from a flag no script
    // has touched. Lives and health keep no such mark.
    g_GameState.showScoreSet = 1;
    return true;
}

bool BuiltIn_GetShowLives(ZqObjectBase*, int32_t, RValue* out)
{
    return OutFlag(out, g_GameState.showLives);
}

bool BuiltIn_SetShowLives(ZqObjectBase*, int32_t, const RValue* value)
{
    g_GameState.showLives = BuiltIn_RuleH(value) ? 1 : 0;
    return true;
}

bool BuiltIn_GetShowHealth(ZqObjectBase*, int32_t, RValue* out)
{
    return OutFlag(out, g_GameState.showHealth);
}

bool BuiltIn_SetShowHealth(ZqObjectBase*, int32_t, const RValue* value)
{
    g_GameState.showHealth = BuiltIn_RuleH(value) ? 1 : 0;
    return true;
}

bool BuiltIn_GetCaptionScore(ZqObjectBase*, int32_t, RValue* out)
{
    return GetCaption(g_GameState.captionScore, out);
}

bool BuiltIn_SetCaptionScore(ZqObjectBase*, int32_t, const RValue* value)
{
    return SetCaption(g_GameState.captionScore, value);
}

bool BuiltIn_GetCaptionLives(ZqObjectBase*, int32_t, RValue* out)
{
    return GetCaption(g_GameState.captionLives, out);
}

bool BuiltIn_SetCaptionLives(ZqObjectBase*, int32_t, const RValue* value)
{
    return SetCaption(g_GameState.captionLives, value);
}

bool BuiltIn_GetCaptionHealth(ZqObjectBase*, int32_t, RValue* out)
{
    return GetCaption(g_GameState.captionHealth, out);
}

bool BuiltIn_SetCaptionHealth(ZqObjectBase*, int32_t, const RValue* value)
{
    return SetCaption(g_GameState.captionHealth, value);
}

bool BuiltIn_GetErrorOccurred(ZqObjectBase*, int32_t, RValue* out)
{
    return OutFlag(out, g_ErrorShown);
}

// The payload is read as a number whatever the kind.
bool BuiltIn_SetErrorOccurred(ZqObjectBase*, int32_t, const RValue* value)
{
    // A payload of 0.5 gives 1 and 0.49 gives 0; NaN fails the comparison and gives 0 as well.
    g_ErrorShown = value->real >= 0.5 ? 1 : 0;
    return true;
}

bool BuiltIn_GetErrorLast(ZqObjectBase*, int32_t, RValue* out)
{
    return GetCaption(Error_LastText(), out);
}

bool BuiltIn_SetErrorLast(ZqObjectBase*, int32_t, const RValue* value)
{
    // The slot itself is needed here, not just its text, because SetCaption releases the old
    // record and puts another in its place. A non-string leaves the last error text standing.
    return SetCaption(Error_LastTextSlot(), value);
}

bool BuiltIn_GetCursorSprite(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_GameState.cursorSprite);
}

bool BuiltIn_SetCursorSprite(ZqObjectBase*, int32_t, const RValue* value)
{
    g_GameState.cursorSprite = BuiltIn_Round(value);
    return true;
}

bool BuiltIn_GetFontTexturePageSize(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_Destroy(out);
    // Written by hand because the value leaves as a 64-bit integer, not a real; the payload field
    // and the kind must be changed together.
    out->v64 = g_GameState.fontTexturePageSize;
    out->flags = 0;
    out->kind = VALUE_INT64;
    return true;
}

bool BuiltIn_SetFontTexturePageSize(ZqObjectBase*, int32_t, const RValue* value)
{
    // Arg_GetInt32 reads from an argument array, so the single value is passed as an array of one,
    // at index 0.
    g_GameState.fontTexturePageSize = Arg_GetInt32(value, 0);
    return true;
}
