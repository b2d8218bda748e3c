// RFC 6455 frames: encoding one frame (masked by clients, unmasked by
// servers) and a reader that turns received bytes into whole messages and
// control frames, waiting for the rest of incomplete frames. Both the
// servers' side of a connection and the WebSocket client use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum WebSocketOpcode : uint8_t
{
    WS_OP_CONTINUATION = 0,
    WS_OP_TEXT = 1,
    WS_OP_BINARY = 2,
    WS_OP_CLOSE = 8,
    WS_OP_PING = 9,
    WS_OP_PONG = 10,
};

// Appends one frame with FIN set; a mask key masks the payload.
void WebSocket_EncodeFrame(std::vector<uint8_t>& out, uint8_t opcode, const uint8_t* payload, size_t length,
                           const uint8_t* maskKey);

// Close codes of RFC 6455 that the reader fails a connection with.
constexpr int32_t kWebSocketProtocolError = 1002;
constexpr int32_t kWebSocketInvalidData = 1007;
constexpr int32_t kWebSocketTooBig = 1009;

struct WebSocketEvent
{
    enum Kind
    {
        None,    // more bytes are needed
        Message, // a whole text or binary message
        Ping,
        Pong,
        Close,
        Error, // the connection must be closed; `error` says why
    };
    Kind kind = None;
    const uint8_t* data = nullptr; // valid until the next Feed or Next
    size_t length = 0;
    bool text = false;
    // A close frame's code (-1: it carried none); for an error, the code the
    // connection is closed with (1002, 1007 or 1009).
    int32_t closeCode = -1;
    const char* error = nullptr;
    uint8_t header = 0; // the first byte of the frame, for error lines
};

class WebSocketReader
{
public:
    // Servers require masked frames from clients; clients refuse them.
    explicit WebSocketReader(bool expectMasked) : m_expectMasked(expectMasked) {}

    void Feed(const uint8_t* bytes, size_t length);
    WebSocketEvent Next();
    // The bytes received but not yet read into events.
    size_t Buffered() const { return m_pending.size() - m_offset; }
    // All it holds: unread bytes and the fragments of an unfinished message.
    size_t Held() const { return Buffered() + m_assembly.size(); }

private:
    WebSocketEvent Fail(const char* reason, uint8_t header, int32_t code = kWebSocketProtocolError);
    // A whole message; text that is not UTF-8 fails the connection.
    WebSocketEvent Whole(const uint8_t* data, size_t length, bool text, uint8_t header);

    bool m_expectMasked;
    bool m_failed = false;
    std::vector<uint8_t> m_pending;
    size_t m_offset = 0;
    std::vector<uint8_t> m_assembly;
    bool m_assembling = false;
    bool m_assemblyText = false;
};
