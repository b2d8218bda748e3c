/*
 * Converts gamepad mappings between their text form and GamepadMapping records. The text is an
 * identifier, a name and then key:value fields, all separated by commas. GamepadMapping_Parse
 * splits it, ApplyField sends each pair to the platform or to an entry, and ParseValue decodes the
 * entry's source. ToString goes the other way, using the same name tables, so the order of
 * kFieldNames must match the entry numbers.
 */
#include "platform/input/GamepadMapping.h"

#include "base/console/Console.h"

#include <algorithm>
#include <climits>
#include <strings.h>

namespace {

// By entry number.
constexpr std::string_view kFieldNames[GAMEPAD_FIELD_COUNT] = {
    "a", "b", "x", "y",
    "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "guide", "start", "leftstick", "rightstick",
    "dpup", "dpdown", "dpleft", "dpright",
    "leftx", "+leftx", "-leftx", "lefty", "+lefty", "-lefty",
    "rightx", "+rightx", "-rightx", "righty", "+righty", "-righty",
    "back",
};

struct PlatformName
{
    std::string_view text;
    int32_t platform;
};

// Read ignoring case; the first row is also the written name of any platform
// number not listed.
constexpr PlatformName kPlatformNames[] = {
    {"Windows", GAMEPAD_PLATFORM_WINDOWS},
    {"Mac OS X", GAMEPAD_PLATFORM_MACOSX},
    {"linux", GAMEPAD_PLATFORM_LINUX},
    {"android", GAMEPAD_PLATFORM_ANDROID},
};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The views are not null-terminated, so the sizes are compared first and then bound the
    // character comparison.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The decimal digits from pos on; 0 when there are none. Large numbers stop
// at the int32 maximum, so no index is ever negative.
int32_t ReadNumber(std::string_view text, size_t pos)
{
    // 64 bits are needed for the step before the clamp: the int32 maximum times 10 plus a digit
    // does not fit in 32 bits.
    int64_t n = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        n = std::min<int64_t>(n * 10 + (text[pos] - '0'), INT32_MAX);
    return static_cast<int32_t>(n);
}

int32_t PlatformOf(std::string_view value)
{
    for (const PlatformName& p : kPlatformNames) {
        if (SameIgnoringCase(value, p.text))
            return p.platform;
    }
    // An unknown platform name counts as Windows and does not reject the mapping.
    return GAMEPAD_PLATFORM_WINDOWS;
}

std::string_view PlatformText(int32_t platform)
{
    for (const PlatformName& p : kPlatformNames) {
        if (p.platform == platform)
            return p.text;
    }
    return kPlatformNames[0].text;
}

int32_t FieldOf(std::string_view key)
{
    for (int32_t i = 0; i < GAMEPAD_FIELD_COUNT; ++i) {
        if (SameIgnoringCase(key, kFieldNames[i]))
            return i;
    }
    return -1;
}

// value: an optional "+" or "-", then a letter and a number: "a" axis (a "~"
// right after a one-digit number marks it inverted), "b" button, "h" hat with
// ".mask" after a one-digit hat number.
void ParseValue(GamepadMappingEntry& entry, std::string_view value)
{
    int32_t flags = 0;
    size_t letter = 0;
    // Reads the first character unchecked, so value must not be empty; GamepadMapping_Parse skips
    // fields with nothing after the colon.
    if (value[0] == '+') {
        flags = kGamepadMappingPositiveHalf;
        letter = 1;
    } else if (value[0] == '-') {
        flags = kGamepadMappingNegativeHalf;
        letter = 1;
    }
    // A lone sign such as "+" has no letter after it; the zero character sends it to the default
    // case.
    const char kind = letter < value.size() ? value[letter] : '\0';
    switch (kind) {
    case 'a':
        // For "-a3~" letter is 1, so the "~" is looked for at position 3 and the axis number is
        // read from position 2.
        if (letter + 2 < value.size() && value[letter + 2] == '~')
            flags |= kGamepadMappingInverted;
        entry = GamepadMappingEntry{GAMEPAD_MAPPING_AXIS, ReadNumber(value, letter + 1), -1, flags};
        break;
    case 'b':
        entry = GamepadMappingEntry{GAMEPAD_MAPPING_BUTTON, ReadNumber(value, letter + 1), -1, flags};
        break;
    case 'h':
        // For "h0.4" the hat number 0 is read at position 1 and the mask 4 at position 3. Without
        // a mask, as in "h0", the second read starts past the end and gives 0.
        entry = GamepadMappingEntry{GAMEPAD_MAPPING_HAT, ReadNumber(value, letter + 1), ReadNumber(value, letter + 3),
                                    flags};
        break;
    default:
        // The entry is left as it was, and the fields after this one are still read.
        g_pDebugConsole->Output("Unable to parse gamepad mapping value - %.*s", static_cast<int>(value.size()),
                                value.data());
        break;
    }
}

void ApplyField(GamepadMapping& mapping, std::string_view key, std::string_view value)
{
    // Tested apart because "platform" has no row in kFieldNames and sets a number, not an entry.
    if (SameIgnoringCase(key, "platform")) {
        mapping.platform = PlatformOf(value);
        return;
    }
    const int32_t field = FieldOf(key);
    // Unknown keys are skipped silently. When a key comes twice, the later valid value replaces
    // the earlier one.
    if (field >= 0)
        ParseValue(mapping.entries[field], value);
}

} // namespace

// Returns a new record that the caller must delete or hand on, or null when the text has fewer
// than two commas. Problems after the second comma do not make it fail.
GamepadMapping* GamepadMapping_Parse(std::string_view text)
{
    const size_t first = text.find(',');
    if (first == std::string_view::npos)
        return nullptr;
    const size_t second = text.find(',', first + 1);
    if (second == std::string_view::npos)
        return nullptr;
    auto* mapping = new GamepadMapping;
    mapping->guid = text.substr(0, first);
    mapping->name = text.substr(first + 1, second - first - 1);
    size_t pos = second + 1;
    // A trailing comma is harmless: pos then equals the size and the loop ends. This matters
    // because ToString ends its text with one.
    while (pos < text.size()) {
        size_t end = text.find(',', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view field = text.substr(pos, end - pos);
        const size_t colon = field.find(':');
        // A field without its colon ends the text; what was read stays.
        if (colon == std::string_view::npos)
            break;
        if (colon + 1 < field.size())
            ApplyField(*mapping, field.substr(0, colon), field.substr(colon + 1));
        pos = end + 1;
    }
    return mapping;
}

// Unmapped entries are left out and the rest follow in table order. With guid "g", name "n",
// platform Windows and only "a" mapped to button 0, the result is "g,n,platform:Windows,a:b0,".
std::string GamepadMapping::ToString() const
{
    std::string text = guid;
    text += ',';
    text += name;
    text += ",platform:";
    text += PlatformText(platform);
    text += ',';
    for (int32_t i = 0; i < GAMEPAD_FIELD_COUNT; ++i) {
        const GamepadMappingEntry& e = entries[i];
        if (e.type == GAMEPAD_MAPPING_UNMAPPED)
            continue;
        text += kFieldNames[i];
        text += ':';
        text += e.type == GAMEPAD_MAPPING_AXIS ? 'a' : e.type == GAMEPAD_MAPPING_BUTTON ? 'b' : 'h';
        text += std::to_string(e.index);
        // Only hats carry a mask, written after a dot, so hat 0 with mask 4 becomes "h0.4", the
        // form ParseValue reads.
        if (e.type == GAMEPAD_MAPPING_HAT) {
            text += '.';
            text += std::to_string(e.hatMask);
        }
        text += ',';
    }
    return text;
}
