// Script sockets against a Python TCP peer: the engine handshake, packets
// split over reads and joined in one, and headers whose lengths are out of
// range.
#include "base/console/Console.h"
#include "net/sockets/zqSocket.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/CapturingConsole.h"

#include <chrono>

namespace
{
// Passing the size keeps any zero bytes in the greeting, where building from the pointer alone
// would stop at the first one.
std::string Greeting()
{
    return std::string(kHandshakeGreeting, kHandshakeGreetingSize);
}

std::string Reply()
{
    // The string gets its full size first because Engine_WriteReply writes through a raw pointer
    // and cannot grow it.
    std::string reply(kReplyRecordSize, '\0');
    Engine_WriteReply(reinterpret_cast<uint8_t*>(reply.data()));
    return reply;
}

std::string Login()
{
    std::string login(kLoginRecordSize, '\0');
    Engine_WriteLogin(reinterpret_cast<uint8_t*>(login.data()));
    return login;
}

class EngineFraming : public NetworkFixture
{
protected:
    double Socket() { return Call("network_create_socket", {Num(0)}); }

    // Sends through the peer and waits until it has.
    static void PeerSends(PythonPeer& peer, const std::string& bytes)
    {
        // Hex keeps arbitrary packet bytes, newlines included, from breaking the line-based
        // command.
        peer.WriteLine("send 0 " + Hex(bytes));
        // This also consumes the SENT line, so the next ReadLine sees the peer's following
        // message. A failure here returns from this helper only; the calling test carries on.
        ASSERT_EQ(peer.ReadLine(), "SENT");
    }
};
} // namespace

TEST_F(EngineFraming, AHandshakenConnectionJoinsSplitPacketsAndSplitsJoinedOnes)
{
    PythonPeer peer("tcp_peer.py", {"server", Hex(Greeting()), Hex(Reply())});
    const double socket = Socket();
    ASSERT_EQ(Call("network_connect", {Num(socket), Str("127.0.0.1"), Num(peer.Port())}), 0);
    EXPECT_EQ(peer.ReadLine(), "ACCEPTED");
    // The login line has to be read before PeerSends, which expects SENT to be the next line.
    EXPECT_EQ(peer.ReadLine(), "LOGIN " + Hex(Login()));

    std::string payload;
    for (int i = 0; i < 100; ++i)
        payload += static_cast<char>('A' + i % 26);
    const std::string packet = EnginePacket(payload, 100);
    // 100 payload bytes plus a 12-byte header.
    ASSERT_EQ(packet.size(), 112u);
    // The cut falls inside the payload: 12 header bytes and 48 payload bytes go now, the other 52
    // later.
    PeerSends(peer, packet.substr(0, 60));
    // The first part arrives (a poll reads it) and waits for the rest.
    for (int i = 0; i < 20; ++i)
    {
        Network_Poll();
        // With no descriptors this is just a 2 ms sleep, so the loop gives the first part about 40
        // ms to arrive.
        poll(nullptr, 0, 2);
    }
    // Collected by hand so that an event raised too early shows up in the check below.
    for (NetEvent& event : TakeNetEvents())
        events.push_back(event);
    EXPECT_TRUE(events.empty());
    PeerSends(peer, packet.substr(60));
    ASSERT_TRUE(PollUntil([&] { return !events.empty(); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Number("type"), 3);
    EXPECT_EQ(events[0].Number("size"), 100);
    EXPECT_EQ(events[0].Number("id"), socket);
    EXPECT_EQ(events[0].data, payload);

    events.clear();
    // One send carries 17 + 19 = 36 bytes, so both packets can arrive in a single read.
    PeerSends(peer, EnginePacket("first", 5) + EnginePacket("second!", 7));
    ASSERT_TRUE(PollUntil([&] { return events.size() >= 2; }));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].data, "first");
    EXPECT_EQ(events[1].data, "second!");

    // Packets the game sends carry the header; the result counts it.
    const double buffer = BufferOf("ping");
    // 4 bytes of data plus the 12-byte header.
    EXPECT_EQ(Call("network_send_packet", {Num(socket), Num(buffer), Num(4)}), 16);
    EXPECT_EQ(peer.ReadLine(), "GOT 0 " + Hex(EnginePacket("ping", 4)));
    // A size past the buffer is clamped to it.
    EXPECT_EQ(Call("network_send_packet", {Num(socket), Num(buffer), Num(1000)}), 16);
    EXPECT_EQ(peer.ReadLine(), "GOT 0 " + Hex(EnginePacket("ping", 4)));
    BufferManager_Free(static_cast<int32_t>(buffer));
}

