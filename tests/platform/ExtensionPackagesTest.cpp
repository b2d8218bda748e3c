// Extension packages from an "EXTN" chunk bound to the project's test
// extension library: the chunk's records, option values, calls by id, the
// runner interface table as the library sees it, and the initialization
// and finalization functions.
#include "platform/extension/Builtins_Extension.h"
#include "platform/extension/Extension_Call.h"
#include "platform/extension/Extension_FindFunctionId.h"
#include "platform/extension/Extension_Lifecycle.h"
#include "platform/extension/Extension_Load.h"
#include "platform/extension/Extension_LoadChunks.h"
#include "platform/extension/Extension_Packages.h"
#include "platform/extension/ZqRunnerInterface.h"
#include "runtime/async/HttpRequestList.h"
#include "net/http/HttpWorkers.h"
#include "base/console/Console.h"
#include "runner/run/Run_DispatchHttp.h"
#include "runner/gamedata/Runner_Form.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/library/GameFoldersTest.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/gamedata/GameDataExtensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using gamedata::ExtensionDesc;
using gamedata::ExtensionFileDesc;
using gamedata::ExtensionFunctionDesc;
using gamedata::ExtensionOptionDesc;

// Kinds as the records store them. A declared parameter is kNumber where the tests pass Num and
// kText where they pass Str, and Function() also uses kNumber as the kind of the result.
constexpr int32_t kNumber = 2;
constexpr int32_t kText = 1;

// The values are written into the records and used as call ids, so TABLE_SIZE is 0 and HTTP_DONE
// is 11. HTTP_DONE has to stay the highest bound id, because a test takes HTTP_DONE + 1 as an id
// that nothing answers.
enum FunctionId : int32_t
{
    TABLE_SIZE,
    BASE64_FITS,
    STRUCT_NAMES,
    OPTION_REAL,
    PRINT_LONG,
    OUTPUT_LONG,
    INIT,
    FINAL,
    INIT_COUNT,
    FINAL_COUNT,
    HTTP_GET,
    HTTP_DONE,
};

// Builds one function record. The same text goes into both name fields, so a function is looked up
// under the name that the library exports, and the length of kinds is the declared number of
// arguments.
ExtensionFunctionDesc Function(const char* name, int32_t id, std::vector<int32_t> kinds = {})
{
    return ExtensionFunctionDesc{name, id, 11, kNumber, name, std::move(kinds)};
}

// The test library's package, under a Windows file name that its stem finds.
ExtensionDesc TestPackage(std::optional<std::string> init = "ext_init")
{
    ExtensionFileDesc file;
    file.fileName = "bm_test_extension.dll";
    file.initFunction = std::move(init);
    file.finalFunction = "ext_final";
    // ext_init and ext_final stand in this list as well as in the file's init and final fields. A
    // test that names an initialization function absent from the list gets an error.
    file.functions = {Function("ext_table_size", TABLE_SIZE),
                      Function("ext_base64_fits", BASE64_FITS, {kNumber}),
                      Function("ext_struct_names", STRUCT_NAMES, {kNumber}),
                      Function("ext_option_real", OPTION_REAL, {kText}),
                      Function("ext_print_long", PRINT_LONG, {kNumber}),
                      Function("ext_output_long", OUTPUT_LONG, {kNumber}),
                      Function("ext_init", INIT),
                      Function("ext_final", FINAL),
                      Function("ext_init_count", INIT_COUNT),
                      Function("ext_final_count", FINAL_COUNT),
                      Function("ext_http_get", HTTP_GET, {kText}),
                      Function("ext_http_done", HTTP_DONE)};
    // The third option is a hole on purpose. It still takes a place, so the option count is 5 and
    // "count" has index 3. The last number of an option is its kind: 0 reads back as a bool, 1 as
    // a number and 2 as a string.
    ExtensionDesc package;
    package.folderName = "TestExt";
    package.name = "TestExt";
    package.version = "2.5.1";
    package.files = {file};
    package.options = {ExtensionOptionDesc{"lower", "true", 0}, ExtensionOptionDesc{"upper", "True", 0},
                       std::nullopt, ExtensionOptionDesc{"count", "42.5", 1},
                       ExtensionOptionDesc{"title", "Hello", 2}};
    return package;
}

