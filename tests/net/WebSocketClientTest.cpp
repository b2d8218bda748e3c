// The WebSocket client of socket types 6 and 7 against a Python websockets
// server on 127.0.0.1, with TLS from a certificate the test makes.
#include "base/console/Console.h"
#include "net/sockets/SocketSupport.h"
#include "net/sockets/zqServer.h"
#include "net/sockets/zqSocket.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/CapturingConsole.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class WebSocketClients : public NetworkFixture
{
protected:
    // Opens a socket of the given type and connects it at once. The port argument is 0 because the
    // URL carries the port. A failed connect marks the test as failed but still returns the
    // socket.
    double Connected(int type, const std::string& url)
    {
        const double socket = Call("network_create_socket", {Num(type)});
        EXPECT_EQ(Call("network_connect_raw", {Num(socket), Str(url.c_str()), Num(0)}), 0) << url;
        return socket;
    }

    // Runs the body in a child whose mount namespace has the hosts text as
    // /etc/hosts; the child's exit code, or kNoNamespace when the namespace
    // could not be made.
    static int WithHosts(const ScopedTempDir& folder, const std::string& hosts, const std::function<int()>& body)
    {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the child mounts the file.
        std::ofstream(folder / "hosts") << hosts;
        // The child works on a copy of this process's memory: a failed expectation in there would
        // never reach the parent's results, so the body reports through its exit code alone.
        const pid_t child = fork();
        if (child == 0) {
            // The order matters. The new namespace comes first, then its mounts are made private,
            // and only then is the file bound over /etc/hosts; with shared mounts the binding
            // would spread to the rest of the system.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount((folder / "hosts").c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0)
                _exit(kNoNamespace);
            // _exit skips destructors and exit handlers. The child holds copies of the parent's
            // folder and peer objects, and cleaning those up here would take them from the parent.
            _exit(body());
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit code and gives -1, which can match neither success
        // nor kNoNamespace.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Shares the exit code with the body's own result, so a body must not return 100. An exit code
    // keeps only eight bits, so results have to stay below 256 as well.
    static constexpr int kNoNamespace = 100;

    // Sends the bytes as one message, where options 2 makes it text and 1 binary. The result is
    // the number of bytes sent, or -1 on a closed connection.
    double SendRaw(double socket, const std::string& bytes, int options)
    {
        const double buffer = BufferOf(bytes);
        const double sent =
            Call("network_send_raw", {Num(socket), Num(buffer), Num(static_cast<double>(bytes.size())), Num(options)});
        BufferManager_Free(static_cast<int32_t>(buffer));
        return sent;
    }
};

} // namespace

TEST_F(WebSocketClients, MessagesKeepTheirOrderAndType)
{
    PythonPeer peer("ws_peer.py", {"echo"});
    const double socket = Connected(6, "ws://127.0.0.1:" + std::to_string(peer.Port()) + "/echo");
    EXPECT_EQ(SendRaw(socket, "one", 2), 3);
    // The zero byte inside the message checks that lengths are carried along and not found by
    // searching for an end. The explicit 4 is needed here for the same reason.
    EXPECT_EQ(SendRaw(socket, std::string("t\0wo", 4), 1), 4);
    EXPECT_EQ(SendRaw(socket, "three", 2), 5);
    EXPECT_EQ(peer.ReadLine(), "GOT text " + Hex("one"));
    EXPECT_EQ(peer.ReadLine(), "GOT binary " + Hex(std::string("t\0wo", 4)));
    EXPECT_EQ(peer.ReadLine(), "GOT text " + Hex("three"));
    ASSERT_TRUE(PollUntil([&] { return EventsOfType(3).size() == 3; }));
    const std::vector<NetEvent> echoed = EventsOfType(3);
    // The echo returns each message in the kind it was sent, so message_type repeats the options
    // given to SendRaw: 2, 1, 2.
    EXPECT_EQ(echoed[0].data, "one");
    EXPECT_EQ(echoed[0].Number("message_type"), 2);
    EXPECT_EQ(echoed[1].data, std::string("t\0wo", 4));
    EXPECT_EQ(echoed[1].Number("message_type"), 1);
    EXPECT_EQ(echoed[2].data, "three");
    EXPECT_EQ(echoed[2].Number("message_type"), 2);
}

TEST_F(WebSocketClients, AMessageInFivePiecesArrivesOnce)
{
    PythonPeer peer("ws_peer.py", {"pieces"});
    Connected(6, "127.0.0.1:" + std::to_string(peer.Port()));
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(3).empty(); }));
    // Goes on polling for at least 40 ms after the first event, so that a piece wrongly reported
    // as a message of its own would have time to show up.
    for (int i = 0; i < 20; ++i)
    {
        Network_Poll();
        poll(nullptr, 0, 2);
    }
    PollUntil([] { return true; });
    ASSERT_EQ(EventsOfType(3).size(), 1u);
    // Each piece has its own letter, A to E, 4096 times, so a lost or misplaced piece changes the
    // text. Together they make 20480 bytes.
    std::string whole;
    for (char c = 'A'; c <= 'E'; ++c)
        whole += std::string(4096, c);
    EXPECT_EQ(EventsOfType(3)[0].data, whole);
    EXPECT_EQ(EventsOfType(3)[0].Number("size"), 5 * 4096);
}