TEST_F(EngineFraming, AWrongGreetingFailsTheFirstStep)
{
    std::string wrong = Greeting();
    // Flipping one bit keeps the length right, so the step fails on content and not on missing
    // bytes.
    wrong[3] ^= 0x20;
    PythonPeer peer("tcp_peer.py", {"server", Hex(wrong)});
    ConsoleCapture console(g_pMainConsole);
    const double socket = Socket();
    EXPECT_LT(Call("network_connect", {Num(socket), Str("127.0.0.1"), Num(peer.Port())}), 0);
    EXPECT_NE(console.Text().find("Handshake step 1 failed (format mismatch)."), std::string::npos) << console.Text();
}

TEST_F(EngineFraming, AConnectTimeoutEndsASilentHandshake)
{
    PythonPeer peer("tcp_peer.py", {"server", "silent"});
    ConsoleCapture console(g_pMainConsole);
    const double socket = Socket();
    // Set before connecting, so that the 100 ms limit covers this handshake.
    Call("network_set_config", {Num(0), Num(100)});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_LT(Call("network_connect", {Num(socket), Str("127.0.0.1"), Num(peer.Port())}), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the connect really waited; the upper one is loose enough for a
    // slow machine yet well below the default.
    EXPECT_GE(elapsed, std::chrono::milliseconds(100));
    EXPECT_LT(elapsed, std::chrono::seconds(10)) << "the 50-second default did not apply";
    EXPECT_NE(console.Text().find("Handshake step 1 timed out"), std::string::npos) << console.Text();
}

TEST_F(EngineFraming, AHeaderLengthOutOfRangeClosesTheConnection)
{
    // The two extremes of the 32-bit length field; neither matches the 27 bytes that follow the
    // header.
    for (uint32_t announced : {0u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(announced);
        PythonPeer peer("tcp_peer.py", {"server", "silent"});
        const double socket = Socket();
        // A raw connect needs no handshake, so it succeeds against a silent peer, yet incoming
        // data is still checked as packets.
        ASSERT_EQ(Call("network_connect_raw", {Num(socket), Str("127.0.0.1"), Num(peer.Port())}), 0);
        EXPECT_EQ(peer.ReadLine(), "ACCEPTED");
        PeerSends(peer, EnginePacket("some bytes after the header", announced));
        EXPECT_EQ(PollForLine(peer, "EOF"), "EOF 0");
        EXPECT_TRUE(EventsOfType(3).empty());
        Call("network_destroy", {Num(socket)});
    }
}

TEST_F(EngineFraming, ABackgroundConnectReportsItsOutcome)
{
    PythonPeer peer("tcp_peer.py", {"server", Hex(Greeting()), Hex(Reply())});
    const double socket = Socket();
    // The call returns the socket id; success or failure comes later in a type 4 event.
    EXPECT_EQ(Call("network_connect_async", {Num(socket), Str("localhost"), Num(peer.Port())}), socket);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(4).empty(); }));
    EXPECT_EQ(EventsOfType(4)[0].Number("succeeded"), 1);
    EXPECT_EQ(EventsOfType(4)[0].Text("ip"), "127.0.0.1");

    // Without this, the first connection's type 4 event would end the second wait at once.
    events.clear();
    PythonPeer other("tcp_peer.py", {"server", "silent"});
    const double second = Socket();
    EXPECT_EQ(Call("network_connect_raw_async", {Num(second), Str("127.0.0.1"), Num(other.Port())}), second);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(4).empty(); }));
    EXPECT_EQ(EventsOfType(4)[0].Number("succeeded"), 1) << "a raw connect needs no handshake";
}

TEST(EngineFramingScan, DebuggerPacketsCountTheirSixteenByteHeader)
{
    // The word after the debugger magic is 44 whatever the packet's size.
    const struct
    {
        // The length includes the header, so 16 is an empty packet and 15 is too short;
        // kMaxMessageBytes itself is still accepted.
        uint32_t length;
        PacketScan scan;
    } cases[] = {{16, PacketScan::Packet},           {20, PacketScan::Packet},
                 {15, PacketScan::Invalid},          {kMaxMessageBytes, PacketScan::Packet},
                 {kMaxMessageBytes + 1, PacketScan::Invalid}};
    for (const auto& c : cases)
    {
        uint8_t header[16] = {};
        WriteU32LE(header, kDebuggerMagic);
        WriteU32LE(header + 4, kDebuggerHeaderSize);
        WriteU32LE(header + 8, c.length);
        size_t length = 0;
        // Only the 16 header bytes are passed, even for larger lengths, so the verdict rests on
        // the header alone.
        EXPECT_EQ(Engine_ScanPacket(header, sizeof header, length), c.scan) << c.length;
        if (c.scan == PacketScan::Packet) {
            EXPECT_EQ(length, c.length);
        }
    }
}
