// The remote-debugger link against a Python debugger client: the token
// login on the loopback server, the top-level commands, the queries and
// their bounds, the collected samples and markers, and the server's end
// after a quit.
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugServer.h"
#include "net/debugger/Debug_Poll.h"
#include "net/sockets/SocketSupport.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "base/console/Console.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/DsTestSupport.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/VM_Breakpoints.h"
#include "tools/bytecode/BytecodeAssembler.h"
#include "tools/bytecode/BytecodeCode.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/world/TestCollisionWorld.h"
#include "platform/input/IO_WindowState.h"
#include "platform/window/Window_ViewPorts.h"
#include "world/rooms/Room_Table.h"
#include "base/console/RemoteDebugger.h"
#include "net/debugger/Debug_ErrorPause.h"
#include "runtime/debug/Debug_PauseState.h"

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <ifaddrs.h>
#include <map>
#include <set>

namespace
{
// Runs the debug server inside the test process and talks to it through a Python client over a TCP
// socket. The fixture starts the server on a free port; the client reports connections, finished
// sends and received bytes as text lines, which Pump sorts by connection. Outside the
// debugger-thread and pause-loop tests the server moves on when Debug_Poll is called, so waits go
// through ServeUntil, which polls, pumps and then tests a condition. A test usually logs in, sends
// packets with Send or Ask and compares the reply's words at fixed offsets.
std::string U32(uint32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// The bytes come out in the machine's own order, as in the other word helpers.
std::string U64(uint64_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 8);
}

// An offset past the end gives 0, so callers that expect a zero check the reply's size as well.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A debugger packet: magic, 44, total length, command, payload.
std::string Request(uint32_t command, const std::string& payload = {}, uint32_t announced = 0)
{
    // The header is four words, so an empty payload gives 16 and one word of payload gives 20. A
    // nonzero announced length replaces this figure without changing the bytes sent, which lets a
    // test claim a packet it does not send.
    const auto length = static_cast<uint32_t>(16 + payload.size());
    return U32(kDebuggerMagic) + U32(kDebuggerHeaderSize) + U32(announced != 0 ? announced : length) +
           U32(command) + payload;
}

// The token follows the fixed-size record directly, with no length word, so a shorter token makes
// a shorter login.
std::string LoginRecord(const std::string& token)
{
    std::string login(kLoginRecordSize, '\0');
    Engine_WriteLogin(reinterpret_cast<uint8_t*>(login.data()));
    return login + token;
}

// The console captures are members, built before SetUp runs, so they already hold what the server
// prints while it starts. The connection counters and the received bytes start afresh with each
// test.
class DebuggerLink : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // Earlier tests may have loaded a game of the newer format.
        g_fFormat2 = false;
        // Port 0 leaves the choice to the system, so the real port has to be read back before the
        // client is started with it.
        ASSERT_EQ(Debug_StartServer(0), 0);
        port = Debug_ServerPort();
        ASSERT_GT(port, 0);
        token = g_DebugState.token;
        peer = std::make_unique<PythonPeer>("tcp_peer.py", std::vector<std::string>{"client", std::to_string(port)});
    }
    void TearDown() override
    {
        g_fFormat2 = false;
        // The client goes first, while the server it is connected to still exists.
        peer.reset();
        Debug_StopServer();
        NetworkFixture::TearDown();
    }

    // Reads lines until none arrives within a short wait, so it can be called again and again
    // without blocking the server, which runs on the same thread.
    void Pump()
    {
        for (std::string line = peer->ReadLine(2); !line.empty(); line = peer->ReadLine(2))
        {
            // The connection number follows the first space. SENT has no space: npos + 1 wraps to
            // 0, atoi reads the word itself and gives 0, and that branch does not use the index.
            const int index = std::atoi(line.c_str() + line.find(' ') + 1);
            if (line.rfind("GOT ", 0) == 0)
                received[index] += Unhex(line.substr(line.find(' ', 4) + 1));
            else if (line.rfind("EOF ", 0) == 0)
                ended.insert(index);
            else if (line.rfind("CONNECTED ", 0) == 0)
                ++connections;
            else if (line == "SENT")
                ++sent;
        }
    }

    // Serves the link (as the frame does) until the condition holds; false
    // after 20 seconds.
    bool ServeUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            // The poll comes before the pump, so an answer the server sends now can be picked up
            // in the same round.
            Debug_Poll();
            Pump();
            if (done())
                return true;
            // With no descriptors, poll just sleeps, here for 2 milliseconds.
            poll(nullptr, 0, 2);
        }
        return false;
    }

    // Connections are numbered from 0 in the order they are made, so the count before the connect
    // is the new connection's number.
    int Connect()
    {
        const int before = connections;
        peer->WriteLine("connect");
        EXPECT_TRUE(ServeUntil([&] { return connections > before; }));
        return before;
    }

    // Waits until the client reports the send, serving the link meanwhile; the server may have
    // handled the packet already or may still need more polls. Tests therefore wait for the
    // effect, not just for the send.
    void Send(int connection, const std::string& bytes)
    {
        const int before = sent;
        peer->WriteLine("send " + std::to_string(connection) + " " + Hex(bytes));
        ASSERT_TRUE(ServeUntil([&] { return sent > before; }));
    }

    // A connection that logged in with the run's token.
    int Login()
    {
        const int connection = Connect();
        Send(connection, LoginRecord(token));
        // The server sends its greeting first and the reply record after a good login, so both
        // together mark the end of the handshake.
        const size_t handshake = kHandshakeGreetingSize + kReplyRecordSize;
        EXPECT_TRUE(ServeUntil([&] { return received[connection].size() >= handshake; }));
        std::string reply(kReplyRecordSize, '\0');
        Engine_WriteReply(reinterpret_cast<uint8_t*>(reply.data()));
        EXPECT_EQ(received[connection].substr(0, handshake),
                  std::string(kHandshakeGreeting, kHandshakeGreetingSize) + reply);
        // Reply expects the buffer to begin with a packet, so the handshake has to be taken out.
        received[connection].erase(0, handshake);
        EXPECT_TRUE(g_DebugState.connected);
        return connection;
    }

    // The next whole reply packet on the connection (its length word says
    // how long), or empty.
    std::string Reply(int connection)
    {
        std::string& bytes = received[connection];
        // The length word is at offset 4 and can be read once 8 bytes are there; the comparison
        // order keeps a partial header from being used.
        ServeUntil([&] { return bytes.size() >= 8 && bytes.size() >= U32At(bytes, 4); });
        if (bytes.size() < 8 || bytes.size() < U32At(bytes, 4))
            return {};
        const std::string reply = bytes.substr(0, U32At(bytes, 4));
        // Bytes after the packet stay for the next call, which also lets a test check that nothing
        // followed.
        bytes.erase(0, reply.size());
        return reply;
    }

    // Suited to commands that answer; for one that does not, Reply would wait out its 20 seconds
    // and return an empty text.
    std::string Ask(int connection, uint32_t command, const std::string& payload = {})
    {
        Send(connection, Request(command, payload));
        return Reply(connection);
    }

    ConsoleCapture mainConsole{g_pMainConsole};
    ConsoleCapture debugConsole{g_pDebugConsole};
    std::unique_ptr<PythonPeer> peer;
    int port = 0;
    std::string token;
    // Holds the bytes by connection number that no test has consumed yet.
    std::map<int, std::string> received;
    std::set<int> ended;
    // This and sent only grow, so a wait compares them with the value from before the command.
    int connections = 0;
    int sent = 0;
};

