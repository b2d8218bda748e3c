/*
 * Converts particle values between the forms scripts use and those the particle arrays hold. The
 * writer walks a range of particles and puts each selected item into the buffer as a number of a
 * fixed kind, packing colours on the way.
 */
#include "world/physics/PhysicsParticleData.h"

#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

void Write(IBuffer* buffer, int32_t kind, double value)
{
    RValue v;
    RValue_FromReal(&v, value);
    buffer->Write(kind, &v);
}

} // namespace

ParticleColour PhysicsParticle_Colour(int32_t colour, float alpha)
{
    // Colour 0x3366CC at alpha 0.5 gives r 0xCC, g 0x66, b 0x33 and a 127, which packs back as
    // 0x7FCC6633. A NaN or infinite alpha counts as 0.
    const auto bits = static_cast<uint32_t>(colour);
    // Out-of-range alphas would wrap round in a byte.
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    return ParticleColour{static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>((bits >> 8) & 0xFF),
                          static_cast<uint8_t>((bits >> 16) & 0xFF), static_cast<uint8_t>(a * 255.0f)};
}

uint32_t PhysicsParticle_PackColour(ParticleColour c)
{
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
           c.b;
}

void PhysicsParticle_WriteData(const PhysicsParticles& particles, float scale, IBuffer* buffer, uint32_t what,
                               int32_t first, int32_t end)
{
    const int32_t count = particles.Count();
    // A first equal to count is refused, while an end equal to first passes and writes nothing.
    if (first < 0 || first >= count || end < first || end > count)
        return;
    const int32_t position = buffer->m_position;
    // Items go out particle by particle: position with colour gives x, y, colour, then the next
    // particle's x, y, colour.
    for (int32_t i = first; i < end; ++i) {
        if ((what & PARTICLE_DATA_FLAGS) != 0)
            Write(buffer, BUFFER_U32, particles.FlagsAt(i));
        if ((what & PARTICLE_DATA_POSITION) != 0) {
            Write(buffer, BUFFER_F32, particles.X()[i] / scale);
            Write(buffer, BUFFER_F32, particles.Y()[i] / scale);
        }
        if ((what & PARTICLE_DATA_VELOCITY) != 0) {
            Write(buffer, BUFFER_F32, particles.VelocityX()[i] / scale);
            Write(buffer, BUFFER_F32, particles.VelocityY()[i] / scale);
        }
        if ((what & PARTICLE_DATA_COLOUR) != 0)
            Write(buffer, BUFFER_U32, PhysicsParticle_PackColour(particles.Colours()[i]));
        // The category is the low 32 bits of the 64-bit user data.
        if ((what & PARTICLE_DATA_CATEGORY) != 0)
            Write(buffer, BUFFER_S32, static_cast<int32_t>(particles.UserData()[i]));
    }
    buffer->m_position = position;
}
