// A bounded reader over the bytes of a saved game. Saves come from disk and
// may be damaged or hostile: every read checks the bytes left, every count is
// checked against the bytes its items need and a fixed limit, and the first
// failure is kept with its reason and where it happened. After a failure
// every read gives zero, so a parser may run on and check Ok() at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class IBuffer;

class SaveReader
{
public:
    SaveReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // The buffer's bytes from its position to its end (a script may have
    // filled a fixed buffer without moving its used size).
    explicit SaveReader(const IBuffer& buffer);

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_size - m_position; }
    // Names the part being read in failure reasons.
    void SetPart(const char* part) { m_part = part; }
    // Keeps the first failure: "<part>: <reason> at byte <position>".
    void Fail(const char* reason);

    uint8_t U8() { return Take<uint8_t>(); }
    int16_t I16() { return Take<int16_t>(); }
    int32_t I32() { return Take<int32_t>(); }
    uint32_t U32() { return Take<uint32_t>(); }
    uint64_t U64() { return Take<uint64_t>(); }
    float F32() { return Take<float>(); }
    double F64() { return Take<double>(); }
    // Raw bytes into out; zeros after a failure.
    bool Block(void* out, size_t bytes) { return bytes == 0 ? Ok() : TakeBytes(out, bytes); }
    // An int32 flag: any value but 0 is true.
    bool Flag() { return I32() != 0; }
    // The NUL-terminated text at the position, without its NUL; empty after
    // a failure (also when it has no NUL before the end).
    std::string_view Text();
    // An int32 count of items that each take at least minItemBytes: fails
    // when it is negative, above limit or needs more bytes than are left.
    int32_t Count(size_t minItemBytes, int32_t limit, const char* what);

private:
    bool TakeBytes(void* out, size_t bytes);
    template <typename T>
    T Take()
    {
        T v;
        TakeBytes(&v, sizeof v);
        return v;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    const char* m_part = "save";
    std::string m_error;
};

// The text that stands for an absent text (a null text pointer).
constexpr std::string_view kSaveAbsentText = "\x04";
