/*
 * Keeps a pad's values for two successive polls and answers button and axis queries from them.
 * Resize sets the counts, an update moves the current values to the previous ones and copies in
 * the new, and the pressed and released tests compare the two sets. Both button and axis queries
 * take codes whose high bits can redirect them to the other kind of input. The mapping pointer
 * refers either to a shared database record or to a mapping the pad owns, and inDatabase decides
 * which.
 */
#include "platform/input/CGamepad.h"

#include "base/console/Console.h"
#include "platform/input/GamepadMapping.h"
#include "platform/input/GamepadMapping_Database.h"
#include "platform/input/Gamepad_Devices.h"
#include "platform/input/Gamepad_Slots.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Clears the values but keeps the size, so the counts set by Resize stay valid.
template <typename T>
void Zero(std::vector<T>& values)
{
    std::fill(values.begin(), values.end(), T{});
}

// The source must hold at least current.size() values. With a null source previous still takes
// over current, so a press or release reported before is not reported again.
template <typename T>
void Advance(std::vector<T>& current, std::vector<T>& previous, const T* source)
{
    previous = current;
    if (source != nullptr)
        std::copy_n(source, current.size(), current.begin());
}

// Both vectors always get the same size, which lets one index serve both. Values that still fit
// are kept and added ones start at zero.
template <typename T>
void ResizePair(std::vector<T>& current, std::vector<T>& previous, int32_t count)
{
    // A negative count becomes 0 here; cast directly to size_t it would turn into a huge size.
    const auto size = static_cast<size_t>(std::max(count, 0));
    if (current.size() == size)
        return;
    current.resize(size);
    previous.resize(size);
}

// Motor levels stay within 0 .. 1; a NaN level is off.
float MotorLevel(float level)
{
    // Written as a negated test because every comparison with NaN is false, so NaN takes this
    // branch too.
    if (!(level > 0.0f))
        return 0.0f;
    return std::min(level, 1.0f);
}

int32_t CountOf(const std::vector<float>& values)
{
    return static_cast<int32_t>(values.size());
}

} // namespace

CGamepad::CGamepad(int32_t buttonCount, int32_t axisCount)
{
    Resize(buttonCount, axisCount);
}

CGamepad::~CGamepad()
{
    FreeOwnMapping();
}

void CGamepad::SetConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    // Both polls are cleared, so a button held when the pad is lost does not read as released
    // afterwards. This happens before the event is posted.
    if (!connected) {
        Zero(m_buttons);
        Zero(m_previousButtons);
        Zero(m_axes);
        Zero(m_previousAxes);
        Zero(m_hats);
        Zero(m_previousHats);
    }
    Gamepad_PostConnectionEvent(Gamepad_SlotOf(this), connected);
}

void CGamepad::SetDescription(const char* text)
{
    if (text == nullptr)
        text = "";
    if (std::strncmp(m_description, text, kGamepadDescriptionSize - 1) == 0)
        return;
    std::strncpy(m_description, text, kGamepadDescriptionSize - 1);
    // strncpy writes no terminator when the text has 511 or more characters, so the last byte is
    // set by hand.
    m_description[kGamepadDescriptionSize - 1] = '\0';
}

void CGamepad::Update(const float* buttons, const float* axes)
{
    Advance(m_buttons, m_previousButtons, buttons);
    Advance(m_axes, m_previousAxes, axes);
}

void CGamepad::UpdateWithHats(const float* buttons, const float* axes, const int32_t* hats)
{
    Update(buttons, axes);
    Advance(m_hats, m_previousHats, hats);
}

void CGamepad::Resize(int32_t buttonCount, int32_t axisCount)
{
    ResizePair(m_buttons, m_previousButtons, buttonCount);
    ResizePair(m_axes, m_previousAxes, axisCount);
}

void CGamepad::ResizeWithHats(int32_t buttonCount, int32_t axisCount, int32_t hatCount)
{
    Resize(buttonCount, axisCount);
    ResizePair(m_hats, m_previousHats, hatCount);
}

void CGamepad::SetVibration(float left, float right)
{
    m_vibrationLeft = MotorLevel(left);
    m_vibrationRight = MotorLevel(right);
}

// A button, or with 0x1000 one half of an axis: the negative half (0x2000)
// reads |v| below -deadzone, the positive half reads v above -deadzone.
float CGamepad::ButtonValueIn(int32_t code, const std::vector<float>& buttons, const std::vector<float>& axes) const
{
    if (code < 0)
        return 0.0f;
    // The ignored bit goes first, since it would otherwise be part of the index: 0x5003 becomes
    // 0x1003, which is axis 3.
    code &= ~kGamepadCodeIgnored;
    if ((code & kGamepadCodeAxisAsButton) == 0)
        return code < CountOf(buttons) ? buttons[code] : 0.0f;
    const int32_t index = code & ~(kGamepadCodeAxisAsButton | kGamepadCodeNegativeHalf);
    const float v = index < CountOf(axes) ? axes[index] : 0.0f;
    // For code 0x3002 and a dead zone of 0.2, an axis 2 value of -0.7 gives 0.7, while -0.1 gives
    // 0.
    if ((code & kGamepadCodeNegativeHalf) != 0)
        return v < -m_axisDeadzone ? std::fabs(v) : 0.0f;
    return v > -m_axisDeadzone ? v : 0.0f;
}

