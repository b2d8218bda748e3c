// Servers against Python TCP clients: the engine greeting and login, the
// refusal of clients past the maximum, raw servers, WebSocket servers with
// the RFC 6455 upgrade and frames, and the limits that keep floods, idle
// connections and unfinished packets from holding a server.
#include "base/console/Console.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "net/sockets/WebSocketFrame.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/CapturingConsole.h"

#include <chrono>
#include <map>
#include <set>
#include <sys/socket.h>

namespace
{
constexpr char kRfcRequest[] = "GET /chat HTTP/1.1\r\nHost: server.example.com\r\nUpgrade: websocket\r\n"
                               "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                               "Origin: http://example.com\r\nSec-WebSocket-Version: 13\r\n\r\n";

std::string ClientFrame(uint8_t opcode, const std::string& payload, bool fin = true)
{
    const uint8_t mask[4] = {0x37, 0xfa, 0x21, 0x3d};
    std::vector<uint8_t> frame;
    WebSocket_EncodeFrame(frame, opcode, reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), mask);
    if (!fin)
        frame[0] &= 0x7F;
    return std::string(frame.begin(), frame.end());
}

// A clock that stands still: a pass under it never runs out of time, so
// only its counts of events and bytes end it.
int64_t StoppedCounter()
{
    return 0;
}
void NoSleep(int64_t)
{}
void NoPump()
{}
const TimingSource kStoppedClock = {StoppedCounter, 1000000, StoppedCounter, NoSleep, NoPump};

class Servers : public NetworkFixture
{
protected:
    // A server of the type on a free port; the peer connects to it.
    double Serve(const char* builtin, int type, int maxClients)
    {
        const double server = Call(builtin, {Num(type), Num(0), Num(maxClients)});
        EXPECT_GE(server, 0);
        serverPort = Socket_GetSlot(static_cast<int32_t>(server))->server->listener->port;
        return server;
    }

    // Reads what the peer printed so far into the record of its connections.
    void Pump(PythonPeer& peer)
    {
        for (std::string line = peer.ReadLine(2); !line.empty(); line = peer.ReadLine(2))
        {
            const int index = std::atoi(line.c_str() + line.find(' ') + 1);
            if (line.rfind("GOT ", 0) == 0)
                received[index] += Unhex(line.substr(line.find(' ', 4) + 1));
            else if (line.rfind("EOF ", 0) == 0)
                ended.insert(index);
            else if (line.rfind("CONNECTED ", 0) == 0)
                ++connected;
            else if (line == "SENT")
                ++sent;
            else if (line.rfind("DONE ", 0) == 0)
                done.insert(index);
            else if (line.rfind("BROKEN ", 0) == 0)
                brokenOff.insert(index);
        }
    }

    // Lets what is on its way arrive, then runs one network pass with the
    // clock held still (a busy machine cannot end it early).
    static void HeldStillPass()
    {
        poll(nullptr, 0, 100);
        TestHooks_SetTimingSource(&kStoppedClock);
        Network_Poll();
        TestHooks_SetTimingSource(nullptr);
    }

    // The flood that a peer has sent arrives: the first pass, its clock
    // held still, hands on exactly its budget of events, the next ones the
    // rest, none lost.
    void ExpectHandedOnInPasses(size_t expected)
    {
        HeldStillPass();
        size_t first = 0;
        for (const NetEvent& event : TakeNetEvents())
            first += event.Number("type") == 3 ? 1 : 0;
        EXPECT_EQ(first, static_cast<size_t>(kPollEventBudget));
        size_t total = first;
        PollUntil([&] {
            total = first + EventsOfType(3).size();
            return total >= expected;
        });
        EXPECT_EQ(total, expected);
    }

