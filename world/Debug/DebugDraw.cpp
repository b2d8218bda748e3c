#include "world/Debug/DebugDraw.h"

// The debug font and its drawing are not built yet: the overlays already
// call these where they will draw.
float g_DebugLineHeight = 14.0f;

void DebugDraw_FillRect(float, float, float, float, uint32_t) {}

float DebugDraw_TextOutlined(float, float, uint32_t, uint32_t, const char*, ...)
{
    return 0.0f;
}

int32_t DebugFont_StringWidth(const char*, int32_t)
{
    return 0;
}
