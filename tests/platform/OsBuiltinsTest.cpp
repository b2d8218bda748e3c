// The operating-system, device and URL builtins of the platform table,
// called through the builtin table as game code calls them.
#include "platform/system/Builtins_Platform.h"
#include "platform/system/Os_OpenUrl.h"
#include "platform/system/Os_Queries.h"
#include "runner/run/Run_Step.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/platform/InputWindowFixture.h"
#include "tests/support/PostedEvents.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Returns an owned std::string, so EXPECT_EQ compares contents and the text outlives the temporary
// TestValue it was read from.
std::string Text(const TestValue& value)
{
    return RValue_GetStringText(value.get());
}

// Registers the builtins as a member of a fixture, so its place among the members decides when
// registration happens.
class PlatformTable
{
public:
    PlatformTable() { Tallow_RegisterBuiltins(); }
};

// A stand-in for the desktop's opener, first on PATH: it writes how many
// arguments it was given and each of them, one per line, into "args".
class StandInOpener
{
public:
    // m_dir is declared before m_path and so exists when PATH is built from it. The old PATH stays
    // behind the new directory because the script still needs dirname and mv.
    StandInOpener() : m_path("PATH", (m_dir.Path().string() + ":" + std::getenv("PATH")).c_str())
    {
        const std::string script = m_dir / "xdg-open";
        // The script writes to args.tmp and renames it at the end, so a reader that sees args sees
        // all of it. The count and the brackets show where one argument ends: a URL split at a
        // space would give 2 and two bracketed lines.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/args\"\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n";
        // Without the execute bit the script could not be started from PATH.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // What the opener was given; empty when it did not run within a while.
    std::string Arguments() const
    {
        const std::string path = m_dir / "args";
        // The opener runs as a process of its own, so its output may come after the builtin
        // returns. 1000 tries of 10 ms wait about ten seconds at most.
        for (int tries = 0; tries < 1000 && !std::filesystem::exists(path); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // Removing the file makes the next call wait for a new run instead of reading the old
        // answer again.
        std::filesystem::remove(path);
        return text.str();
    }

    const ScopedTempDir& Dir() const { return m_dir; }

private:
    // Must stay above m_path: members are built in this order and destroyed in reverse.
    ScopedTempDir m_dir;
    ScopedEnv m_path;
};

} // namespace

class OsBuiltinsTest : public testing::Test
{
protected:
    // Declared before m_platform, so the library table is set up before the platform builtins are
    // registered.
    LibraryTable m_library;
    PlatformTable m_platform;
};

TEST_F(OsBuiltinsTest, UrlOpenGivesTheOpenerTheUrlAsItsOneArgument)
{
    StandInOpener opener;
    // The spaces, quotes and touch commands mean something only to a shell. Handed over as a plain
    // argument, they arrive unchanged.
    const char* url = "https://example.com/a b;touch pwned$(touch pwned)`touch pwned`|&><'\"*";
    EXPECT_EQ(CallBuiltin("url_open", {Str(url)})->real, 0.0);
    EXPECT_EQ(opener.Arguments(), std::string("1\n[") + url + "]\n");
    // Checked after Arguments() has waited for the opener. A shell could have created the file in
    // either directory, so both are looked at.
    EXPECT_FALSE(std::filesystem::exists(opener.Dir() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    // Backslashes turn into slashes and a//b folds to a/b, while the pair after "http:" stays.
    EXPECT_EQ(CallBuiltin("url_open_ext", {Str("http:\\\\host\\a//b"), Str("_blank")})->real, 0.0);
    EXPECT_EQ(opener.Arguments(), "1\n[http://host/a/b]\n");
}

TEST_F(OsBuiltinsTest, UrlOpenWithoutAnOpenerReportsFailure)
{
    // PATH names just an empty directory, so no opener can be found and the result is 1 instead of
    // 0.
    ScopedTempDir empty;
    ScopedEnv path("PATH", empty.Path().c_str());
    EXPECT_EQ(CallBuiltin("url_open", {Str("https://example.com")})->real, 1.0);
}

TEST_F(OsBuiltinsTest, UrlOpenOfASavedFileOpensItsFileUrl)
{
    StandInOpener opener;
    ScopedFreeFileAccess access;
    const std::string file = opener.Dir() / "page.html";
    // The file has to exist before the call: a bare name with no file behind it is refused as
    // having no protocol, as the next test shows.
    std::ofstream(file) << "<p>";
    EXPECT_EQ(CallBuiltin("url_open", {Str(file.c_str())})->real, 0.0);
    EXPECT_EQ(opener.Arguments(), "1\n[file://" + file + "]\n");
}

TEST_F(OsBuiltinsTest, UrlOpenRefusesFileAndScriptSchemesAndMissingProtocols)
{
    const struct
    {
        const char* url;
        const char* error;
    } cases[] = {
        {"FiLe:///etc/passwd", "Requested URI protocol is not supported."},
        {"JavaScript:alert(1)", "Requested URI protocol is not supported."},
        {"C:nothing-here.txt", "Protocol missing from URL."},
        {"nothing-here.txt", "Protocol missing from URL."},
    };
    // rfind at position 0 is a starts-with test, so the message may carry more text after the
    // expected part. Scheme case is ignored, and the single letter in "C:" does not count as a
    // protocol.
    for (const auto& c : cases) {
        const std::string error = ReportedError([&] { CallBuiltin("url_open", {Str(c.url)}); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.url << ": " << error;
    }
    EXPECT_NE(ReportedError([] { CallBuiltin("url_open", {Num(1)}); }), "");
}

// Runs of slashes shrink to one, and backslashes count as slashes. "//lead" has no scheme colon
// before its pair, so it becomes "/lead".
TEST(OpenUrlTest, SlashesAreFoldedExceptAfterTheSchemeColon)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"https://example.com//a///b", "https://example.com/a/b"},
        {"http:\\\\host\\path\\\\x", "http://host/path/x"},
        {"//lead", "/lead"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenURL_Normalise(c.in), c.out) << c.in;
}

// The language ends at the underscore and the region at the dot. Both are cut to 15 characters,
// which the last row shows, and "C" and "POSIX" read as English without a region.
TEST(OsQueriesTest, LocaleNamesGiveLanguageAndCountry)
{
    const struct
    {
        const char* locale;
        const char* language;
        const char* region;
    } cases[] = {
        {"pt_BR.UTF-8@euro", "pt", "BR"},
        {"de_DE", "de", "DE"},
        {"fr", "fr", ""},
        {"C", "en", ""},
        {"POSIX", "en", ""},
        {"abcdefghijklmnopqrst_UVWXYZABCDEFGHIJKL", "abcdefghijklmno", "UVWXYZABCDEFGHI"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Os_LanguageOf(c.locale), c.language) << c.locale;
        EXPECT_EQ(Os_RegionOf(c.locale), c.region) << c.locale;
    }
}

// The version is major * 65536 + minor, so 5.15 gives 327680 + 15 = 327695. A release without both
// numbers gives -1.
TEST(OsQueriesTest, KernelReleasesGiveMajorAndMinor)
{
    EXPECT_EQ(Os_VersionOf("6.1.0-13-amd64"), 6 * 65536 + 1);
    EXPECT_EQ(Os_VersionOf("5.15"), 5 * 65536 + 15);
    EXPECT_EQ(Os_VersionOf("linux"), -1);
    EXPECT_EQ(Os_VersionOf("7"), -1);
    EXPECT_GT(Os_GetVersion(), 65536);
}

TEST_F(OsBuiltinsTest, LanguageAndRegionFollowTheEnvironment)
{
    // LC_ALL overrides the other locale variables, so the result does not depend on the machine's
    // own settings.
    ScopedEnv all("LC_ALL", "sv_SE.UTF-8");
    EXPECT_EQ(Text(CallBuiltin("os_get_language", {})), "sv");
    EXPECT_EQ(Text(CallBuiltin("os_get_region", {})), "SE");
}

TEST_F(OsBuiltinsTest, ServicesThisPlatformLacksAnswerWithoutEffect)
{
    EXPECT_EQ(Text(CallBuiltin("url_get_domain", {Str("https://x.org")})), std::string("localhost"));
    EXPECT_EQ(CallBuiltin("Tallow_GetDevice", {})->real, -1.0);
    EXPECT_EQ(CallBuiltin("device_get_tilt_z", {})->real, 0.0);
    EXPECT_EQ(CallBuiltin("code_is_compiled", {})->real, 1.0);
    EXPECT_EQ(Text(CallBuiltin("os_get_config", {})), std::string("Default"));
    EXPECT_GT(CallBuiltin("display_get_dpi_x", {})->real, 0.0);
    // No particular value is expected here, just the same one from both calls.
    EXPECT_EQ(CallBuiltin("cloud_synchronise", {})->real, CallBuiltin("cloud_synchronise", {})->real);
    // A name left without a value at the end is accepted, but a number where a name belongs is an
    // error.
    EXPECT_EQ(ReportedError([] { CallBuiltin("analytics_event_ext", {Str("level"), Str("score"), Num(3), Str("lone")}); }), "");
    EXPECT_EQ(ReportedError([] { CallBuiltin("analytics_event_ext", {Str("level"), Num(3), Num(3)}); }),
              "malformed analytics parameter must be string, number pair");
    EXPECT_NE(ReportedError([] { CallBuiltin("os_is_network_connected", {Num(4)}); }), "");
    EXPECT_EQ(ReportedError([] { CallBuiltin("os_is_network_connected", {Num(3)}); }), "");
}

TEST_F(OsBuiltinsTest, OsGetInfoDescribesTheAdapterAndTheDevicesObjects)
{
    const int32_t map = static_cast<int32_t>(CallBuiltin("os_get_info", {})->real);
    const PostedEvent info = ReadEventMap(0, map);
    // The pairs have been read into info by now, so the map can go before the checks.
    DsMap_DestroyIndex(map);
    const struct
    {
        const char* key;
        int32_t kind;
    } keys[] = {
        {"video_adapter_description", VALUE_STRING},
        {"video_adapter_vendorid", VALUE_REAL},
        {"video_adapter_deviceid", VALUE_REAL},
        {"video_adapter_subsysid", VALUE_REAL},
        {"video_adapter_revision", VALUE_REAL},
        {"video_adapter_dedicatedvideomemory", VALUE_REAL},
        {"video_adapter_dedicatedsystemmemory", VALUE_REAL},
        {"video_adapter_sharedsystemmemory", VALUE_REAL},
        {"video_d3d11_device", VALUE_PTR},
        {"video_d3d11_context", VALUE_PTR},
        {"video_d3d11_swapchain", VALUE_PTR},
        {"udid", VALUE_STRING},
        {"is64bit", VALUE_REAL},
    };
    for (const auto& k : keys) {
        const auto it = info.pairs.find(k.key);
        // Has to be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(it, info.pairs.end()) << k.key;
        EXPECT_EQ(RValue_GetKind(it->second.get()), k.kind) << k.key;
    }
    // With each listed key found above, equal sizes mean that the map holds no others.
    EXPECT_EQ(info.pairs.size(), std::size(keys));
    EXPECT_EQ(info.Number("is64bit"), 1.0);
}

class PauseEventTest : public InputWindowFixture
{
protected:
    LibraryTable m_library;
    PlatformTable m_platform;
};

// The pause shows after the first step that follows the focus loss and is gone after the second,
// although focus is still away. Getting focus back does not raise it.
TEST_F(PauseEventTest, OsIsPausedReadsOneForTheStepAfterFocusLoss)
{
    Focus(false);
    ProcessMessages();
    Run_StepIO();
    EXPECT_EQ(CallBuiltin("os_is_paused", {})->real, 1.0);
    Run_StepIO();
    EXPECT_EQ(CallBuiltin("os_is_paused", {})->real, 0.0);
    Focus(true);
    ProcessMessages();
    Run_StepIO();
    EXPECT_EQ(CallBuiltin("os_is_paused", {})->real, 0.0);
}
