/*
 * Wraps the system's address, error and descriptor calls for the socket classes. Host names go to
 * a single IPv4 address for datagrams and dotted text, or to a list of candidates of both families
 * for stream connects. The remaining functions stand alone: they print diagnostics to the console,
 * wait on one descriptor or change its mode. They keep no state between calls.
 */
#include "net/sockets/SocketSupport.h"

#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <string>

bool Socket_ResolveHost(const char* text, sockaddr_in& address)
{
    // Cleared before any check, so the caller gets an IPv4 address with port 0 even on failure and
    // has to set the port itself.
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    if (text == nullptr || text[0] == '\0')
        return false;
    if (std::strcmp(text, "localhost") == 0)
        text = "127.0.0.1";
    // Tried before the resolver, so dotted text needs no name lookup.
    if (inet_pton(AF_INET, text, &address.sin_addr) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    if (getaddrinfo(text, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

std::vector<sockaddr_storage> Socket_ResolveStream(const char* text, uint16_t port)
{
    std::vector<sockaddr_storage> ordered;
    if (text == nullptr || text[0] == '\0')
        return ordered;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once for each type, and a
    // connect would try it repeatedly.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    const std::string service = std::to_string(port);
    addrinfo* found = nullptr;
    if (getaddrinfo(text, service.c_str(), &hints, &found) != 0)
        return ordered;
    std::vector<sockaddr_storage> families[2];
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET6 && entry->ai_family != AF_INET)
            continue;
        sockaddr_storage address{};
        std::memcpy(&address, entry->ai_addr, entry->ai_addrlen);
        // Index 0 holds IPv6 and index 1 IPv4; the merge below visits them in this order, which is
        // what puts IPv6 first.
        families[entry->ai_family == AF_INET6 ? 0 : 1].push_back(address);
    }
    freeaddrinfo(found);
    // Takes the i-th address of each family in turn and goes on with the longer list alone: IPv6 A
    // and B with IPv4 X come out as A, X, B.
    for (size_t i = 0; i < families[0].size() || i < families[1].size(); ++i)
        for (const std::vector<sockaddr_storage>& family : families)
            if (i < family.size())
                ordered.push_back(family[i]);
    return ordered;
}

bool Socket_IsLoopback(const sockaddr_in& address)
{
    return (ntohl(address.sin_addr.s_addr) >> 24) == 127;
}

void Socket_AddressText(const in_addr& address, char out[16])
{
    if (inet_ntop(AF_INET, &address, out, 16) == nullptr)
        out[0] = '\0';
}

bool Socket_ResolveToText(const char* text, char out[16])
{
    sockaddr_in address;
    // Emptied first, so a failed lookup leaves a valid empty string in the caller's array.
    out[0] = '\0';
    if (!Socket_ResolveHost(text, address))
        return false;
    Socket_AddressText(address.sin_addr, out);
    return true;
}

// Call it straight after the failing call, before anything else can change errno. A code that is
// not in the table prints nothing.
void Socket_LogLastError()
{
    struct ErrorText
    {
        int code;
        const char* text;
    };
    static const ErrorText kTexts[] = {
        {EINTR, "Error (EINTR): interrupted system call\n"},
        {EBADF, "Error (EBADF): bad file number\n"},
        {EACCES, "Error (EACCES): permission denied\n"},
        {EFAULT, "Error (EFAULT): bad address\n"},
        {EINVAL, "Error (EINVAL): invalid argument\n"},
        {EMFILE, "Error (EMFILE): too many open files\n"},
        {EWOULDBLOCK, "Error (EWOULDBLOCK): operation would block\n"},
        {EINPROGRESS, "Error (EINPROGRESS): operation now in progress\n"},
        {EALREADY, "Error (EALREADY): operation already in progress\n"},
        {ENOTSOCK, "Error (ENOTSOCK): socket operation on non-socket\n"},
        {EDESTADDRREQ, "Error (EDESTADDRREQ): destination address required\n"},
        {EMSGSIZE, "Error (EMSGSIZE): message too long\n"},
        {EPROTOTYPE, "Error (EPROTOTYPE): protocol wrong type for socket\n"},
        {ENOPROTOOPT, "Error (ENOPROTOOPT): protocol not available\n"},
        {EPROTONOSUPPORT, "Error (EPROTONOSUPPORT): protocol not supported\n"},
        {EOPNOTSUPP, "Error (EOPNOTSUPP): operation not supported on socket\n"},
        {ETIMEDOUT, "Error (ETIMEDOUT): Connection timed out.\n"},
        {ECONNREFUSED, "Error (ECONNREFUSED): Connection refused.\n"},
    };
    const int code = errno;
    for (const ErrorText& entry : kTexts)
    {
        if (entry.code == code)
        {
            g_pMainConsole->Output("%s", entry.text);
            return;
        }
    }
}

bool Socket_NetworkDebug()
{
    return g_RunnerSettings.networkDebug != 0;
}

void Console_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t size)
{
    for (int32_t offset = 0; offset < size; offset += 16)
    {
        // 112 bytes. A full line needs 94: 12 for the offset and its separator, 48 for hex, a tab,
        // 32 for the characters and the terminating zero.
        char line[16 * 3 + 16 * 2 + 32];
        int used = std::snprintf(line, sizeof line, "%08x :: ", offset);
        // The last line may be shorter: with 20 bytes the second line covers offsets 16 to 19.
        const int32_t end = offset + 16 < size ? offset + 16 : size;
        for (int32_t i = offset; i < end; ++i)
            used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " %02x", bytes[i]);
        used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), "\t");
        for (int32_t i = offset; i < end; ++i)
            used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " %c",
                                  std::isalnum(bytes[i]) ? bytes[i] : '.');
        console->Output("%s\n", line);
    }
}

// A negative time-out is treated as 0, since poll would wait without end on it. An interrupted
// wait starts over, and a failed poll returns 0 just like a time-out. The result can also hold
// POLLERR, POLLHUP or POLLNVAL, which poll reports without being asked.
int Socket_Wait(int fd, short events, int32_t timeoutMs)
{
    pollfd entry{fd, events, 0};
    int ready;
    do
        ready = poll(&entry, 1, timeoutMs < 0 ? 0 : timeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0 ? entry.revents : 0;
}

bool Socket_SetNonBlocking(int fd)
{
    // The current flags are read first so that setting the new one keeps the others.
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}
