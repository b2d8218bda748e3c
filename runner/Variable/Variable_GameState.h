// The game-wide state that the score, lives, health, caption, error and
// cursor builtin variables read and write. Game saves store most of it.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

struct RefString;

struct GameState
{
    int32_t score = 0;
    int32_t lives = -1;
    double health = 100.0;
    uint8_t showScore = 1;
    uint8_t showLives = 0;
    uint8_t showHealth = 0;
    uint8_t showScoreSet = 0; // set by every write of show_score
    RefString* captionScore = nullptr;
    RefString* captionLives = nullptr;
    RefString* captionHealth = nullptr;
    int32_t cursorSprite = -1;
    int32_t transitionKind = 0; // room transitions are not drawn: stays 0
    int64_t fontTexturePageSize = 1024;
};

extern GameState g_GameState;

// Start values, with new caption texts; the old captions are released.
void Variable_GameState_Reset();
// Releases the captions and the last error text.
void Variable_GameState_Free();

// The rows over this state.
bool BuiltIn_GetScore(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetScore(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetLives(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// Falling from above 0 to below 1 raises No More Lives on every instance.
bool BuiltIn_SetLives(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetHealth(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// Falling from above 0 to 0 or below raises No More Health on every instance.
bool BuiltIn_SetHealth(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetShowScore(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetShowScore(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetShowLives(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetShowLives(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetShowHealth(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetShowHealth(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetCaptionScore(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetCaptionScore(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetCaptionLives(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetCaptionLives(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetCaptionHealth(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetCaptionHealth(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetErrorOccurred(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetErrorOccurred(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetErrorLast(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetErrorLast(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetCursorSprite(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetCursorSprite(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetFontTexturePageSize(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetFontTexturePageSize(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
