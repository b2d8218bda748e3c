/*
 * Turns a device's sample format into a table of speaker gains by direction. A built-in layout
 * gives each speaker an angle, optional text moves some of them, and BuildTable fills each row
 * with a crossfade between the two speakers on either side of that row's direction. Mixer_PanIndex
 * later picks the row for a direction, so it and EntryAngle must keep the same numbering. Speaker
 * pairs are found by walking neighbours, which means a layout has to be in ascending angle order
 * before the table is built.
 */
#include "audio/mixer/Mixer_Panning.h"

#include "audio/mixer/ALCdevice.h"
#include "base/console/Console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Longest layout text kept, in characters. The name and angle buffers have the same size, so no
// piece of the text can overflow them.
constexpr size_t kMaxLayoutText = 255;

struct PanningSpeaker
{
    int32_t speaker;
    float angle; // radians, 0 ahead, positive to the right
};

struct PanningLayout
{
    int32_t channelCount = 0; // 0: the format has no layout
    // Speakers that have a direction. A 5.1 format has 6 channels but 5 of these, since its
    // low-frequency channel is not panned.
    int32_t speakerCount = 0;
    PanningSpeaker speakers[kMixerSpeakerCount] = {};
};

struct LayoutEntry
{
    uint32_t formats[3];
    int32_t channelCount;
    int32_t speakerCount;
    struct
    {
        int32_t speaker;
        int32_t degrees;
    } speakers[7];
};

// Each row lists its speakers by rising angle. Without layout text nothing sorts them again, so a
// new row must keep that order for FillEntry.
constexpr LayoutEntry kLayouts[] = {
    {{AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_MONO_FLOAT32}, 1, 1, {{kSpeakerFrontCentre, 0}}},
    {{AL_FORMAT_STEREO8, AL_FORMAT_STEREO16, AL_FORMAT_STEREO_FLOAT32}, 2, 2,
     {{kSpeakerFrontLeft, -90}, {kSpeakerFrontRight, 90}}},
    {{AL_FORMAT_QUAD8, AL_FORMAT_QUAD16, AL_FORMAT_QUAD32}, 4, 4,
     {{kSpeakerBackLeft, -135}, {kSpeakerFrontLeft, -45}, {kSpeakerFrontRight, 45}, {kSpeakerBackRight, 135}}},
    {{AL_FORMAT_51CHN8, AL_FORMAT_51CHN16, AL_FORMAT_51CHN32}, 6, 5,
     {{kSpeakerBackLeft, -110}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCentre, 0}, {kSpeakerFrontRight, 30},
      {kSpeakerBackRight, 110}}},
    {{AL_FORMAT_61CHN8, AL_FORMAT_61CHN16, AL_FORMAT_61CHN32}, 7, 6,
     {{kSpeakerSideLeft, -90}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCentre, 0}, {kSpeakerFrontRight, 30},
      {kSpeakerSideRight, 90}, {kSpeakerBackCentre, 180}}},
    {{AL_FORMAT_71CHN8, AL_FORMAT_71CHN16, AL_FORMAT_71CHN32}, 8, 7,
     {{kSpeakerBackLeft, -150}, {kSpeakerSideLeft, -90}, {kSpeakerFrontLeft, -30}, {kSpeakerFrontCentre, 0},
      {kSpeakerFrontRight, 30}, {kSpeakerSideRight, 90}, {kSpeakerBackRight, 150}}},
};

float DegreesToRadians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// A format found in no row returns the empty layout, with both counts 0.
PanningLayout LayoutForFormat(uint32_t format)
{
    PanningLayout layout;
    for (const LayoutEntry& entry : kLayouts) {
        if (std::find(std::begin(entry.formats), std::end(entry.formats), format) == std::end(entry.formats))
            continue;
        layout.channelCount = entry.channelCount;
        layout.speakerCount = entry.speakerCount;
        for (int32_t i = 0; i < entry.speakerCount; ++i)
            layout.speakers[i] = {entry.speakers[i].speaker,
                                  DegreesToRadians(static_cast<float>(entry.speakers[i].degrees))};
        break;
    }
    return layout;
}

