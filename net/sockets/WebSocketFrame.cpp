/*
 * Writes single frames and turns a received byte stream back into messages and control frames.
 * Feed appends to m_pending and Next parses from m_offset, returning None until a frame is whole,
 * so callers repeat Next after each Feed. Unfragmented payloads are handed out in place and
 * fragmented ones from m_assembly, which is why an event's data does not outlive the next call.
 * After the first error the reader stays failed and yields nothing more.
 */
#include "net/sockets/WebSocketFrame.h"

#include "base/encoding/Utf8.h"
#include "net/sockets/EngineProtocol.h"

namespace
{
constexpr uint8_t kFin = 0x80;
constexpr uint8_t kMaskBit = 0x80;
constexpr size_t kMaxControlPayload = 125;

// Opcodes 8 to 10 carry the 0x08 bit; continuation, text and binary do not.
bool IsControl(uint8_t opcode)
{
    return (opcode & 0x08) != 0;
}
} // namespace

// Appends behind whatever out holds, so payload must not point into out itself.
void WebSocket_EncodeFrame(std::vector<uint8_t>& out, uint8_t opcode, const uint8_t* payload, size_t length,
                           const uint8_t* maskKey)
{
    out.push_back(static_cast<uint8_t>(kFin | (opcode & 0x0F)));
    const uint8_t mask = maskKey != nullptr ? kMaskBit : 0;
    // The shortest length form is chosen: 5 fits the second byte, 300 becomes 126, 01, 2C, and
    // 65536 becomes 127 with eight bytes, high byte first.
    if (length <= 125)
        out.push_back(static_cast<uint8_t>(mask | length));
    else if (length <= 0xFFFF)
    {
        out.push_back(static_cast<uint8_t>(mask | 126));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(length));
    }
    else
    {
        out.push_back(static_cast<uint8_t>(mask | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(length) >> shift));
    }
    if (maskKey != nullptr)
        out.insert(out.end(), maskKey, maskKey + 4);
    const size_t start = out.size();
    out.insert(out.end(), payload, payload + length);
    if (maskKey != nullptr)
        for (size_t i = 0; i < length; ++i)
            out[start + i] ^= maskKey[i & 3];
}

void WebSocketReader::Feed(const uint8_t* bytes, size_t length)
{
    if (m_failed || length == 0)
        return;
    // Read bytes go before new ones are kept.
    if (m_offset > 0)
    {
        // Moves the unread bytes to the front, which ends the life of data pointers from earlier
        // events.
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_offset));
        m_offset = 0;
    }
    m_pending.insert(m_pending.end(), bytes, bytes + length);
}

WebSocketEvent WebSocketReader::Fail(const char* reason, uint8_t header, int32_t code)
{
    m_failed = true;
    WebSocketEvent event;
    event.kind = WebSocketEvent::Error;
    event.error = reason;
    event.header = header;
    event.closeCode = code;
    return event;
}

WebSocketEvent WebSocketReader::Whole(const uint8_t* data, size_t length, bool text, uint8_t header)
{
    // Checked on the whole message, since a character may be split between two fragments.
    if (text && !Utf8_IsValid(data, length))
        return Fail("text message that is not UTF-8", header, kWebSocketInvalidData);
    WebSocketEvent event;
    event.kind = WebSocketEvent::Message;
    event.header = header;
    event.data = data;
    event.length = length;
    event.text = text;
    return event;
}

WebSocketEvent WebSocketReader::Next()
{
    while (!m_failed)
    {
        const uint8_t* frame = m_pending.data() + m_offset;
        const size_t available = m_pending.size() - m_offset;
        // Each early return leaves m_offset alone, so the header is parsed again from its start
        // when more bytes have come.
        if (available < 2)
            return {};
        const uint8_t header = frame[0];
        const uint8_t opcode = header & 0x0F;
        const bool fin = (header & kFin) != 0;
        const bool masked = (frame[1] & kMaskBit) != 0;
        uint64_t length = frame[1] & 0x7F;
        size_t used = 2;
        if (length == 126)
        {
            if (available < 4)
                return {};
            length = (uint64_t{frame[2]} << 8) | frame[3];
            used = 4;
        }
        else if (length == 127)
        {
            if (available < 10)
                return {};
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | frame[2 + i];
            used = 10;
        }
        if (opcode != WS_OP_CONTINUATION && opcode != WS_OP_TEXT && opcode != WS_OP_BINARY && opcode != WS_OP_CLOSE &&
            opcode != WS_OP_PING && opcode != WS_OP_PONG)
            return Fail("unknown opcode", header);
        if (masked != m_expectMasked)
            return Fail(m_expectMasked ? "unmasked frame from a client" : "masked frame from a server", header);
        // Control frames may not be fragmented, and their limit of 125 also rules out both
        // extended length forms.
        if (IsControl(opcode) && (!fin || length > kMaxControlPayload))
            return Fail("malformed control frame", header);
        const uint64_t assembled = m_assembling && opcode == WS_OP_CONTINUATION ? m_assembly.size() : 0;
        // The length alone is tested first, so the 64-bit sum after it cannot wrap. A large claim
        // is refused before its payload arrives or room is reserved.
        if (length > kMaxMessageBytes || assembled + length > kMaxMessageBytes)
            return Fail("message larger than 16 MB", header, kWebSocketTooBig);
        const uint8_t* key = masked ? frame + used : nullptr;
        used += masked ? 4 : 0;
        if (available < used + length)
        {
            // The frame's room at once: what it holds stays what it needs.
            m_pending.reserve(m_offset + used + static_cast<size_t>(length));
            return {};
        }

        uint8_t* payload = m_pending.data() + m_offset + used;
        // Unmasks in place. This happens once per frame, because the frame is complete here and
        // m_offset passes it right after.
        if (key != nullptr)
            for (uint64_t i = 0; i < length; ++i)
                payload[i] ^= key[i & 3];
        m_offset += used + static_cast<size_t>(length);

        WebSocketEvent event;
        event.header = header;
        event.data = payload;
        event.length = static_cast<size_t>(length);
        switch (opcode)
        {
        case WS_OP_PING:
            // Control frames may come between fragments; they return without touching m_assembly,
            // and the message goes on afterwards.
            event.kind = WebSocketEvent::Ping;
            return event;
        case WS_OP_PONG:
            event.kind = WebSocketEvent::Pong;
            return event;
        case WS_OP_CLOSE:
            event.kind = WebSocketEvent::Close;
            if (length >= 2)
                event.closeCode = (payload[0] << 8) | payload[1];
            return event;
        case WS_OP_CONTINUATION:
            if (!m_assembling)
                return Fail("continuation without a message", header);
            m_assembly.insert(m_assembly.end(), payload, payload + length);
            if (!fin)
                continue;
            // Only the flag is cleared, as the event returned next points into m_assembly. The
            // bytes stay until the next fragmented message replaces them.
            m_assembling = false;
            return Whole(m_assembly.data(), m_assembly.size(), m_assemblyText, header);
        // Only text and binary get here, as the opcode check above has refused the rest.
        default:
            if (m_assembling)
                return Fail("new message inside a fragmented one", header);
            if (!fin)
            {
                m_assembling = true;
                m_assemblyText = opcode == WS_OP_TEXT;
                m_assembly.assign(payload, payload + length);
                continue;
            }
            return Whole(payload, event.length, opcode == WS_OP_TEXT, header);
        }
    }
    return {};
}
