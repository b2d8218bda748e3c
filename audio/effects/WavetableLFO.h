// A low-frequency oscillator that reads one of five shared wave tables
// (falling ramp, rising ramp, sine, square, triangle) with linear
// interpolation and wrap-around.
#pragma once

#include <cstdint>

class WavetableLFO
{
public:
    static constexpr int32_t kShapeCount = 5;
    static constexpr int32_t kTableLength = 512;
    static constexpr float kMaxRate = 20.0f;

    WavetableLFO();

    void SetRate(float hz);
    void SetSampleRate(uint64_t rate);
    void SetShape(int32_t shape);
    // Moves the phase by the change of offset, wrapped into [0, 1).
    void SetPhaseOffset(float offset);
    // The value at the current phase, then the phase advances by one frame.
    float Tick();

    float Phase() const { return m_phase; }
    float Increment() const { return m_increment; }
    int32_t Shape() const { return m_shape; }
    float Frequency() const { return m_frequency; }

private:
    uint64_t m_sampleRate = 48000;
    int32_t m_shape = 0;
    float m_frequency = 1.0f;
    float m_phase = 0.0f;
    float m_increment = 0.0f;
    float m_phaseOffset = 0.0f;
};

// Entry j of a shape's table (built once per process).
float WavetableLFO_TableEntry(int32_t shape, int32_t j);
