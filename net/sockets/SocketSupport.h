// Helpers of the socket layer: host name resolution, the console
// lines for socket errors, the network-debug hex dump, and waiting for a
// descriptor in poll(2).
#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <vector>

struct tagIConsole;

// "localhost" is 127.0.0.1, dotted text is taken as it is, other names go
// to the resolver (its first IPv4 address); false when there is none.
bool Socket_ResolveHost(const char* text, sockaddr_in& address);
// Every stream address of a host with the port, of either family, in the
// order a connect tries them: IPv6 and IPv4 take turns, IPv6 first, so a
// host of one family only is reached and a dead family costs one attempt.
// Empty when the host cannot be resolved.
std::vector<sockaddr_storage> Socket_ResolveStream(const char* text, uint16_t port);
// The address is in 127.0.0.0/8.
bool Socket_IsLoopback(const sockaddr_in& address);
// The dotted text of the address (16 bytes hold it).
void Socket_AddressText(const in_addr& address, char out[16]);
// The dotted text of a host; false when it cannot be resolved.
bool Socket_ResolveToText(const char* text, char out[16]);

// A console line naming the last socket error (errno), for the errors that
// have one.
void Socket_LogLastError();
// "-networkdebug" is on.
bool Socket_NetworkDebug();
// One line per 16 bytes: offset, the bytes in hex, then the letters and digits.
void Console_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t size);

// Waits up to timeoutMs for the events on the descriptor; the events that
// came (0 on time-out).
int Socket_Wait(int fd, short events, int32_t timeoutMs);
// Makes the descriptor non-blocking; false on failure.
bool Socket_SetNonBlocking(int fd);
