// HTTP requests and the HTTP builtins against a Python http.server that the
// test starts on 127.0.0.1.
#include "net/http/HttpRequest.h"
#include "net/http/HttpWorkers.h"
#include "base/console/Console.h"
#include "base/files/LoadSave_Resolve.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedSaveArea.h"

#include <json-c/json.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace
{
// Drives HTTP requests from builtin call to finished event. A test starts a request through a
// builtin, which returns its id, and FinishRequest then plays the dispatcher: it reaps workers
// until that record is complete, runs its process callback and copies out the event. Records sit
// in one list guarded by HttpMutex, and each request has to be finished by its test, because the
// base fixture's teardown takes only posted events off that list. The Python peer is steered by
// lines, so a test can wait until a request has arrived, inspect its status and then let it be
// answered.
struct Finished
{
    PostedEvent event;
    // Copied from the record's own result map, not from the event, so header checks don't depend
    // on the event's map index.
    std::map<std::string, std::string> headers;
    // Stays -1 when the request never finished, which keeps a timeout apart from a finished
    // request that received 0 bytes.
    int32_t received = -1;
};

// The caller must hold HttpMutex, since the walk takes no lock. Posted events share this list but
// have a null url, so they are passed over even when the id matches.
HTTP_REQ_CONTEXT* FindRecord(int32_t id)
{
    for (HTTP_REQ_CONTEXT* record = HttpRequestList_Head(); record != nullptr; record = record->next)
        if (record->id == id && record->url != nullptr)
            return record;
    return nullptr;
}

// Takes the lock itself and returns a copy of the status; -1 means that no request with this id is
// in the list.
int32_t StatusOf(int32_t id)
{
    ScopedLock lock(HttpMutex());
    HTTP_REQ_CONTEXT* record = FindRecord(id);
    return record != nullptr ? record->status.load() : -1;
}

// Reaps workers until the request has finished, then completes it as the
// step's dispatcher does and reads its event map and header map.
Finished FinishRequest(int32_t id)
{
    Finished finished;
    // Real time, 30 seconds on the steady clock, so a change of the system time cannot shorten or
    // stretch the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end)
    {
        // Reaping on every pass also starts requests that wait for a worker, so a queued request
        // can be finished here as well.
        Http_ReapThreads();
        ScopedLock lock(HttpMutex());
        HTTP_REQ_CONTEXT* record = FindRecord(id);
        // An unknown id counts as not finished yet, so a refused call's -1 ends in the failure
        // below rather than in a null access.
        if (record == nullptr || record->status.load() != HTTP_STATE_COMPLETE)
        {
            poll(nullptr, 0, 5);
            continue;
        }
        // Once unlinked, the record belongs to this function alone, which must run its callbacks
        // and delete it.
        HttpRequestList_Unlink(record);
        finished.received = record->received.load();
        {
            const PostedEvent headers = ReadEventMap(0, record->resultMap);
            for (const auto& [name, value] : headers.pairs)
                finished.headers[name] = RValue_GetStringText(value.get());
        }
        // The process callback fills in the map index through the pointer and returns the event's
        // subtype; both are needed to read the event.
        int32_t map = -1;
        const int32_t subtype = record->process(record, record->userData, &map);
        finished.event = ReadEventMap(subtype, map);
        // The event has been read out by now, and without this each finished request would leave a
        // map behind.
        DsMap_DestroyIndex(map);
        // Cleanup is optional, and it has to precede the delete because it still receives the
        // record.
        if (record->cleanup != nullptr)
            record->cleanup(record, record->userData);
        delete record;
        return finished;
    }
    ADD_FAILURE() << "request " << id << " did not finish";
    return finished;
}

// A field of the JSON text that the echo path answers with.
std::string EchoField(const std::string& json, const char* field)
{
    // Text that doesn't parse, a missing field and a JSON null all give "(none)", so a comparison
    // fails readably instead of crashing.
    json_object* root = json_tokener_parse(json.c_str());
    json_object* value = nullptr;
    std::string text = "(none)";
    if (root != nullptr && json_object_object_get_ex(root, field, &value) && value != nullptr)
        text = json_object_get_string(value);
    // The field's value is borrowed from the root, so its text is copied before this releases the
    // whole tree. A null root is accepted.
    json_object_put(root);
    return text;
}

// The caller owns the returned map and destroys it after the request. Values may be numbers as
// well as strings, as the Content-Length test needs.
int32_t HeaderMap(std::initializer_list<std::pair<const char*, TestValue>> entries)
{
    const int32_t map = DsMap_CreateWithPairs(0);
    for (const auto& [name, value] : entries)
    {
        TestValue key = Str(name);
        DsMap_Add(map, key.get(), value.get());
    }
    return map;
}

class HttpRequests : public NetworkFixture
{
protected:
    void SetUp() override
    {
        // The base fixture registers the builtins that Call looks up, so it has to run before any
        // request.
        NetworkFixture::SetUp();
        base = "http://127.0.0.1:" + std::to_string(peer.Port());
    }
    void TearDown() override
    {
        // Nothing may still run into the next test.
        while (Http_RunningWorkers() > 0)
        {
            Http_ReapThreads();
            // With no descriptors, poll is simply a 5 millisecond sleep.
            poll(nullptr, 0, 5);
        }
        NetworkFixture::TearDown();
    }

    // Returns the request id that FinishRequest and StatusOf take. The path must start with a
    // slash, as it is appended directly after the port.
    int32_t Get(const std::string& path) { return static_cast<int32_t>(Call("http_get", {Str((base + path).c_str())})); }

    // A member, so each test gets its own peer process, already running when SetUp asks for its
    // port.
    PythonPeer peer{"http_peer.py"};
    std::string base;
};
} // namespace

