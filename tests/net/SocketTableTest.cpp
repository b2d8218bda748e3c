// The socket table and the network builtins' checks, and the pieces of the
// wire formats that need no peer: packet scanning, WebSocket URLs, frames
// and the accept value.
#include "base/console/Console.h"
#include "net/sockets/SocketSupport.h"
#include "net/sockets/WebSocketFrame.h"
#include "net/sockets/WebSocketHandshake.h"
#include "net/sockets/WebSocketUrl.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/CapturingConsole.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace
{
// Adds nothing to NetworkFixture and only gives these tests their own suite name. Several of them
// count on an empty table at the start: the first socket created gets id 0.
class SocketTable : public NetworkFixture
{
};
} // namespace

TEST_F(SocketTable, The1025thSocketIsRefusedAndAFreedIdIsReused)
{
    // Fills the whole table. Ids are handed out from 0 upward without gaps, so the i-th call has
    // to return i, and the first mismatch stops the test before the checks that need a full table.
    for (int32_t i = 0; i < kMaxSockets; ++i)
        ASSERT_EQ(Call("network_create_socket", {Num(0)}), i);
    EXPECT_EQ(ReportedError([&] { Call("network_create_socket", {Num(0)}); }), "Cannot allocate any more sockets");
    // The check above sees only the message, so the call is made again for its result. Starting at
    // 0 makes sure that the -1 really comes from the builtin.
    double refused = 0;
    EXPECT_TRUE(RaisedWhileSilenced([&] { refused = Call("network_create_socket", {Num(0)}); }));
    EXPECT_EQ(refused, -1);
    // In a full table the freed slot is the only one left, so the next create must return exactly
    // 517. An id kept by a script can therefore later name a different socket.
    Call("network_destroy", {Num(517)});
    EXPECT_EQ(Call("network_create_socket", {Num(0)}), 517);
}

TEST_F(SocketTable, AServerTakesAtMost1014Clients)
{
    // Port 0 lets the system choose a free one. The three counts sit on the edges of the range:
    // 1014 is taken, while 1015 and 0 are each refused with their own message.
    EXPECT_GE(Call("network_create_server", {Num(0), Num(0), Num(1014)}), 0);
    EXPECT_EQ(ReportedError([&] { Call("network_create_server", {Num(0), Num(0), Num(1015)}); }),
              "Maximum number of clients for server must be less than 1014 on this platform");
    EXPECT_EQ(ReportedError([&] { Call("network_create_server", {Num(0), Num(0), Num(0)}); }),
              "Maximum number of clients for server cannot be less than 1");
    // The client count of 2 is valid here, so the refusal can only come from the type.
    EXPECT_EQ(ReportedError([&] { Call("network_create_server", {Num(7), Num(0), Num(2)}); }),
              "Error: WSS not yet implemented");
}

TEST_F(SocketTable, DestroyingAnIdOutsideTheTableIsLogged)
{
    // A bystander, looked up again at the end to show that the bad ids below did not free it.
    const double id = Call("network_create_socket", {Num(0)});
    ConsoleCapture console(g_pMainConsole);
    Call("network_destroy", {Num(5000)});
    Call("network_destroy", {Num(-1)});
    // 900 lies inside the table but is unused. Only ids outside the table are logged, so the
    // expected text has lines for 5000 and -1 and none for this one.
    Call("network_destroy", {Num(900)});
    EXPECT_EQ(console.Text(), "FreeSocket: Specified socket 5000 invalid\nFreeSocket: Specified socket -1 invalid\n");
    EXPECT_NE(Socket_GetSlot(static_cast<int32_t>(id)), nullptr);
}

