// Reliable UDP and plain datagrams against a Python UDP peer. The runner's
// clock is a test clock here, so that "a second later" needs no waiting.
#include "base/console/Console.h"
#include "base/support/Common.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "net/sockets/ReliableUdp.h"
#include "net/sockets/zqSocket.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/CapturingConsole.h"

namespace
{
// Checks the reliable layer with time under the test's control: s_now, in microseconds, moves only
// when a test adds to it, and that makes acknowledgements and resends due. Datagrams are built by
// hand and handed to the Python peer as hex lines; PeerReceives brings back what the runner's
// socket sent. The runner acts only while it is polled, so after each change of clock or traffic a
// test calls Settle, PollUntil or PeerReceives. Those waits use real time and still end while the
// test clock stands still.
int64_t s_now = 0;

int64_t TestCounter()
{
    return s_now;
}

// Milliseconds from the same value, so both clocks always agree: 1100000 microseconds give 1100
// ticks.
int64_t TestTicks()
{
    return s_now / 1000;
}

void NoSleep(int64_t) {}
void NoPump() {}

// The counter runs at 1000000 per second, which makes an added 1100000 equal to 1.1 seconds.
// Sleeping does nothing, so it cannot move the clock behind a test's back.
const TimingSource kTestClock = {TestCounter, 1000000, TestTicks, NoSleep, NoPump};

// A datagram of the reliable layer with a correct checksum.
std::string RelyDatagram(uint8_t kind, uint32_t sequence, const std::string& body)
{
    // A 12-byte header: checksum in bytes 0 to 3, kind in byte 4, sequence in bytes 8 to 11, with
    // the rest left zero. The body follows at byte 12.
    std::string datagram(12, '\0');
    datagram[4] = static_cast<char>(kind);
    WriteU32LE(reinterpret_cast<uint8_t*>(datagram.data()) + 8, sequence);
    datagram += body;
    // The checksum covers everything from byte 4 on, so it is written last, after the kind,
    // sequence and body are in place.
    WriteU32LE(reinterpret_cast<uint8_t*>(datagram.data()),
               Crc32_Buffer(datagram.data() + 4, static_cast<int>(datagram.size() - 4)));
    return datagram;
}

// The body of an acknowledgement: four little-endian bytes for each id, so three ids take 12
// bytes.
std::string Ids(std::initializer_list<uint32_t> ids)
{
    std::string list;
    for (uint32_t id : ids)
    {
        char word[4];
        WriteU32LE(reinterpret_cast<uint8_t*>(word), id);
        // The length is given because ids contain zero bytes; 5 is stored as 05 00 00 00.
        list.append(word, 4);
    }
    return list;
}

class ReliableUdp : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        s_now = 1000000;
        // Set before the socket exists, so whatever the layer records for it is in test time from
        // the start.
        TestHooks_SetTimingSource(&kTestClock);
        // Port 0 lets the system choose a free port, which is read back from the socket table for
        // the peer to send to.
        socket = Call("network_create_socket_ext", {Num(1), Num(0)});
        ASSERT_GE(socket, 0);
        port = Socket_SlotSocket(static_cast<int32_t>(socket))->port;
        ASSERT_GT(port, 0);
        // Switches the socket to the reliable layer; the plain datagram test switches it back with
        // option 3.
        Call("network_set_config", {Num(2), Num(socket)});
        peerPort = peer.Port();
    }
    void TearDown() override
    {
        // The sockets are freed while the test clock is still in place; only then does the real
        // clock return.
        NetworkFixture::TearDown();
        TestHooks_SetTimingSource(nullptr);
    }

    // The first word tells the peer how to send: "send" uses its own port, "spoof" another one.
    // Hex keeps arbitrary bytes within one line.
    void PeerSends(const char* how, const std::string& datagram)
    {
        peer.WriteLine(std::string(how) + " " + std::to_string(port) + " " + Hex(datagram));
        // Waiting for the answer fixes the order: the datagram has left the peer before the test
        // goes on.
        ASSERT_EQ(peer.ReadLine(), "SENT");
    }

    // Polls until the peer has received a datagram; its bytes.
    std::string PeerReceives()
    {
        const std::string line = PollForLine(peer, "GOT ");
        // The line has a word between "GOT " and the hex text, so the search starts at index 4,
        // behind the first space. In "GOT 5000 6869" it finds index 8, and the text from 9 on
        // decodes to "hi". A timeout gives an empty line and so an empty result.
        const size_t space = line.find(' ', 4);
        return space == std::string::npos ? "" : Unhex(line.substr(space + 1));
    }

    // Polls a while so that whatever is on its way arrives.
    void Settle()
    {
        // 25 rounds of 2 milliseconds make about 50 milliseconds of real time; the test clock does
        // not move, so nothing new falls due here.
        for (int i = 0; i < 25; ++i)
        {
            Network_Poll();
            poll(nullptr, 0, 2);
        }
        for (NetEvent& event : TakeNetEvents())
            events.push_back(event);
    }

    PythonPeer peer{"udp_peer.py"};
    double socket = -1;
    int port = 0;
    int peerPort = 0;
};
} // namespace

