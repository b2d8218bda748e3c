/*
 * Fills g_Options from the options chunk and supplies its start values. OPTN_Load picks one of two
 * layouts by the sign of the first word: the current one packs the on/off options into one flag
 * word, the older one spreads them over separate words. Both readers work from the kFlagOptions
 * table and hand back where the constants begin, so ReadConstants can serve either. Loading stops
 * at the first failed read and does not undo fields already written.
 */
#include "runner/options/Option_Main.h"

#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "platform/window/GameWindow.h"

#include <cstdlib>
#include <cstring>

namespace {

// Current layout.
constexpr uint32_t kLayout = 0x04;
// These are byte offsets from the start of the chunk, not of the whole image.
constexpr uint32_t kFlags = 0x08;
constexpr uint32_t kScale = 0x10;
constexpr uint32_t kWindowColour = 0x14;
constexpr uint32_t kValueF = 0x24;
constexpr uint32_t kValueM = 0x28;
constexpr uint32_t kTextQ = 0x34;
constexpr uint32_t kValueS = 0x38;
// The pairs follow the count directly, so the first name offset is at 0x40 here and at 0x90 in the
// older layout.
constexpr uint32_t kConstantCount = 0x3C;

// Older layout: one u32 word per option.
constexpr uint32_t kOldConstantCount = 0x8C;

constexpr uint32_t kFirstFormatWithOptionY = 5;

// Zeroing the count matters as much as freeing: ReadConstants uses it as its write index, and the
// loop here must not visit freed strings on a second call.
void FreeConstants(GameOptions& o)
{
    for (int32_t i = 0; i < o.constantCount; ++i) {
        VM_Free(o.constantNames[i]);
        VM_Free(o.constantValues[i]);
    }
    MemoryManager::Free(o.constantNames);
    MemoryManager::Free(o.constantValues);
    o.constantNames = nullptr;
    o.constantValues = nullptr;
    o.constantCount = 0;
}

// The byte options: their bit in the current layout's flag word and their
// word in the older layout.
constexpr uint32_t kNotInOlder = UINT32_MAX;          // the older layout leaves it as it is
// Both markers sit at the top of the u32 range, far above the real offsets, which end at 0x88.
// They must be tested before an offset is used for reading.
constexpr uint32_t kClearedInOlder = UINT32_MAX - 1;  // the older layout sets it to 0

// The member pointer lets one loop store into a different GameOptions field for each entry.
struct FlagOption
{
    uint8_t GameOptions::*field;
    uint8_t bit;
    uint32_t oldOffset;
};

// Bits 7, 19 and 26 have no entry, so they are ignored. The order of entries does not matter,
// because each carries its own bit and offset.
constexpr FlagOption kFlagOptions[] = {
    {&GameOptions::fullScreen, 0, 0x00},
    {&GameOptions::optionA, 1, 0x04},
    {&GameOptions::audioOption, 2, 0x08},
    {&GameOptions::optionB, 3, 0x0C},
    {&GameOptions::showCursor, 4, 0x10},
    {&GameOptions::optionC, 5, 0x18},
    {&GameOptions::optionD, 6, 0x1C},
    {&GameOptions::optionE, 8, 0x34},
    {&GameOptions::switchFullScreenAltEnter, 9, 0x3C},
    {&GameOptions::optionG, 10, 0x40},
    {&GameOptions::optionH, 11, 0x44},
    {&GameOptions::optionI, 12, 0x48},
    {&GameOptions::optionJ, 13, 0x4C},
    {&GameOptions::optionK, 14, 0x50},
    {&GameOptions::pauseWhenInactive, 15, 0x58},
    {&GameOptions::optionP, 16, 0x5C},
    {&GameOptions::optionR, 17, 0x6C},
    {&GameOptions::optionT, 18, 0x74},
    {&GameOptions::optionU, 20, 0x7C},
    {&GameOptions::abortOnError, 21, 0x80},
    {&GameOptions::optionX, 22, 0x84},
    {&GameOptions::optionY, 23, 0x88},
    {&GameOptions::optionN, 24, kClearedInOlder},
    {&GameOptions::optionO, 25, kClearedInOlder},
    {&GameOptions::wholePixelBoundingBoxes, 27, kNotInOlder},
    {&GameOptions::freeFileAccess, 28, kNotInOlder},
    {&GameOptions::arrayCopyOnWrite, 29, kNotInOlder},
};

// Option Y exists from format version 5; "-inawindow" keeps full screen off.
bool IsRead(const FlagOption& f)
{
    // A skipped option keeps the value it had before the load, in both layouts.
    return f.field != &GameOptions::optionY || g_GameHeader.version >= kFirstFormatWithOptionY;
}

// Has to run after the table loop, which would otherwise write the chunk's full screen setting
// over the 0.
void ApplyInAWindow(GameOptions& o)
{
    if (g_fInAWindow)
        o.fullScreen = 0;
}

void ApplyFlagBits(uint32_t flags, GameOptions& o)
{
    // With flags 0x11, bits 0 and 4 are set: fullScreen and showCursor become 1 and every other
    // option read here becomes 0.
    for (const FlagOption& f : kFlagOptions)
        if (IsRead(f))
            o.*f.field = static_cast<uint8_t>((flags >> f.bit) & 1u);
    ApplyInAWindow(o);
}

bool ReadCurrentLayout(const ChunkReader& chunk, GameOptions& o, uint32_t& constantsAt)
{
    // These three go through locals and reach the options only once every read has succeeded; the
    // other values are read straight into their fields.
    uint32_t flags, colour, valueS;
    if (!chunk.U32(kFlags, flags, "option flags") || !chunk.S32(kScale, o.scaleValue, "scale value") ||
        !chunk.U32(kWindowColour, colour, "window colour") || !chunk.S32(kValueF, o.valueF, "value F") ||
        !chunk.S32(kValueM, o.valueM, "value M") || !chunk.String(kTextQ, o.textQ, "text Q", true) ||
        !chunk.U32(kValueS, valueS, "value S"))
        return false;
    ApplyFlagBits(flags, o);
    o.windowColour = colour;
    // Any non-zero word counts as on, so 255 is stored as 1.
    o.valueS = valueS != 0 ? 1 : 0;
    constantsAt = kConstantCount;
    return true;
}

bool ReadOlderLayout(const ChunkReader& chunk, GameOptions& o, uint32_t& constantsAt)
{
    uint32_t scale, colour, valueF, valueM, valueS;
    if (!chunk.U32(0x14, scale, "scale value") || !chunk.U32(0x20, colour, "window colour") ||
        !chunk.U32(0x38, valueF, "value F") || !chunk.U32(0x54, valueM, "value M") ||
        !chunk.U32(0x70, valueS, "value S") || !chunk.String(0x68, o.textQ, "text Q", true))
        return false;
    // Each flag option is set when its word is non-zero.
    for (const FlagOption& f : kFlagOptions) {
        // Skipping leaves the field alone, unlike kClearedInOlder, which goes on with word still 0
        // and so stores 0 without touching the chunk.
        if (f.oldOffset == kNotInOlder || !IsRead(f))
            continue;
        uint32_t word = 0;
        if (f.oldOffset != kClearedInOlder && !chunk.U32(f.oldOffset, word, "option word"))
            return false;
        o.*f.field = word != 0 ? 1 : 0;
    }
    ApplyInAWindow(o);
    // The cast keeps the bit pattern, so a stored 0xFFFFFFFF becomes -1.
    o.scaleValue = static_cast<int32_t>(scale);
    o.windowColour = colour;
    o.valueF = static_cast<int32_t>(valueF);
    o.valueM = static_cast<int32_t>(valueM);
    o.valueS = valueS != 0 ? 1 : 0;
    constantsAt = kOldConstantCount;
    return true;
}

// Must name exactly the constants that the first pass of ReadConstants subtracts from kept. If
// that pass subtracted one that is not listed here, the second pass would store more entries than
// the arrays were sized for.
bool IsSpecialConstant(const char* name)
{
    return std::strcmp(name, "@@SleepMargin") == 0 || std::strcmp(name, "@@DrawColour") == 0;
}

// Constant pairs: u32 name offset, u32 value offset.
bool ReadConstants(const ChunkReader& chunk, uint32_t at, GameOptions& o)
{
    uint32_t count;
    // With the count at 0x3C, pair 1 has its name offset at 0x3C + 4 + 8 = 0x48 and its value
    // offset at 0x4C.
    if (!chunk.U32(at, count, "constant count") || !chunk.Table(at + 4, count, 8, "constants"))
        return false;
    uint32_t kept = count;
    // The first pass reads every string before anything is allocated, so a bad entry returns
    // without half-filled arrays. Special constants go to their globals here and are not stored.
    for (uint32_t i = 0; i < count; ++i) {
        const char *name, *value;
        if (!chunk.String(at + 4 + 8 * i, name, "constant name") ||
            !chunk.String(at + 8 + 8 * i, value, "constant value"))
            return false;
        if (std::strcmp(name, "@@SleepMargin") == 0) {
            g_SleepMargin = std::atoi(value);
            --kept;
        } else if (std::strcmp(name, "@@DrawColour") == 0) {
            // Base 0 lets the text choose its notation: "0xFF" gives 255, "010" is octal and gives
            // 8, and text that is no number gives 0.
            g_DrawColour = g_DefaultDrawColour = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
            --kept;
        }
    }
    // The extra slot keeps the size above zero when nothing is kept. Three constants with one
    // special give kept = 2 and room for three pointers.
    o.constantNames = static_cast<char**>(MemoryManager::Alloc(sizeof(char*) * (kept + 1ull), __FILE__, __LINE__, true));
    o.constantValues = static_cast<char**>(MemoryManager::Alloc(sizeof(char*) * (kept + 1ull), __FILE__, __LINE__, true));
    // The second pass reads the image directly, since the first has already been through the same
    // entries. Image positions are absolute, hence the added chunk start.
    const GameDataImage& image = chunk.Image();
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = image.StringAt(image.ReadU32(chunk.Start() + at + 4 + 8 * i));
        const char* value = image.StringAt(image.ReadU32(chunk.Start() + at + 8 + 8 * i));
        if (IsSpecialConstant(name))
            continue;
        // constantCount, not i, is the index, so skipped special constants leave no gaps.
        o.constantNames[o.constantCount] = VM_StrDup(name);
        o.constantValues[o.constantCount] = VM_StrDup(value);
        ++o.constantCount;
        // The version constants are also kept in the arrays. If a name occurs twice, the later
        // value wins.
        if (std::strcmp(name, "VersionMajor") == 0)
            o.versionMajor = std::atoi(value);
        else if (std::strcmp(name, "VersionMinor") == 0)
            o.versionMinor = std::atoi(value);
    }
    return true;
}

} // namespace