TEST_F(SocketTable, OptionErrorsOfSendRawAndSetConfig)
{
    const double tcp = Call("network_create_socket", {Num(0)});
    const double server = Call("network_create_server", {Num(0), Num(0), Num(2)});
    ASSERT_GE(server, 0);
    const double buffer = BufferOf("abc");
    struct Case
    {
        const char* name;
        std::vector<TestValue> args;
        const char* message;
    };
    // For network_send_raw the options act as bits: 1 is binary, 2 is text, and 3 asks for both at
    // once, which is refused on any socket type's behalf before the type matters. 4 is no known
    // option. 1 and 2 alone are valid, but not on the plain TCP socket used here. The cases with
    // "Illegal argument count" each pass one argument too few.
    const Case cases[] = {
        {"network_send_raw", {Num(tcp), Num(buffer), Num(3), Num(3)},
         "network_send_raw() - Invalid combined use of network_send_binary and network_send_text"},
        {"network_send_raw", {Num(tcp), Num(buffer), Num(3), Num(4)}, "network_send_raw() - Invalid 'options' parameter"},
        {"network_send_raw", {Num(tcp), Num(buffer), Num(3), Num(1)},
         "network_send_raw() - Invalid use of network_send_binary option with non-WebSocket socket"},
        {"network_send_raw", {Num(tcp), Num(buffer), Num(3), Num(2)},
         "network_send_raw() - Invalid use of network_send_text option with non-WebSocket socket"},
        {"network_set_config", {Num(2), Num(server)}, "unable to enable reliable UDP on a server it must be a socket"},
        {"network_set_config", {Num(3), Num(server)}, "unable to disable reliable UDP on a server it must be a socket"},
        {"network_set_config", {Num(5), Num(server), Str("chat")},
         "unable to set WS Protocol on a server it must be a socket"},
        {"network_set_config", {Num(9)}, "network_set_config : unknown parameter"},
        {"network_connect", {Num(tcp), Str("127.0.0.1")}, "Illegal argument count"},
        {"network_connect", {Num(77), Str("127.0.0.1"), Num(1)}, "Illegal socket index"},
        {"network_send_packet", {Num(tcp), Num(buffer)}, "Illegal argument count"},
        {"network_send_udp", {Num(tcp), Str("127.0.0.1"), Num(1), Num(buffer)}, "Illegal argument count"},
        {"network_send_broadcast", {Num(tcp), Num(1), Num(buffer)}, "Illegal argument count"},
        {"network_send_broadcast", {Num(tcp), Num(1), Num(999), Num(3)}, "Illegal Buffer ID"},
        {"network_create_socket", {Num(2)}, "Error: Bluetooth not yet implemented"},
    };
    for (const Case& c : cases)
    {
        // Calls the builtin through the function table with the exact argument count of the case.
        // A failed ASSERT_TRUE in here leaves only the lambda, so an unknown name also shows up
        // below as a message that does not match.
        std::string message = ReportedError([&] {
            int32_t id = -1;
            ASSERT_TRUE(Function_Find(c.name, id));
            TestValue result = Undefined();
            std::vector<RValue> raw;
            for (const TestValue& a : c.args)
                raw.push_back(a.v);
            // One spare element behind the arguments, so a builtin that looks at the slot after
            // the last one still reads inside the vector. The count passed on stays that of the
            // case, which keeps the argument count checks honest.
            raw.resize(raw.size() + 1);
            g_pCurrentBuiltinName = g_pBuiltinFunctions[id].name;
            g_pBuiltinFunctions[id].function(result.v, nullptr, nullptr, static_cast<int>(c.args.size()), raw.data());
        });
        EXPECT_EQ(message, c.message) << c.name;
    }
    // Unused ids and unknown buffers fail quietly.
    EXPECT_EQ(ReportedError([&] { EXPECT_EQ(Call("network_send_packet", {Num(600), Num(buffer), Num(3)}), -1); }), "");
    // The inner check wants -1 and the outer one wants no error text. The same buffer id 999 does
    // raise "Illegal Buffer ID" from network_send_broadcast above, so the two builtins differ on
    // purpose in this table.
    EXPECT_EQ(ReportedError([&] { EXPECT_EQ(Call("network_send_packet", {Num(tcp), Num(999), Num(3)}), -1); }), "");
    // Settings that are no errors.
    EXPECT_EQ(Call("network_set_config", {Num(0), Num(1234)}), 0);
    // Setting 0 lands in a global rather than in a socket, which is why its call names no socket
    // id.
    EXPECT_EQ(g_network_connect_timeout_ms, 1234);
    // The same setting 5 that was refused for the server above is accepted for a socket and stored
    // in it.
    EXPECT_EQ(Call("network_set_config", {Num(5), Num(tcp), Str("chat")}), 0);
    EXPECT_EQ(Socket_SlotSocket(static_cast<int32_t>(tcp))->webSocketProtocol, "chat");
    BufferManager_Free(static_cast<int32_t>(buffer));
}