TEST_F(ReliableUdp, ADuplicateIsDeliveredOnceAndACorruptDatagramNotAtAll)
{
    ConsoleCapture console(g_pMainConsole);
    const std::string datagram = RelyDatagram(1, 5, "hello");
    PeerSends("send", datagram);
    PeerSends("send", datagram);
    std::string corrupt = RelyDatagram(1, 6, "world");
    // Flips one bit of the body's third byte, turning "world" into "wosld" under the old checksum.
    corrupt[14] ^= 0x01;
    PeerSends("send", corrupt);
    Settle();
    // Type 3 is a data event. Three datagrams were sent, and only the first may produce one.
    ASSERT_EQ(EventsOfType(3).size(), 1u);
    EXPECT_EQ(EventsOfType(3)[0].data, "hello");
    EXPECT_EQ(EventsOfType(3)[0].Number("port"), peerPort);
    const std::string from = "127.0.0.1:" + std::to_string(peerPort);
    EXPECT_NE(console.Text().find("Already received packet 5 from " + from + "\n"), std::string::npos)
        << console.Text();
    EXPECT_NE(console.Text().find("RELY: crc on incoming packet from " + from + " does not match, discarding!\n"),
              std::string::npos);
}

TEST_F(ReliableUdp, WhatArrivedIsAcknowledgedOnceASecondHasPassed)
{
    for (uint32_t id : {5u, 6u, 7u})
        PeerSends("send", RelyDatagram(1, id, "n" + std::to_string(id)));
    Settle();
    EXPECT_EQ(EventsOfType(3).size(), 3u);
    // 1.1 seconds, just past the one second after which arrivals are acknowledged.
    s_now += 1100000;
    const std::string ack = PeerReceives();
    // 12 header bytes and three ids of 4 bytes: all three arrivals share one acknowledgement.
    ASSERT_EQ(ack.size(), 24u);
    EXPECT_EQ(ack[4], 2) << "an acknowledgement";
    EXPECT_EQ(ack.substr(12), Ids({5, 6, 7}));
    EXPECT_EQ(ReadU32LE(reinterpret_cast<const uint8_t*>(ack.data())),
              Crc32_Buffer(ack.data() + 4, static_cast<int>(ack.size() - 4)));
    // One datagram went out and the peer hasn't acknowledged it, so exactly one is pending.
    EXPECT_EQ(Rely_PendingResends(), 1) << "the acknowledgement waits for its own";
}

