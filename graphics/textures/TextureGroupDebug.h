// The texture-group overlay: every group of the game with its load status,
// drawn by the debug overlay while it shows texture groups.
#pragma once

// The status word shown for a group: "Fetched", "Loaded", "Loading",
// "Unloaded", or "Unknown" for an index that names no group.
const char* TextureGroup_DebugStatus(int group);
void TextureGroup_DrawDebugInfo();