// A port another socket holds: the bind is retried with SO_REUSEADDR, and
// both failures are told.
TEST_F(SocketTable, ABindToATakenPortIsRetriedWithAddressReuseAndLogged)
{
    // The type is what the builtin takes and the kind is what the system call takes. They must
    // name the same protocol, because TCP and UDP ports are separate and a mismatch would cause no
    // conflict.
    struct Case
    {
        int type;
        int kind;
    };
    for (const Case c : {Case{0, SOCK_STREAM}, Case{1, SOCK_DGRAM}}) {
        const int holder = socket(AF_INET, c.kind, 0);
        // The port stays 0, so the system picks a free one at the bind, and getsockname then reads
        // back which one it was. This avoids a fixed port that another process might hold.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
        // Only a stream socket can listen. A listening holder that never set SO_REUSEADDR itself
        // keeps its port even from a socket that sets it, so the retry has to fail too.
        if (c.kind == SOCK_STREAM)
            listen(holder, 1);
        ConsoleCapture console(g_pMainConsole);
        EXPECT_EQ(Call("network_create_socket_ext", {Num(c.type), Num(ntohs(address.sin_port))}), -1) << c.type;
        char expected[160];
        // %8x pads with spaces, not zeros: on Linux EADDRINUSE is 98, hex 62, and prints as "0x"
        // followed by six spaces and "62". There is no line break after "retrying...", so the
        // second error continues on that line. The whole text is 131 characters then and fits the
        // buffer.
        std::snprintf(expected, sizeof expected,
                      "Error (0x%8x): Can't bind port\nSetting SO_REUSEADDR and retrying..."
                      "Error (0x%8x): Can't bind port even with SO_REUSEADDR\n",
                      EADDRINUSE, EADDRINUSE);
        EXPECT_EQ(console.Text(), expected) << c.type;
        close(holder);
    }
    // A failed bind must give its slot back. Otherwise each failed attempt would use up an id.
    EXPECT_EQ(Socket_GetSlot(0), nullptr);
}

TEST_F(SocketTable, LocalhostAndDottedAddressesResolveAsTheyAre)
{
    EXPECT_EQ(Text("network_resolve", {Str("localhost")}), "127.0.0.1");
    // The broadcast address has the same 32 bits as INADDR_NONE, the error value of inet_addr, so
    // a resolver that took that value for a failure would lose this valid address.
    EXPECT_EQ(Text("network_resolve", {Str("255.255.255.255")}), "255.255.255.255");
    // The .invalid domain is reserved and never resolves. Failure is told by an empty string.
    EXPECT_EQ(Text("network_resolve", {Str("no-such-host.invalid")}), "");
}

TEST(EnginePackets, HeadersAreScannedWithTheirLengthsChecked)
{
    // The length is that of the whole packet, header included, and is 0 for every result other
    // than Packet.
    struct Case
    {
        std::string bytes;
        PacketScan scan;
        size_t length;
    };
    // The header takes 12 bytes, so a payload of 4 gives 16. The second case declares 100 but
    // carries 2 bytes and still scans as a Packet of 112: the result vouches for the header, not
    // for the payload having arrived. A declared 0xFFFFFFFF plus 12 would wrap to 11 in 32 bits,
    // so it must be refused. Two bytes that match the start of a header wait for more, while "hi",
    // just as short, is Raw at once.
    const Case cases[] = {
        {EnginePacket("abcd", 4), PacketScan::Packet, 16},
        {EnginePacket("ab", 100), PacketScan::Packet, 112}, // more to come
        {EnginePacket("", 0), PacketScan::Invalid, 0},
        {EnginePacket("", 0xFFFFFFFFu), PacketScan::Invalid, 0},
        {EnginePacket("", kMaxMessageBytes + 1), PacketScan::Invalid, 0},
        {EnginePacket("", 0).substr(0, 7), PacketScan::NeedMore, 0},
        {std::string("\xde\xc0", 2), PacketScan::NeedMore, 0},
        {"hello world, plain", PacketScan::Raw, 0},
        {"hi", PacketScan::Raw, 0},
    };
    for (const Case& c : cases)
    {
        size_t length = 0;
        EXPECT_EQ(Engine_ScanPacket(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), length), c.scan)
            << Hex(c.bytes);
        EXPECT_EQ(length, c.length) << Hex(c.bytes);
    }
}