    // A client of an engine server that has logged in; its connection.
    int LoggedIn(PythonPeer& peer)
    {
        const int connection = Connect(peer);
        const size_t before = EventsOfType(1).size();
        std::string login(kLoginRecordSize, '\0');
        Engine_WriteLogin(reinterpret_cast<uint8_t*>(login.data()));
        Send(peer, connection, login);
        EXPECT_TRUE(PollUntil([&] { return EventsOfType(1).size() > before; }));
        return connection;
    }

    // Opens a connection of the peer (the server accepts it in a poll).
    int Connect(PythonPeer& peer)
    {
        const int before = connected;
        peer.WriteLine("connect");
        PollUntil([&] {
            Pump(peer);
            return connected > before;
        });
        return connected > before ? before : -1;
    }

    void Send(PythonPeer& peer, int connection, const std::string& bytes)
    {
        const int before = sent;
        peer.WriteLine("send " + std::to_string(connection) + " " + Hex(bytes));
        ASSERT_TRUE(PollUntil([&] {
            Pump(peer);
            return sent > before;
        }));
    }

    // Polls until the bytes a connection received contain the text; all
    // it received so far.
    std::string Received(PythonPeer& peer, int connection, const std::string& expected)
    {
        PollUntil([&] {
            Pump(peer);
            return received[connection].find(expected) != std::string::npos;
        });
        return received[connection];
    }

    // Polls a little, so that whatever is on its way has come.
    void Settle(PythonPeer& peer)
    {
        for (int i = 0; i < 25; ++i)
        {
            Network_Poll();
            poll(nullptr, 0, 2);
        }
        PollUntil([] { return true; });
        Pump(peer);
    }

    bool Ended(PythonPeer& peer, int connection)
    {
        return PollUntil([&] {
            Pump(peer);
            return ended.count(connection) != 0;
        });
    }

    int serverPort = 0;
    int connected = 0;
    int sent = 0;
    std::map<int, std::string> received;
    std::set<int> ended;
    std::set<int> done;      // bulk sends that went whole
    std::set<int> brokenOff; // bulk sends the server cut short
};

} // namespace

TEST_F(Servers, AnEngineServerGreetsTwoClientsAndRefusesTheThird)
{
    const double server = Serve("network_create_server", 0, 2);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    const std::string greeting(kHandshakeGreeting, kHandshakeGreetingSize);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Connect(peer), i);
    EXPECT_EQ(Received(peer, 0, greeting), greeting);
    EXPECT_EQ(Received(peer, 1, greeting), greeting);
    EXPECT_EQ(Received(peer, 2, "Vr:BYE"), "Vr:BYE");
    EXPECT_TRUE(Ended(peer, 2));
    EXPECT_TRUE(EventsOfType(1).empty()) << "no client has logged in yet";

    // A login makes the client connected; its packets become data events.
    std::string login(kLoginRecordSize, '\0');
    Engine_WriteLogin(reinterpret_cast<uint8_t*>(login.data()));
    Send(peer, 0, login + EnginePacket("hi there", 8));
    std::string reply(kReplyRecordSize, '\0');
    Engine_WriteReply(reinterpret_cast<uint8_t*>(reply.data()));
    EXPECT_EQ(Received(peer, 0, reply), greeting + reply);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(3).empty(); }));
    const NetEvent connected = EventsOfType(1).at(0);
    EXPECT_EQ(connected.Number("id"), server);
    EXPECT_EQ(connected.Number("port"), serverPort);
    EXPECT_EQ(connected.Text("ip"), "127.0.0.1");
    const double client = connected.Number("socket");
    EXPECT_EQ(EventsOfType(3).at(0).data, "hi there");
    EXPECT_EQ(EventsOfType(3).at(0).Number("id"), client);

    // The server answers through the client's id.
    const double buffer = BufferOf("back");
    EXPECT_EQ(Call("network_send_packet", {Num(client), Num(buffer), Num(4)}), 16);
    EXPECT_NE(Received(peer, 0, EnginePacket("back", 4)).find(EnginePacket("back", 4)), std::string::npos);
    BufferManager_Free(static_cast<int32_t>(buffer));

    // A wrong login frees the client without an event.
    ConsoleCapture console(g_pMainConsole);
    Send(peer, 1, std::string(16, 'x'));
    EXPECT_TRUE(Ended(peer, 1));
    EXPECT_NE(console.Text().find("ERROR: login failed\n"), std::string::npos);
    EXPECT_EQ(EventsOfType(1).size(), 1u);

    // A client that leaves after its login is reported; destroying the
    // server frees the slots of its clients.
    peer.WriteLine("close 0");
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(2).empty(); }));
    EXPECT_EQ(EventsOfType(2)[0].Number("socket"), client);
    EXPECT_EQ(Socket_GetSlot(static_cast<int32_t>(client)), nullptr);
}

