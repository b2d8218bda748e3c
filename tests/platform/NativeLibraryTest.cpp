// Native library calls against the project's small test library: the
// definition limits, calls of each argument form, freeing, where libraries
// may come from, and the diagnosis of files that do not load.
#include "base/console/Console.h"
#include "base/options/RunnerSettings.h"
#include "platform/extension/NativeLibrary_Inspect.h"
#include "platform/extension/NativeLibrary_Functions.h"
#include "platform/extension/Extension_PreGraphicsInit.h"
#include "tests/library/GameFoldersTest.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/PostedEvents.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <iterator>
#include <vector>

namespace {

// Defines functions of a native library with DLL_Define, calls them through DLL_Call by the index
// it returned, and checks results and console reports. A refused definition gives -1, and the
// library's own call counter shows whether a call really took place. The loading tests copy the
// library into the program folder or the save area of the base fixture, and the inspection tests
// write small made-up headers there. The library's path is a macro that has to be defined for the
// build.
const char* const kLibrary = BM_TEST_NATIVE_LIBRARY;

class NativeLibrary : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        // The folders must exist before the save area is first used. That use is made here so its
        // announcement does not land in console text that the tests compare whole.
        GameFoldersTest::SetUp();
        // The save area announces itself once, on first use.
        GetSavePrePend();
    }

    // The number the library function at index gives for the arguments.
    static TestValue Call(int32_t index, std::vector<TestValue> args)
    {
        // Plain copies for the call; args lives until the function returns, so what the values
        // refer to stays valid during the call.
        std::vector<RValue> raw;
        for (const TestValue& a : args)
            raw.push_back(a.v);
        // One spare element keeps the pointer valid for a call without arguments. The count passed
        // on does not include it.
        raw.resize(raw.size() + 1);
        TestValue result = Undefined();
        DLL_Call(nullptr, nullptr, index, static_cast<int32_t>(args.size()), raw.data(), &result.v);
        return result;
    }
    // Checks the kind before reading the number, so a text or unset result is reported as such and
    // not as an odd value.
    static double CallReal(int32_t index, std::vector<TestValue> args = {})
    {
        TestValue r = Call(index, std::move(args));
        EXPECT_EQ(RValue_GetKind(r.get()), VALUE_REAL);
        return r->real;
    }
    // In text, true marks an argument as a text and false as a number. The result is the
    // function's index, or -1 when the definition is refused or the function is not found.
    static int32_t Define(const char* name, std::vector<bool> text = {}, bool textResult = false,
                          const char* file = kLibrary)
    {
        // Room for more arguments than a definition may have, so that the
        // refused ones can be asked for.
        bool flags[32] = {};
        // A std::vector<bool> has no array of bool to hand over, so the flags are copied one at a
        // time.
        for (size_t i = 0; i < text.size() && i < std::size(flags); ++i)
            flags[i] = text[i];
        return DLL_Define(file, name, 1, static_cast<int32_t>(text.size()), flags, textResult);
    }
    // Asking for the count does not raise it: the tests expect the same number again when nothing
    // else was called in between.
    static double Calls() { return CallReal(Define("native_calls")); }
};

TEST_F(NativeLibrary, SixteenNumbersDefineSeventeenOrFiveWithATextDoNot)
{
    ConsoleCapture debug(g_pDebugConsole);
    const int32_t sixteen = Define("native_weighted16", std::vector<bool>(16, false));
    ASSERT_GE(sixteen, 0);
    std::vector<TestValue> args;
    double expected = 0;
    for (int i = 0; i < 16; ++i) {
        args.push_back(Num(i + 0.5));
        // The weights 1 to 16 differ, so an argument lost or out of place changes the sum, which
        // is 1428. Halves are exact in a double, so comparing for equality works.
        expected += (i + 1) * (i + 0.5);
    }
    EXPECT_EQ(CallReal(sixteen, args), expected);

    EXPECT_EQ(Define("native_weighted16", std::vector<bool>(17, false)), -1);
    // Five arguments are within the limit of 16, but that limit holds for numbers alone; with a
    // text among them at most 4 are allowed.
    EXPECT_EQ(Define("native_weighted16", {false, false, true, false, false}), -1);
    // The whole text is compared, so the accepted definition above must not have printed anything
    // here.
    EXPECT_EQ(debug.Text(),
              "ERROR :: DLL_Define :: function native_weighted16 has too many parameters (limit 16) - has 17\n"
              "ERROR :: DLL_Define :: function native_weighted16 has more than 4 parameters and they are not all "
              "numbers\n");
}

