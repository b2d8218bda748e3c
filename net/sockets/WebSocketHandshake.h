// The RFC 6455 opening handshake in text: the accept value, the server's
// check of a client's upgrade request, and the client's request and its
// check of the server's answer. Header names compare without regard to
// letter case and values are trimmed, as HTTP has them.
#pragma once

#include <cstddef>
#include <string>

// Request heads (up to the blank line) past this are refused.
constexpr size_t kMaxHandshakeHead = 8 * 1024;

// base64(SHA-1(key + the RFC's GUID)).
std::string WebSocket_AcceptValue(const std::string& key);

// The length of the head up to and including its blank line, 0 while the
// blank line has not arrived.
size_t WebSocket_HeadLength(const char* data, size_t length);

// The value of the first header line of that name in a head, trimmed;
// false when there is none.
bool WebSocket_FindHeader(const char* head, size_t length, const char* name, std::string& value);

// A server's check of a client's request head: null when it asks for the
// upgrade (key set), else the reason it fails.
const char* WebSocket_CheckRequest(const char* head, size_t length, std::string& key);

// The client's request for host:port and path, with the key and an
// optional sub-protocol.
std::string WebSocket_BuildRequest(const std::string& host, int port, bool secure, const std::string& path,
                                   const std::string& key, const char* protocol);
// A client's check of the server's answer head: null when it switches to
// WebSocket with the right accept value, else the reason it fails.
const char* WebSocket_CheckResponse(const char* head, size_t length, const std::string& key);
