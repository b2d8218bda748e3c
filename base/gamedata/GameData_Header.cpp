/*
 * Fills the global game header from a chunk in two passes. The pre-pass takes the names, the flags
 * and the fields that came with later versions, and derives global mode and format settings from
 * them. The load pass takes ids, stored words, game speed and room order, and reads the version,
 * game id and window fields again for itself. A failed read ends its pass with false, and fields
 * already read keep their new values.
 */
#include "base/gamedata/GameData_Header.h"

#include "base/console/Console.h"
#include "base/options/Options.h"

#include <cstring>

GameHeader g_GameHeader;
int32_t g_HeaderModeValue = 3;
bool g_fCurrentLayout = false;
bool g_fFormat2 = false;
bool g_fExtensionFlag = false;

namespace {

constexpr uint32_t kMarkerByte = 0x00;
constexpr uint32_t kVersion = 0x01;
constexpr uint32_t kConfigName = 0x08;
constexpr uint32_t kLastInstanceId = 0x0C;
constexpr uint32_t kLastTileId = 0x10;
constexpr uint32_t kGameId = 0x14;
constexpr uint32_t kStored18 = 0x18;
constexpr uint32_t kProjectName = 0x28;
constexpr uint32_t kMajorVersion = 0x2C;
constexpr uint32_t kWindowWidth = 0x3C;
constexpr uint32_t kWindowHeight = 0x40;
constexpr uint32_t kDisplayFlags = 0x44;
constexpr uint32_t kGameSpeed = 0x48;
constexpr uint32_t kStored4C = 0x4C;
constexpr uint32_t kDisplayName = 0x64;
constexpr uint32_t kStored68 = 0x68;
constexpr uint32_t kOptionFlags = 0x70;
constexpr uint32_t kStored78 = 0x78;
constexpr uint32_t kStored7C = 0x7C;

bool ReadByte(const ChunkReader& chunk, uint32_t offset, uint8_t& out, const char* what)
{
    // A field out of range is reported by name, and the output keeps its old value.
    if (!chunk.Has(offset, 1)) {
        GameData_ReportDamage(chunk.Tag(), "%s lies past the chunk end (%u bytes)", what, chunk.Length());
        return false;
    }
    out = chunk.Data()[offset];
    return true;
}

bool ReadBytes(const ChunkReader& chunk, uint32_t offset, uint8_t* out, uint32_t size, const char* what)
{
    if (!chunk.Has(offset, size)) {
        GameData_ReportDamage(chunk.Tag(), "%s lies past the chunk end (%u bytes)", what, chunk.Length());
        return false;
    }
    std::memcpy(out, chunk.Data() + offset, size);
    return true;
}

bool ReadFloat(const ChunkReader& chunk, uint32_t offset, float& out, const char* what)
{
    uint32_t bits = 0;
    if (!chunk.U32(offset, bits, what))
        return false;
    // Reinterprets the stored bits instead of converting the number: 0x3F800000 becomes 1.0.
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

bool ReadU64(const ChunkReader& chunk, uint32_t offset, uint64_t& out, const char* what)
{
    uint32_t lo, hi;
    if (!chunk.U32(offset, lo, what) || !chunk.U32(offset + 4, hi, what))
        return false;
    // The low word comes first in the file: the words 1 and 2 give 0x0000000200000001. The high
    // word is widened before the shift, which would otherwise exceed its 32 bits.
    out = static_cast<uint64_t>(hi) << 32 | lo;
    return true;
}

// Width, height and display flags (version 8 and above); "-inawindow"
// clears the full-screen bit.
bool ReadWindow(const ChunkReader& chunk, GameHeader& h)
{
    // Lacking these fields is no damage in an older version, so the pass goes on.
    if (h.version < 8)
        return true;
    uint32_t flags;
    if (!chunk.S32(kWindowWidth, h.windowWidth, "window width") ||
        !chunk.S32(kWindowHeight, h.windowHeight, "window height") ||
        !chunk.U32(kDisplayFlags, flags, "display flags"))
        return false;
    // Both passes read the flags through here, so the second one does not bring the full-screen
    // bit back.
    if (g_fInAWindow)
        flags &= ~DISPLAY_FULLSCREEN;
    h.displayFlags = flags;
    return true;
}

bool ReadRoomOrder(const ChunkReader& chunk, GameHeader& h)
{
    uint32_t at = Header_RoomOrderOffset(h.version);
    uint32_t count;
    // The count is stored only after the table of 4-byte entries has been checked. For version 11
    // the count sits at 0x70 and the entries start at 0x74.
    if (!chunk.U32(at, count, "room order count") || !chunk.Table(at + 4, count, 4, "room order"))
        return false;
    h.roomOrderCount = count;
    // Points into the chunk's data without a copy, so it is valid only while the image stays
    // loaded.
    h.roomOrder = chunk.Data() + at + 4;
    return true;
}

} // namespace

int32_t Header_ModeFromDisplayFlags(uint32_t displayFlags, int32_t current)
{
    bool b9 = (displayFlags & (1u << 9)) != 0;
    bool b10 = (displayFlags & (1u << 10)) != 0;
    bool b11 = (displayFlags & (1u << 11)) != 0;
    // The pair must be tested before either bit alone, and bit 11 matters only when both are
    // clear: 0x600 gives 4, 0xA00 gives 1 and 0x800 gives 3.
    if (b9 && b10)
        return 4;
    if (b9)
        return 1;
    if (b10)
        return 2;
    if (b11)
        return 3;
    return current;
}

// The table moves back as versions put new fields in front of it: version 10 adds 4 bytes, 11 and
// 12 add 8 each, 13 and 14 add 4 each. From 14 on it stays at 0x80. A new field in front of the
// table needs a new step here, or the count is read from the wrong place.
uint32_t Header_RoomOrderOffset(uint8_t version)
{
    if (version < 8)
        return 0x2C;
    if (version < 10)
        return 0x64;
    if (version == 10)
        return 0x68;
    if (version == 11)
        return 0x70;
    if (version == 12)
        return 0x78;
    if (version == 13)
        return 0x7C;
    return 0x80;
}

bool Header_ReadPrePass(const ChunkReader& chunk)
{
    GameHeader& h = g_GameHeader;
    // The version must be read before the window and the later fields, which are chosen by it.
    if (!ReadByte(chunk, kMarkerByte, h.markerByte, "marker byte") ||
        !ReadByte(chunk, kVersion, h.version, "format version"))
        return false;
    const char* config;
    if (!chunk.String(kConfigName, config, "configuration name", true))
        return false;
    // A null name is replaced here, so configName is not null after this line.
    h.configName = config != nullptr ? config : "Default";
    if (!chunk.String(kProjectName, h.projectName, "project name", true) ||
        !chunk.S32(kGameId, h.gameId, "game id"))
        return false;

    if (!ReadWindow(chunk, h))
        return false;
    // The current value is the fallback: a file with none of the bits 9 to 11 keeps what was set
    // before, which is 3 at the start.
    g_HeaderModeValue = Header_ModeFromDisplayFlags(h.displayFlags, g_HeaderModeValue);
    // The bit can only switch the option on; without it the option keeps its value.
    if (h.displayFlags & DISPLAY_STORE_PLATFORM)
        g_fStorePlatform = 1;
    g_fExtensionFlag = (h.displayFlags & DISPLAY_EXTENSION_FLAG) != 0;

    // Cleared first, because the read below is skipped for older versions and other modes, and an
    // earlier name would remain.
    h.displayName = nullptr;
    if (h.version >= 10 && (g_HeaderModeValue == 2 || g_HeaderModeValue == 3) &&
        !chunk.String(kDisplayName, h.displayName, "display name", true))
        return false;
    if (h.version >= 11 && !ReadU64(chunk, kStored68, h.stored68, "version 11 words"))
        return false;
    // Versions below 12 store no option flags, and for them every bit reads as set.
    h.optionFlags = ~0ull;
    if (h.version >= 12 && !ReadU64(chunk, kOptionFlags, h.optionFlags, "option flags"))
        return false;
    if (h.version >= 13 && !chunk.U32(kStored78, h.stored78, "version 13 word"))
        return false;
    if (h.version >= 14 && !chunk.U32(kStored7C, h.stored7C, "version 14 word"))
        return false;

    // The three format flags are assigned on each successful pass, true or false, so an earlier
    // file's values do not linger.
    g_fCurrentLayout = h.version >= 15;
    if (!chunk.S32(kMajorVersion, h.majorVersion, "major version"))
        return false;
    g_fFormat2 = h.majorVersion >= 2;
    g_ConsoleSettings.headerFormat2 = g_fFormat2;
    return true;
}

bool GEN8_Load(const ChunkReader& chunk)
{
    GameHeader& h = g_GameHeader;
    // Older versions have no game speed: a load after another one must not
    // keep the earlier file's.
    h.gameSpeed = 0.0f;
    // The version leads the chain because the window, game speed and room order reads depend on
    // it; the || stops at the first failure.
    if (!ReadByte(chunk, kVersion, h.version, "format version") ||
        !chunk.S32(kGameId, h.gameId, "game id") ||
        !ReadBytes(chunk, kStored18, h.stored18, sizeof h.stored18, "stored words") ||
        !chunk.S32(kLastInstanceId, h.lastInstanceId, "last instance id") ||
        !chunk.S32(kLastTileId, h.lastTileId, "last tile id") || !ReadWindow(chunk, h))
        return false;
    // Both fields exist from version 8 on; below that the game speed stays at the 0 set above.
    if (h.version >= 8 && (!ReadFloat(chunk, kGameSpeed, h.gameSpeed, "game speed") ||
                           !ReadBytes(chunk, kStored4C, h.stored4C, sizeof h.stored4C, "stored words")))
        return false;
    // The room order comes last, so a damaged table fails the load with the other fields already
    // filled in.
    return ReadRoomOrder(chunk, h);
}
