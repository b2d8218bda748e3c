// The WebSocket URL that game code passes as the host of a connect:
// [ws:// | wss://]host[:port][/path]; without a scheme the socket's type
// decides whether it is secure.
#pragma once

#include <cstdint>
#include <string>

struct WebSocketUrl
{
    int32_t secure = 0;
    std::string host;
    uint16_t port = 0;
    std::string path = "/";

    // False when the text is no WebSocket URL: another scheme, an empty
    // host, a ':' without digits after it, a port above 65535, or other
    // text where the path must start.
    static bool Parse(const char* text, bool secureByDefault, WebSocketUrl& url);
};
