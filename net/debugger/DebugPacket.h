// The debugger link's packet encodings: a bounded reader over one request
// (every count, offset and text length is checked against the bytes that
// are there) and the growing reply writer. Integers are little-endian; a
// text is a u32 byte count that includes the terminating zero, then the
// bytes with that zero.
#pragma once

#include "net/sockets/EngineProtocol.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDebugRequestHeader = kDebuggerPacketMinimum;
constexpr uint32_t kDebugReplyHeader = 12;

class DebugPacketReader
{
public:
    DebugPacketReader(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    // Each read fails (and marks the reader failed) when the bytes run out.
    bool U32(uint32_t& out);
    bool S32(int32_t& out);
    bool U64(uint64_t& out);
    bool F64(double& out);
    bool Text(std::string& out);
    bool Skip(size_t count);
    bool Bytes(void* out, size_t count) { return Take(out, count); }
    // A count of items that each take at least itemBytes: refused when the
    // rest of the packet cannot hold that many.
    bool Count(uint32_t& out, size_t itemBytes);

    bool Failed() const { return m_failed; }
    size_t Left() const { return m_length - m_offset; }

private:
    bool Take(void* out, size_t count);
    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_offset = 0;
    bool m_failed = false;
};

class DebugPacketWriter
{
public:
    explicit DebugPacketWriter(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    void U16(uint16_t value) { Put(&value, 2); }
    void U32(uint32_t value) { Put(&value, 4); }
    void S32(int32_t value) { Put(&value, 4); }
    void U64(uint64_t value) { Put(&value, 8); }
    void F32(float value) { Put(&value, 4); }
    void F64(double value) { Put(&value, 8); }
    void Bytes(const void* bytes, size_t count) { Put(bytes, count); }
    // A missing text is written as "<null>".
    void Text(const char* text);
    // Reserves a u32 written later by Patch.
    size_t Reserve();
    void Patch(size_t at, uint32_t value);
    size_t Size() const { return m_bytes.size(); }

private:
    void Put(const void* bytes, size_t count);
    std::vector<uint8_t>& m_bytes;
};