int32_t SpeakerByName(const char* name)
{
    static constexpr struct
    {
        const char* shortName;
        const char* longName;
        int32_t speaker;
    } kNames[] = {
        {"fl", "front-left", kSpeakerFrontLeft},   {"fr", "front-right", kSpeakerFrontRight},
        {"fc", "front-center", kSpeakerFrontCentre}, {"bl", "back-left", kSpeakerBackLeft},
        {"br", "back-right", kSpeakerBackRight},   {"bc", "back-center", kSpeakerBackCentre},
        {"sl", "side-left", kSpeakerSideLeft},     {"sr", "side-right", kSpeakerSideRight},
    };
    for (const auto& entry : kNames)
        if (std::strcmp(name, entry.shortName) == 0 || std::strcmp(name, entry.longName) == 0)
            return entry.speaker;
    return -1;
}

// Applies one piece such as "fl=-60". The piece sits inside a longer string, so the search for the
// equals sign is bounded by length and both halves are copied out to be terminated. An unknown
// name or an angle out of range is reported and leaves the layout as it was.
void ApplyLayoutEntry(PanningLayout& layout, const char* key, const char* entry, size_t length)
{
    const char* equals = static_cast<const char*>(std::memchr(entry, '=', length));
    if (equals == nullptr)
        return;
    size_t nameLength = static_cast<size_t>(equals - entry);
    // Allows blanks before the equals sign, as in "fl = -60"; those in front of the name were
    // skipped by ApplyLayoutText.
    while (nameLength > 0 && entry[nameLength - 1] == ' ')
        --nameLength;
    if (nameLength == 0)
        return;
    char name[kMaxLayoutText + 1];
    std::memcpy(name, entry, nameLength);
    name[nameLength] = '\0';
    const int32_t speaker = SpeakerByName(name);
    if (speaker < 0) {
        g_pDebugConsole->Output("Unknown speaker for %s: \"%s\"\n", key, name);
        return;
    }
    char angleText[kMaxLayoutText + 1];
    const size_t angleLength = length - static_cast<size_t>(equals + 1 - entry);
    std::memcpy(angleText, equals + 1, angleLength);
    angleText[angleLength] = '\0';
    const long degrees = std::strtol(angleText, nullptr, 10);
    if (degrees < -180 || degrees > 180) {
        g_pDebugConsole->Output("Invalid angle for speaker \"%s\": %ld\n", name, degrees);
        return;
    }
    // A known speaker that this layout lacks matches nothing and has no effect.
    for (int32_t i = 0; i < layout.speakerCount; ++i)
        if (layout.speakers[i].speaker == speaker)
            layout.speakers[i].angle = DegreesToRadians(static_cast<float>(degrees));
}

void ApplyLayoutText(PanningLayout& layout, const char* key, const char* text)
{
    char copy[kMaxLayoutText + 1];
    std::strncpy(copy, text, kMaxLayoutText);
    // strncpy writes no terminator when the text fills the whole count.
    copy[kMaxLayoutText] = '\0';
    const char* p = copy;
    while (*p != '\0') {
        // Also steps over the comma that ended the previous entry. After a trailing comma the
        // length is 0 and the outer loop ends.
        while (*p == ' ' || *p == ',')
            ++p;
        const char* end = std::strchr(p, ',');
        const size_t length = end != nullptr ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length > 0)
            ApplyLayoutEntry(layout, key, p, length);
        p += length;
    }
    // New angles can change the order around the listener: "fl=60, fr=-60" puts the right speaker
    // first.
    std::stable_sort(layout.speakers, layout.speakers + layout.speakerCount,
                     [](const PanningSpeaker& a, const PanningSpeaker& b) { return a.angle < b.angle; });
}

// Direction of table entry k, in radians.
float EntryAngle(int32_t k)
{
    auto angle = [](int32_t numerator, int32_t denominator) {
        const float quotient = static_cast<float>(numerator) / static_cast<float>(denominator);
        return static_cast<float>(std::atan(static_cast<double>(quotient)));
    };
    // A quarter turn has 128 entries, spaced evenly in the sideways share of the direction and not
    // in angle: entry 64 is atan(64 / 64), 45 degrees, but entry 32 is atan(32 / 96), about 18
    // degrees. Working by quarters also keeps the denominator from reaching 0.
    if (k < 128)
        return angle(k, 128 - k);
    if (k < 256)
        return angle(k - 128, 256 - k) + kHalfPi;
    // From 256 on the angles are negative, running from -pi straight behind up to just under 0, to
    // match speakers on the left.
    if (k < 384)
        return angle(k - 256, 384 - k) - kPi;
    return angle(k - 384, 512 - k) - kHalfPi;
}

