// The live-wallpaper link against a Python companion: pings on the injected
// clock, the configuration sent, updated and reset, messages joined and
// split across reads, and malformed messages that only get logged.
#include "runtime/json/Json_Text.h"
#include "runtime/json/Json_Value.h"
#include "net/network/LiveWallpaperConfig.h"
#include "net/network/WallpaperLink.h"
#include "base/console/Console.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/CapturingConsole.h"
#include "tests/runner/EventTestWorld.h"
#include "tests/support/ValueTestSupport.h"
#include "world/objects/Event.h"

#include <deque>
#include <json-c/json.h>

namespace
{
// Microseconds, set by hand in the tests: kClock gives a rate of 1000000 a second, so 10000000 is
// ten seconds and Ticks() turns it into 10000 milliseconds.
int64_t s_now = 0;
int64_t Counter() { return s_now; }
int64_t Ticks() { return s_now / 1000; }
void NoSleep(int64_t) {}
void NoPump() {}
// Sleeping and pumping do nothing, so time stands still until a test assigns s_now. SetUp installs
// this object by its address, and its static lifetime lets it outlast every fixture.
const TimingSource kClock = {Counter, 1000000, Ticks, NoSleep, NoPump};

// A message as it goes over the connection: four bytes holding the length of the JSON, then the
// JSON itself. The length leaves out its own four bytes, so {"type":"config_reset"} has a length
// of 23 and makes 27 bytes.
std::string Framed(const std::string& json)
{
    char length[4];
    WriteU32LE(reinterpret_cast<uint8_t*>(length), static_cast<uint32_t>(json.size()));
    // The count of 4 is needed because the length of a short message contains zero bytes, at which
    // a string built from the pointer alone would end.
    return std::string(length, 4) + json;
}

// The configuration as JSON text, or "" when there is none.
std::string ConfigText()
{
    RValue value;
    RValue_InitUnset(&value);
    if (!LiveWallpaper_GetConfig(nullptr, 0, &value))
        return "";
    // The JSON object is a tree of its own beside the value, so each is released separately. The
    // printed text is copied into a std::string before the object goes.
    json_object* object = Json_FromValue(&value);
    const std::string text = Json_Print(object, JSON_C_TO_STRING_PLAIN);
    json_object_put(object);
    RValue_Destroy(&value);
    return text;
}

// Whether two JSON texts hold the same values, members in any order.
bool SameJson(const std::string& a, const std::string& b)
{
    // Comparing parsed trees ignores spacing and member order but not the kind of number: json-c
    // holds 1 and 1.0 to be different, which is why the expected texts write 1.0.
    json_object* left = Json_ParseText(a.c_str());
    json_object* right = Json_ParseText(b.c_str());
    // The null checks come first because json_object_equal calls two null pointers equal, and two
    // texts that both fail to parse must not pass as the same.
    const bool same = left != nullptr && right != nullptr && json_object_equal(left, right) != 0;
    // json_object_put accepts null, so a text that failed to parse needs no special case.
    json_object_put(left);
    json_object_put(right);
    return same;
}

// A message line "n TEXT" split into its number and text.
std::pair<int, std::string> Numbered(const std::string& line)
{
    // Only the first blank splits the line, so blanks inside the JSON survive: 1 {"type": "ping"}
    // gives 1 and {"type": "ping"}. An empty line gives 0 and "".
    const size_t blank = line.find(' ');
    return {std::atoi(line.c_str()), blank == std::string::npos ? "" : line.substr(blank + 1)};
}

// Each test drives one link by calling Wallpaper_NetworkProcess itself, while the companion
// reports over its own line channel what it accepted, received and sent. The tests compare those
// lines, the captured console and the stored configuration.
class WallpaperLink : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        s_now = 0;
        // The clock goes in before the link is started, so that the ten seconds to the first ping
        // count from 0.
        TestHooks_SetTimingSource(&kClock);
        companion = std::make_unique<PythonPeer>("wallpaper_companion.py", std::vector<std::string>{"0"});
        // The companion has to be running before its port can be asked for, and the port must be
        // set before Wallpaper_NetworkInit makes the link.
        TestHooks_SetWallpaperPort(companion->Port());
        Wallpaper_NetworkInit();
        ASSERT_NE(Wallpaper_Manager(), nullptr);
        // Waits until the companion has taken the connection, so a test body starts with a
        // connected link and this line already consumed.
        ASSERT_EQ(companion->ReadLine(), "ACCEPTED");
    }
    void TearDown() override
    {
        // The link is shut down while its companion and the injected clock still exist.
        Wallpaper_NetworkShutdown();
        // The configuration lives outside the fixture and would otherwise carry over into the next
        // test, where DefinitionFaultsAreScriptErrors, for one, expects to find none.
        LiveWallpaper_Clear();
        companion.reset();
        TestHooks_SetWallpaperPort(-1);
        TestHooks_SetTimingSource(nullptr);
        NetworkFixture::TearDown();
    }

    // The next message the companion received: "n TEXT".
    std::string NextMessage()
    {
        // Kept messages were read earlier than whatever the companion still has to say, so they
        // must go first to preserve the order of arrival.
        if (!messages.empty())
        {
            const std::string first = messages.front();
            messages.pop_front();
            return first;
        }
        // Lines of other kinds are skipped. An empty line ends the search, and the caller then
        // gets "", which matches no expected message.
        for (std::string line = companion->ReadLine(); !line.empty(); line = companion->ReadLine())
            if (line.rfind("MSG ", 0) == 0)
                return line.substr(4);
        return "";
    }

    // Messages that arrive meanwhile are kept for NextMessage.
    void CompanionSends(const std::string& bytes)
    {
        // The command is a single line of text, so the bytes travel as hex; the zero bytes of a
        // length could not be written there directly.
        companion->WriteLine("send " + Hex(bytes));
        // Returns once the companion confirms the sending. The link has not necessarily read
        // anything by then, which is why the tests go on to StepUntilLogged.
        for (std::string line = companion->ReadLine(); line != "SENT"; line = companion->ReadLine())
        {
            // An empty line means that no SENT will come, and without this check the loop would
            // not end. The assertion leaves only this helper; the calling test carries on.
            ASSERT_FALSE(line.empty());
            if (line.rfind("MSG ", 0) == 0)
                messages.push_back(line.substr(4));
        }
    }

    // Steps the link until the console shows the text count times.
    bool StepUntilLogged(const std::string& text, size_t count)
    {
        // Up to 20000 steps with a wait of 1 ms each, so a missing text fails after 20 seconds or
        // a little more. The count covers the whole captured text and not just what this call
        // adds, so successive waits in a test ask for 1, 2, 3.
        for (int i = 0; i < 20000; ++i)
        {
            Wallpaper_NetworkProcess();
            size_t seen = 0;
            for (size_t at = console.Text().find(text); at != std::string::npos; at = console.Text().find(text, at + 1))
                ++seen;
            // At least, not exactly: one step may handle several messages and log the text more
            // than once.
            if (seen >= count)
                return true;
            // With no descriptors, poll is just a real wait of 1 ms, giving the companion's bytes
            // time to arrive. It leaves s_now alone, so waiting here brings no ping nearer.
            poll(nullptr, 0, 1);
        }
        return false;
    }

    // Hands the definition to the script function as its single argument, the way a script would.
    // A text that is not JSON fails the test before the function is called.
    void SetConfig(const char* definition)
    {
        TestValue array = Undefined();
        ASSERT_TRUE(Json_Parse(&array.v, definition));
        TestValue result = Undefined();
        F_WallpaperSetConfig(result.v, nullptr, nullptr, 1, &array.v);
    }

    // Capturing begins when the fixture is constructed, before SetUp, so the text also holds what
    // the link logs while starting.
    ConsoleCapture console{g_pMainConsole};
    std::unique_ptr<PythonPeer> companion;
    std::deque<std::string> messages;
};

