// The byte stream behind the data-structure text: little-endian integers,
// doubles and length-prefixed texts, carried as upper-case hexadecimal text.
// Reads never fail: past the end they give 0, null or fewer bytes.
#pragma once

#include <cstdint>

class DsTextStream
{
public:
    DsTextStream() = default;
    ~DsTextStream();
    DsTextStream(const DsTextStream&) = delete;
    DsTextStream& operator=(const DsTextStream&) = delete;

    void WriteInt32(int32_t v);
    void WriteInt64(int64_t v);
    void WriteReal(double d);
    // A 32-bit byte length (0 for null), then the bytes, no terminator.
    void WriteString(const char* text);
    // A new memory-managed text of two digits per byte written so far; null
    // when nothing was written.
    char* ToHex() const;

    // Replaces the data with the bytes of the text's leading run of
    // hexadecimal digit pairs (either case); position 0.
    void FromHex(const char* text);
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadReal();
    // Null for length 0; else a new zero-filled memory-managed block holding
    // as many of the text's bytes as remain.
    char* ReadString();

    int64_t Remaining() const { return m_position < m_size ? m_size - m_position : 0; }
    // Abandons the rest of the stream: every later read sees its end.
    void SkipToEnd() { m_position = m_size; }

private:
    void Reserve(int64_t needed);
    void WriteBytes(const void* data, int64_t length);
    // Little-endian, width bytes; fewer bytes left give their low bytes.
    uint64_t ReadUnsigned(int width);

    uint8_t* m_pData = nullptr;
    int64_t m_size = 0;
    int64_t m_position = 0;
};

// The value of one hexadecimal digit, or -1.
int DsText_HexDigit(char c);