class ExtensionPackages : public GameFoldersTest
{
protected:
    // The base set-up comes first because the library is copied into its bundle folder. The copy
    // is named lib + stem + .so, which is what the record's bm_test_extension.dll has to be
    // resolved to.
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        Extension_RegisterBuiltins();
        std::filesystem::copy_file(BM_TEST_EXTENSION_LIBRARY, Bundle() / "libbm_test_extension.so");
    }
    // The packages are dropped before the base class tears down the folders that the library was
    // loaded from. Tests that already called Extension_Reset() reach it a second time here.
    void TearDown() override
    {
        Extension_Reset();
        GameFoldersTest::TearDown();
    }

    // Reads and binds the packages as the header pass does.
    bool Load(const std::vector<std::optional<ExtensionDesc>>& packages)
    {
        // The image is built into a member and m_bounds points into it, so the bytes outlive this
        // call. Loading again replaces them and leaves older pointers into the image dangling.
        gamedata::GameDataWriter writer;
        gamedata::WriteExtensions(writer, packages);
        m_image = writer.Build();
        m_bounds = GameDataImage{m_image.data(), static_cast<uint32_t>(m_image.size())};
        // The chunk comes first: its length at byte 12, its data from 16.
        const ChunkReader chunk(m_bounds, GameData_Tag("EXTN"), m_image.data() + 16, GameData_ReadU32(&m_image[12]));
        // Reading the records and binding them are separate steps. A refused chunk returns here,
        // before a library is opened.
        if (!Extension_LoadChunk(chunk))
            return false;
        Extension_Load();
        return true;
    }

    // Calls a bound function by its raw id, without the 500000 offset of the builtin table, and
    // expects a number back. The checks do not stop the test, so after a failed call the returned
    // number means nothing.
    static double Call(int32_t id, std::vector<TestValue> args = {})
    {
        std::vector<RValue> raw;
        for (const TestValue& a : args)
            raw.push_back(a.v);
        // One spare element keeps raw.data() a usable pointer when there are no arguments, since
        // an empty vector may give null. The count passed on is still args.size(), so the library
        // is not told of the extra one.
        raw.resize(raw.size() + 1);
        TestValue result = Undefined();
        EXPECT_TRUE(Extension_Call(nullptr, nullptr, id, static_cast<int32_t>(args.size()), raw.data(), &result.v));
        EXPECT_EQ(RValue_GetKind(result.get()), VALUE_REAL);
        return result->real;
    }

    std::vector<uint8_t> m_image;
    GameDataImage m_bounds;
};

TEST_F(ExtensionPackages, TheLibraryGetsTheTableAndItsFunctionsAnswerById)
{
    ASSERT_TRUE(Load({TestPackage()}));
    // The size is 99 pointers of 8 bytes: 99 * 8 = 792. It holds for 64-bit builds and changes
    // with the slot count used in RunnerInterfaceTable.
    EXPECT_EQ(Call(TABLE_SIZE), 792.0);
    EXPECT_EQ(Extension_FindFunctionId("ext_base64_fits"), BASE64_FITS);
    EXPECT_EQ(Extension_FindFunctionId("ext_missing"), -1);
    int32_t id = -1;
    // To scripts the function is a builtin whose id is its own id plus 500000, here 500002, while
    // Extension_FindFunctionId gives the bare id.
    EXPECT_TRUE(Function_Find("ext_struct_names", id));
    EXPECT_EQ(id, 500000 + STRUCT_NAMES);
    RValue result{};
    // One past the last id and a negative id are both turned down by the return value, without a
    // reported error.
    EXPECT_FALSE(Extension_Call(nullptr, nullptr, HTTP_DONE + 1, 0, nullptr, &result));
    EXPECT_FALSE(Extension_Call(nullptr, nullptr, -1, 0, nullptr, &result));
}