TEST_F(NativeLibrary, ASecondDefinitionReturnsTheSameIndex)
{
    const int32_t first = Define("native_add", {false, false});
    ASSERT_GE(first, 0);
    EXPECT_EQ(Define("native_add", {false, false}), first);
    // A different function must get an index of its own, or the equality above could hold by
    // accident.
    EXPECT_NE(Define("native_calls"), first);
    EXPECT_EQ(CallReal(first, {Num(2), Num(3.5)}), 5.5);
}

TEST_F(NativeLibrary, AWrongArgumentCountReturnsZeroWithoutCalling)
{
    const int32_t add = Define("native_add", {false, false});
    const double before = Calls();
    // Too few and too many arguments both give 0, and the unchanged counter shows that the library
    // was not entered.
    EXPECT_EQ(CallReal(add, {Num(1)}), 0.0);
    EXPECT_EQ(CallReal(add, {Num(1), Num(2), Num(3)}), 0.0);
    EXPECT_EQ(Calls(), before);
    EXPECT_EQ(CallReal(add, {Num(1), Num(2)}), 3.0);
    EXPECT_EQ(Calls(), before + 1);
}

TEST_F(NativeLibrary, TextsAndNumbersArriveByTheDefinitionsKinds)
{
    const int32_t label = Define("native_label", {true, false}, true);
    TestValue text = Call(label, {Str("pad"), Num(7)});
    // Asserted, because the next line reads the value as a string.
    ASSERT_EQ(RValue_GetKind(text.get()), VALUE_STRING);
    EXPECT_STREQ(RValue_GetStringText(text.get()), "pad:7");

    // A text where a number belongs arrives as 0, a number where a text
    // belongs as null.
    const int32_t record = Define("native_record", {false, true});
    // Both arguments have the wrong kind on purpose. The text "12" is not converted to 12, and the
    // function still runs and returns 1.
    EXPECT_EQ(CallReal(record, {Str("12"), Num(5)}), 1.0);
    EXPECT_EQ(CallReal(Define("native_last_number")), 0.0);
    EXPECT_EQ(CallReal(Define("native_last_text_is_null")), 1.0);
    // int32, int64 and bool count as numbers.
    CallReal(record, {Int64(9), Str("x")});
    EXPECT_EQ(CallReal(Define("native_last_number")), 9.0);
    EXPECT_EQ(CallReal(Define("native_last_text_is_null")), 0.0);

    // A null text result is a string without text.
    TestValue none = Call(Define("native_no_text", {}, true), {});
    // The kind stays a string even though there is no text behind it.
    EXPECT_EQ(RValue_GetKind(none.get()), VALUE_STRING);
    EXPECT_EQ(none->pRefString, nullptr);
}

TEST_F(NativeLibrary, TheBuiltinFormGetsTheArgumentsAndRunsEvenUnderTheExtensionSwitch)
{
    // Defined without arguments yet called with three below, so this form is not held to the
    // argument count of its definition.
    const int32_t builtin = Define("native_builtin");
    ASSERT_GE(builtin, 0);
    const int32_t add = Define("native_add", {false, false});
    const double before = Calls();
    g_RunnerSettings.extensionTrace = 1;
    EXPECT_EQ(CallReal(builtin, {Num(4), Num(0), Num(0)}), 4 * 2 + 3.0);
    // With the switch on, the ordinary form answers 0 without reaching the library; the counter
    // below rises by one, for the builtin form.
    EXPECT_EQ(CallReal(add, {Num(1), Num(2)}), 0.0);
    // Switched off before the count is read, since native_calls is itself an ordinary function and
    // would answer 0.
    g_RunnerSettings.extensionTrace = 0;
    EXPECT_EQ(Calls(), before + 1);
}

TEST_F(NativeLibrary, RegisterCallbacksGetsTheMapOperationsThatPostEvents)
{
    // Throws away events left by earlier work, so the count of one below belongs to this test.
    TakePostedEvents();
    // Defining the function is enough: the test never calls it itself, yet the library can post an
    // event on the next line.
    ASSERT_GE(Define("native_RegisterCallbacks", {false, false, false, false}), 0);
    EXPECT_GE(CallReal(Define("native_post_event", {false}), {Num(75)}), 0.0);
    const std::vector<PostedEvent> events = TakePostedEvents();
    // Asserted before events[0] is read, as an empty list has no such element.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 75);
    EXPECT_EQ(events[0].Number("id"), 7.0);
    EXPECT_EQ(events[0].Number("value"), 2.5);
    EXPECT_EQ(events[0].Text("name"), "pad");
}

