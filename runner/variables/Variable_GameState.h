// The builtin variables score, lives, health, the captions, error and cursor
// over the game-wide state (runtime/registry/GameState.h).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

// The rows over the state.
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