TEST_F(HttpRequests, GetPostAndPutBodiesArriveAndAPutStaysStartedWhileItRuns)
{
    const Finished get = FinishRequest(Get("/echo"));
    EXPECT_EQ(get.event.Number("http_status"), 200);
    EXPECT_EQ(get.event.Number("status"), 0);
    EXPECT_EQ(EchoField(get.event.Text("result"), "method"), "GET");
    EXPECT_EQ(EchoField(get.event.Text("result"), "agent"), "Forgeloom HTTP");

    const int32_t post = static_cast<int32_t>(Call("http_post_string", {Str((base + "/echo").c_str()), Str("a=1&b=2")}));
    const std::string posted = FinishRequest(post).event.Text("result");
    EXPECT_EQ(EchoField(posted, "method"), "POST");
    EXPECT_EQ(EchoField(posted, "body"), "a=1&b=2");
    EXPECT_EQ(EchoField(posted, "accept"), "*/*");

    // The -1 takes the place of a header map: this request brings no headers of its own.
    const int32_t put = static_cast<int32_t>(
        Call("http_request", {Str((base + "/hold/put").c_str()), Str("PUT"), Num(-1), Str("put-body")}));
    // The peer reports the request once it has it and then holds the answer, so the status read
    // next cannot race with the request's end.
    ASSERT_EQ(peer.ReadLine(), "HELD put");
    EXPECT_EQ(StatusOf(put), HTTP_STATE_STARTED) << "a method other than GET and POST stays at status 1";
    peer.WriteLine("release put");
    const std::string echoed = FinishRequest(put).event.Text("result");
    EXPECT_EQ(EchoField(echoed, "method"), "PUT");
    EXPECT_EQ(EchoField(echoed, "body"), "put-body");
    EXPECT_EQ(EchoField(echoed, "accept"), "*/*");
}

TEST_F(HttpRequests, ALargeBodyArrivesWhole)
{
    const Finished big = FinishRequest(Get("/big"));
    // 200 * 1024 is 204800 bytes, checked both in the record's counter and in the event's text, so
    // a loss between the two would show.
    EXPECT_EQ(big.received, 200 * 1024);
    EXPECT_EQ(big.event.Text("result").size(), 200u * 1024);
    EXPECT_EQ(big.event.Text("result").substr(0, 3), "abc");
}

TEST_F(HttpRequests, ResponseHeadersKeepTheFirstValueOfARepeatedName)
{
    const Finished headers = FinishRequest(Get("/headers"));
    EXPECT_EQ(headers.headers.at("X-Test"), "1");
    // The event carries a map index, and 0 is a valid one.
    EXPECT_GE(headers.event.Number("response_headers"), 0);
}