TEST(WebSocketUrls, ParseIntoSchemeHostPortAndPath)
{
    struct Case
    {
        const char* text;
        // Counts only when the text has no scheme of its own; it then also chooses the default
        // port.
        bool secureByDefault;
        bool parses;
        int secure;
        const char* host;
        int port;
        const char* path;
    };
    // Without a port the scheme decides, 80 for ws and 443 for wss, and the query stays part of
    // the path. The rejected ones have a foreign scheme, no host, a colon without a port, a port
    // above 65535, or text stuck to the port.
    const Case cases[] = {
        {"ws://example.test", false, true, 0, "example.test", 80, "/"},
        {"wss://example.test:9000/chat?room=1&x=2", false, true, 1, "example.test", 9000, "/chat?room=1&x=2"},
        {"example.test/p", true, true, 1, "example.test", 443, "/p"},
        {"127.0.0.1:8080", false, true, 0, "127.0.0.1", 8080, "/"},
        {"http://example.test", false, false, 0, "", 0, ""},
        {"ws://", false, false, 0, "", 0, ""},
        {"ws://:80/", false, false, 0, "", 0, ""},
        {"ws://example.test:/", false, false, 0, "", 0, ""},
        {"ws://example.test:70000/", false, false, 0, "", 0, ""},
        {"ws://example.test:80x", false, false, 0, "", 0, ""},
    };
    for (const Case& c : cases)
    {
        WebSocketUrl url;
        ASSERT_EQ(WebSocketUrl::Parse(c.text, c.secureByDefault, url), c.parses) << c.text;
        // After a refusal the fields of the URL are not looked at, so the blanks in the table
        // promise nothing about them.
        if (!c.parses)
            continue;
        EXPECT_EQ(url.secure, c.secure) << c.text;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.path, c.path) << c.text;
    }
}

