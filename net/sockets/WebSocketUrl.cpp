/*
 * Splits a WebSocket address into security, host, port and path in one scan from left to right.
 * The result is reset to its defaults first, and a failed parse can leave it partly filled, so the
 * caller has to go by the return value.
 */
#include "net/sockets/WebSocketUrl.h"

#include <cstring>
#include <strings.h>

bool WebSocketUrl::Parse(const char* text, bool secureByDefault, WebSocketUrl& url)
{
    url = WebSocketUrl{};
    if (text == nullptr)
        return false;
    url.secure = secureByDefault ? 1 : 0;
    const char* host = text;
    const char* colon = std::strlen(text) >= 3 ? std::strstr(text, "://") : nullptr;
    if (colon != nullptr)
    {
        const std::string scheme(text, static_cast<size_t>(colon - text));
        if (strcasecmp(scheme.c_str(), "ws") == 0)
            url.secure = 0;
        else if (strcasecmp(scheme.c_str(), "wss") == 0)
            url.secure = 1;
        else
            return false;
        host = colon + 1;
        while (*host == '/')
            ++host;
    }
    const char* hostEnd = host + std::strcspn(host, ":/");
    if (hostEnd == host)
        return false;
    url.host.assign(host, hostEnd);
    const char* rest = hostEnd;
    if (*rest == ':')
    {
        ++rest;
        uint32_t port = 0;
        const char* digits = rest;
        while (*rest >= '0' && *rest <= '9')
        {
            port = port * 10 + static_cast<uint32_t>(*rest - '0');
            // Testing after each digit keeps the number from overflowing: it is at most 65535
            // before a step and so at most 655359 after it.
            if (port > 65535)
                return false;
            ++rest;
        }
        if (rest == digits)
            return false;
        url.port = static_cast<uint16_t>(port);
    }
    else
        url.port = url.secure ? 443 : 80;
    if (*rest == '\0')
        return true;
    if (*rest != '/')
        return false;
    // The path keeps its leading slash and whatever follows, a query included; without one the
    // default "/" stays.
    url.path = rest;
    return true;
}