TEST_F(HttpRequests, ANinthRequestWaitsUntilOneOfEightEnds)
{
    std::vector<int32_t> held;
    // The vector counts from 0 and the paths from 1, so held[2] is the request for /hold/3.
    for (int i = 1; i <= 8; ++i)
        held.push_back(Get("/hold/" + std::to_string(i)));
    // Eight workers run at once and may reach the peer in any order, so the lines are gathered in
    // a set.
    std::set<std::string> arrived;
    while (arrived.size() < 8)
    {
        const std::string line = peer.ReadLine();
        ASSERT_FALSE(line.empty()) << "only " << arrived.size() << " requests arrived";
        arrived.insert(line);
    }
    const int32_t ninth = Get("/echo");
    // Meaningful only because all eight requests are known to be held at the peer by now.
    EXPECT_EQ(StatusOf(ninth), HTTP_STATE_WAIT_GET);
    // Reaping while nothing has ended must not start the ninth request early.
    Http_ReapThreads();
    EXPECT_EQ(StatusOf(ninth), HTTP_STATE_WAIT_GET) << "no worker has ended yet";

    peer.WriteLine("release 3");
    // Finishing this request reaps its worker, and that frees the place for the ninth.
    EXPECT_EQ(EchoField(FinishRequest(held[2]).event.Text("result"), "method"), "GET");
    EXPECT_NE(StatusOf(ninth), HTTP_STATE_WAIT_GET) << "the reaper started the waiting request";
    EXPECT_EQ(FinishRequest(ninth).event.Number("http_status"), 200);
    // Paths 1 to 8 without 3, then indexes 0 to 7 without 2: the same seven requests. They must be
    // released, as TearDown waits until no worker runs.
    for (int i : {1, 2, 4, 5, 6, 7, 8})
        peer.WriteLine("release " + std::to_string(i));
    for (int i : {0, 1, 3, 4, 5, 6, 7})
        FinishRequest(held[static_cast<size_t>(i)]);
}

TEST_F(HttpRequests, AContentLengthEntryCutsABufferBodyInAnyLetterCase)
{
    for (const char* name : {"Content-Length", "content-length"})
    {
        SCOPED_TRACE(name);
        // The buffer holds 100 bytes while the header says 10, so the peer must see a length of 10
        // and just the first ten letters.
        const int32_t buffer = BufferOf(std::string(100, 'z'));
        const int32_t map = HeaderMap({{name, Num(10)}});
        const int32_t id = static_cast<int32_t>(
            Call("http_request", {Str((base + "/echo").c_str()), Str("POST"), Num(map), Num(buffer)}));
        const std::string echoed = FinishRequest(id).event.Text("result");
        EXPECT_EQ(EchoField(echoed, "length"), "10");
        EXPECT_EQ(EchoField(echoed, "body"), std::string(10, 'z'));
        DsMap_DestroyIndex(map);
        // Freed only after the request has finished, since the buffer is its body until then.
        BufferManager_Free(buffer);
    }
}

TEST_F(HttpRequests, AnUnreachablePortEndsWithHttpStatusZeroAndItsError)
{
    // Installed before the request starts, because the error text is printed while it runs.
    ConsoleCapture console(g_pMainConsole);
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackFreePort()) + "/";
    const Finished failed = FinishRequest(static_cast<int32_t>(Call("http_get", {Str(closed.c_str())})));
    EXPECT_EQ(failed.event.Number("http_status"), 0) << "not 200: no answer came";
    EXPECT_EQ(failed.event.Number("status"), -1);
    EXPECT_NE(console.Text().find("HttpError:Connect: "), std::string::npos) << console.Text();
}