bool CGamepad::ButtonDown(int32_t code) const
{
    // The sign test is needed although ButtonValueIn gives 0 for a negative code: with a threshold
    // of 0 that value would count as down.
    return code >= 0 && ButtonValueIn(code, m_buttons, m_axes) >= m_buttonThreshold;
}

bool CGamepad::ButtonPressed(int32_t code) const
{
    return code >= 0 && ButtonValueIn(code, m_buttons, m_axes) >= m_buttonThreshold &&
           ButtonValueIn(code, m_previousButtons, m_previousAxes) < m_buttonThreshold;
}

bool CGamepad::ButtonReleased(int32_t code) const
{
    return code >= 0 && ButtonValueIn(code, m_buttons, m_axes) < m_buttonThreshold &&
           ButtonValueIn(code, m_previousButtons, m_previousAxes) >= m_buttonThreshold;
}

float CGamepad::GetButtonValue(int32_t code) const
{
    return ButtonValueIn(code, m_buttons, m_axes);
}

float CGamepad::GetAxisValue(int32_t code) const
{
    if (code < 0)
        return 0.0f;
    code &= ~kGamepadCodeIgnored;
    if ((code & kGamepadCodeAxisAsButton) != 0) {
        const int32_t button = code - kGamepadCodeAxisAsButton;
        // A button read as an axis gives its stored value, with neither dead zone nor sign
        // applied.
        return button < CountOf(m_buttons) ? m_buttons[button] : 0.0f;
    }
    const float sign = (code & kGamepadCodeInverted) != 0 ? -1.0f : 1.0f;
    const int32_t index = code & ~kGamepadCodeInverted;
    if (index >= CountOf(m_axes))
        return 0.0f;
    const float v = m_axes[index];
    const float d = m_axisDeadzone;
    float r = v;
    if (d > 0.0f) {
        if (std::fabs(v) < d) {
            r = 0.0f;
        } else {
            const float direction = v < 0.0f ? -1.0f : 1.0f;
            // Rescales the rest of the range so that the output starts from 0 at the dead zone's
            // edge and still reaches 1. With d = 0.2, v = -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so
            // -0.5. A dead zone of 1 or more would divide by zero or less, so only the direction
            // is returned.
            r = d < 1.0f ? (std::fabs(v) - d) / (1.0f - d) * direction : direction;
        }
    }
    return r * sign;
}

int32_t CGamepad::GetButtonCount() const
{
    return m_connected ? CountOf(m_buttons) : 0;
}

int32_t CGamepad::GetAxisCount() const
{
    return m_connected ? CountOf(m_axes) : 0;
}

int32_t CGamepad::GetHatCount() const
{
    return m_connected ? static_cast<int32_t>(m_hats.size()) : 0;
}

int32_t CGamepad::GetHatValue(int32_t hat) const
{
    return hat >= 0 && hat < static_cast<int32_t>(m_hats.size()) ? m_hats[hat] : 0;
}

void CGamepad::SetGUID(const uint8_t guid[16])
{
    // Must come before m_mapping is overwritten, or a mapping the pad owns would leak.
    FreeOwnMapping();
    m_guid = GamepadMapping_GuidText(guid);
    m_mapping = GamepadMapping_FindByGUID(guid);
    if (m_mapping == nullptr)
        g_pDebugConsole->Output("No gamepad mapping found for GUID %s\n", m_guid.c_str());
}

void CGamepad::TestMapping(const char* text)
{
    FreeOwnMapping();
    // A null text is parsed as an empty one, which has no commas and so leaves the pad without a
    // mapping. The identifier text is not changed.
    m_mapping = GamepadMapping_Parse(text != nullptr ? text : "");
}

void CGamepad::RemoveMapping()
{
    FreeOwnMapping();
}

// Has to run while the record still exists, because it reads inDatabase through the pointer. A
// mapping the pad owns is kept.
void CGamepad::ForgetDatabaseMapping()
{
    if (m_mapping != nullptr && m_mapping->inDatabase)
        m_mapping = nullptr;
}

// Database records are only referenced; the pad's own mapping is freed.
void CGamepad::FreeOwnMapping()
{
    if (m_mapping != nullptr && !m_mapping->inDatabase)
        delete m_mapping;
    m_mapping = nullptr;
}