TEST_F(DebuggerLink, ServerListensOnLoopbackAndPrintsItsToken)
{
    EXPECT_EQ(token.size(), kDebugTokenSize);
    EXPECT_NE(mainConsole.Text().find("127.0.0.1:" + std::to_string(port) + " token " + token), std::string::npos);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    // The bound address is asked of the socket itself, so the check does not rest on the printed
    // line.
    ASSERT_EQ(getsockname(g_DebugState.debugServer->listener->osSocket, reinterpret_cast<sockaddr*>(&bound), &length),
              0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK);
}

TEST(DebuggerPeers, OnlyLoopbackAddressesCount)
{
    const struct
    {
        const char* address;
        bool loopback;
    } cases[] = {{"127.0.0.1", true}, {"127.5.6.7", true}, {"10.0.0.1", false}, {"0.0.0.0", false},
                 {"192.168.1.127", false}};
    for (const auto& c : cases)
    {
        sockaddr_in address{};
        inet_pton(AF_INET, c.address, &address.sin_addr);
        EXPECT_EQ(Socket_IsLoopback(address), c.loopback) << c.address;
    }
}

TEST_F(DebuggerLink, LoginWithoutTheTokenIsRefused)
{
    // The three logins have no token, one of the right length but all zeros, and the real one
    // shifted by a character.
    const std::string wrong(kDebugTokenSize, '0');
    for (const std::string& login : {LoginRecord(""), LoginRecord(wrong), LoginRecord(token.substr(1) + "x")})
    {
        const int connection = Connect();
        // A login that is too short is padded to full size, so the server has a complete record to
        // judge and is not left waiting for more bytes.
        Send(connection, login.size() < Debug_LoginSize() ? login + std::string(Debug_LoginSize() - login.size(), 'z')
                                                          : login);
        EXPECT_TRUE(ServeUntil([&] { return ended.count(connection) != 0; }));
        EXPECT_FALSE(g_DebugState.connected);
        // Only the greeting went out, no reply record.
        EXPECT_EQ(received[connection], std::string(kHandshakeGreeting, kHandshakeGreetingSize));
    }
    // The refused attempts must not keep a proper login out.
    Login();
}

TEST_F(DebuggerLink, AConnectionThatDoesNotLogInIsClosedAtTheTimeLimit)
{
    const auto start = std::chrono::steady_clock::now();
    const int idle = Connect();
    ASSERT_TRUE(ServeUntil([&] { return ended.count(idle) != 0; })) << "the idle connection stayed";
    // The clock started before the connect, so the bound covers connecting too, with two seconds
    // to spare over the login limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kLoginTimeoutMs + 2000));
    EXPECT_NE(mainConsole.Text().find("did not log in"), std::string::npos) << mainConsole.Text();
    Login();
}

TEST_F(DebuggerLink, ALoginNeverWaitsBehindAnIdleConnection)
{
    const int idle = Connect();
    // The greeting shows that the server has taken the idle connection, so the login below really
    // comes second.
    ASSERT_TRUE(ServeUntil([&] { return received[idle].size() >= kHandshakeGreetingSize; }));
    Login();
    EXPECT_TRUE(ServeUntil([&] { return ended.count(idle) != 0; }));
}

TEST_F(DebuggerLink, UnknownCommandIsLoggedAndChangesNothing)
{
    const int connection = Login();
    // These numbers have no handler. The packets are well formed and carry a payload, so the
    // command number is what gets them reported.
    for (uint32_t command : {5u, 0u, 22u})
    {
        Send(connection, Request(command, U32(7)));
        const std::string line = "ProcessDebugPacket called with unknown command " + std::to_string(command) + "\n";
        EXPECT_TRUE(ServeUntil([&] { return debugConsole.Text().find(line) != std::string::npos; }))
            << command << mainConsole.Text() << debugConsole.Text();
    }
    EXPECT_EQ(g_DebugState.paused, 0);
    EXPECT_EQ(g_DebugState.quitRequested, 0);
    // An unknown command gets no reply, not even an empty one.
    EXPECT_TRUE(received[connection].empty());
    // The link still answers.
    EXPECT_EQ(Ask(connection, 15).size(), 16u);
}