TEST_F(ExtensionPackages, TheTableSlotsBehaveAsTheLibrarySeesThem)
{
    ASSERT_TRUE(Load({TestPackage()}));
    // Base64 of three bytes: four characters and room after them.
    EXPECT_EQ(Call(BASE64_FITS, {Num(8)}), 1.0);
    // Together with the line above this pins the limit: a buffer of 8 is accepted and one of 7 is
    // not, although the text itself has four characters.
    EXPECT_EQ(Call(BASE64_FITS, {Num(7)}), 0.0);
    // Member names: a count of 0 writes nothing and still tells the members.
    EXPECT_EQ(Call(STRUCT_NAMES, {Num(0)}), 300.0);
    // The hundreds are the member total and the units the names written. Asking for 2 of 3 gives
    // 302, and asking for 4 stops at the three that exist and gives 303.
    EXPECT_EQ(Call(STRUCT_NAMES, {Num(2)}), 302.0);
    EXPECT_EQ(Call(STRUCT_NAMES, {Num(4)}), 303.0);
    // Options as numbers: a missing one is 0.
    EXPECT_EQ(Call(OPTION_REAL, {Str("missing")}), 0.0);
    EXPECT_EQ(Call(OPTION_REAL, {Str("count")}), 42.5);
    // A bool option reads as 1 when its text is "True". A text option such as "title" reads as 0
    // instead of failing.
    EXPECT_EQ(Call(OPTION_REAL, {Str("upper")}), 1.0);
    EXPECT_EQ(Call(OPTION_REAL, {Str("title")}), 0.0);
    // The debug print is cut after 1,023 characters, the output print not.
    ConsoleCapture debug(g_pDebugConsole);
    // Both consoles are captured together, so text that went to the wrong one would show in the
    // comparisons below. Both lengths, 2000 and 3000, lie above the limit of 1,023.
    ConsoleCapture output(g_pMainConsole);
    Call(PRINT_LONG, {Num(2000)});
    Call(OUTPUT_LONG, {Num(3000)});
    EXPECT_EQ(debug.Text(), std::string(1023, 'x'));
    EXPECT_EQ(output.Text().size(), 3000u);
}

// A hole in the table would crash the first extension that calls it.
TEST(RunnerInterfaceTable, EverySlotButTheReservedOneIsFilled)
{
    ZqRunnerInterface table;
    // Filling the memory with 0xAB first shows that the null in slot 31 is written by the fill
    // function and does not depend on a zeroed table.
    std::memset(&table, 0xAB, sizeof table);
    ZqRunnerInterface_Fill(table);
    // The bytes are copied out so that the members can be walked as plain pointers. The 99 here
    // has to match the struct's size in pointers.
    void* slots[99];
    std::memcpy(slots, &table, sizeof slots);
    // The comparison works both ways: slot 31 has to be null and the other slots must not be.
    for (int slot = 0; slot < 99; ++slot)
        EXPECT_EQ(slots[slot] == nullptr, slot == 31) << "slot " << slot;
    EXPECT_EQ(*table.spare_word, 0);
}

