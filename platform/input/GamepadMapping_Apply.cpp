/*
 * Turns one poll of raw joystick input into standard pad values. DInput_ApplyMapping asks
 * getMappedPadValueForMappingInput for each standard output; that function picks the candidate
 * entries, SourceOf turns the first that applies into a fraction, and RangeOf gives the span the
 * fraction is stretched over. AppendUnnamed then adds the raw inputs the mapping leaves out, so
 * they stay readable behind the standard ones. The scratch vectors are static and shared by all
 * pads, so calls must not overlap.
 */
#include "platform/input/GamepadMapping_Apply.h"

#include "platform/input/CGamepad.h"
#include "platform/input/GamepadMapping.h"

#include <vector>

namespace {

struct Range
{
    float low;
    float high;
};

bool IsFullAxis(int32_t entry)
{
    return entry == GAMEPAD_FIELD_LEFTX || entry == GAMEPAD_FIELD_LEFTY || entry == GAMEPAD_FIELD_RIGHTX ||
           entry == GAMEPAD_FIELD_RIGHTY;
}

bool IsNegativeHalf(int32_t entry)
{
    return entry == GAMEPAD_FIELD_LEFTX_NEGATIVE || entry == GAMEPAD_FIELD_LEFTY_NEGATIVE ||
           entry == GAMEPAD_FIELD_RIGHTX_NEGATIVE || entry == GAMEPAD_FIELD_RIGHTY_NEGATIVE;
}

Range RangeOf(int32_t entry)
{
    if (IsFullAxis(entry))
        return {-1.0f, 1.0f};
    if (IsNegativeHalf(entry))
        return {-1.0f, 0.0f};
    return {0.0f, 1.0f};
}

// The source value 0 .. 1 of one candidate entry; false when it does not
// apply (unmapped, or an axis half on the other side of 0).
bool SourceOf(const GamepadMappingEntry& e, const float* axes, int32_t axisCount, const float* buttons,
              int32_t buttonCount, const int32_t* hats, int32_t hatCount, float& d)
{
    switch (e.type) {
    case GAMEPAD_MAPPING_AXIS: {
        const float v = e.index < axisCount ? axes[e.index] : 0.0f;
        if ((e.flags & kGamepadMappingPositiveHalf) != 0) {
            d = v;
            return v >= 0.0f;
        }
        if ((e.flags & kGamepadMappingNegativeHalf) != 0) {
            // Paired with a negative-half output this gives the raw value back: v = -0.25 makes d
            // = 0.75, and -1 + 1 * 0.75 = -0.25.
            d = v + 1.0f;
            return v <= 0.0f;
        }
        // The whole travel maps to 0 .. 1: -1 gives 0 and 0 gives 0.5. For a full-axis output v =
        // 0.5 makes d = 0.75, and -1 + 2 * 0.75 = 0.5 again.
        d = (v + 1.0f) / 2.0f;
        return true;
    }
    case GAMEPAD_MAPPING_BUTTON:
        d = e.index < buttonCount ? buttons[e.index] : 0.0f;
        return true;
    case GAMEPAD_MAPPING_HAT:
        d = e.index < hatCount && (hats[e.index] & e.hatMask) != 0 ? 1.0f : 0.0f;
        return true;
    default:
        return false;
    }
}

// The outputs, then the raw values whose numbers no entry of the type names.
void AppendUnnamed(const GamepadMapping& mapping, int32_t type, const float* raw, int32_t count,
                   std::vector<uint8_t>& named, std::vector<float>& out)
{
    // Cleared on each call because the button and axis passes share this vector.
    named.assign(count, 0);
    for (const GamepadMappingEntry& e : mapping.entries) {
        // The bound keeps an entry numbered beyond this device's inputs from writing past the end
        // of the flags.
        if (e.type == type && e.index < count)
            named[e.index] = 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (named[i] == 0)
            out.push_back(raw[i]);
    }
}

} // namespace

float getMappedPadValueForMappingInput(const GamepadMapping& mapping, int32_t entry, const float* axes,
                                       int32_t axisCount, const float* buttons, int32_t buttonCount,
                                       const int32_t* hats, int32_t hatCount)
{
    // Depends on the enum order: each full axis is followed directly by its positive and then its
    // negative half.
    int32_t candidates[3] = {entry, entry, entry};
    int32_t count = 1;
    if (IsFullAxis(entry)) {
        candidates[0] = entry + 1;
        candidates[1] = entry + 2;
        count = 3;
    }
    for (int32_t i = 0; i < count; ++i) {
        float d = 0.0f;
        if (SourceOf(mapping.entries[candidates[i]], axes, axisCount, buttons, buttonCount, hats, hatCount, d)) {
            const Range r = RangeOf(candidates[i]);
            return r.low + (r.high - r.low) * d;
        }
    }
    return 0.0f;
}

void DInput_ApplyMapping(CGamepad& pad, const GamepadMapping& mapping, const float* axes, int32_t axisCount,
                         const float* buttons, int32_t buttonCount, const int32_t* hats, int32_t hatCount)
{
    // Kept between polls: a steady device allocates nothing.
    static std::vector<float> s_buttons;
    static std::vector<float> s_axes;
    static std::vector<uint8_t> s_named;

    const auto value = [&](int32_t entry) {
        return getMappedPadValueForMappingInput(mapping, entry, axes, axisCount, buttons, buttonCount, hats,
                                                hatCount);
    };
    s_buttons.clear();
    for (int32_t e = GAMEPAD_FIELD_A; e <= GAMEPAD_FIELD_DPRIGHT; ++e)
        s_buttons.push_back(value(e));
    // BACK sits last in the enum, after the axes, so it is added separately as button 16.
    s_buttons.push_back(value(GAMEPAD_FIELD_BACK));
    // With 12 raw buttons of which the mapping names 0-9, raw 10 and 11 become pad buttons 17 and
    // 18.
    AppendUnnamed(mapping, GAMEPAD_MAPPING_BUTTON, buttons, buttonCount, s_named, s_buttons);

    s_axes.clear();
    for (int32_t e : {GAMEPAD_FIELD_LEFTX, GAMEPAD_FIELD_LEFTY, GAMEPAD_FIELD_RIGHTX, GAMEPAD_FIELD_RIGHTY})
        s_axes.push_back(value(e));
    AppendUnnamed(mapping, GAMEPAD_MAPPING_AXIS, axes, axisCount, s_named, s_axes);

    // The sizes go in first, since Update gets bare pointers without counts.
    pad.ResizeWithHats(static_cast<int32_t>(s_buttons.size()), static_cast<int32_t>(s_axes.size()), 0);
    pad.Update(s_buttons.data(), s_axes.data());
}