TEST_F(DebuggerLink, InstanceUnderMouseAnswersSixteenBytes)
{
    const int connection = Login();
    for (int32_t id : {-1, 100042})
    {
        // The id is set straight in the state, since no click is simulated here; -1 must arrive as
        // all ones.
        g_DebugState.instanceUnderMouse = id;
        const std::string reply = Ask(connection, 15);
        // A reply header is three words, magic, length and command, without the size word of a
        // request, so the answer is 12 + 4 = 16 bytes.
        EXPECT_EQ(reply, U32(kDebuggerMagic) + U32(16) + U32(15) + U32(static_cast<uint32_t>(id)));
    }
}

TEST_F(DebuggerLink, PauseAndRunCommandsSetThePause)
{
    const int connection = Login();
    Send(connection, Request(3));
    // Both flags have to change together, the link's own and the global one.
    EXPECT_TRUE(ServeUntil([] { return g_DebugState.paused == 1 && g_DebuggerPaused == 1; }));
    Send(connection, Request(4));
    EXPECT_TRUE(ServeUntil([] { return g_DebugState.paused == 0 && g_DebuggerPaused == 0; }));
}

TEST_F(DebuggerLink, BatchAnswersEveryCommandInOnePacket)
{
    const int connection = Login();
    g_DebugState.instanceUnderMouse = 100007;
    // The batch holds two commands: 15 without arguments, then 1 with an echo word and a second
    // word of 0. In the reply each part starts with its command number but has no magic or length
    // of its own, so the parts are told apart by their known layouts.
    const std::string reply = Ask(connection, 19, U32(2) + U32(15) + U32(1) + U32(0xABCD) + U32(0));
    ASSERT_GE(reply.size(), 40u);
    EXPECT_EQ(U32At(reply, 0), kDebuggerMagic);
    EXPECT_EQ(U32At(reply, 4), reply.size());
    EXPECT_EQ(U32At(reply, 8), 19u);
    EXPECT_EQ(U32At(reply, 12), 2u);
    EXPECT_EQ(U32At(reply, 16), 15u);
    EXPECT_EQ(U32At(reply, 20), 100007u);
    EXPECT_EQ(U32At(reply, 24), 1u);
    EXPECT_EQ(U32At(reply, 28), 0u);      // not paused
    EXPECT_EQ(U32At(reply, 32), 0xABCDu); // the echo
    // Nothing followed the one packet.
    EXPECT_TRUE(received[connection].empty());
}