TEST_F(Servers, DestroyingAServerFreesItsClients)
{
    const double server = Serve("network_create_server_raw", 0, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    Connect(peer);
    Connect(peer);
    ASSERT_TRUE(PollUntil([&] { return EventsOfType(1).size() == 2; }));
    const NetEvent first = EventsOfType(1)[0];
    EXPECT_GT(first.Number("other_port"), 0) << "a raw server reports the client at once";
    const int32_t a = static_cast<int32_t>(first.Number("socket"));
    const int32_t b = static_cast<int32_t>(EventsOfType(1)[1].Number("socket"));
    ASSERT_NE(Socket_GetSlot(a), nullptr);
    Call("network_destroy", {Num(server)});
    EXPECT_EQ(Socket_GetSlot(a), nullptr);
    EXPECT_EQ(Socket_GetSlot(b), nullptr);
    EXPECT_TRUE(Ended(peer, 0));
}

TEST_F(Servers, TheRfcRequestIsAnsweredWithTheRfcAcceptValueEvenInTwoReads)
{
    Serve("network_create_server_raw", 6, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    ASSERT_EQ(Connect(peer), 0);
    const std::string request = kRfcRequest;
    Send(peer, 0, request.substr(0, 40));
    Settle(peer);
    EXPECT_TRUE(received[0].empty()) << "half a request waits";
    Send(peer, 0, request.substr(40));
    const std::string answer = Received(peer, 0, "\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 101 Switching Protocols\r\n", 0), 0u) << answer;
    EXPECT_NE(answer.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos) << answer;
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(1).empty(); }));
}

TEST_F(Servers, WebSocketFramesBecomeMessagesAndPingsArePonged)
{
    Serve("network_create_server_raw", 6, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    ASSERT_EQ(Connect(peer), 0);
    // The request and the first frames in one piece.
    Send(peer, 0, std::string(kRfcRequest) + ClientFrame(WS_OP_BINARY, "one-", false) +
                      ClientFrame(WS_OP_CONTINUATION, "two-", false) + ClientFrame(WS_OP_CONTINUATION, "three"));
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(3).empty(); }));
    ASSERT_EQ(EventsOfType(3).size(), 1u);
    EXPECT_EQ(EventsOfType(3)[0].data, "one-two-three");
    EXPECT_EQ(EventsOfType(3)[0].Number("message_type"), 1);

    Send(peer, 0, ClientFrame(WS_OP_PING, "hi") + ClientFrame(WS_OP_TEXT, "after the ping"));
    const std::string pong = "\x8a\x02hi";
    EXPECT_NE(Received(peer, 0, pong).find(pong), std::string::npos) << "an unmasked pong with the ping's bytes";
    ASSERT_TRUE(PollUntil([&] { return EventsOfType(3).size() == 2; }));
    EXPECT_EQ(EventsOfType(3)[1].data, "after the ping");
    EXPECT_EQ(EventsOfType(3)[1].Number("message_type"), 2);

    // The server's own messages go out unmasked.
    const double client = EventsOfType(1).at(0).Number("socket");
    const double buffer = BufferOf("from server");
    EXPECT_EQ(Call("network_send_raw", {Num(client), Num(buffer), Num(11), Num(2)}), 11);
    EXPECT_NE(Received(peer, 0, "\x81\x0b" "from server").find("\x81\x0b" "from server"), std::string::npos);
    BufferManager_Free(static_cast<int32_t>(buffer));

    // An unmasked frame from a client ends the connection.
    std::string unmasked = "\x82\x03" "bad";
    Send(peer, 0, unmasked);
    EXPECT_TRUE(Ended(peer, 0));
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(2).empty(); }));
}