TEST_F(WebSocketClients, SendingAfterTheServerClosedFails)
{
    PythonPeer peer("ws_peer.py", {"close"});
    ConsoleCapture console(g_pMainConsole);
    const double socket = Connected(6, "ws://127.0.0.1:" + std::to_string(peer.Port()));
    // The client notices the closing only while polling. A send before that could still be
    // accepted, so the test waits for the log line first.
    ASSERT_TRUE(PollUntil([&] { return console.Text().find("Lost connection to 127.0.0.1") != std::string::npos; }));
    EXPECT_EQ(SendRaw(socket, "late", 2), -1);
    EXPECT_NE(console.Text().find("Attempted to send packet on closed WebSocket\n"), std::string::npos);
}

TEST_F(WebSocketClients, ConnectsFailCleanlyForBadUrlsAndAbsentServers)
{
    ConsoleCapture console(g_pMainConsole);
    const double socket = Call("network_create_socket", {Num(6)});
    // 70000 is above 65535, the highest possible port, so the URL is refused while being parsed.
    EXPECT_EQ(Call("network_connect_raw", {Num(socket), Str("ws://127.0.0.1:70000/"), Num(0)}), -1);
    EXPECT_NE(console.Text().find("Unable to parse WebSocket URL 'ws://127.0.0.1:70000/'\n"), std::string::npos);
    // Nothing listens on the port of a server just ended.
    int port = 0;
    {
        // The inner block ends the server, and only its port number outlives it.
        PythonPeer gone("ws_peer.py", {"echo"});
        port = gone.Port();
    }
    // The same socket is used for all three attempts, so a failed connect must leave it usable for
    // the next.
    EXPECT_EQ(Call("network_connect_raw", {Num(socket), Str(("ws://127.0.0.1:" + std::to_string(port)).c_str()),
                                           Num(0)}),
              -1);
    EXPECT_NE(
        console.Text().find("Socket(" + std::to_string(static_cast<int>(socket)) + "): WebSocket connection failed\n"),
        std::string::npos)
        << console.Text();
    // The asynchronous call returns the socket and not an outcome; the failure comes later as an
    // event of type 4 with succeeded at 0.
    EXPECT_EQ(Call("network_connect_raw_async",
                   {Num(socket), Str(("ws://127.0.0.1:" + std::to_string(port)).c_str()), Num(0)}),
              socket);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(4).empty(); }));
    EXPECT_EQ(EventsOfType(4)[0].Number("succeeded"), 0);
}

TEST_F(WebSocketClients, SecureConnectionsVerifyTheServersCertificateAndName)
{
    ScopedTempDir folder;
    // Both names are needed: the first secure connection uses the address and the last one uses
    // localhost, and each must find its own entry in the certificate.
    MakeCertificate(folder, "IP:127.0.0.1,DNS:localhost");
    PythonPeer peer("ws_peer.py", {"echo", folder / "cert.pem", folder / "key.pem"});
    const std::string url = "wss://127.0.0.1:" + std::to_string(peer.Port()) + "/";
    {
        ConsoleCapture console(g_pMainConsole);
        // The certificate is vouched for by nobody yet, so this attempt has to come before
        // SSL_CERT_FILE is set.
        const double untrusted = Call("network_create_socket", {Num(7)});
        EXPECT_EQ(Call("network_connect_raw", {Num(untrusted), Str(url.c_str()), Num(0)}), -1);
        EXPECT_NE(console.Text().find("certificate verification failed"), std::string::npos) << console.Text();
    }
    // OpenSSL takes its trusted certificates from the file this variable names. The test's own
    // certificate is put there, and the connections below succeed against the same server that was
    // just refused.
    ScopedEnv trust("SSL_CERT_FILE", (folder / "cert.pem").c_str());
    // A type-7 socket given a ws URL is upgraded to a secure one.
    const double socket = Connected(7, "ws://127.0.0.1:" + std::to_string(peer.Port()) + "/");
    EXPECT_EQ(SendRaw(socket, "over tls", 2), 8);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(3).empty(); }));
    EXPECT_EQ(EventsOfType(3)[0].data, "over tls");
    const double byName = Connected(7, "wss://localhost:" + std::to_string(peer.Port()));
    EXPECT_EQ(SendRaw(byName, "by name", 1), 7);
}

TEST_F(WebSocketClients, ACertificateForAnotherNameIsRefused)
{
    ScopedTempDir folder;
    MakeCertificate(folder, "DNS:other.test");
    PythonPeer peer("ws_peer.py", {"echo", folder / "cert.pem", folder / "key.pem"});
    // The certificate is trusted here, so the refusal can come only from the name: it is made out
    // to other.test and the client asks for 127.0.0.1.
    ScopedEnv trust("SSL_CERT_FILE", (folder / "cert.pem").c_str());
    ConsoleCapture console(g_pMainConsole);
    const double socket = Call("network_create_socket", {Num(7)});
    EXPECT_EQ(Call("network_connect_raw",
                   {Num(socket), Str(("wss://127.0.0.1:" + std::to_string(peer.Port())).c_str()), Num(0)}),
              -1);
    EXPECT_NE(console.Text().find("certificate verification failed"), std::string::npos) << console.Text();
}