TEST_F(DebuggerLink, BufferContentsComeInBlocksOfKilobytes)
{
    const int connection = Login();
    std::string bytes(3000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    const int32_t buffer = BufferOf(bytes);
    const struct
    {
        // The 3000 bytes make two full blocks and a last one of 3000 - 2048 = 952. Block 5 and
        // 0xFFFFFFFF are past the end and give that last block again.
        uint32_t block;
        uint32_t offset;
        uint32_t n;
    } cases[] = {{0, 0, 1024}, {1, 1024, 1024}, {2, 2048, 952}, {5, 2048, 952}, {0xFFFFFFFF, 2048, 952}};
    for (const auto& c : cases)
    {
        const std::string reply = Ask(connection, 16, U32(1) + U32(static_cast<uint32_t>(buffer)) + U32(c.block));
        // Header 12, count 4, buffer id 4 and a 24-byte description put the contents at offset 44,
        // so the last block makes a reply of 996 bytes.
        ASSERT_EQ(reply.size(), 12 + 4 + 4 + 24 + c.n) << c.block;
        EXPECT_EQ(U32At(reply, 12), 1u);
        EXPECT_EQ(U32At(reply, 16), static_cast<uint32_t>(buffer));
        EXPECT_EQ(U32At(reply, 20), 3000u);
        EXPECT_EQ(U32At(reply, 36), c.offset) << c.block;
        EXPECT_EQ(U32At(reply, 40), c.n) << c.block;
        EXPECT_EQ(reply.substr(44), bytes.substr(c.offset, c.n)) << c.block;
    }
    // A missing buffer.
    const std::string missing = Ask(connection, 16, U32(1) + U32(9999) + U32(0));
    // A missing buffer has all ones where its size would be, and nothing after that.
    EXPECT_EQ(missing.substr(12), U32(1) + U32(9999) + U32(0xFFFFFFFF));
}

TEST_F(DebuggerLink, ListEntriesComeFiftyAtATimeFromTheStart)
{
    const int connection = Login();
    const double list = CallDsReal(ds_list_create, {});
    for (int i = 0; i < 120; ++i)
        CallDs(ds_list_add, {Num(list), Num(i)});
    const auto index = static_cast<uint32_t>(list);
    const struct
    {
        // Start 100 leaves 20 of 120 entries, 0 is cut to 50, and 120 is one past the last.
        // 0x80000000 is negative when signed and sends the first 50, unlike the -1 in the direct
        // dump of a long list, which sends none.
        uint32_t start;
        uint32_t n;
    } cases[] = {{100, 20}, {0, 50}, {119, 1}, {120, 0}, {0x80000000u, 50}};
    for (const auto& c : cases)
    {
        const std::string reply = Ask(connection, 13, U32(1) + U32(0) + U32(index) + U32(c.start));
        ASSERT_GE(reply.size(), 36u);
        EXPECT_EQ(U32At(reply, 12), 1u);
        EXPECT_EQ(U32At(reply, 28), 120u) << c.start;
        EXPECT_EQ(U32At(reply, 32), c.n) << c.start;
        // Each entry is a number: kind 0 and an f64.
        EXPECT_EQ(reply.size(), 36u + c.n * 12) << c.start;
        if (c.n > 0)
        {
            // The entries start at offset 36; four bytes of kind put the first f64 at 40. Since
            // entry i holds i, the value must equal the start.
            double first = 0;
            std::memcpy(&first, reply.data() + 40, 8);
            EXPECT_EQ(first, static_cast<int32_t>(c.start) < 0 ? 0 : c.start);
        }
    }
    DS_FreeAll();
}

TEST_F(DebuggerLink, MissingInstancesAnswerTheIdAndZero)
{
    const int connection = Login();
    const std::string reply = Ask(connection, 7, U32(2) + U32(static_cast<uint32_t>(-5)) + U32(123456));
    // Each unknown id is repeated with a zero after it, in the order asked, so the debugger can
    // match the answers.
    EXPECT_EQ(reply.substr(12), U32(2) + U32(static_cast<uint32_t>(-5)) + U32(0) + U32(123456) + U32(0));
}

TEST_F(DebuggerLink, GameDataStartsWithTheVersionSection)
{
    const int connection = Login();
    const std::string reply = Ask(connection, 2);
    ASSERT_GE(reply.size(), 28u);
    EXPECT_EQ(U32At(reply, 8), 2u);
    // The version section takes the first 12 bytes after the header, and the next section's
    // opening word follows at 12 + 12 = 24.
    EXPECT_EQ(reply.substr(12, 12), U32(0x5645525F) + U32(17) + U32(0));
    EXPECT_EQ(U32At(reply, 24), 0x434F4445u);
}

TEST_F(DebuggerLink, OversizedCountsAreRefusedAndOversizedPacketsCloseTheLink)
{
    const int connection = Login();
    // Counts larger than their packet: the reply stops after its header.
    for (uint32_t command : {7u, 13u, 16u, 19u})
    {
        // The count claims about four billion entries, but a single word follows. The reply is
        // then the 12-byte header alone, and the link stays up for the next command.
        const std::string reply = Ask(connection, command, U32(0xFFFFFFFF) + U32(1));
        EXPECT_EQ(reply.size(), 12u) << command;
    }
    // A breakpoint naming no code changes nothing.
    Send(connection, Request(9, U32(1) + U64(0x7FFF000000000000ull) + U32(1) + U32(0)));
    EXPECT_TRUE(ServeUntil([&] { return debugConsole.Text().size() + mainConsole.Text().size() > 0 &&
                                        mainConsole.Text().find("no code word at breakpoint") != std::string::npos; }));
    // Refused counts and breakpoints leave the debugger connected; the length word below is what
    // ends the link.
    EXPECT_TRUE(g_DebugState.connected);
    // A length word past 16 MB closes the link.
    Send(connection, Request(1, {}, 16u * 1024 * 1024 + 1));
    // Just 16 bytes are sent, so the announced length alone must close the connection, without
    // waiting for the rest.
    EXPECT_TRUE(ServeUntil([&] { return ended.count(connection) != 0 && !g_DebugState.connected; }));
}

TEST_F(DebuggerLink, ServerLivesAfterQuitUntilTheDebuggerLeaves)
{
    const int connection = Login();
    Send(connection, Request(20));
    EXPECT_TRUE(ServeUntil([&] { return g_DebugState.quitRequested == 1; }));
    EXPECT_NE(debugConsole.Text().find("Got Debugger quit command\n"), std::string::npos);
    // Quitting: breakpoint words are no longer written.
    EXPECT_TRUE(Debug_PauseState.quitting);
    // Several polls pass while the debugger is still connected, to show that the quit command by
    // itself does not stop the server.
    for (int i = 0; i < 5; ++i)
        Debug_Poll();
    EXPECT_NE(g_DebugState.debugServer, nullptr);
    EXPECT_EQ(debugConsole.Text().find("Killing debug server\n"), std::string::npos);
    peer->WriteLine("close " + std::to_string(connection));
    EXPECT_TRUE(ServeUntil([] { return g_DebugState.debugServer == nullptr; }));
    EXPECT_NE(debugConsole.Text().find("Killing debug server\n"), std::string::npos);
    // The quitting flag goes back with the server's end. TearDown then calls Debug_StopServer once
    // more, with the server already gone.
    EXPECT_FALSE(Debug_PauseState.quitting);
}

// The status reply up to its markers: paused, echo, samples, frame count,
// memory words; returns the offset of the marker count.
size_t SamplesEnd(const std::string& reply, uint32_t& samples)
{
    // The 12 header bytes, the paused word and the echo put the sample count at offset 20.
    samples = U32At(reply, 20);
    // With 128 samples this is 24 + 512 + 16 = 552: the samples, then the frame count, a u32 and a
    // u64 of memory.
    return 24 + samples * 4 + 4 + 4 + 8;
}

TEST_F(DebuggerLink, StatusReportsAtMost128SamplesAnd4096Markers)
{
    g_fFormat2 = true;
    const int connection = Login();
    // The polls collect samples, and 200 of them are more than the 128 that a status may carry.
    for (int i = 0; i < 200; ++i)
        Debug_Poll();
    // Markers 0 to 4095 fill the table; marker 4096 is dropped and raises the overflow flag.
    for (int i = 0; i < 4097; ++i)
        Debug_AddMarker(2, ("marker " + std::to_string(i)).c_str());
    EXPECT_EQ(g_DebugState.markerOverflow, 1);
    const std::string reply = Ask(connection, 1, U32(1) + U32(0));
    uint32_t samples = 0;
    const size_t markers = SamplesEnd(reply, samples);
    EXPECT_EQ(samples, 128u);
    ASSERT_GE(reply.size(), markers + 2);
    uint16_t count = 0;
    // The marker count is a u16, so it is copied by hand; U32At would take in the first marker's
    // bytes too.
    std::memcpy(&count, reply.data() + markers, 2);
    EXPECT_EQ(count, 4096);
    EXPECT_NE(reply.find("marker 4095"), std::string::npos);
    EXPECT_EQ(reply.find("marker 4096"), std::string::npos);
    // Sending the status clears the overflow flag along with the markers.
    EXPECT_EQ(g_DebugState.markerOverflow, 0);
    // Handed over: the next status has no markers.
    const std::string next = Ask(connection, 1, U32(2) + U32(0));
    const size_t nextMarkers = SamplesEnd(next, samples);
    std::memcpy(&count, next.data() + nextMarkers, 2);
    EXPECT_EQ(count, 0);
}
TEST_F(DebuggerLink, OlderFormatStatusAveragesTheSamplesAndSendsNoMarkers)
{
    const int connection = Login();
    // Here the samples come as one average word, so the length of the reply does not depend on how
    // many were taken.
    for (int i = 0; i < 300; ++i)
        Debug_Poll();
    Debug_AddMarker(2, "not sent in the older format");
    const std::string reply = Ask(connection, 1, U32(9) + U32(0));
    // Header 12, paused 4, echo 4, average 4 and memory 12 put the console text at offset 36. An
    // empty text takes 5 bytes, its length word of 1 and the closing zero, hence at least 41.
    ASSERT_GE(reply.size(), 41u);
    EXPECT_EQ(U32At(reply, 16), 9u);
    // The average (an s32), then the memory words, then the console text:
    // the markers' count and texts have no place in between.
    EXPECT_EQ(reply.substr(36, 5), U32(1) + std::string(1, '\0'));
    EXPECT_EQ(reply.find("not sent"), std::string::npos);
}

TEST_F(DebuggerLink, RunningStateListsGlobalsDataStructuresAndInstances)
{
    const int connection = Login();
    // Without the instance flag the list has its count only.
    const std::string reply = Ask(connection, 11, U32(0));
    // paused 0, globals count, six data-structure counts, instance count.
    EXPECT_EQ(reply.size(), 12u + 4 + 4 + 24 + 4);
    EXPECT_EQ(U32At(reply, 12), 0u);
    // The instance count is the last word, so nothing may follow it.
    EXPECT_EQ(U32At(reply, reply.size() - 4), 0u);
}

TEST_F(DebuggerLink, PausedStateWithoutAFrameSaysSoAndCarriesTheErrorText)
{
    const int connection = Login();
    Send(connection, Request(3));
    ASSERT_TRUE(ServeUntil([] { return g_DebugState.paused == 1; }));
    // Set directly, since no script error happens here; the text has to come out as the last field
    // of the paused dump.
    g_DebugState.errorMessage = "ERROR in action number 1";
    const std::string reply = Ask(connection, 11, U32(0));
    ASSERT_GE(reply.size(), 40u);
    EXPECT_EQ(U32At(reply, 12), 1u);
    // Memory (u32, u64), then no current frame: u64 all ones.
    EXPECT_EQ(U32At(reply, 28), 0xFFFFFFFFu);
    EXPECT_EQ(U32At(reply, 32), 0xFFFFFFFFu);
    const std::string error = "ERROR in action number 1";
    // The dump is read from its end, because the parts in the middle vary in length.
    EXPECT_EQ(reply.substr(reply.size() - error.size() - 1), error + std::string(1, '\0'));
    // Render states, textures and surfaces before it: zero counts.
    const size_t textAt = reply.size() - error.size() - 1 - 4;
    // The length word counts the closing zero: the text has 24 characters, so 25.
    EXPECT_EQ(U32At(reply, textAt), static_cast<uint32_t>(error.size() + 1));
    EXPECT_EQ(reply.substr(textAt - 12, 12), U32(0) + U32(0) + U32(0));

    // With the render-state flag: u32 38, 35 states, colour, alpha (0-255), u32 0.
    const std::string states = Ask(connection, 11, U32(2));
    const size_t statesText = states.size() - error.size() - 1 - 4;
    // Steps back over the two zero counts for textures and surfaces, 8 bytes, and over 39 words of
    // render state. The first word, 38, counts the rest: 35 states, colour, alpha and a zero, so
    // alpha is word 37 and the zero word 38.
    const size_t block = statesText - 8 - 39 * 4;
    EXPECT_EQ(U32At(states, block), 38u);
    EXPECT_LE(U32At(states, block + 37 * 4), 255u);
    EXPECT_EQ(U32At(states, block + 38 * 4), 0u);
}

TEST_F(DebuggerLink, SetValueStoresIntoTheAddressedEntry)
{
    const int connection = Login();
    const double list = CallDsReal(ds_list_create, {});
    for (int i = 0; i < 3; ++i)
        CallDs(ds_list_add, {Num(list), Num(i)});
    const auto index = static_cast<uint32_t>(list);
    double number = 12.5;
    std::string f64(reinterpret_cast<const char*>(&number), 8);
    // The length 4 takes in the closing zero of the literal, as the text format counts it.
    std::string text = U32(4) + std::string("abc", 4);
    const struct
    {
        // The list has entries 0 to 2. Position 1 takes a number and position 2 a text; position 3
        // is past the end, and kinds 5 and 9 find nothing to store into.
        uint32_t kind;
        uint32_t position;
        uint32_t type;
        std::string value;
        uint32_t stored;
    } cases[] = {{0, 1, 0, f64, 1}, {0, 2, 1, text, 1}, {0, 3, 0, f64, 0}, {5, 0, 0, f64, 0}, {9, 0, 0, f64, 0}};
    for (const auto& c : cases)
    {
        // The words are kind, index, position, row and value type, then the value: an f64 for type
        // 0, a length and bytes for type 1.
        const std::string reply =
            Ask(connection, 17, U32(c.kind) + U32(index) + U32(c.position) + U32(0) + U32(c.type) + c.value);
        EXPECT_EQ(reply.substr(12), U32(c.stored)) << c.kind << " " << c.position;
    }
    const std::string entries = Ask(connection, 13, U32(1) + U32(0) + U32(index) + U32(1));
    // From entry 1: 12.5, then the text "abc".
    EXPECT_EQ(entries.substr(36), U32(0) + f64 + U32(1) + text);
    DS_FreeAll();
}
// A local IPv4 address that is not a loopback one, or empty.
std::string NonLoopbackAddress()
{
    ifaddrs* list = nullptr;
    // A failure here gives an empty address, and the test that asked is skipped.
    if (getifaddrs(&list) != 0)
        return {};
    std::string found;
    for (const ifaddrs* a = list; a != nullptr && found.empty(); a = a->ifa_next)
    {
        // An interface may come without an address, so the null check has to stand before the
        // family is read.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (Socket_IsLoopback(*address))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
        found = text;
    }
    // The list is freed after the loop, when the address has been copied into found.
    freeifaddrs(list);
    return found;
}

TEST_F(DebuggerLink, PeersFromOtherAddressesAreRefused)
{
    const std::string address = NonLoopbackAddress();
    if (address.empty())
        GTEST_SKIP() << "this machine has no non-loopback IPv4 address to connect from";
    // Connect cannot be used, as it sends the plain connect line; the connection is counted the
    // same way, though.
    const int before = connections;
    peer->WriteLine("connectfrom " + address);
    ASSERT_TRUE(ServeUntil([&] { return connections > before; }));
    const int connection = before;
    // The connection is first accepted by the system and then closed by the server, so the client
    // sees a connect followed by an end.
    EXPECT_TRUE(ServeUntil([&] { return ended.count(connection) != 0; }));
    EXPECT_NE(mainConsole.Text().find("Client Refused: " + address), std::string::npos);
    // No greeting went out: only the refusal.
    EXPECT_EQ(received[connection].find(std::string(kHandshakeGreeting, kHandshakeGreetingSize)), std::string::npos);
    EXPECT_FALSE(g_DebugState.connected);
    // A loopback debugger still gets in.
    Login();
}

TEST_F(DebuggerLink, InstanceUnderMouseIsTheClickedOneWhilePaused)
{
    CRoom room;
    CRoom* previous = Run_CurrentRoom;
    // The click looks in the current room, so the local one stands in until the end of the test.
    Run_CurrentRoom = &room;
    {
        TestCollisionWorld world(2);
        world.room = &room;
        // The mouse state is global; the copy is put back once the clicks are done.
        const InputWindowState saved = g_InputWindow;
        g_InputWindow.mouseX = 300;
        g_InputWindow.mouseY = 200;
        const WindowPoint point = Window_ScreenToRoom(300, 200);
        // The target's corner is 5 to the upper left of the clicked point, so the click falls
        // inside it. The second instance, 500 to the right, must not be chosen.
        const CInstance* target = world.Make(1, static_cast<float>(point.x - 5), static_cast<float>(point.y - 5));
        world.Make(0, static_cast<float>(point.x + 500), static_cast<float>(point.y));
        const int connection = Login();
        Send(connection, Request(3));
        ASSERT_TRUE(ServeUntil([] { return g_DebugState.paused == 1; }));
        // Not clicked yet: nothing tracked.
        EXPECT_EQ(Ask(connection, 15).substr(12), U32(0xFFFFFFFF));
        g_InputWindow.buttonDown[0] = 1;
        Debug_Poll();
        EXPECT_EQ(Ask(connection, 15), U32(kDebuggerMagic) + U32(16) + U32(15) + U32(static_cast<uint32_t>(target->m_id)));
        // Released, then a click on empty room answers -1.
        g_InputWindow.buttonDown[0] = 0;
        // The release has to be seen by a poll, or the second press would look like the first
        // still being held.
        Debug_Poll();
        g_InputWindow.mouseX = 0;
        g_InputWindow.mouseY = 0;
        const WindowPoint empty = Window_ScreenToRoom(0, 0);
        // Makes sure that window point (0, 0) does not map close to the target, where the second
        // click could hit it.
        ASSERT_GT(std::abs(empty.x - point.x) + std::abs(empty.y - point.y), 10);
        g_InputWindow.buttonDown[0] = 1;
        Debug_Poll();
        EXPECT_EQ(Ask(connection, 15).substr(12), U32(0xFFFFFFFF));
        g_InputWindow = saved;
        // The link ends before the world and the room go out of scope, so no later poll looks for
        // instances in them during a pause.
        peer->WriteLine("close " + std::to_string(connection));
        ServeUntil([] { return !g_DebugState.connected; });
    }
    Run_CurrentRoom = previous;
}

TEST_F(DebuggerLink, AnnouncementsGoToLoopbackUntilADebuggerLogsIn)
{
    PythonPeer listener("udp_peer.py");
    const int listenPort = listener.Port();
    // Zero means that announcing has started; the datagram itself goes out with the next poll.
    ASSERT_EQ(Debug_StartAnnouncing(listenPort), 0);
    EXPECT_EQ(g_DebugState.pingAddress, "127.0.0.1");
    Debug_Poll();
    const std::string line = listener.ReadLine(5000);
    ASSERT_EQ(line.rfind("GOT ", 0), 0u) << line;
    const std::string datagram = Unhex(line.substr(line.find(' ', 4) + 1));
    // Twelve bytes come before the eight characters of the text, 20 in all.
    EXPECT_EQ(datagram.size(), 20u);
    EXPECT_EQ(datagram.substr(12), "VrS:Ping");
    EXPECT_NE(debugConsole.Text().find("PingIP 127.0.0.1 Port:" + std::to_string(listenPort) + "\n"),
              std::string::npos);
    EXPECT_NE(debugConsole.Text().find("---sent= "), std::string::npos);
    // Not again within half a second.
    const size_t pings = debugConsole.Text().size();
    Debug_Poll();
    // Pings are logged, so an unchanged console length shows that the second poll sent none.
    EXPECT_EQ(debugConsole.Text().size(), pings);
    Login();
    // A login closes the announcing socket, as there is no further need to be found.
    EXPECT_EQ(g_DebugState.pingSocket, -1);
    EXPECT_EQ(g_DebugState.pinging, 0);
    EXPECT_NE(debugConsole.Text().find("DebuggerDestroyIPSocket"), std::string::npos);
}

TEST_F(DebuggerLink, TheDebuggerThreadServesTheLinkWhileTheMainThreadWaits)
{
    const int connection = Login();
    {
        const DebugThreadScope dialog;
        // Written straight to the client, because Send would call Debug_Poll and so serve the link
        // from the main thread.
        peer->WriteLine("send " + std::to_string(connection) + " " + Hex(Request(15)));
        // The main thread only reads the peer's lines here.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (received[connection].size() < 16 && std::chrono::steady_clock::now() < end)
        {
            const std::string got = peer->ReadLine(100);
            if (got.rfind("GOT ", 0) == 0)
                received[connection] += Unhex(got.substr(got.find(' ', 4) + 1));
        }
    }
    // The thread has stopped with the scope above. No instance has been clicked, so the answer is
    // -1.
    EXPECT_EQ(received[connection], U32(kDebuggerMagic) + U32(16) + U32(15) + U32(0xFFFFFFFF));
}

// The threads of this process by the names they carry.
std::multiset<std::string> ThreadNames()
{
    // Threads can share a name, and a multiset keeps the duplicates, so count gives the number of
    // threads.
    std::multiset<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // Linux keeps at most 15 characters of a thread's name here; Debugger Thread has exactly
        // 15 and comes back whole.
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.insert(name);
    }
    return names;
}