TEST_F(Servers, AnUpgradeRequestWithoutAKeyIsRefused)
{
    Serve("network_create_server_raw", 6, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    ASSERT_EQ(Connect(peer), 0);
    ConsoleCapture console(g_pMainConsole);
    Send(peer, 0, "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n");
    EXPECT_TRUE(Ended(peer, 0));
    EXPECT_NE(console.Text().find("WS handshake failed ('Sec-WebSocket-Key' was not sent)."), std::string::npos)
        << console.Text();
    // A head that never ends is refused once past 8 KB.
    ASSERT_EQ(Connect(peer), 1);
    Send(peer, 1, "GET / HTTP/1.1\r\n" + std::string(9000, 'a'));
    EXPECT_TRUE(Ended(peer, 1));
    EXPECT_TRUE(EventsOfType(1).empty());
    EXPECT_TRUE(EventsOfType(2).empty()) << "a client that never upgraded leaves no event";
}

TEST_F(Servers, AServerThatClosedItsConnectionsGetsItsPortBackAtOnce)
{
    const double server = Serve("network_create_server_raw", 0, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    ASSERT_EQ(Connect(peer), 0);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(1).empty(); }));
    // The server closes first: its side of the connection lingers in TIME_WAIT.
    Call("network_destroy", {Num(server)});
    EXPECT_TRUE(Ended(peer, 0));
    peer.WriteLine("close 0");
    poll(nullptr, 0, 50);
    EXPECT_GE(Call("network_create_server_raw", {Num(0), Num(serverPort), Num(4)}), 0)
        << "a restarted game must reopen port " << serverPort << " at once";
}

