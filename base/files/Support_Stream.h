// CStream: a growable block of bytes with a position, little-endian writers
// and readers of integers, doubles and length-prefixed strings, and an
// upper-case hexadecimal text form. Reads never fail: at or past the end
// (or before the start) they give 0, null or fewer bytes.
#pragma once

#include <cstdint>

class CStream
{
public:
    // size = capacity bytes (allocated, cleared), position 0.
    explicit CStream(int64_t capacity = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Bytes written: 0 for null data, a length <= 0 or a position before the start.
    int64_t WriteBytes(const void* data, int64_t length);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteDouble(double value);
    // A 32-bit byte length (0 for null), then the bytes, no terminator.
    void WriteString(const char* text);

    // Copies at most the bytes left before the end; the number copied.
    int64_t ReadBytes(void* destination, int64_t length);
    // Fewer bytes than the width left give their low bytes.
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadDouble();
    // Null for length 0; else a new zero-filled memory-managed block holding
    // as many of the string's bytes as remain (MemoryManager::Free it).
    char* ReadString();

    // origin 0 start, 1 current, 2 end; no clamping. The new position.
    int64_t Seek(int64_t offset, int origin);
    // A new memory-managed text of two digits per byte before the position;
    // null when the position is 0 or less.
    char* ToHexText() const;
    // Replaces the data with the bytes of the text's leading run of complete
    // hexadecimal digit pairs (either case); position 0. An empty text
    // changes nothing.
    void FromHexText(const char* text);

    int64_t Size() const { return m_size; }
    int64_t Position() const { return m_position; }
    const uint8_t* Data() const { return m_pData; }
    int64_t Remaining() const { return m_position >= 0 && m_position < m_size ? m_size - m_position : 0; }

private:
    bool Reserve(int64_t needed);
    uint64_t ReadUnsigned(int width);

    int64_t m_size = 0;
    int64_t m_position = 0;
    uint8_t* m_pData = nullptr;
};

// The value of one hexadecimal digit, or -1.
int Stream_HexDigit(char c);