// Eight servers that take the connection and never answer hold all eight
// workers; each request ends on the stall limit with the failure event, and
// the request waiting behind them is answered well within ten seconds.
TEST_F(HttpRequests, SilentServersTimeOutAndFreeTheirWorkers)
{
    ConsoleCapture console(g_pMainConsole);
    PythonPeer silent("silent_peer.py", {"8"});
    // The first server's port comes from Port(); the other seven are announced as "PORT n" lines,
    // which is why the loop below starts at 1.
    std::vector<int32_t> held{static_cast<int32_t>(
        Call("http_get", {Str(("http://127.0.0.1:" + std::to_string(silent.Port()) + "/").c_str())}))};
    for (int i = 1; i < 8; ++i)
    {
        const std::string line = silent.ReadLine();
        ASSERT_EQ(line.rfind("PORT ", 0), 0u) << line;
        // Skips the five characters of "PORT " to leave the number.
        held.push_back(static_cast<int32_t>(
            Call("http_get", {Str(("http://127.0.0.1:" + line.substr(5) + "/").c_str())})));
    }
    // Once all eight servers have their request, every worker is waiting for an answer, so the
    // failures come from receiving and not from connecting.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(silent.ReadLine().rfind("REQUEST ", 0), 0u) << "request " << i << " did not reach its server";
    const auto start = std::chrono::steady_clock::now();
    const int32_t healthy = Get("/echo");
    EXPECT_EQ(StatusOf(healthy), HTTP_STATE_WAIT_GET) << "all eight workers are held";
    EXPECT_EQ(FinishRequest(healthy).event.Number("http_status"), 200);
    // The healthy request can start only after a held one has given up, so this bounds the stall
    // limit too.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    for (int32_t id : held)
    {
        const Finished failed = FinishRequest(id);
        EXPECT_EQ(failed.event.Number("status"), -1);
        EXPECT_EQ(failed.event.Number("http_status"), 0);
    }
    EXPECT_NE(console.Text().find("HttpError:Receive: "), std::string::npos) << console.Text();
}

TEST_F(HttpRequests, HeaderLinesWithLineBreaksAreRefused)
{
    const int32_t counter = g_RequestCounter.load();
    // A CR LF pair and a lone LF in a value, and a CR LF in a name: each would otherwise split one
    // header into several lines.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"X-Custom", "a\r\nInjected: 1"}, {"X-Custom", "a\nb"}, {"X-Bad\r\nName", "v"}})
    {
        const int32_t map = HeaderMap({{name.c_str(), Str(value.c_str())}});
        EXPECT_EQ(Call("http_request", {Str((base + "/echo").c_str()), Str("GET"), Num(map), Str("")}), -1);
        DsMap_DestroyIndex(map);
    }
    EXPECT_EQ(g_RequestCounter.load(), counter) << "no request was made";
    // An ordinary value under the same name goes through, so it was the line breaks that caused
    // the refusals.
    const int32_t map = HeaderMap({{"X-Custom", Str("fine")}});
    const int32_t id =
        static_cast<int32_t>(Call("http_request", {Str((base + "/echo").c_str()), Str("GET"), Num(map), Str("")}));
    EXPECT_EQ(EchoField(FinishRequest(id).event.Text("result"), "custom"), "fine");
    DsMap_DestroyIndex(map);
}

TEST_F(HttpRequests, AddressesOtherThanHttpStartNothing)
{
    const int32_t counter = g_RequestCounter.load();
    // The peer does listen on this port, so the -1 comes from the capital letters of the scheme
    // alone.
    EXPECT_EQ(Call("http_get", {Str(("HTTP://127.0.0.1:" + std::to_string(peer.Port()) + "/").c_str())}), -1);
    EXPECT_EQ(Call("http_get", {Str("ftp://127.0.0.1/")}), -1);
    EXPECT_EQ(g_RequestCounter.load(), counter);
    // Consecutive requests have consecutive ids.
    const int32_t first = Get("/echo");
    // The second id follows the first directly, which lets both be finished below by number.
    EXPECT_EQ(Get("/echo"), first + 1);
    FinishRequest(first);
    FinishRequest(first + 1);
}

TEST_F(HttpRequests, AnAnswerPast64MegabytesFailsTheRequest)
{
    ConsoleCapture console(g_pMainConsole);
    const Finished huge = FinishRequest(Get("/huge"));
    EXPECT_EQ(huge.event.Number("status"), -1);
    // 0 and not -1: the request did finish, but none of the oversized answer is counted as
    // received.
    EXPECT_EQ(huge.received, 0);
    EXPECT_NE(console.Text().find("larger than 64 MB"), std::string::npos) << console.Text();
}