// A client streaming tiny packets: one pass hands on at most the pass's
// budget, the rest follows in the next passes, none lost.
TEST_F(Servers, AFloodOfTinyPacketsIsHandedOnAFewThousandAPass)
{
    Serve("network_create_server", 0, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    const int connection = LoggedIn(peer);
    constexpr int kPackets = 6000; // 78 KB: all of it fits in the kernel's buffers
    peer.WriteLine("repeat " + std::to_string(connection) + " " + Hex(EnginePacket("z", 1)) + " " +
                   std::to_string(kPackets));
    std::string line;
    do
        line = peer.ReadLine();
    while (!line.empty() && line != "DONE " + std::to_string(connection));
    ASSERT_FALSE(line.empty()) << "the peer did not send its packets";
    ExpectHandedOnInPasses(kPackets);
}

TEST_F(Servers, AFloodOfDatagramsIsHandedOnAFewThousandAPass)
{
    const double server = Call("network_create_server", {Num(1), Num(0), Num(4)});
    ASSERT_GE(server, 0);
    zqSocket* listener = Socket_GetSlot(static_cast<int32_t>(server))->server->listener;
    // Room in the kernel for the whole flood.
    const int room = 4 * 1024 * 1024;
    setsockopt(listener->osSocket, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    PythonPeer peer("udp_peer.py");
    peer.Port();
    constexpr int kDatagrams = 4000;
    peer.WriteLine("repeat " + std::to_string(listener->port) + " 7a " + std::to_string(kDatagrams));
    ASSERT_EQ(peer.ReadLine(), "SENT");
    ExpectHandedOnInPasses(kDatagrams);
}

// The listener comes first in the client table: a connection waiting to be
// accepted is taken on before the clients' data of the same pass is read.
TEST_F(Servers, APassAcceptsBeforeItReadsTheClients)
{
    Serve("network_create_server_raw", 0, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    ASSERT_EQ(Connect(peer), 0);
    ASSERT_TRUE(PollUntil([&] { return EventsOfType(1).size() == 1; }));
    events.clear();
    peer.WriteLine("send 0 " + Hex("hello"));
    ASSERT_EQ(peer.ReadLine(), "SENT");
    peer.WriteLine("connect");
    ASSERT_EQ(peer.ReadLine(), "CONNECTED 1");
    HeldStillPass();
    std::vector<double> types;
    for (const NetEvent& event : TakeNetEvents())
        types.push_back(event.Number("type"));
    EXPECT_EQ(types, (std::vector<double>{1, 3}));
}

// A pass that ran out of budget has the next one resume where it stopped;
// once a pass got round the whole table, sockets are read in id order again.
TEST_F(Servers, AfterAPassThatRanOutSocketsAreReadInIdOrderAgain)
{
    const double first = Call("network_create_socket_ext", {Num(1), Num(0)});
    const double second = Call("network_create_socket_ext", {Num(1), Num(0)});
    zqSocket* flooded = Socket_SlotSocket(static_cast<int32_t>(first));
    const int room = 4 * 1024 * 1024;
    setsockopt(flooded->osSocket, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    const std::string ports[] = {std::to_string(flooded->port),
                                 std::to_string(Socket_SlotSocket(static_cast<int32_t>(second))->port)};
    PythonPeer peer("udp_peer.py");
    peer.Port();
    peer.WriteLine("repeat " + ports[0] + " 61 " + std::to_string(kPollEventBudget + 1));
    ASSERT_EQ(peer.ReadLine(), "SENT");
    HeldStillPass();
    Network_Poll();
    EXPECT_EQ(TakeNetEvents().size(), static_cast<size_t>(kPollEventBudget + 1));
    peer.WriteLine("repeat " + ports[1] + " 62 1");
    ASSERT_EQ(peer.ReadLine(), "SENT");
    peer.WriteLine("repeat " + ports[0] + " 61 1");
    ASSERT_EQ(peer.ReadLine(), "SENT");
    HeldStillPass();
    std::vector<double> ids;
    for (const NetEvent& event : TakeNetEvents())
        ids.push_back(event.Number("id"));
    EXPECT_EQ(ids, (std::vector<double>{first, second}));
}

// Two clients may each hold a maximal unfinished packet; a third that would
// pass the server's limit is closed with the lost-connection event, and a
// client that has not logged in may hold no more than a read's worth.
TEST_F(Servers, UnfinishedPacketsPastTheLimitsCloseTheirConnection)
{
    ConsoleCapture console(g_pMainConsole);
    const double server = Serve("network_create_server", 0, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(LoggedIn(peer), i);
    const int stranger = Connect(peer);
    const std::string header = EnginePacket("", kMaxMessageBytes);
    for (int i = 0; i <= stranger; ++i)
    {
        peer.WriteLine("quiet " + std::to_string(i));
        peer.WriteLine("pad " + std::to_string(i) + " " + Hex(header) + " " +
                       std::to_string(i == stranger ? 1024 * 1024 : kMaxMessageBytes - 1));
    }
    ASSERT_TRUE(PollUntil([&] {
        Pump(peer);
        return done.size() + brokenOff.size() == 4 && !EventsOfType(2).empty() && ended.count(stranger) != 0;
    })) << done.size() << " sends went whole, " << brokenOff.size() << " were cut short";
    Settle(peer);
    EXPECT_EQ(done.size() + brokenOff.size(), 4u);
    ASSERT_EQ(EventsOfType(2).size(), 1u) << "exactly one logged-in client was over the server's limit";
    EXPECT_TRUE(EventsOfType(3).empty()) << "no packet was finished";
    const zqServer* held = Socket_GetSlot(static_cast<int32_t>(server))->server;
    EXPECT_EQ(held->clientCount, 2);
    EXPECT_LE(held->heldBytes, kServerHeldLimit);
    EXPECT_GE(held->heldBytes, 2u * kMaxMessageBytes);
    EXPECT_NE(console.Text().find("past the server's limit"), std::string::npos);
    EXPECT_NE(console.Text().find("past the connection's limit"), std::string::npos) << "the client that never logged in";
}

// Four connections that never log in hold a 4-player server only for a
// while: a newcomer takes the place of one that has waited a second, and
// the others are closed at the login time limit, without events.
TEST_F(Servers, IdleConnectionsNeitherKeepAPlayerOutNorStay)
{
    Serve("network_create_server", 0, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    const std::string greeting(kHandshakeGreeting, kHandshakeGreetingSize);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(Connect(peer), i);
        EXPECT_EQ(Received(peer, i, greeting), greeting);
    }
    PollUntil([&] {
        return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kIdleMakesRoomMs + 300);
    });
    const auto arrival = std::chrono::steady_clock::now();
    const int player = LoggedIn(peer);
    EXPECT_EQ(Received(peer, player, greeting).substr(0, greeting.size()), greeting) << "the player was not refused";
    EXPECT_LT(std::chrono::steady_clock::now() - arrival, std::chrono::seconds(5));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Ended(peer, i)) << "idle connection " << i << " is still open";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLoginTimeoutMs + 3000));
    EXPECT_TRUE(EventsOfType(2).empty()) << "connections that never logged in are dropped silently";
    EXPECT_EQ(ended.count(player), 0u);
}

TEST_F(Servers, TextThatIsNotUtf8ClosesAWebSocketWith1007)
{
    Serve("network_create_server_raw", 6, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    ASSERT_EQ(Connect(peer), 0);
    Send(peer, 0, std::string(kRfcRequest) + ClientFrame(WS_OP_TEXT, "caf\xc3\xa9") +
                      ClientFrame(WS_OP_TEXT, "bad \xc3\x28 byte"));
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(2).empty(); }));
    ASSERT_EQ(EventsOfType(3).size(), 1u);
    EXPECT_EQ(EventsOfType(3)[0].data, "caf\xc3\xa9");
    const std::string close = "\x88\x02\x03\xef";
    EXPECT_NE(Received(peer, 0, close).find(close), std::string::npos) << "a close frame with 1007";
    EXPECT_TRUE(Ended(peer, 0));
}