TEST(WebSocketHandshakes, TheRfcKeyGetsTheRfcAcceptValueAndHeadersAreReadLeniently)
{
    EXPECT_EQ(WebSocket_AcceptValue("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    struct Case
    {
        const char* head;
        // Null means that the request is accepted. EXPECT_STREQ treats two null pointers as equal,
        // so the accepted case needs no branch.
        const char* reason;
    };
    // The accepted request mixes the case of header names and values, pads a value with spaces and
    // hides Upgrade in a comma-separated list. The refused ones show that a missing header and a
    // wrong one give different reasons.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nupgrade:  WebSocket \r\nCONNECTION: keep-alive, Upgrade\r\nsec-websocket-key: k\r\n\r\n",
         nullptr},
        {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", "'Sec-WebSocket-Key' was not sent"},
        {"GET / HTTP/1.1\r\nUpgrade: h2c\r\nConnection: Upgrade\r\nSec-WebSocket-Key: k\r\n\r\n",
         "'Upgrade' is not 'websocket'"},
        {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: close\r\nSec-WebSocket-Key: k\r\n\r\n",
         "'Connection' does not contain 'Upgrade'"},
        {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nSec-WebSocket-Key: k\r\n\r\n", "'Connection' was not sent"},
        // The first line that fails names the reason.
        {"GET / HTTP/1.1\r\nConnection: close\r\nUpgrade: h2c\r\nSec-WebSocket-Key: k\r\n\r\n",
         "'Connection' does not contain 'Upgrade'"},
        {"POST / HTTP/1.1\r\n\r\n", "first packet isn't a HTTP request"},
    };
    for (const Case& c : cases)
    {
        std::string key;
        const char* reason = WebSocket_CheckRequest(c.head, std::strlen(c.head), key);
        EXPECT_STREQ(reason, c.reason) << c.head;
    }
    const char twoKeys[] =
        "GET / HTTP/1.1\r\nSec-WebSocket-Key: a\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
        "b\r\n\r\n";
    std::string key;
    // The size of the array counts its closing zero, which is not part of the request, hence the
    // minus one.
    EXPECT_EQ(WebSocket_CheckRequest(twoKeys, sizeof twoKeys - 1, key), nullptr);
    EXPECT_EQ(key, "b") << "the last key line counts";
}

TEST(WebSocketFrames, TheReaderAssemblesFragmentsAndRefusesWhatBreaksTheProtocol)
{
    // Four different nonzero bytes change every payload byte on the wire, so the reader must apply
    // the right mask byte at each position: 'h', 0x68, travels as 0x69.
    const uint8_t mask[4] = {1, 2, 3, 4};
    std::vector<uint8_t> wire;
    WebSocket_EncodeFrame(wire, WS_OP_TEXT, reinterpret_cast<const uint8_t*>("hello"), 5, mask);
    // A fragmented binary message with a ping between its frames.
    std::vector<uint8_t> fragmented;
    // Encoded into a vector of its own so that its first byte can be reached at index 0. Clearing
    // the top bit there turns 0x82 into 0x02, a binary frame that more frames follow.
    WebSocket_EncodeFrame(fragmented, WS_OP_BINARY, reinterpret_cast<const uint8_t*>("ab"), 2, mask);
    fragmented[0] &= 0x7F; // not the last frame
    wire.insert(wire.end(), fragmented.begin(), fragmented.end());
    WebSocket_EncodeFrame(wire, WS_OP_PING, reinterpret_cast<const uint8_t*>("p"), 1, mask);
    WebSocket_EncodeFrame(wire, WS_OP_CONTINUATION, reinterpret_cast<const uint8_t*>("cd"), 2, mask);

    WebSocketReader reader(true);
    // Byte by byte: every partial frame waits.
    std::vector<WebSocketEvent::Kind> kinds;
    std::vector<std::string> payloads;
    // One byte per Feed splits the stream at every possible place, headers and masks included.
    // Next is called until it returns None, as the reader's caller must do to get everything that
    // is complete.
    for (uint8_t byte : wire)
    {
        reader.Feed(&byte, 1);
        for (WebSocketEvent event = reader.Next(); event.kind != WebSocketEvent::None; event = reader.Next())
        {
            kinds.push_back(event.kind);
            payloads.emplace_back(reinterpret_cast<const char*>(event.data), event.length);
        }
    }
    // The ping comes out before the binary message although that message began first: a control
    // frame is handed on at once, a fragmented message only with its last frame. The "ab" kept so
    // far must survive the ping to become "abcd".
    EXPECT_EQ(kinds, (std::vector<WebSocketEvent::Kind>{WebSocketEvent::Message, WebSocketEvent::Ping,
                                                         WebSocketEvent::Message}));
    EXPECT_EQ(payloads, (std::vector<std::string>{"hello", "p", "abcd"}));

    struct Bad
    {
        std::vector<uint8_t> bytes;
        bool expectMasked;
    };
    // The top bit of the second byte tells whether a frame is masked, and each entry agrees with
    // expectMasked except the first two, which test just that. In the third, 0xFF means masked
    // with an 8-byte length, here 0x01000001 or 16777217, one past 16777216. No payload follows,
    // so the reader must refuse on the declared length alone instead of waiting for the bytes.
    const Bad bad[] = {
        {{0x82, 0x01, 'x'}, true},                                     // unmasked from a client
        {{0x82, 0x81, 1, 2, 3, 4, 'x'}, false},                        // masked from a server
        {{0x82, 0xFF, 0, 0, 0, 0, 0x01, 0, 0, 1, 1, 2, 3, 4}, true},   // 16 MB and one byte
        {{0x83, 0x80, 1, 2, 3, 4}, true},                              // unknown opcode
        {{0x80, 0x80, 1, 2, 3, 4}, true},                              // continuation of nothing
        {{0x09, 0x80, 1, 2, 3, 4}, true},                              // fragmented ping
    };
    for (const Bad& b : bad)
    {
        // A new reader for each entry, so that no earlier error or open message plays a part. The
        // lone continuation frame is wrong only because nothing came before it.
        WebSocketReader broken(b.expectMasked);
        broken.Feed(b.bytes.data(), b.bytes.size());
        EXPECT_EQ(broken.Next().kind, WebSocketEvent::Error) << static_cast<int>(b.bytes[0]);
    }
}