TEST_F(DebuggerLink, TheDebuggerThreadCarriesItsNameUntilItStops)
{
    {
        const DebugThreadScope dialog;
        EXPECT_EQ(ThreadNames().count("Debugger Thread"), 1u);
    }
    // The name is gone as soon as the scope ends, so the scope must wait for its thread to finish.
    EXPECT_EQ(ThreadNames().count("Debugger Thread"), 0u);
}

TEST_F(DebuggerLink, StepWithoutRunningCodeBreaksAtTheFirstLine)
{
    const int connection = Login();
    Send(connection, Request(3));
    ASSERT_TRUE(ServeUntil([] { return g_DebugState.paused == 1; }));
    Send(connection, Request(6, U32(1)));
    ASSERT_TRUE(ServeUntil([] { return Debug_PauseState.stepMode == 1; }));
    EXPECT_EQ(g_DebugState.paused, 0);
    // No code is running, so there is no line, depth or source to step from: line -1, depth 0 and
    // no source make the next line to run the one that breaks.
    EXPECT_EQ(Debug_PauseState.stepLine, -1);
    EXPECT_EQ(Debug_PauseState.stepDepth, 0);
    EXPECT_EQ(Debug_PauseState.stepSource, nullptr);
    // The step stays armed until it is cleared, and would otherwise stop code run by a later test.
    Debug_PauseState = DebugPauseState{};
}
TEST_F(DebuggerLink, StructsAndArraysAreFoundOnlyInTheObjectTable)
{
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    const int connection = Login();
    RValue object;
    RValue_InitUnset(&object);
    ZqObjectBase* structure = RValue_NewStruct(&object);
    const int32_t member = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "debug_struct_member");
    RValue_FromReal(structure->GetOwnVarSlot(member), 4.5);
    RValue list;
    // The array value is put together by hand, flags, kind and pointer, and is destroyed at the
    // end like the struct.
    list.flags = 0;
    list.kind = VALUE_ARRAY;
    list.pArray = Array_New();
    for (double v : {1.0, 2.0})
    {
        const TestValue element = Num(v);
        list.pArray->Push(element.get());
    }
    const auto structAddress = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(structure));
    const auto arrayAddress = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(list.pArray));
    const uint64_t bogus = structAddress + 8; // inside the struct, not an object

    // Asks for the struct, a null address and one inside the struct. The found one answers 1, its
    // variable count and then name and value; the others repeat the address with a 0.
    const std::string structs = Ask(connection, 8, U32(3) + U64(structAddress) + U64(0) + U64(bogus));
    double number = 4.5;
    const std::string name = "debug_struct_member";
    EXPECT_EQ(structs.substr(12), U32(3) + U64(structAddress) + U32(1) + U32(1) + U32(name.size() + 1) + name +
                                      std::string(1, '\0') + U32(0) + std::string(reinterpret_cast<char*>(&number), 8) +
                                      U64(0) + U32(0) + U64(bogus) + U32(0));

    // Each array is asked for by address and start. The found one answers length 2, start 0, two
    // entries sent and their values; the struct's address is no array, so it gets three zeros,
    // just like the bogus one.
    const std::string arrays = Ask(connection, 12, U32(3) + U64(arrayAddress) + U32(0) + U64(structAddress) + U32(0) +
                                                       U64(bogus) + U32(0));
    double one = 1.0;
    double two = 2.0;
    EXPECT_EQ(arrays.substr(12), U32(3) + U64(arrayAddress) + U32(2) + U32(0) + U32(2) + U32(0) +
                                     std::string(reinterpret_cast<char*>(&one), 8) + U32(0) +
                                     std::string(reinterpret_cast<char*>(&two), 8) + U64(structAddress) + U32(0) +
                                     U32(0) + U32(0) + U64(bogus) + U32(0) + U32(0) + U32(0));
    RValue_Destroy(&list);
    RValue_Destroy(&object);
}
TEST_F(DebuggerLink, DebugSymbolsCarryTheSideFileWithoutACommandWord)
{
    const int connection = Login();
    Send(connection, Request(21));
    std::string reply = Reply(connection);
    // Without a side file the length is 12 and the third word is 0.
    EXPECT_EQ(reply, U32(kDebuggerMagic) + U32(12) + U32(0));
    std::string image = "FORM side file bytes";
    // The global points into the local string, so it is reset below before the string goes away.
    g_DebugSideFile.image = reinterpret_cast<uint8_t*>(image.data());
    g_DebugSideFile.size = static_cast<uint32_t>(image.size());
    Send(connection, Request(21));
    reply = Reply(connection);
    g_DebugSideFile = DebugSideFile{};
    // The bytes follow the length word directly at offset 8: 20 bytes of image make a packet of
    // 28, the size that is logged.
    EXPECT_EQ(reply, U32(kDebuggerMagic) + U32(static_cast<uint32_t>(8 + image.size())) + image);
    EXPECT_NE(debugConsole.Text().find("Debug_SendZqDebug: packet size 28\n"), std::string::npos);
}
TEST_F(DebuggerLink, ImagesThatCannotBeReadAnswerMinusOne)
{
    const int connection = Login();
    // No graphics device here, and ids that name nothing.
    const std::string reply = Ask(connection, 18, U32(3) + U32(0) + U32(1) + U32(5) + U32(0) + U32(0xFFFFFFFF) + U32(1));
    // Each request is an id and a type word, but a failed one is answered by a single all-ones
    // word without its id, so the order is what matches them up.
    EXPECT_EQ(reply.substr(12), U32(3) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF));
    // A count past the packet: the reply stops after its header.
    EXPECT_EQ(Ask(connection, 18, U32(1000) + U32(0)).size(), 12u);
}
TEST_F(DebuggerLink, BreakpointsNameCodeByIndexAndOffset)
{
    BytecodeNames names;
    // The code below names no strings, functions or variables, so fixed answers are enough.
    names.stringIndex = [](std::string_view) { return 0u; };
    names.functionIndex = [](std::string_view) { return 0; };
    names.variableId = [](std::string_view) { return 0; };
    const AssembledCode assembled = Bytecode_Assemble("push.d 1.5\npush.d 2\nadd.d.d\nret.d", names);
    ASSERT_EQ(assembled.error, "");
    std::unique_ptr<CCode> code = Bytecode_NewCode(assembled.bytes, "bp_test", 0);
    // Reserves a place in the code table, where the pointer is then set; the unique_ptr above
    // still owns the code.
    const int32_t index = Code_Add(-1, 0);
    g_CodeObjects.items[index] = code.get();
    uint8_t* bytes = code->m_pBytecode->m_pCode;
    uint32_t original = 0;
    // The first push is a 4-byte instruction word and an 8-byte number, so the second starts at
    // offset 12. Its word is saved for comparison, as the breakpoint overwrites it.
    std::memcpy(&original, bytes + 12, 4);
    // The code index is the upper half and the byte offset the lower: index 3 with offset 12 is
    // 0x000000030000000C.
    const uint64_t base = static_cast<uint64_t>(index) << 32;

    const int connection = Login();
    // The second instruction (offset 12); an unaligned offset, one past the
    // code and an unknown code index are refused.
    Send(connection, Request(9, U32(4) + U64(base + 12) + U32(1) + U64(base + 14) + U32(1) +
                                    U64(base + assembled.bytes.size()) + U32(1) + U64((uint64_t{9999} << 32) + 12) +
                                    U32(1)));
    ASSERT_TRUE(ServeUntil([] { return g_DebugState.breakpointsReceived == 1; }));
    Debug_Poll();
    uint32_t word = 0;
    std::memcpy(&word, bytes + 12, 4);
    // The breakpoint word replaces the instruction in the code itself, which is why the original
    // has to be kept and put back.
    EXPECT_EQ(word, 0xFFFF0000u);
    EXPECT_NE(VM_FindBreakpoint(bytes + 12), nullptr);
    EXPECT_EQ(VM_FindBreakpoint(bytes + 14), nullptr);
    // Counts the log lines, one for each of the three refused entries, with the good entry in the
    // same packet still set.
    size_t refused = 0;
    for (size_t at = mainConsole.Text().find("no code word at breakpoint"); at != std::string::npos;
         at = mainConsole.Text().find("no code word at breakpoint", at + 1))
        ++refused;
    EXPECT_EQ(refused, 3u);

    // Cleared: the word is back.
    Send(connection, Request(9, U32(1) + U64(base + 12) + U32(0)));
    ASSERT_TRUE(ServeUntil([&] { return VM_FindBreakpoint(bytes + 12) == nullptr; }));
    Debug_Poll();
    std::memcpy(&word, bytes + 12, 4);
    // Clearing has to restore the exact instruction word, or the code would run differently
    // afterwards.
    EXPECT_EQ(word, original);
    // The table must not keep the pointer, since the code is destroyed when the test returns.
    g_CodeObjects.items[index] = nullptr;
}
TEST_F(DebuggerLink, ThePauseLoopServesTheLinkUntilRunOrStep)
{
    const int connection = Login();
    const struct
    {
        // Run ends the wait with 0 and step with 1, which tells the caller how execution goes on.
        uint32_t command;
        std::string payload;
        int result;
    } cases[] = {{4, {}, 0}, {6, U32(0), 1}};
    for (const auto& c : cases)
    {
        // The command is on its way before the loop starts waiting.
        peer->WriteLine("send " + std::to_string(connection) + " " + Hex(Request(c.command, c.payload)));
        // The loop serves the link by itself, so the test neither polls nor waits for the send to
        // be reported.
        EXPECT_EQ(Debug_WaitWhilePaused(), c.result) << c.command;
        EXPECT_EQ(g_DebugState.paused, 0) << c.command;
        // Takes the step request back, so the next pass and later code start without one.
        Debug_PauseState.stepMode = -1;
    }
    // A debugger that goes away ends the pause too.
    peer->WriteLine("close " + std::to_string(connection));
    // The result is the same as for run: without a debugger, nothing could end the pause later.
    EXPECT_EQ(Debug_WaitWhilePaused(), 0);
    EXPECT_FALSE(g_DebugState.connected);
    Debug_PauseState = DebugPauseState{};
}
} // namespace