TEST_F(Servers, AFragmentedWebSocketMessagePastSixteenMegabytesClosesTheConnection)
{
    Serve("network_create_server_raw", 6, 4);
    PythonPeer peer("tcp_peer.py", {"client", std::to_string(serverPort)});
    ASSERT_EQ(Connect(peer), 0);
    Send(peer, 0, kRfcRequest);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(1).empty(); }));
    // Two fragments of 9 MB and 8 MB, each within the limit on its own.
    const auto header = [](uint8_t first, uint64_t length) {
        std::string bytes{static_cast<char>(first), static_cast<char>(0x80 | 127)};
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes += static_cast<char>(length >> shift);
        return bytes + std::string(4, '\0'); // a zero mask key
    };
    peer.WriteLine("pad 0 " + Hex(header(WS_OP_BINARY, 9000000)) + " 9000000");
    ASSERT_TRUE(PollUntil([&] {
        Pump(peer);
        return done.count(0) != 0;
    }));
    peer.WriteLine("pad 0 " + Hex(header(0x80 | WS_OP_CONTINUATION, 8000000)) + " 8000000");
    ASSERT_TRUE(PollUntil([&] {
        Pump(peer);
        return !EventsOfType(2).empty();
    })) << "the message grew past 16 MB and the connection stayed";
    EXPECT_TRUE(EventsOfType(3).empty());
    const std::string close = "\x88\x02\x03\xf1";
    EXPECT_NE(Received(peer, 0, close).find(close), std::string::npos) << "a close frame with 1009";
}