TEST_F(WallpaperLink, PingsTenSecondsAfterStartThenEveryTenSeconds)
{
    // The moments include the last microsecond before a ping is due and the due time itself:
    // 9999999 and 10000000, then 19999999 and 20000000.
    for (int64_t at : {0ll, 5000000ll, 9999999ll, 10000000ll, 15000000ll, 19999999ll, 20000000ll})
    {
        s_now = at;
        Wallpaper_NetworkProcess();
    }
    // The first two messages are the pings of 10 s and 20 s.
    EXPECT_EQ(NextMessage(), "1 {\"type\": \"ping\"}");
    // Pings are compared character by character, including the blank after the colon, which the
    // configuration messages do not have.
    EXPECT_EQ(NextMessage(), "2 {\"type\": \"ping\"}");
    s_now = 29999999;
    Wallpaper_NetworkProcess();
    s_now = 30000000;
    Wallpaper_NetworkProcess();
    EXPECT_EQ(NextMessage(), "3 {\"type\": \"ping\"}");
}

TEST_F(WallpaperLink, ConfigurationIsSentUpdatedAndReset)
{
    // The section becomes a nested object, numbers and the boolean become reals, and the note,
    // having neither name nor value, leaves no trace in the configuration.
    SetConfig(R"([{"type":"section","name":"colours","children":[{"name":"red","value":1}]},
                  {"name":"speed","value":2.5},{"name":"title","value":"hi"},{"name":"on","value":true},
                  {"type":"note"}])");
    const char* initial = R"({"colours":{"red":1.0},"speed":2.5,"title":"hi","on":1.0})";
    EXPECT_TRUE(SameJson(ConfigText(), initial)) << ConfigText();
    const auto [first, definition] = Numbered(NextMessage());
    EXPECT_EQ(first, 1);
    // Only the head of the definition is compared; the values themselves are checked through the
    // config message that follows it.
    EXPECT_EQ(definition.rfind("{\"type\":\"config_definition\",\"value\":[", 0), 0u) << definition;
    const auto [second, config] = Numbered(NextMessage());
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(SameJson(config, std::string(R"({"type":"config","value":)") + initial + "}")) << config;

    // An update names just the members to change, at whatever depth: title and on are absent here
    // and keep their values.
    CompanionSends(Framed(R"({"type":"config_update","value":{"speed":5.0,"colours":{"red":0.0}}})"));
    ASSERT_TRUE(StepUntilLogged("processing message", 1));
    EXPECT_TRUE(SameJson(ConfigText(), R"({"colours":{"red":0.0},"speed":5.0,"title":"hi","on":1.0})"))
        << ConfigText();

    // An object aimed at a number member stops the update there, quietly;
    // what came before it stays changed.
    CompanionSends(Framed(R"({"type":"config_update","value":{"title":"yo","speed":{"x":1},"on":0}})"));
    // The message is logged as processed even though its update stops halfway, so the log still
    // serves as the signal to go on.
    ASSERT_TRUE(StepUntilLogged("processing message", 2));
    // The order of members in the message matters: title comes before the faulty speed and
    // changes, while speed keeps the 5.0 of the previous update. Nothing is checked about on,
    // which is why the text is searched and not compared whole.
    const std::string stopped = ConfigText();
    EXPECT_NE(stopped.find(R"("title":"yo")"), std::string::npos) << stopped;
    EXPECT_NE(stopped.find(R"("speed":5.0)"), std::string::npos) << stopped;

    CompanionSends(Framed(R"({"type":"config_reset"})"));
    ASSERT_TRUE(StepUntilLogged("processing message", 3));
    EXPECT_TRUE(SameJson(ConfigText(), initial)) << ConfigText();
    const auto [third, resent] = Numbered(NextMessage());
    // Number 3 directly follows the two messages of SetConfig, so neither update was answered with
    // a message. The clock rests at 0, so no ping takes a number either.
    EXPECT_EQ(third, 3);
    EXPECT_TRUE(SameJson(resent, std::string(R"({"type":"config","value":)") + initial + "}")) << resent;
}

