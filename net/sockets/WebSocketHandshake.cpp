/*
 * Builds and checks the two HTTP heads that open a WebSocket connection, working on text in memory
 * without touching a socket. A receiver gathers bytes until WebSocket_HeadLength finds the blank
 * line, then runs the check for its side over that head; both checks read the header lines through
 * ForEachHeader. The key ties the two heads together: the request carries it, the server answers
 * with its hash, and WebSocket_CheckResponse computes the hash again to compare. The checks return
 * fixed texts as reasons, so nothing has to be freed.
 */
#include "net/sockets/WebSocketHandshake.h"

#include "base/encoding/Base64.h"
#include "base/encoding/Sha1.h"

#include <cstring>
#include <strings.h>

namespace
{
constexpr char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

std::string Trim(const char* begin, const char* end)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    return std::string(begin, end);
}

// Whether the comma-separated list holds the token, letter case ignored.
bool ListHas(const std::string& list, const char* token)
{
    size_t start = 0;
    // The <= lets an empty last item be looked at too; after the last item start is past the size,
    // which ends the loop. For "keep-alive, Upgrade" the comma cuts out "keep-alive" and "
    // Upgrade", whose space Trim removes before the comparison.
    while (start <= list.size())
    {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (strcasecmp(Trim(list.data() + start, list.data() + end).c_str(), token) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The first line of a head (without its end).
std::string FirstLine(const char* head, size_t length)
{
    const char* end = static_cast<const char*>(std::memchr(head, '\n', length));
    std::string line(head, end != nullptr ? static_cast<size_t>(end - head) : length);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
} // namespace

std::string WebSocket_AcceptValue(const std::string& key)
{
    Sha1Context sha;
    Sha1_Reset(&sha);
    Sha1_Input(&sha, key.data(), static_cast<uint32_t>(key.size()));
    // sizeof counts the array's terminating zero, which must stay out of the hash.
    Sha1_Input(&sha, kGuid, sizeof kGuid - 1);
    Sha1_Result(&sha);
    uint8_t digest[20];
    // The five 32-bit words are written high byte first, the order SHA-1 defines for its digest:
    // word 1 fills digest[4] to digest[7], starting with its top eight bits.
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            digest[i * 4 + b] = static_cast<uint8_t>(sha.digest[i] >> (24 - 8 * b));
    // The 20 digest bytes become 28 base64 characters, which fit here together with a terminating
    // zero.
    char text[32];
    Base64_Encode(digest, sizeof digest, text, sizeof text);
    return text;
}

size_t WebSocket_HeadLength(const char* data, size_t length)
{
    for (size_t i = 0; i + 1 < length; ++i)
    {
        if (data[i] != '\n')
            continue;
        if (data[i + 1] == '\n')
            return i + 2;
        // Bare and CR LF line ends both count, also mixed. In "A\r\n\r\n" the line feed at index 2
        // is followed by "\r\n", so the result is 5, one past the blank line.
        if (i + 2 < length && data[i + 1] == '\r' && data[i + 2] == '\n')
            return i + 3;
    }
    return 0;
}

namespace
{
// Calls visit(name, value) for each header line of the head, in order, with
// both trimmed, until it returns false.
template <typename Visit>
void ForEachHeader(const char* head, size_t length, Visit visit)
{
    const char* end = head + length;
    const char* line = head;
    while (line < end)
    {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        const char* colon = static_cast<const char*>(std::memchr(line, ':', static_cast<size_t>(lineEnd - line)));
        // A line without a colon is passed over, which is how a plain request or status line goes
        // by. A request line whose path holds a colon does reach visit, with the text before the
        // colon as its name. The first colon splits, so "Host: a:80" gives the value "a:80".
        if (colon != nullptr && !visit(Trim(line, colon), Trim(colon + 1, lineEnd)))
            return;
        line = lineEnd;
        while (line < end && (*line == '\r' || *line == '\n'))
            ++line;
    }
}
} // namespace

bool WebSocket_FindHeader(const char* head, size_t length, const char* name, std::string& value)
{
    bool found = false;
    ForEachHeader(head, length, [&](const std::string& field, const std::string& text) {
        found = strcasecmp(field.c_str(), name) == 0;
        if (found)
            value = text;
        return !found;
    });
    return found;
}

const char* WebSocket_CheckRequest(const char* head, size_t length, std::string& key)
{
    // The head need not end in a zero, so its length is tested before the bytes are compared.
    if (length < 4 || std::strncmp(head, "GET", 3) != 0)
        return "first packet isn't a HTTP request";
    // The lines are checked in the order they came: the first that fails
    // names the reason; a later key line replaces an earlier one.
    const char* reason = nullptr;
    bool hasUpgrade = false;
    bool hasConnection = false;
    key.clear();
    ForEachHeader(head, length, [&](const std::string& field, const std::string& value) {
        if (strcasecmp(field.c_str(), "Upgrade") == 0) {
            // Nine characters are compared, so a value that goes on after the word, such as
            // "websocket/13", passes too; WebSocket_CheckResponse compares the whole value.
            hasUpgrade = strncasecmp(value.c_str(), "websocket", 9) == 0;
            reason = hasUpgrade ? nullptr : "'Upgrade' is not 'websocket'";
        } else if (strcasecmp(field.c_str(), "Connection") == 0) {
            hasConnection = ListHas(value, "Upgrade");
            reason = hasConnection ? nullptr : "'Connection' does not contain 'Upgrade'";
        } else if (strcasecmp(field.c_str(), "Sec-WebSocket-Key") == 0)
            key = value;
        return reason == nullptr;
    });
    if (reason != nullptr)
        return reason;
    if (key.empty())
        return "'Sec-WebSocket-Key' was not sent";
    if (!hasConnection)
        return "'Connection' was not sent";
    if (!hasUpgrade)
        return "'Upgrade' was not sent";
    return nullptr;
}

std::string WebSocket_BuildRequest(const std::string& host, int port, bool secure, const std::string& path,
                                   const std::string& key, const char* protocol)
{
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host;
    if (port != (secure ? 443 : 80))
        request += ":" + std::to_string(port);
    request += "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
               "\r\nSec-WebSocket-Version: 13\r\n";
    if (protocol != nullptr && protocol[0] != '\0')
        request += std::string("Sec-WebSocket-Protocol: ") + protocol + "\r\n";
    return request + "\r\n";
}

const char* WebSocket_CheckResponse(const char* head, size_t length, const std::string& key)
{
    const std::string status = FirstLine(head, length);
    // The second compare starts at offset 9, which std::string accepts without throwing when the
    // line has at least nine characters; the first compare has proved that by then.
    if (status.compare(0, 9, "HTTP/1.1 ") != 0 || status.compare(9, 3, "101") != 0)
        return "the server did not switch protocols";
    std::string value;
    if (!WebSocket_FindHeader(head, length, "Upgrade", value) || strcasecmp(value.c_str(), "websocket") != 0)
        return "'Upgrade' is not 'websocket'";
    if (!WebSocket_FindHeader(head, length, "Connection", value) || !ListHas(value, "Upgrade"))
        return "'Connection' does not contain 'Upgrade'";
    if (!WebSocket_FindHeader(head, length, "Sec-WebSocket-Accept", value) || value != WebSocket_AcceptValue(key))
        return "wrong 'Sec-WebSocket-Accept'";
    return nullptr;
}
