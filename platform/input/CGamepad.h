// One pad slot's record: the pad's button, axis and hat values of the last
// poll and of the poll before it, its threshold and dead zone, vibration
// levels, description, device identifier and mapping. The builtins read pads
// only through these operations, so every step sees the values of its poll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GamepadMapping;

// Codes that the builtins pass on after the slot's code mapping.
constexpr int32_t kGamepadCodeAxisAsButton = 0x1000; // button ops: an axis; axis ops: a button
constexpr int32_t kGamepadCodeNegativeHalf = 0x2000; // with 0x1000 in button ops
constexpr int32_t kGamepadCodeIgnored = 0x4000;
constexpr int32_t kGamepadCodeInverted = 0x8000; // axis ops: the axis with its sign turned

constexpr size_t kGamepadDescriptionSize = 512;

class CGamepad
{
public:
    CGamepad(int32_t buttonCount, int32_t axisCount);
    ~CGamepad();
    CGamepad(const CGamepad&) = delete;
    CGamepad& operator=(const CGamepad&) = delete;

    // Posts "gamepad discovered" or "gamepad lost" when the state changes; a
    // lost pad reads zero everywhere.
    void SetConnected(bool connected);
    void SetDescription(const char* text);
    // previous := current, then current := the new values (a null source keeps
    // its values). Sources hold the pad's counts.
    void Update(const float* buttons, const float* axes);
    void UpdateWithHats(const float* buttons, const float* axes, const int32_t* hats);
    void Resize(int32_t buttonCount, int32_t axisCount);
    void ResizeWithHats(int32_t buttonCount, int32_t axisCount, int32_t hatCount);
    // Each level is kept within 0 .. 1.
    void SetVibration(float left, float right);

    // The button tests compare with the threshold; a negative code is false.
    bool ButtonDown(int32_t code) const;
    bool ButtonPressed(int32_t code) const;
    bool ButtonReleased(int32_t code) const;
    float GetButtonValue(int32_t code) const;
    // After the dead zone.
    float GetAxisValue(int32_t code) const;
    // 0 while disconnected.
    int32_t GetButtonCount() const;
    int32_t GetAxisCount() const;
    int32_t GetHatCount() const;
    int32_t GetHatValue(int32_t hat) const;

    // Drops the pad's own mapping, keeps the identifier as text and takes the
    // database's mapping for it (reported when there is none).
    void SetGUID(const uint8_t guid[16]);
    // The pad's own mapping parsed from the text (none when it does not parse).
    void TestMapping(const char* text);
    void RemoveMapping();
    // Empty when the pad has no identifier.
    const std::string& GetGUID() const { return m_guid; }
    // Null when the pad has no mapping.
    const GamepadMapping* GetMapping() const { return m_mapping; }
    // A database record the database is about to free.
    void ForgetDatabaseMapping();

    bool m_connected = false;
    float m_buttonThreshold = 0.5f;
    float m_axisDeadzone = 0.0f;
    float m_vibrationLeft = 0.0f;
    float m_vibrationRight = 0.0f;
    char m_description[kGamepadDescriptionSize] = {};
    std::vector<float> m_buttons;
    std::vector<float> m_previousButtons;
    std::vector<float> m_axes;
    std::vector<float> m_previousAxes;
    std::vector<int32_t> m_hats; // direction bits: 1 up, 2 right, 4 down, 8 left
    std::vector<int32_t> m_previousHats;

private:
    float ButtonValueIn(int32_t code, const std::vector<float>& buttons, const std::vector<float>& axes) const;
    void FreeOwnMapping();

    GamepadMapping* m_mapping = nullptr;
    std::string m_guid;
};