TEST_F(WallpaperLink, MessagesJoinedAndSplitAcrossReadsAreAllHandled)
{
    SetConfig(R"([{"name":"speed","value":1}])");
    const std::string one = Framed(R"({"type":"config_update","value":{"speed":2}})");
    const std::string two = Framed(R"({"type":"config_update","value":{"speed":3}})");
    // Both messages go out in one sending, so a single read may return them together. Ending at
    // 3.0 shows that the second was handled too, and after the first.
    CompanionSends(one + two);
    ASSERT_TRUE(StepUntilLogged("processing message", 2));
    EXPECT_EQ(ConfigText(), R"({"speed":3.0})");
    const std::string three = Framed(R"({"type":"config_update","value":{"speed":4}})");
    // Ten bytes are the four of the length and the first six of the JSON, {"type, so the link
    // knows the full length but has to wait for the rest.
    CompanionSends(three.substr(0, 10));
    // The rest is held back until the link has logged reading the first part; otherwise both parts
    // could arrive in one read and nothing would be split.
    ASSERT_TRUE(StepUntilLogged("read 10 bytes", 1));
    CompanionSends(three.substr(10));
    ASSERT_TRUE(StepUntilLogged("processing message", 3));
    EXPECT_EQ(ConfigText(), R"({"speed":4.0})");
}

TEST_F(WallpaperLink, MalformedCompanionMessagesAreLoggedAndDropped)
{
    SetConfig(R"([{"name":"speed","value":1}])");
    // Each case is correctly framed and only its content is wrong, so the link can still tell
    // where the next message starts. The logged texts all differ, so one occurrence is enough to
    // wait for.
    const struct
    {
        const char* message;
        const char* logged;
    } cases[] = {
        {"{not json", "JSON parse error of packet."},
        {"[1,2]", "Unsupported structure of packet."},
        {R"({"type":"config_update","value":7})", "Expected object as argument."},
        {R"({"type":"config_update","value":{"speed":[1]}})", "Unsupported value of property 'speed' of kind '2'."},
    };
    for (const auto& c : cases)
    {
        CompanionSends(Framed(c.message));
        EXPECT_TRUE(StepUntilLogged(c.logged, 1)) << c.message;
    }
    EXPECT_EQ(ConfigText(), R"({"speed":1.0})");
    // The link goes on.
    CompanionSends(Framed(R"({"type":"config_update","value":{"speed":9}})"));
    // Five counts the four malformed messages as well, since each of them is also logged as being
    // processed.
    ASSERT_TRUE(StepUntilLogged("processing message", 5));
    EXPECT_EQ(ConfigText(), R"({"speed":9.0})");
}

