// The game header chunk ("GEN8"; the pre-pass also takes "GEN7" and "GENL"):
// format version, names, window settings and the room order.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

struct GameHeader
{
    uint8_t markerByte = 0;      // 0: game-flow markers go to the debugger
    uint8_t version = 0;         // format version; 15 and above is the current layout
    const char* configName = nullptr;  // "Default" when the file names none
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    int32_t gameId = 0;
    uint8_t stored18[16] = {};   // kept, not used
    const char* projectName = nullptr; // also the save-area folder name
    int32_t majorVersion = 0;
    int32_t windowWidth = 0;     // version 8 and above
    int32_t windowHeight = 0;
    uint32_t displayFlags = 0;
    float gameSpeed = 0.0f;      // frames per second (version 8 and above); see tools/gamedata/README.md
    uint8_t stored4C[16] = {};
    const char* displayName = nullptr; // window caption, null when the file has none
    uint64_t stored68 = 0;       // version 11 and above
    uint64_t optionFlags = ~0ull; // version 12 and above; all ones below
    uint32_t stored78 = 0;       // version 13 and above
    uint32_t stored7C = 0;       // version 14 and above
    // Room order: roomOrderCount u32 room indices at roomOrder (inside the image).
    uint32_t roomOrderCount = 0;
    const uint8_t* roomOrder = nullptr;
};

extern GameHeader g_GameHeader;
// Display mode from display-flag bits 9 to 11 (1 to 4); 3 at process start.
extern int32_t g_HeaderModeValue;
// Version 15 and above: current VARI/FUNC layouts and instruction set.
extern bool g_fCurrentLayout;
// The header's major version is 2 or more.
extern bool g_fFormat2;
// Display-flag bit 16, read by the extension layer.
extern bool g_fExtensionFlag;

// Display-flag bits.
constexpr uint32_t DISPLAY_FULLSCREEN = 1u << 0;
constexpr uint32_t DISPLAY_STORE_PLATFORM = 1u << 12;
constexpr uint32_t DISPLAY_EXTENSION_FLAG = 1u << 16;

int32_t Header_ModeFromDisplayFlags(uint32_t displayFlags, int32_t current);
// Offset of the room order count within the chunk for a format version.
uint32_t Header_RoomOrderOffset(uint8_t version);

// Pre-pass reading; false when the chunk is damaged.
bool Header_ReadPrePass(const ChunkReader& chunk);
// Main-walk reading (version, ids, window settings, room order) into
// g_GameHeader; the loader hands the ids and the order on to the rooms.
bool GEN8_Load(const ChunkReader& chunk);
