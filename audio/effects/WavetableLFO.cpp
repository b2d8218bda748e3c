/*
 * Produces low-frequency modulation values by stepping a phase through tables that the oscillators
 * share. The phase counts periods and stays in [0, 1); Tick turns it into a table position, blends
 * two neighbouring entries and adds the increment. The increment depends on both the rate and the
 * sample rate, so either setter recomputes it and they can be called in any order.
 */
#include "audio/effects/WavetableLFO.h"

#include "audio/effects/AudioEffect.h"

#include <array>
#include <cmath>

namespace
{
using Table = std::array<float, WavetableLFO::kTableLength>;

float ShapeAt(int32_t shape, float x)
{
    switch (shape) {
    case 0: return 1.0f - x;
    case 1: return x;
    case 2: return (std::sin(x * 6.2831855f - 1.5707964f) + 1.0f) * 0.5f;
    case 3: return x < 0.5f ? 0.0f : 1.0f;
    default: return x < 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
    }
}

// Built on first use, which is the construction of the first oscillator on
// the main thread, before any oscillator is processed.
const std::array<Table, WavetableLFO::kShapeCount>& Tables()
{
    static const std::array<Table, WavetableLFO::kShapeCount> tables = [] {
        std::array<Table, WavetableLFO::kShapeCount> built{};
        // Entry j samples the shape at j / 512, so x = 1 is not stored; Tick wraps to entry 0
        // there.
        for (int32_t shape = 0; shape < WavetableLFO::kShapeCount; ++shape)
            for (int32_t j = 0; j < WavetableLFO::kTableLength; ++j)
                built[shape][j] = ShapeAt(shape, static_cast<float>(j) * 0.001953125f);
        return built;
    }();
    return tables;
}
} // namespace

float WavetableLFO_TableEntry(int32_t shape, int32_t j)
{
    return Tables()[shape][j];
}

WavetableLFO::WavetableLFO()
{
    Tables();
}

void WavetableLFO::SetRate(float hz)
{
    m_frequency = Effect_ClampFinite(hz, 0.0f, kMaxRate);
    m_increment = m_frequency / static_cast<float>(m_sampleRate);
}

void WavetableLFO::SetSampleRate(uint64_t rate)
{
    // A rate of 0 would make the increment's division fail, so it becomes 1.
    m_sampleRate = rate != 0 ? rate : 1;
    m_increment = m_frequency / static_cast<float>(m_sampleRate);
}

void WavetableLFO::SetShape(int32_t shape)
{
    m_shape = shape < 0 ? 0 : (shape > kShapeCount - 1 ? kShapeCount - 1 : shape);
}

void WavetableLFO::SetPhaseOffset(float offset)
{
    const float next = Effect_ClampFinite(offset, 0.0f, 1.0f);
    // Adds only the difference, which keeps the running position: at phase 0.8, going from offset
    // 0 to 0.5 gives 1.3, wrapped to 0.3.
    m_phase += next - m_phaseOffset;
    m_phaseOffset = next;
    while (m_phase >= 1.0f)
        m_phase -= 1.0f;
    while (m_phase < 0.0f)
        m_phase += 1.0f;
}

float WavetableLFO::Tick()
{
    const Table& table = Tables()[m_shape];
    const float p = Effect_Clamp(m_phase, 0.0f, 1.0f) * kTableLength;
    // Phase 0.3 gives p of about 153.6: entry 153, blended 0.6 of the way to entry 154.
    const auto i = static_cast<int32_t>(p);
    const float f = p - static_cast<float>(i);
    const float a = table[i < kTableLength ? i : i - kTableLength];
    const float b = table[i + 1 < kTableLength ? i + 1 : i + 1 - kTableLength];
    m_phase += m_increment;
    while (m_phase >= 1.0f)
        m_phase -= 1.0f;
    return a + (b - a) * f;
}