TEST_F(WallpaperLink, DefinitionFaultsAreScriptErrors)
{
    const struct
    {
        const char* definition;
        const char* error;
    } cases[] = {
        {R"([{"name":"list","value":[1,2]}])", "Unsupported value of property 'list' of kind '2'."},
        {R"([3])", "Array members should be objects."},
        {R"([{"type":"section","name":"s","children":5}])", "Expected array in children property in section."},
        {R"({"a":1})", "Expected array."},
    };
    for (const auto& c : cases)
    {
        // The same array value that is merely logged when the companion sends it is a script error
        // when it comes from the script's own definition.
        const std::string error = ReportedError([&] { SetConfig(c.definition); });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.definition << ": " << error;
    }
    // No definition was accepted, so there is no configuration at all, not even an empty object.
    EXPECT_EQ(ConfigText(), "");
}

TEST_F(WallpaperLink, OverlongMessagesAreRefusedWithALogLine)
{
    // One byte over the limit is the smallest size that must be refused. Send takes raw bytes, so
    // the text need not be JSON.
    const std::string text(kWallpaperMaxMessage + 1, 'x');
    EXPECT_EQ(Wallpaper_Manager()->Send(reinterpret_cast<const uint8_t*>(text.data()),
                                        static_cast<int32_t>(text.size())),
              -1);
    EXPECT_NE(console.Text().find("too long to send"), std::string::npos);
}
// Instances whose object has the wallpaper-configuration event, counting
// its runs per instance.
std::vector<ZqObjectBase*> s_configEvents;
// Event handlers are plain functions without state of their own, so the runs are recorded in a
// global list that the test clears before each step.
void ConfigEvent(ZqObjectBase* self, ZqObjectBase*)
{
    s_configEvents.push_back(self);
}

// EventTestWorld is itself a test fixture. The empty TestBody makes it a concrete class that can
// be a local object in another fixture's test, and the using lines open its members to that test.
// GoogleTest does not run SetUp and TearDown for such an object, so the test calls both.
struct ConfigEventWorld : EventTestWorld
{
    void TestBody() override {}
    using EventTestWorld::AddEvent;
    using EventTestWorld::AddInstance;
    using EventTestWorld::AddObject;
    using EventTestWorld::PrepareEvents;
    using EventTestWorld::SetUp;
    using EventTestWorld::TearDown;
};

TEST_F(WallpaperLink, EveryChangeRunsTheConfigurationEventOnEveryInstance)
{
    ConfigEventWorld world;
    world.SetUp();
    const int32_t listening = world.AddObject();
    const int32_t silent = world.AddObject();
    world.AddEvent(listening, EVENT_OTHER, kWallpaperConfigEvent, ConfigEvent);
    world.PrepareEvents();
    CInstance* a = world.AddInstance(listening);
    CInstance* b = world.AddInstance(listening);
    world.AddInstance(silent);
    s_configEvents.clear();
    // Comparing with the whole list checks three things at once: which instances ran the event,
    // that each ran it once, and that they ran in the order of creation.
    const std::vector<ZqObjectBase*> once = {a, b};

    SetConfig(R"([{"name":"speed","value":1}])");
    // No waiting here: SetConfig runs the event before it returns, while changes from the
    // companion run it inside Wallpaper_NetworkProcess.
    EXPECT_EQ(s_configEvents, once);
    s_configEvents.clear();
    CompanionSends(Framed(R"({"type":"config_update","value":{"speed":2}})"));
    ASSERT_TRUE(StepUntilLogged("processing message", 1));
    EXPECT_EQ(s_configEvents, once);
    s_configEvents.clear();
    CompanionSends(Framed(R"({"type":"config_reset"})"));
    ASSERT_TRUE(StepUntilLogged("processing message", 2));
    EXPECT_EQ(s_configEvents, once);
    EXPECT_EQ(ConfigText(), R"({"speed":1.0})");
    // A message that changes nothing runs nothing.
    s_configEvents.clear();
    // An unknown type is still logged as processed, which gives the test a point after which an
    // empty list means something.
    CompanionSends(Framed(R"({"type":"something_else"})"));
    ASSERT_TRUE(StepUntilLogged("processing message", 3));
    EXPECT_TRUE(s_configEvents.empty());
    world.TearDown();
}
} // namespace