TEST_F(WebSocketClients, AnEngineClientAndServerOfThisProcessShakeHandsOverWebSocket)
{
    const double server = Call("network_create_server", {Num(6), Num(0), Num(4)});
    ASSERT_GE(server, 0);
    // The server was created with port 0, which leaves the choice to the system, so the real port
    // has to be read from its listener.
    const int port = Socket_GetSlot(static_cast<int32_t>(server))->server->listener->port;
    const double client = Call("network_create_socket", {Num(6)});
    ASSERT_EQ(Call("network_connect", {Num(client), Str(("ws://127.0.0.1:" + std::to_string(port)).c_str()), Num(0)}),
              0);
    // Both ends live in this process and advance through the same polling. The event of type 1
    // announces the client on the server's side, and its socket number is needed below.
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(1).empty(); }));
    const double buffer = BufferOf("framed");
    EXPECT_EQ(Call("network_send_packet", {Num(client), Num(buffer), Num(6)}), 6);
    ASSERT_TRUE(PollUntil([&] { return !EventsOfType(3).empty(); }));
    EXPECT_EQ(EventsOfType(3)[0].data, "framed");
    // The id matches the socket the server got for this client, which shows that the data arrived
    // at the server's end.
    EXPECT_EQ(EventsOfType(3)[0].Number("id"), EventsOfType(1)[0].Number("socket"));
    // Packets sent with network_send_packet travel as binary messages; the call offers no choice
    // of kind.
    EXPECT_EQ(EventsOfType(3)[0].Number("message_type"), 1);
    BufferManager_Free(static_cast<int32_t>(buffer));
}

TEST(SocketResolveStream, GivesAddressesOfEitherFamilyWithThePort)
{
    struct Case
    {
        const char* host;
        std::vector<int> families;
    };
    // Numeric addresses give exactly one entry of their own family. An empty host and a name under
    // .invalid, which is reserved never to exist, give an empty list.
    const Case cases[] = {
        {"::1", {AF_INET6}},
        {"127.0.0.1", {AF_INET}},
        {"", {}},
        {"no-such-host.invalid", {}},
    };
    for (const Case& c : cases) {
        const std::vector<sockaddr_storage> found = Socket_ResolveStream(c.host, 8123);
        std::vector<int> families;
        for (const sockaddr_storage& address : found) {
            families.push_back(address.ss_family);
            // The port sits in a different structure for each family, so the family decides the
            // cast. It is stored in network byte order, hence ntohs.
            const in_port_t port = address.ss_family == AF_INET6
                                       ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                       : reinterpret_cast<const sockaddr_in&>(address).sin_port;
            EXPECT_EQ(ntohs(port), 8123) << c.host;
        }
        // Comparing whole lists also catches an address returned twice, which a mere search for
        // the family would miss.
        EXPECT_EQ(families, c.families) << c.host;
    }
}

// Names that resolve to IPv6 only, and to both families with one of them
// refusing, are reached: the client tries the addresses in turn.
TEST_F(WebSocketClients, HostsOfEitherFamilyAreReachedByFallingBack)
{
    PythonPeer v6("ws_peer.py", {"--host", "::1", "echo"});
    PythonPeer v4("ws_peer.py", {"echo"});
    const std::string ports[] = {std::to_string(v6.Port()), std::to_string(v4.Port())};
    ScopedTempDir folder;
    // v6only.test has just the IPv6 address, while dual.test has both, so a connection to it may
    // meet a refusing address first.
    const int result = WithHosts(folder, "::1 v6only.test\n::1 dual.test\n127.0.0.1 dual.test\n", [&] {
        // On the first port only the IPv6 server listens, on the second only the IPv4 one.
        // Whichever family the client tries first, one of the two dual.test URLs makes it fall
        // back to the other.
        const std::string urls[] = {"ws://v6only.test:" + ports[0], "ws://dual.test:" + ports[0],
                                    "ws://dual.test:" + ports[1]};
        int failed = 0;
        for (const std::string& url : urls) {
            const double socket = Call("network_create_socket", {Num(6)});
            if (Call("network_connect_raw", {Num(socket), Str(url.c_str()), Num(0)}) != 0) {
                // Printed directly because the exit code tells only how many URLs failed, from 0
                // to 3, and not which.
                std::fprintf(stderr, "%s did not connect\n", url.c_str());
                ++failed;
            }
        }
        return failed;
    });
    // Making a mount namespace takes rights that many machines do not give a test, so that case is
    // skipped and not counted as a failure.
    if (result == kNoNamespace)
        GTEST_SKIP() << "no mount namespace with its own /etc/hosts can be made here";
    EXPECT_EQ(result, 0);
}