TEST_F(ExtensionPackages, AnHttpRequestOfTheLibraryGoesThroughTheRunnersRequests)
{
    ASSERT_TRUE(Load({TestPackage()}));
    PythonPeer peer{"http_peer.py"};
    // The count lives in the library and may carry over from earlier requests, so the test
    // measures a difference.
    const double before = Call(HTTP_DONE);
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/hold/extension";
    Call(HTTP_GET, {Str(url.c_str())});
    // The peer reports the request before it answers. Waiting for that line proves the request is
    // on its way, and the release then lets the response finish.
    EXPECT_EQ(peer.ReadLine(), "HELD extension");
    peer.WriteLine("release extension");
    // The step's asynchronous stage completes it and runs the clean-up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each pass collects finished workers and then dispatches their events. The deadline of 20
    // seconds turns a lost completion into a failed check instead of a hang.
    while (Call(HTTP_DONE) == before && std::chrono::steady_clock::now() < end) {
        Http_ReapThreads();
        Event_DispatchHttp();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop ends on the first change, so the full 11 has to be there by then. A completion that
    // only did part of its work would fail here.
    EXPECT_EQ(Call(HTTP_DONE), before + 11);
    // The workers are collected before the fixture resets the extensions, so none is still running
    // during the clean-up.
    while (Http_RunningWorkers() > 0)
        Http_ReapThreads();
}

TEST_F(ExtensionPackages, OptionsDecodeByKindAndTheBuiltinsFindThePackage)
{
    // The leading hole keeps its index, which is why the package is found at 1 and not at 0.
    ASSERT_TRUE(Load({std::nullopt, TestPackage()}));
    EXPECT_EQ(Extension_FindPackage("TestExt"), 1);
    // Package names are compared with their case.
    EXPECT_EQ(Extension_FindPackage("testext"), -1);
    EXPECT_EQ(CallReal("extension_exists", {Str("TestExt")}), 1.0);
    EXPECT_EQ(Text("extension_get_version", {Str("TestExt")}), "2.5.1");
    EXPECT_EQ(CallReal("extension_get_option_count", {Str("TestExt")}), 5.0);

    // A null text means that the number is compared. Bools go the same way, because they keep
    // their value in the real field too.
    const struct
    {
        const char* option;
        uint32_t kind;
        double real;
        const char* text;
    } cases[] = {
        {"lower", VALUE_BOOL, 0.0, nullptr}, // only "True" is true
        {"upper", VALUE_BOOL, 1.0, nullptr},
        {"count", VALUE_REAL, 42.5, nullptr},
        {"title", VALUE_STRING, 0.0, "Hello"},
        {"missing", VALUE_UNDEFINED, 0.0, nullptr},
    };
    for (const auto& c : cases) {
        TestValue v = CallBuiltin("extension_get_option_value", {Str("TestExt"), Str(c.option)});
        // The kind is asserted before the value is read, since the reads below depend on it.
        ASSERT_EQ(RValue_GetKind(v.get()), c.kind) << c.option;
        if (c.text != nullptr) {
            EXPECT_STREQ(RValue_GetStringText(v.get()), c.text);
        } else if (c.kind != VALUE_UNDEFINED) {
            EXPECT_EQ(v->real, c.real) << c.option;
        }
    }
    TestValue options = CallBuiltin("extension_get_options", {Str("TestExt")});
    ASSERT_EQ(RValue_GetKind(options.get()), VALUE_OBJECT);
    const RValue* count = options->pObj->FindMemberByName("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->real, 42.5);
    const RValue* title = options->pObj->FindMemberByName("title");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(RValue_GetStringText(title), "Hello");

    TestValue names = CallBuiltin("extension_get_option_names", {Str("TestExt")});
    ASSERT_EQ(RValue_GetKind(names.get()), VALUE_ARRAY);
    EXPECT_EQ(names->pArray->Length(), 5);
    // Index 3 shows that the hole at index 2 keeps its place in the array of names instead of
    // being closed up.
    EXPECT_STREQ(RValue_GetStringText(names->pArray->ElementAt(3)), "count");
}

TEST_F(ExtensionPackages, WithoutTheChunkNoPackageExistsAndNoIdCalls)
{
    ASSERT_TRUE(Load({TestPackage()}));
    // Resetting after a successful load proves that the bindings go away. The builtin stays
    // registered and answers 0.
    Extension_Reset();
    EXPECT_EQ(CallReal("extension_exists", {Str("TestExt")}), 0.0);
    RValue result{};
    EXPECT_FALSE(Extension_Call(nullptr, nullptr, TABLE_SIZE, 0, nullptr, &result));
    EXPECT_EQ(Extension_FindFunctionId("ext_table_size"), -1);
}

TEST_F(ExtensionPackages, TheHeaderPassBindsThePackagesOfTheGameItReads)
{
    gamedata::GameDataWriter withPackages;
    gamedata::WriteExtensions(withPackages, {TestPackage()});
    m_image = withPackages.Build();
    // Reading the header binds the packages by itself, so no Extension_Load() follows, unlike in
    // the fixture's Load().
    ASSERT_TRUE(GameData_ReadHeader(m_image.data(), static_cast<uint32_t>(m_image.size())));
    EXPECT_EQ(CallReal("extension_exists", {Str("TestExt")}), 1.0);
    EXPECT_EQ(Call(TABLE_SIZE), 792.0);

    // The next game, after the runner's clean-up, has none of them.
    Extension_Reset();
    gamedata::GameDataWriter without;
    without.AddChunk("FEAT").U32(0);
    // This frees the bytes of the first game, so the reset has to come before it.
    m_image = without.Build();
    ASSERT_TRUE(GameData_ReadHeader(m_image.data(), static_cast<uint32_t>(m_image.size())));
    EXPECT_EQ(CallReal("extension_exists", {Str("TestExt")}), 0.0);
}

TEST_F(ExtensionPackages, TheEnginesOwnPackageIsFoundByNameButBindsNothing)
{
    ExtensionDesc engine;
    engine.folderName = "TallowGames";
    engine.name = "Engine";
    ExtensionFileDesc file;
    // The file is the same library that binds for TestPackage(), so a missing file cannot be the
    // reason that id 50 stays unbound.
    file.fileName = "bm_test_extension.dll";
    file.functions = {Function("engine_only", 50)};
    engine.files = {file};
    ASSERT_TRUE(Load({TestPackage(), engine}));
    // The record is read and its id can be found by name, yet calling that id fails.
    EXPECT_EQ(Extension_FindFunctionId("engine_only"), 50);
    RValue result{};
    EXPECT_FALSE(Extension_Call(nullptr, nullptr, 50, 0, nullptr, &result));
}

TEST_F(ExtensionPackages, InitializationAndFinalizationRunTheFilesFunctionsOnce)
{
    ASSERT_TRUE(Load({TestPackage()}));
    // The counts are the library's own: a library loaded by an earlier test
    // may be the same one.
    const double initialised = Call(INIT_COUNT);
    const double finalised = Call(FINAL_COUNT);
    EXPECT_TRUE(Extension_Initialize());
    EXPECT_EQ(Call(INIT_COUNT), initialised + 1);
    // Initialization leaves the finalization count alone. The functions can still be called after
    // Extension_Finalize(), as the last check does.
    EXPECT_EQ(Call(FINAL_COUNT), finalised);
    EXPECT_TRUE(Extension_Finalize());
    EXPECT_EQ(Call(FINAL_COUNT), finalised + 1);
}

TEST_F(ExtensionPackages, AnInitializationFunctionDeclaredWithAnArgumentIsFoundButNotCalled)
{
    ExtensionDesc package = TestPackage();
    // Only the declared argument list changes. The name still matches, so the lookup succeeds, and
    // Extension_Initialize() returns true although it skips the call.
    for (auto& function : package.files[0]->functions)
        if (function->name == "ext_init")
            function->argumentKinds = {kNumber};
    ASSERT_TRUE(Load({package}));
    const double initialised = Call(INIT_COUNT);
    EXPECT_TRUE(Extension_Initialize());
    EXPECT_EQ(Call(INIT_COUNT), initialised);
}

TEST_F(ExtensionPackages, AMissingInitializationFunctionStopsTheStart)
{
    ASSERT_TRUE(Load({TestPackage("ext_nowhere")}));
    const double initialised = Call(INIT_COUNT);
    // The name is looked up when initialization runs, not when the package is loaded: Load()
    // succeeded with the same record.
    EXPECT_EQ(ReportedError([] { Extension_Initialize(); }), "Could not locate initialization function ext_nowhere");
    EXPECT_EQ(Call(INIT_COUNT), initialised);
}

TEST_F(ExtensionPackages, ADamagedChunkIsRefused)
{
    gamedata::GameDataWriter writer;
    // The chunk announces one record and then gives 0xfffffff0, far past the end of this small
    // image. It is built by hand because Load() writes well-formed chunks.
    writer.AddChunk("EXTN").U32(1).U32(0xfffffff0);
    m_image = writer.Build();
    m_bounds = GameDataImage{m_image.data(), static_cast<uint32_t>(m_image.size())};
    const ChunkReader chunk(m_bounds, GameData_Tag("EXTN"), m_image.data() + 16, GameData_ReadU32(&m_image[12]));
    ConsoleCapture main(g_pMainConsole);
    EXPECT_FALSE(Extension_LoadChunk(chunk));
    // The refusal leaves the damage recorded outside this fixture, so it is cleared here before
    // another test reads an image.
    GameData_ClearDamage();
}

} // namespace