TEST_F(HttpRequests, TextResultsEndAtAZeroByteAndRedirectsAreFollowed)
{
    // The peer answers with the five bytes "ab", zero, "cd"; a text result stops before the zero,
    // while the buffer and file tests below get all five.
    EXPECT_EQ(FinishRequest(Get("/zero")).event.Text("result"), "ab");
    const Finished moved = FinishRequest(Get("/redirect"));
    // The status is that of the final answer, not of the redirect.
    EXPECT_EQ(moved.event.Number("http_status"), 200);
    EXPECT_EQ(EchoField(moved.event.Text("result"), "method"), "GET");
}

TEST_F(HttpRequests, CookiesAreKeptUnlessTheRequestBringsItsOwn)
{
    // The cookie set by this answer must outlive its request, as the next one is expected to send
    // it.
    FinishRequest(Get("/setcookie"));
    EXPECT_EQ(EchoField(FinishRequest(Get("/echo")).event.Text("result"), "cookie"), "session=abc");
    const int32_t map = HeaderMap({{"Cookie", Str("mine=1")}});
    const int32_t id =
        static_cast<int32_t>(Call("http_request", {Str((base + "/echo").c_str()), Str("GET"), Num(map), Str("")}));
    // Exactly the given cookie: the kept one is replaced, not joined to it.
    EXPECT_EQ(EchoField(FinishRequest(id).event.Text("result"), "cookie"), "mine=1");
    DsMap_DestroyIndex(map);
}

TEST_F(HttpRequests, AnEmptyBufferReceivesTheAnswerAndIsReleased)
{
    const int32_t buffer = BufferManager_Create(16, BUFFER_GROW, 1);
    IBuffer* target = BufferManager_Get(buffer);
    // The answer is written from the current position, so 5 bytes go to offsets 4 to 8 and the
    // position ends at 9.
    target->m_position = 4;
    const int32_t id =
        static_cast<int32_t>(Call("http_request", {Str((base + "/zero").c_str()), Str("GET"), Num(-1), Num(buffer)}));
    // The use count is already raised when the builtin returns, and it drops to 0 once the request
    // is finished, before the buffer is freed.
    EXPECT_EQ(target->m_inUseCount, 1);
    const Finished done = FinishRequest(id);
    EXPECT_EQ(done.event.Number("result"), 9) << "the position after the 5 bytes";
    EXPECT_EQ(done.event.Number("sizeDownloaded"), 5);
    // The explicit length keeps the zero byte, at which a plain literal would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target->m_pData) + 4, 5), std::string("ab\0cd", 5));
    EXPECT_EQ(target->m_inUseCount, 0);
    BufferManager_Free(buffer);
}

TEST_F(HttpRequests, AFileDownloadLandsInTheSaveArea)
{
    ScopedSaveArea area("NetHttpTest");
    char folder[1024];
    LoadSave_ResolveSavePath(folder, sizeof folder, "sub");
    // Removes what an earlier run may have left, so the directory check below proves that the
    // request made the folder.
    std::filesystem::remove_all(folder);
    const int32_t id =
        static_cast<int32_t>(Call("http_get_file", {Str((base + "/zero").c_str()), Str("sub/answer.bin")}));
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "made when the request starts";
    const Finished done = FinishRequest(id);
    EXPECT_EQ(done.event.Number("status"), 0);
    // For a download the result is the file's path; binary mode keeps the bytes unchanged.
    std::ifstream file(done.event.Text("result"), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), std::string("ab\0cd", 5));
}

// Peers are verified: a server whose certificate no trusted authority
// signed gets no request through.
using HttpsRequests = NetworkFixture;

TEST_F(HttpsRequests, AServerWithAnUntrustedCertificateIsRefused)
{
    ScopedTempDir folder;
    // The certificate names the address being called, so the missing trust, not a name mismatch,
    // is what refuses it.
    MakeCertificate(folder, "IP:127.0.0.1");
    PythonPeer secure("http_peer.py", {folder / "cert.pem", folder / "key.pem"});
    ConsoleCapture console(g_pMainConsole);
    const std::string url = "https://127.0.0.1:" + std::to_string(secure.Port()) + "/echo";
    const Finished refused = FinishRequest(static_cast<int32_t>(Call("http_get", {Str(url.c_str())})));
    EXPECT_EQ(refused.event.Number("http_status"), 0);
    EXPECT_EQ(refused.event.Number("status"), -1);
    EXPECT_NE(console.Text().find("HttpError:Connect: "), std::string::npos) << console.Text();
}
