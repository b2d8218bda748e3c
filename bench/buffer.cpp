// Typed buffer writes and reads against the plain-C++ limit: the same values
// stored with memcpy into a byte vector. Bytes per second for each; the
// Plain runs are the yardstick the IBuffer runs are read against.
#include "runtime/buffers/Buffer_Standard.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// Each iteration handles this many values: 4096 * 4 = 16384 bytes for BUFFER_S32, 4096 * 8 = 32768
// for BUFFER_F64.
constexpr int kValues = 4096;

// The local starts uninitialised, so its flags are cleared by hand before the real is stored.
RValue Number(double d)
{
    RValue v;
    v.flags = 0;
    RValue_FromReal(&v, d);
    return v;
}

int32_t Kind(const benchmark::State& state) { return static_cast<int32_t>(state.range(0)); }

void BM_BufferWrite(benchmark::State& state)
{
    const int32_t kind = Kind(state);
    // Only BUFFER_F64 counts as 8 bytes and any other kind as 4. A type of another width needs a
    // change here and in the three other benchmarks, or the block size and the reported rate go
    // wrong.
    const int32_t bytes = kind == BUFFER_F64 ? 8 : 4;
    Buffer_Standard buffer(kValues * bytes, BUFFER_FIXED, 1);
    const RValue value = Number(1234.5);
    for (auto _ : state)
    {
        // The buffer is sized for exactly kValues values, so each pass has to rewind; without this
        // the second pass would start where the first one ended.
        buffer.Seek(0, 0);
        for (int i = 0; i < kValues; ++i)
            buffer.Write(kind, &value);
        benchmark::DoNotOptimize(buffer.m_pData);
    }
    state.SetBytesProcessed(state.iterations() * kValues * bytes);
}

void BM_BufferRead(benchmark::State& state)
{
    const int32_t kind = Kind(state);
    const int32_t bytes = kind == BUFFER_F64 ? 8 : 4;
    Buffer_Standard buffer(kValues * bytes, BUFFER_FIXED, 1);
    // One value is reused as the target of every read, and initialised first because Read is
    // handed its address.
    RValue value = Number(0);
    for (auto _ : state)
    {
        buffer.Seek(0, 0);
        for (int i = 0; i < kValues; ++i)
            buffer.Read(kind, &value);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * kValues * bytes);
}

// The limit: values converted as the buffer converts them, stored with memcpy.
void BM_PlainWrite(benchmark::State& state)
{
    const int32_t kind = Kind(state);
    const size_t bytes = kind == BUFFER_F64 ? 8 : 4;
    std::vector<uint8_t> block(kValues * bytes);
    // Volatile forces a fresh load for each value, so the compiler cannot convert the constant
    // once and reuse the result. As BUFFER_S32 the cast truncates 1234.5 to 1234.
    volatile double source = 1234.5;
    for (auto _ : state)
    {
        uint8_t* out = block.data();
        for (int i = 0; i < kValues; ++i, out += bytes)
        {
            // The kind is tested for each value, not once outside the loop, since a typed write is
            // also told its kind on every call.
            if (kind == BUFFER_F64)
            {
                const double d = source;
                std::memcpy(out, &d, 8);
            }
            else
            {
                const auto s = static_cast<int32_t>(source);
                // memcpy stores the value without asking for an aligned int32_t in the byte
                // vector.
                std::memcpy(out, &s, 4);
            }
        }
        benchmark::DoNotOptimize(block.data());
    }
    // The cast keeps the product signed, as bytes is a size_t here.
    state.SetBytesProcessed(state.iterations() * kValues * static_cast<int64_t>(bytes));
}

void BM_PlainRead(benchmark::State& state)
{
    const int32_t kind = Kind(state);
    const size_t bytes = kind == BUFFER_F64 ? 8 : 4;
    std::vector<uint8_t> block(kValues * bytes);
    for (auto _ : state)
    {
        // Summing gives every loaded value a use; otherwise the compiler could drop the loads. The
        // vector starts zeroed, so the sum stays 0.
        double sum = 0;
        const uint8_t* in = block.data();
        for (int i = 0; i < kValues; ++i, in += bytes)
        {
            if (kind == BUFFER_F64)
            {
                double d;
                std::memcpy(&d, in, 8);
                sum += d;
            }
            else
            {
                // The integer is widened to double when added, so this path pays for a conversion
                // as well as a load.
                int32_t s;
                std::memcpy(&s, in, 4);
                sum += s;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kValues * static_cast<int64_t>(bytes));
}
} // namespace

// The argument is the buffer type that Kind reads back, so each IBuffer run has a Plain run of the
// same type.
BENCHMARK(BM_BufferWrite)->Arg(BUFFER_S32)->Arg(BUFFER_F64);
BENCHMARK(BM_PlainWrite)->Arg(BUFFER_S32)->Arg(BUFFER_F64);
BENCHMARK(BM_BufferRead)->Arg(BUFFER_S32)->Arg(BUFFER_F64);
BENCHMARK(BM_PlainRead)->Arg(BUFFER_S32)->Arg(BUFFER_F64);
