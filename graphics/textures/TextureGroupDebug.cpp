/*
 * Draws a two-column list of texture groups and their load status as outlined text. The name
 * column is sized first from the widest name, then each group that is not internal gets one line,
 * with its status worked out anew on every draw.
 */
#include "graphics/textures/TextureGroupDebug.h"

#include "graphics/debug/DebugDraw.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/TextureLoadManager.h"

#include <algorithm>

namespace
{
constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kLeft = 10.0f;
constexpr float kTop = 100.0f;
constexpr float kLineHeight = 14.0f;
constexpr int32_t kMinColumnWidth = 200;
constexpr int32_t kWholeText = 0x7FFFFFFF;

const char* NameOf(const TextureGroup& g)
{
    return g.name != nullptr ? g.name : "";
}
} // namespace

const char* TextureGroup_DebugStatus(int group)
{
    const TextureGroup* g = TextureGroup_Get(group);
    if (g == nullptr)
        return "Unknown";
    if (g->fetched)
        return "Fetched";
    // FindGroupRequest searches under the load lock.
    const bool pending = g_pTextureLoadManager != nullptr && g_pTextureLoadManager->FindGroupRequest(group, false) != -1;
    // A request can still be pending for a loaded group, for example while its textures are being
    // prepared on the GPU; the group then shows as loaded, not as loading.
    if (pending)
        return g->loaded ? "Loaded" : "Loading";
    return g->loaded ? "Loaded" : "Unloaded";
}

void TextureGroup_DrawDebugInfo()
{
    int32_t width = kMinColumnWidth;
    // Measures internal groups too, although they are not listed, so the column may be wider than
    // the visible names need.
    for (int32_t i = 0; i < g_NumTextureGroups; ++i)
        width = std::max(width, DebugFont_StringWidth(NameOf(g_TextureGroups[i]), kWholeText) + 20);
    const float status = static_cast<float>(width) + kLeft;
    DebugDraw_TextOutlined(kLeft, kTop, kOutline, kWhite, "Texture Group Info");
    float y = kTop + 2.0f * kLineHeight;
    DebugDraw_TextOutlined(kLeft, y, kOutline, kWhite, "Name:");
    DebugDraw_TextOutlined(status, y, kOutline, kWhite, "Status:");
    for (int32_t i = 0; i < g_NumTextureGroups; ++i)
    {
        const TextureGroup& g = g_TextureGroups[i];
        if (TextureGroup_IsInternal(g))
            continue;
        y += kLineHeight;
        // The name goes through "%s", so a percent sign in it is not read as a format.
        DebugDraw_TextOutlined(kLeft, y, kOutline, kWhite, "%s", NameOf(g));
        DebugDraw_TextOutlined(status, y, kOutline, kWhite, "%s", TextureGroup_DebugStatus(i));
    }
}