// Taking cosine and sine of the same angle keeps the summed power at 1. For stereo at -90 and 90
// degrees, direction 0 is halfway, so w is a quarter of pi and both gains are about 0.707.
void FillEntry(float* gains, const PanningLayout& layout, float t)
{
    const PanningSpeaker* speakers = layout.speakers;
    const int32_t last = layout.speakerCount - 1;
    for (int32_t i = 0; i < last; ++i) {
        // Two speakers at the same angle cannot satisfy this, so the division below is not by
        // zero.
        if (speakers[i].angle <= t && t < speakers[i + 1].angle) {
            const float w = (t - speakers[i].angle) * kHalfPi / (speakers[i + 1].angle - speakers[i].angle);
            gains[speakers[i].speaker] = std::cos(w);
            gains[speakers[i + 1].speaker] = std::sin(w);
            return;
        }
    }
    // Between the last speaker and the first, across the back.
    const float wrapped = t < speakers[0].angle ? t + kTwoPi : t;
    // The first speaker is taken one turn further on. For stereo straight behind, t is -pi and
    // wrapped is pi, halfway between 90 and 270 degrees, which again gives about 0.707 each.
    const float w = (wrapped - speakers[last].angle) * kHalfPi / (speakers[0].angle + kTwoPi - speakers[last].angle);
    gains[speakers[last].speaker] = std::cos(w);
    gains[speakers[0].speaker] = std::sin(w);
}

void BuildTable(ALCdevice_struct* device, const PanningLayout& layout)
{
    for (int32_t k = 0; k < kMixerPanningEntries; ++k) {
        float* gains = device->panningTable[k];
        std::fill(gains, gains + kMixerSpeakerCount, 0.0f);
        // A single speaker has no neighbour to fade to and gets full gain from every direction; a
        // layout without speakers leaves the rows at zero.
        if (layout.speakerCount == 1)
            gains[layout.speakers[0].speaker] = 1.0f;
        else if (layout.speakerCount > 1)
            FillEntry(gains, layout, EntryAngle(k));
    }
}
} // namespace

const char* Mixer_ConfigValue(const char*, const char* defaultValue)
{
    return defaultValue;
}

void Mixer_InitPanning(ALCdevice_struct* device)
{
    Mixer_InitPanningWithLayout(device, Mixer_ConfigValue("layout", ""));
}

void Mixer_InitPanningWithLayout(ALCdevice_struct* device, const char* layoutText)
{
    PanningLayout layout = LayoutForFormat(device->format);
    if (layout.channelCount > 0) {
        device->panningChannelCount = layout.channelCount;
        // Taken before the layout text is applied, because its sort would otherwise change which
        // speaker goes with which index.
        for (int32_t i = 0; i < layout.speakerCount; ++i)
            device->speakers[i] = layout.speakers[i].speaker;
    }
    if (layoutText != nullptr && layoutText[0] != '\0')
        ApplyLayoutText(layout, "layout", layoutText);
    BuildTable(device, layout);
    device->SetOutputOrder();
}

int32_t Mixer_PanIndex(float forward, float right)
{
    const float f = std::fabs(forward);
    const float x = std::fabs(right);
    int32_t e = 0;
    if (f + x > 0.0f) {
        // The sideways share of the direction, rounded to 0..128: equal forward and right parts
        // give 64.
        const float rounded = 128.0f * x / (f + x) + 0.5f;
        e = rounded >= 0.0f && rounded <= 129.0f ? static_cast<int32_t>(rounded) : 0; // NaN: ahead
    }
    // Mirrors the first quarter into the others. For equal parts behind and to the left, e is 64,
    // then 256 - 64 = 192, then 512 - 192 = 320.
    int32_t p = forward >= 0.0f ? e : 256 - e;
    p = right >= 0.0f ? p : 512 - p;
    // A direction a hair left of ahead gives 512 - 0, which has to wrap to row 0.
    return p % 512;
}