void Options_Reset()
{
    GameOptions& o = g_Options;
    // The constants of an earlier load are freed here rather than dropped.
    FreeConstants(o);
    o.fullScreen = 0;
    o.optionA = 0;
    o.optionB = 0;
    o.showCursor = 1;
    o.scaleValue = 100;
    o.optionC = 0;
    o.optionD = 0;
    o.windowColour = 0xFFFFFF;
    o.optionE = 0;
    o.valueF = 0;
    o.switchFullScreenAltEnter = 1;
    o.optionG = o.optionH = o.optionI = o.optionJ = o.optionK = 1;
    o.valueM = 0;
    o.pauseWhenInactive = 0;
    o.optionP = 1;
    o.optionR = 0;
    // A successful load replaces this with 0 or 1, so 255 remains only until then.
    o.valueS = 255;
    o.optionT = 1;
    o.optionU = 0;
    o.abortOnError = 0;
    o.optionX = 0;
    // "-noerrors" on the command line outlasts every reset.
    g_fShowErrors = g_RunnerSettings.noErrors ? 0 : 1;
}

bool OPTN_Load(const ChunkReader& chunk)
{
    GameOptions& o = g_Options;
    int32_t marker;
    if (!chunk.S32(0, marker, "layout marker"))
        return false;
    uint32_t constantsAt = 0;
    // In the older layout this same word is the full screen option at offset 0, so a value of 0 or
    // more is data there, while a negative one is purely a marker.
    if (marker < 0) {
        uint32_t layout;
        if (!chunk.U32(kLayout, layout, "layout number"))
            return false;
        if (layout != OPTN_LAYOUT)
            return false;
        if (!ReadCurrentLayout(chunk, o, constantsAt))
            return false;
    } else if (!ReadOlderLayout(chunk, o, constantsAt)) {
        return false;
    }
    // The room drawing clears around the application surface with it.
    Window_SetColour(o.windowColour);
    // Needed even after a reset, because a second load without one would otherwise append to the
    // old arrays' count and lose their strings.
    FreeConstants(o);
    return ReadConstants(chunk, constantsAt, o);
}