TEST_F(NativeLibrary, AFreedLibraryAnswersZeroUntilDefinedAgain)
{
    const int32_t add = Define("native_add", {false, false});
    DLL_Free(kLibrary);
    // The index outlives the library, but its entry point is gone, so the call answers 0 instead
    // of jumping into unloaded code.
    EXPECT_EQ(CallReal(add, {Num(1), Num(2)}), 0.0);
    EXPECT_EQ(NativeLibrary_EntryPoint(add), nullptr);
    // Defining the function again loads the library and fills the same index, so indices kept by a
    // game work again.
    EXPECT_EQ(Define("native_add", {false, false}), add);
    EXPECT_EQ(CallReal(add, {Num(1), Num(2)}), 3.0);
}

TEST_F(NativeLibrary, AMissingEntryIsReportedWithTheArgumentKinds)
{
    ConsoleCapture output(g_pMainConsole);
    EXPECT_EQ(Define("native_nothing", {false, true}), -1);
    // The kinds are printed as numbers, 0 for a number and 1 for a text, in the order of the
    // definition.
    EXPECT_EQ(output.Text(), std::string("Could not find function \"native_nothing\" in \"") + kLibrary +
                                 "\" with argument types [0, 1].\n");
}

TEST_F(NativeLibrary, TheProgramFolderLoadsAndItsOtherNamesAreTried)
{
    std::filesystem::copy_file(kLibrary, Bundle() / "libnativecopy.so");
    // Remembered to show that looking in the program folder does not leave the process in another
    // working folder.
    const std::filesystem::path folder = std::filesystem::current_path();
    EXPECT_GE(Define("native_add", {false, false}, false, "libnativecopy.so"), 0);
    // A Windows name finds the library by its stem.
    EXPECT_GE(Define("native_add", {false, false}, false, "nativecopy.dll"), 0);
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

TEST_F(NativeLibrary, ALibraryOnlyInTheSaveAreaIsNotLoaded)
{
    std::filesystem::create_directories(Area());
    std::filesystem::copy_file(kLibrary, Area() / "libsaved.so");
    ConsoleCapture output(g_pMainConsole);
    EXPECT_EQ(Define("native_add", {false, false}, false, "libsaved.so"), -1);
    // Position 0 means that the report is the first thing printed. The bare name was tried, but
    // the copy in the save area was not found by it.
    EXPECT_EQ(output.Text().find("dlopen(\"libsaved.so\") for function \"native_add\" failed"), 0u) << output.Text();
    const std::string saved = (Area() / "libsaved.so").string();
    // With its full path the file could be found, so it is refused for its place and gets a
    // different message from the failed search above.
    EXPECT_EQ(Define("native_add", {false, false}, false, saved.c_str()), -1);
    EXPECT_NE(output.Text().find("Native library \"" + saved +
                                 "\" for function \"native_add\" lies in the save area and is not loaded\n"),
              std::string::npos)
        << output.Text();
    // Free file access lets the path through the file areas, not into a load.
    ScopedFreeFileAccess free;
    EXPECT_EQ(Define("native_add", {false, false}, false, saved.c_str()), -1);
}

// Builds the smallest file that passes for a Windows library: the MZ mark, the offset of the PE
// header at byte 60, and at that offset the PE signature followed by the machine type.
std::string PeHeader(uint16_t machine)
{
    std::string bytes(0x100, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[60] = static_cast<char>(0x80);
    // The length is given because the signature ends in two zero bytes, at which a plain C string
    // would stop.
    bytes.replace(0x80, 4, std::string("PE\0\0", 4));
    // Low byte first: 0x8664 is stored as 64 86.
    bytes[0x84] = static_cast<char>(machine & 0xff);
    bytes[0x85] = static_cast<char>(machine >> 8);
    return bytes;
}

// Fills in just the identifying fields. Class 1 means 32-bit and 2 means 64-bit, and the machine
// type sits at byte 18 with its low byte first.
std::string ElfHeader(uint8_t elfClass, uint16_t machine)
{
    std::string bytes(0x80, '\0');
    // The literal is split because the E of ELF is a hexadecimal digit and would be taken into the
    // escape.
    bytes.replace(0, 4, "\x7f" "ELF");
    bytes[4] = static_cast<char>(elfClass);
    bytes[16] = 3; // shared object
    bytes[18] = static_cast<char>(machine & 0xff);
    bytes[19] = static_cast<char>(machine >> 8);
    return bytes;
}

TEST_F(NativeLibrary, ProgramsAndWindowsLibrariesAreDiagnosedOncePerPath)
{
    const std::string pe = (Bundle() / "game.dll").string();
    WriteBytes(pe, PeHeader(0x8664));
    ConsoleCapture output(g_pMainConsole);
    // An ELF file of the right kind that is still refused, which leads to the diagnosis for
    // programs.
    EXPECT_EQ(Define("native_add", {false, false}, false, "/bin/ls"), -1);
    EXPECT_NE(output.Text().find("dlopen(\"/bin/ls\") for function \"native_add\" failed (\""), std::string::npos);
    EXPECT_NE(output.Text().find("\"). The file is a program, not a shared library.\n"), std::string::npos)
        << output.Text();

    const std::string windows = ". The file is a Windows library (PE, machine type 34404 (x64/AMD64)), which cannot "
                                "load here.\n";
    EXPECT_EQ(Define("native_add", {false, false}, false, "game.dll"), -1);
    EXPECT_NE(output.Text().find("dlopen(\"" + pe + "\") for function \"native_add\" failed"), std::string::npos);
    EXPECT_NE(output.Text().find(windows), std::string::npos) << output.Text();
    // The second failure keeps the first diagnosis: the file is not read again.
    WriteBytes(pe, ElfHeader(1, 62));
    // The search below starts here, so the first report cannot be mistaken for the second.
    const size_t before = output.Text().size();
    EXPECT_EQ(Define("native_label", {true, false}, true, "game.dll"), -1);
    EXPECT_NE(output.Text().find(windows, before), std::string::npos) << output.Text();
}

TEST_F(NativeLibrary, InspectionNamesWhatIsWrongWithTheFile)
{
    // 64 bytes are too few while 100 are enough to look at the signature. Four x characters read
    // as 0x78787878, and the Mac bytes cf fa ed fe, low byte first, as 0xfeedfacf. In broken.dll
    // the offset at byte 60 is 0, which leads back to MZ instead of a PE signature.
    const struct
    {
        const char* file;
        std::string bytes;
        // An empty text means that the header shows nothing wrong. It does not mean the file would
        // load: fine.so is 128 bytes holding little but the header fields.
        const char* diagnosis;
    } cases[] = {
        {"empty.so", "", "The file is empty."},
        {"tiny.so", std::string(64, 'x'), "The file is too small to be a valid shared library."},
        {"text.so", std::string(100, 'x'),
         "The file is not a valid shared library (expected an ELF signature, got 0x78787878)."},
        {"mac.so", std::string("\xcf\xfa\xed\xfe") + std::string(96, '\0'),
         "The file is not a valid shared library (expected an ELF signature, got 0xfeedfacf). Looks like a Mac "
         "binary (DyLib)."},
        {"i386.dll", PeHeader(0x14c), "The file is a Windows library (PE, machine type 332 (x86/I386)), which cannot "
                                      "load here."},
        {"broken.dll", std::string("MZ") + std::string(98, '\0'),
         "The file has a Windows program signature (MZ) but no valid PE header."},
        {"elf32.so", ElfHeader(1, 3), "The file is a 32-bit library, the game is 64-bit."},
        {"arm64.so", ElfHeader(2, 183),
         "Machine type mismatch - library is type 183 (AArch64), game is type 62 (x86-64)."},
        {"fine.so", ElfHeader(2, 62), ""},
    };
    for (const auto& c : cases) {
        WriteBytes(Bundle() / c.file, c.bytes);
        EXPECT_EQ(DLL_Inspect((Bundle() / c.file).c_str()), c.diagnosis) << c.file;
    }
    EXPECT_EQ(DLL_Inspect((Bundle() / "missing.so").c_str()), "File doesn't exist.");
    // A directory exists but cannot be read as a file, so it gets an answer different from a
    // missing path.
    EXPECT_EQ(DLL_Inspect(Bundle().c_str()), "Path points to a directory, not a file.");
    EXPECT_STREQ(DLL_MachineName(0xaa64), "ARM64");
    EXPECT_STREQ(DLL_MachineName(0x1234), "Unknown");
}

TEST_F(NativeLibrary, PreGraphicsInitLoadsTheFirstListedFileOfTheProgramFolder)
{
    std::filesystem::copy_file(kLibrary, Bundle() / "libpre.so");
    std::filesystem::create_directories(Area());
    std::filesystem::copy_file(kLibrary, Area() / "libsavedpre.so");
    ConsoleCapture debug(g_pDebugConsole);
    // A file of the save area alone is passed over.
    EXPECT_FALSE(Extension_PreGraphicsInit("libsavedpre.so||", "arg", "PreGraphicsInitialisation"));
    // The list is printed as it was given, separators included.
    EXPECT_EQ(debug.Text(), "Failed to initialized extension, tried files: libsavedpre.so||.\n");

    // Names are separated by two bars and tried in order; the missing first one is skipped without
    // ending the search.
    EXPECT_TRUE(Extension_PreGraphicsInit("libmissing.so||libpre.so", "hello", "PreGraphicsInitialisation"));
    // Reads back the argument the initialisation function received, which also shows that the
    // loaded library is the one later definitions use.
    TestValue argument = Call(Define("native_pre_graphics_argument", {}, true, "libpre.so"), {});
    EXPECT_STREQ(RValue_GetStringText(argument.get()), "hello");
}

} // namespace