// How acknowledgements are themselves sequenced: each case is a run of
// steps between the peer and the runner's socket.
TEST_F(ReliableUdp, AcknowledgementsAreResentRecordedAndNeverRepeatedForADuplicate)
{
    enum Op
    {
        PeerSendsReliable, // id
        PeerSendsAck,      // id, listing ids
        PeerAcksLast,      // id, listing the last datagram the peer received
        Wait,              // microseconds
        PeerGetsAck,       // listing ids
        PeerGetsLastAgain,
        PeerGetsNothing,
        PendingResends, // count
    };
    struct Step
    {
        Op op;
        // Read according to the op: an id, a number of microseconds or an expected count.
        int64_t value = 0;
        std::vector<uint32_t> ids = {};
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // In the second case, 5 is acknowledged after 1.1 seconds and that datagram is repeated 3.1
    // seconds later. The peer's 900 then clears it, and the one still pending at the end is the
    // new acknowledgement of 900.
    const Case cases[] = {
        {"a duplicate after its acknowledgement is dropped, not acknowledged again",
         {{PeerSendsReliable, 5},
          {Wait, 1100000},
          {PeerGetsAck, 0, {5}},
          {PeerSendsReliable, 5},
          {Wait, 1100000},
          {PeerGetsNothing}}},
        {"an acknowledgement is resent until the peer acknowledges it",
         {{PeerSendsReliable, 5},
          {Wait, 1100000},
          {PeerGetsAck, 0, {5}},
          {PendingResends, 1},
          {Wait, 3100000},
          {PeerGetsLastAgain},
          {PeerAcksLast, 900},
          {Wait, 1100000},
          {PeerGetsAck, 0, {900}},
          {PendingResends, 1}}},
        {"an acknowledgement that arrives twice is acknowledged once",
         {{PeerSendsAck, 900},
          {PeerSendsAck, 900},
          {Wait, 1100000},
          {PeerGetsAck, 0, {900}},
          {Wait, 1100000},
          {PeerGetsNothing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets ids seen in earlier cases; otherwise the 5 that opens the second case would be
        // dropped as a duplicate.
        Rely_FreeAll();
        // The latest acknowledgement the peer got, kept across steps for PeerAcksLast and
        // PeerGetsLastAgain.
        std::string last;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.op);
            switch (step.op) {
            case PeerSendsReliable:
                PeerSends("send", RelyDatagram(1, static_cast<uint32_t>(step.value), "x"));
                Settle();
                break;
            case PeerSendsAck:
                PeerSends("send", RelyDatagram(2, static_cast<uint32_t>(step.value), Ids({})));
                Settle();
                break;
            case PeerAcksLast:
                // Bytes 8 to 11 of the last datagram are its sequence, already in the byte order
                // of an id list, so they serve as the body unchanged.
                PeerSends("send", RelyDatagram(2, static_cast<uint32_t>(step.value), last.substr(8, 4)));
                Settle();
                break;
            // Only moves the clock; the sending happens when the next step polls.
            case Wait: s_now += step.value; break;
            case PeerGetsAck: {
                last = PeerReceives();
                // Stops here if nothing came, as indexing and cutting at byte 12 need a whole
                // header.
                ASSERT_GE(last.size(), 12u);
                EXPECT_EQ(last[4], 2);
                std::string listed;
                for (uint32_t id : step.ids)
                    listed += Ids({id});
                EXPECT_EQ(last.substr(12), listed);
                break;
            }
            // The whole datagram is compared, so a resend must keep its sequence and not take a
            // new one.
            case PeerGetsLastAgain: EXPECT_EQ(PeerReceives(), last); break;
            case PeerGetsNothing:
                // Polls first, to give the runner the chance to send what it should not.
                Settle();
                EXPECT_EQ(peer.ReadLine(50), "");
                break;
            case PendingResends: EXPECT_EQ(Rely_PendingResends(), step.value); break;
            }
        }
    }
}

TEST_F(ReliableUdp, AcknowledgementsFromTheReceiverClearResendsAndSpoofedOnesDoNot)
{
    const double buffer = BufferOf("0123456789");
    std::vector<uint32_t> sent;
    for (int i = 0; i < 3; ++i)
    {
        // On the reliable path the result counts the 10 payload bytes and not the header, although
        // 22 bytes arrive.
        EXPECT_EQ(Call("network_send_udp", {Num(socket), Str("127.0.0.1"), Num(peerPort), Num(buffer), Num(10)}), 10);
        const std::string datagram = PeerReceives();
        ASSERT_EQ(datagram.size(), 22u) << "10 bytes and the 12-byte header";
        EXPECT_EQ(datagram.substr(12), "0123456789");
        // Each datagram's sequence is collected so that a single acknowledgement can list all
        // three.
        sent.push_back(ReadU32LE(reinterpret_cast<const uint8_t*>(datagram.data()) + 8));
    }
    EXPECT_EQ(Rely_PendingResends(), 3);
    const std::string ack = RelyDatagram(2, 900, Ids({sent[0], sent[1], sent[2]}));
    // The same bytes as the real acknowledgement below, so only the sending port differs.
    PeerSends("spoof", ack);
    Settle();
    EXPECT_EQ(Rely_PendingResends(), 3) << "an acknowledgement from another port clears nothing";
    PeerSends("send", ack);
    ASSERT_TRUE(PollUntil([] { return Rely_PendingResends() == 0; }));
    // Four seconds pass both the one-second acknowledgement and the three-second resend, so a
    // datagram that was still pending would show up now.
    s_now += 4000000;
    EXPECT_EQ(PeerReceives().substr(12), Ids({900})) << "the acknowledgement is acknowledged in turn";
    Settle();
    EXPECT_EQ(peer.ReadLine(50), "") << "nothing is resent";
    BufferManager_Free(static_cast<int32_t>(buffer));
}

TEST_F(ReliableUdp, UnacknowledgedDatagramsAreResentEveryThreeSecondsUpToTheLimit)
{
    ConsoleCapture console(g_pMainConsole);
    const double buffer = BufferOf("again");
    Call("network_send_udp", {Num(socket), Str("localhost"), Num(peerPort), Num(buffer), Num(5)});
    const std::string first = PeerReceives();
    // Two seconds fall short of the three-second resend interval.
    s_now += 2000000;
    Settle();
    EXPECT_EQ(peer.ReadLine(50), "") << "not yet due";
    for (int i = 0; i < kRelyMaxResends; ++i)
    {
        s_now += 3100000;
        // Every resend equals the first datagram byte for byte, sequence included.
        EXPECT_EQ(PeerReceives(), first) << "resend " << i;
    }
    // One interval past the last allowed resend, the datagram is dropped with a message rather
    // than sent again.
    s_now += 3100000;
    Settle();
    EXPECT_EQ(Rely_PendingResends(), 0);
    EXPECT_NE(console.Text().find("giving up"), std::string::npos);
    BufferManager_Free(static_cast<int32_t>(buffer));
}

TEST_F(ReliableUdp, PlainDatagramsCarryTheEngineHeaderOnlyWhenFramed)
{
    Call("network_set_config", {Num(3), Num(socket)});
    const double buffer = BufferOf("plain");
    // 17 is the 12-byte engine header plus 5 bytes: here the header counts in the result, unlike
    // on the reliable path.
    EXPECT_EQ(Call("network_send_udp", {Num(socket), Str("127.0.0.1"), Num(peerPort), Num(buffer), Num(5)}), 17);
    EXPECT_EQ(PeerReceives(), EnginePacket("plain", 5));
    EXPECT_EQ(Call("network_send_udp_raw", {Num(socket), Str("127.0.0.1"), Num(peerPort), Num(buffer), Num(5)}), 5);
    EXPECT_EQ(PeerReceives(), "plain");
    // The .invalid domain is reserved and never resolves, so the send fails with -1.
    EXPECT_EQ(Call("network_send_udp", {Num(socket), Str("no-such-host.invalid"), Num(1), Num(buffer), Num(5)}), -1);

    // A framed datagram arrives without its header; one whose header
    // announces more than it carries gives what it carries.
    PeerSends("send", EnginePacket("framed", 6));
    PeerSends("send", EnginePacket("short", 5000));
    // Nine bytes are too few to hold an engine header, and they arrive as they are.
    PeerSends("send", "raw bytes");
    ASSERT_TRUE(PollUntil([&] { return EventsOfType(3).size() >= 3; }));
    EXPECT_EQ(EventsOfType(3)[0].data, "framed");
    EXPECT_EQ(EventsOfType(3)[1].data, "short");
    EXPECT_EQ(EventsOfType(3)[2].data, "raw bytes");
    BufferManager_Free(static_cast<int32_t>(buffer));
}

TEST_F(ReliableUdp, PeerRecordsAreBoundedByForgettingTheOldest)
{
    const int32_t id = static_cast<int32_t>(socket);
    // True means the id is new for this address and port, false that it was seen before. The
    // records are used directly here, with no traffic.
    EXPECT_TRUE(Rely_RecordReceived(id, "127.0.0.2", 1000, 42));
    EXPECT_FALSE(Rely_RecordReceived(id, "127.0.0.2", 1000, 42)) << "remembered while the list has room";
    // With port 1000 already recorded, kRelyMaxPeers more peers are one too many, so the oldest,
    // port 1000, is forgotten.
    for (int32_t port = 2000; port < 2000 + kRelyMaxPeers; ++port)
        Rely_RecordReceived(id, "127.0.0.2", port, 1);
    EXPECT_TRUE(Rely_RecordReceived(id, "127.0.0.2", 1000, 42)) << "the oldest peer made room";
    // The peer added last in the loop is still remembered, so it is not simply the whole list that
    // was cleared.
    EXPECT_FALSE(Rely_RecordReceived(id, "127.0.0.2", 2000 + kRelyMaxPeers - 1, 1));
}
