/*
 * Tests ini handling at two levels: IniFile alone, parsing and serialising text in memory, and the
 * ini_ builtins, which keep one ini open at a time. The builtins read a name from the save area if
 * it is there and from the bundle otherwise, hold edits in memory, and write to the save area when
 * a changed ini is closed, flushed or replaced by another open. The order of open, write and close
 * therefore matters in the fixture tests. The last test kills a writing process to check that a
 * save is whole or absent.
 */
#include "base/files/IniFile.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "library/builtins/Builtins_Library.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "library/files/Builtins_Ini.h"
#include "runtime/code/CallBuiltin.h"
#include "tests/library/GameFoldersTest.h"
#include "tests/library/LibraryTestSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Binary mode keeps the \r\n line ends that the expected texts spell out. A missing file reads as
// empty, so tests that must tell the two apart also ask whether it exists.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value, or "<none>" when the key is not found.
std::string Lookup(const IniFile& ini, const char* section, const char* key)
{
    const IniEntry* entry = ini.Find(section, key);
    return entry != nullptr ? entry->value : "<none>";
}

TEST(IniFile, ParsingRules)
{
    struct Case
    {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    };
    // A quoted value keeps comment signs and trailing blanks, while an unquoted one ends at the
    // first ; or # and is trimmed. Where a key or section is repeated the later one is found,
    // which fits the list order checked in the next test, where the latest read stands first.
    const Case cases[] = {
        {"[s]\nk=\"a b\"\n", "s", "k", "a b"},
        {"[s]\n  k   =   a b   ; note\n", "s", "k", "a b"},
        {"[s]\r\nk\t=\ta b\t# note\r\n", "s", "k", "a b"},
        {"[s]\nk=\n", "s", "k", "<none>"},             // nothing on the key's line
        {"[s]\nk=\nj=1\n", "s", "k", "<none>"},
        {"[s]\nk= ; comment\nj=1\n", "s", "k", "<none>"}, // a value that starts as a comment
        {"[s]\nk= ; comment\nj=1\n", "s", "j", "1"},
        {"[s]\nk=\"a;b#c\" trailing\n", "s", "k", "a;b#c"},
        {"[s]\nk=a;b\n", "s", "k", "a"},
        {"[s]\nk=a#b\n", "s", "k", "a"},
        {"[s]\nk='it\"s'\n", "s", "k", "it\"s"},
        {"[s]\nk=\"open to the end  \nj=2\n", "s", "k", "open to the end  "},
        {"[s]\nlone line\nk=1\n", "s", "lone line\nk", "1"}, // joined to the next pair's key
        {"[s]\nk=1\n[s]\nk=2\n", "s", "k", "2"},
        {"[s]\nk=1\nk=2\n", "s", "k", "2"},
        {"\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
        {"junk k=0\n[s]\nk=1\n", "s", "k", "1"},
        {"[s]\n; a comment line\nk=1\n", "s", "k", "1"},
        {"[s]\n# comment\nk = v\n", "s", "k", "v"},
        {"[S]\nk=1\n", "s", "k", "<none>"},            // names keep their letter case
        {"[ s ]\nk=1\n", " s ", "k", "1"},
        {"[s]\nk=1\n[t", "s", "k", "1"},               // an unclosed header ends the text
        {"[s]\nk=1\n[t]\nk=2\n", "s", "k", "1"},
    };
    for (const Case& c : cases)
    {
        // A new object for each case, so that no key from an earlier text can be found.
        IniFile ini;
        ini.LoadFromString(c.text);
        EXPECT_EQ(Lookup(ini, c.section, c.key), c.value) << c.text;
    }
}

// Parsing puts each section and key in front of those already read, and serialising walks the list
// from the front. The sections a(x,y), b, a(z) come out as a(z), b, a(y,x); the two sections named
// a are not merged.
TEST(IniFile, SerialisedInListOrderSoEachSaveTurnsTheOrderAround)
{
    const char* text = "[a]\nx=1\ny=2\n[b]\n[a]\nz=\"3\"\n";
    IniFile ini;
    ini.LoadFromString(text);
    const std::string once = ini.Serialise();
    EXPECT_EQ(once, "[a]\r\nz=\"3\"\r\n[b]\r\n[a]\r\ny=\"2\"\r\nx=\"1\"\r\n");
    // The second round turns the order around again, which brings back the sequence of the first
    // text, now with quotes and \r\n.
    IniFile again;
    again.LoadFromString(once.c_str());
    EXPECT_EQ(again.Serialise(), "[a]\r\nx=\"1\"\r\ny=\"2\"\r\n[b]\r\n[a]\r\nz=\"3\"\r\n");

    // New sections and keys go to the front; deletions take the first match.
    IniFile edit;
    edit.LoadFromString("[a]\nx=1\n");
    edit.Write("a", "y", "2");
    // A null value creates the key with an empty value, and the missing section c is created on
    // the way.
    edit.Write("c", "k", nullptr);
    EXPECT_EQ(edit.Serialise(), "[c]\r\nk=\"\"\r\n[a]\r\ny=\"2\"\r\nx=\"1\"\r\n");
    // The result tells whether something was removed, so the same call repeated gives false.
    EXPECT_TRUE(edit.DeleteKey("a", "x"));
    EXPECT_FALSE(edit.DeleteKey("a", "x"));
    EXPECT_TRUE(edit.DeleteSection("c"));
    EXPECT_FALSE(edit.DeleteSection("c"));
    EXPECT_EQ(edit.Serialise(), "[a]\r\ny=\"2\"\r\n");
    // A double quote inside a value cuts it when the text is read again.
    edit.Write("a", "q", "say \"hi\"");
    // The text holds q="say "hi"" with nothing escaped, so the value ends at the second quote and
    // keeps its trailing blank.
    IniFile reread;
    reread.LoadFromString(edit.Serialise().c_str());
    EXPECT_EQ(Lookup(reread, "a", "q"), "say ");
}

class IniBuiltins : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        // Must follow the base SetUp, which empties the function table; registered earlier, the
        // builtins would be gone again.
        Builtins_RegisterFile();
    }
    void TearDown() override
    {
        // Closes whatever a test left open, as the open ini is shared by all tests. It goes before
        // the base TearDown because closing a changed ini writes to the save area, which the base
        // then resets.
        CallBuiltin("ini_close", {});
        GameFoldersTest::TearDown();
    }
};

TEST_F(IniBuiltins, OpenWriteCloseCreatesTheFileInTheSaveArea)
{
    CallBuiltin("ini_open", {Str("BrawlmarkPlus.cfg")});
    CallBuiltin("ini_write_real", {Str("KEYS"), Str("punch"), Num(65)});
    CallBuiltin("ini_write_real", {Str("KEYS"), Str("kick"), Num(66.5)});
    // Numbers are accepted as key and string value: the key 1 becomes "1" and 2.5 becomes "2.50"
    // with two decimals, whereas ini_write_real above stores six.
    CallBuiltin("ini_write_string", {Str("PADS"), Num(1), Num(2.5)});
    EXPECT_FALSE(fs::exists(Area() / "BrawlmarkPlus.cfg")); // only in memory so far
    const std::string closed = Text("ini_close", {});
    // PADS was written last and so comes first, and kick stands before punch for the same reason.
    const std::string expected = "[PADS]\r\n1=\"2.50\"\r\n[KEYS]\r\nkick=\"66.500000\"\r\npunch=\"65.000000\"\r\n";
    EXPECT_EQ(closed, expected);
    EXPECT_EQ(ReadFile(Area() / "BrawlmarkPlus.cfg"), expected);
    EXPECT_EQ(Text("ini_close", {}), ""); // nothing open

    CallBuiltin("ini_open", {Str("BrawlmarkPlus.cfg")});
    EXPECT_EQ(CallReal("ini_read_real", {Str("KEYS"), Str("punch"), Num(0)}), 65);
    // The default comes back only because the key is missing.
    EXPECT_EQ(CallReal("ini_read_real", {Str("KEYS"), Str("none"), Num(-1)}), -1);
    EXPECT_EQ(Text("ini_read_string", {Str("PADS"), Str("1"), Str("")}), "2.50");
    // A default that is a number is returned as text, whole numbers without decimals and others
    // with two.
    EXPECT_EQ(Text("ini_read_string", {Str("PADS"), Str("2"), Num(7)}), "7");
    EXPECT_EQ(Text("ini_read_string", {Str("PADS"), Str("2"), Num(0.3)}), "0.30");
    EXPECT_EQ(CallReal("ini_key_exists", {Str("KEYS"), Str("kick")}), 1);
    // Key names are compared with their letter case.
    EXPECT_EQ(CallReal("ini_key_exists", {Str("KEYS"), Str("KICK")}), 0);
    EXPECT_EQ(CallReal("ini_section_exists", {Str("PADS")}), 1);
    CallBuiltin("ini_key_delete", {Str("KEYS"), Str("kick")});
    CallBuiltin("ini_section_delete", {Str("PADS")});
    // Deleting counts as a change too, so this close writes the file again without the removed key
    // and section.
    EXPECT_EQ(Text("ini_close", {}), "[KEYS]\r\npunch=\"65.000000\"\r\n");
    EXPECT_EQ(ReadFile(Area() / "BrawlmarkPlus.cfg"), "[KEYS]\r\npunch=\"65.000000\"\r\n");
}

TEST_F(IniBuiltins, BundleFilesAreReadAndSavedIntoTheSaveArea)
{
    const std::string original = "[DEFAULT]\nspeed = 3 ; start value\nname=\"x\"\n";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before ini_open reads it.
    std::ofstream(Bundle() / "options.ini") << original;
    CallBuiltin("ini_open", {Str("options.ini")});
    EXPECT_EQ(CallReal("ini_read_real", {Str("DEFAULT"), Str("speed"), Num(0)}), 3);
    // The key exists, so the default 9 is not used; text that is no number reads as 0.
    EXPECT_EQ(CallReal("ini_read_real", {Str("DEFAULT"), Str("name"), Num(9)}), 0); // not a number
    // Closing an unchanged ini writes nothing.
    CallBuiltin("ini_close", {});
    EXPECT_FALSE(fs::exists(Area() / "options.ini"));
    CallBuiltin("ini_open", {Str("options.ini")});
    CallBuiltin("ini_write_real", {Str("DEFAULT"), Str("speed"), Num(3)}); // same value: still a change
    CallBuiltin("ini_open", {Str("other.ini")}); // another open saves the first
    // The saved copy is serialised from memory: the note after the value is gone, the order is
    // turned around and speed keeps its place with the new value.
    EXPECT_EQ(ReadFile(Area() / "options.ini"), "[DEFAULT]\r\nname=\"x\"\r\nspeed=\"3.000000\"\r\n");
    EXPECT_EQ(ReadFile(Bundle() / "options.ini"), original);
    // The save area's copy is read from now on; names leaving the areas are refused.
    CallBuiltin("ini_open", {Str("options.ini")});
    // The six decimals prove which file was read, as the bundle still says 3.
    EXPECT_EQ(Text("ini_read_string", {Str("DEFAULT"), Str("speed"), Str("")}), "3.000000");
    CallBuiltin("ini_open", {Str("../escape.ini")});
    CallBuiltin("ini_write_string", {Str("s"), Str("k"), Str("v")});
    CallBuiltin("ini_close", {});
    EXPECT_FALSE(fs::exists(fs::current_path().parent_path() / "escape.ini"));
    // A name that is not a string keeps the current ini.
    CallBuiltin("ini_open_from_string", {Str("[s]\nk=1\n")});
    CallBuiltin("ini_open", {Num(3)});
    // The key can only come from the string ini, so the refused open neither closed nor replaced
    // it.
    EXPECT_EQ(CallReal("ini_key_exists", {Str("s"), Str("k")}), 1);
}

TEST_F(IniBuiltins, FlushCommandAndStringInis)
{
    CallBuiltin("ini_open", {Str("flush.ini")});
    CallBuiltin("ini_write_string", {Str("a"), Str("k"), Str("v")});
    // The value must be NOW in capitals. This spelling writes no file, and the text flushed below
    // shows that it is not stored as a key either.
    CallBuiltin("ini_write_string", {Str("SYSTEM_COMMAND"), Str("INI_FILE_FLUSH"), Str("now")});
    EXPECT_FALSE(fs::exists(Area() / "flush.ini"));
    // Writes the open ini at once and leaves it open. The command is not kept as a section, as the
    // next two checks show.
    CallBuiltin("ini_write_string", {Str("SYSTEM_COMMAND"), Str("INI_FILE_FLUSH"), Str("NOW")});
    EXPECT_EQ(ReadFile(Area() / "flush.ini"), "[a]\r\nk=\"v\"\r\n");
    EXPECT_EQ(CallReal("ini_section_exists", {Str("SYSTEM_COMMAND")}), 0);

    // An ini from a string is never written anywhere.
    CallBuiltin("ini_open_from_string", {Str("[s]\nk=1\n")});
    CallBuiltin("ini_write_string", {Str("s"), Str("j"), Str("2")});
    EXPECT_EQ(Text("ini_close", {}), "[s]\r\nj=\"2\"\r\nk=\"1\"\r\n");
    // flush.ini from the first half of the test is the one file in the folder; a string ini that
    // had been saved would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(Area()), fs::directory_iterator()), 1);
}

TEST_F(IniBuiltins, NothingOpenIsAnError)
{
    struct Case
    {
        const char* name;
        std::initializer_list<TestValue> args;
        const char* message;
    };
    // Reading, writing and deleting each have a message of their own, shared by the builtins of
    // that sort.
    const Case cases[] = {
        {"ini_read_string", {Str("s"), Str("k"), Str("d")}, "Trying to read from undefined INI file"},
        {"ini_read_real", {Str("s"), Str("k"), Num(4)}, "Trying to read from undefined INI file"},
        {"ini_key_exists", {Str("s"), Str("k")}, "Trying to read from undefined INI file"},
        {"ini_section_exists", {Str("s")}, "Trying to read from undefined INI file"},
        {"ini_write_string", {Str("s"), Str("k"), Str("v")}, "Trying to write to undefined INI file"},
        {"ini_write_real", {Str("s"), Str("k"), Num(1)}, "Trying to write to undefined INI file"},
        {"ini_key_delete", {Str("s"), Str("k")}, "Trying to change undefined INI file"},
        {"ini_section_delete", {Str("s")}, "Trying to change undefined INI file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportedError([&] { CallBuiltin(c.name, c.args); }), c.message) << c.name;
    // With errors silenced ini_read_real gives its default.
    double value = 0;
    // The error has to be silenced here so that the call goes on and returns a value to compare.
    EXPECT_TRUE(RaisedWhileSilenced([&] { value = CallReal("ini_read_real", {Str("s"), Str("k"), Num(4)}); }));
    EXPECT_EQ(value, 4);
    // The other builtins of the group keep their places: http_get of an
    // address that is no http or https URL starts nothing and gives -1.
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("file_exists", index));
    EXPECT_EQ(index, 21);
    // index now holds the place of http_get, and the call by index below relies on it.
    ASSERT_TRUE(Function_Find("http_get", index));
    EXPECT_EQ(index, 53);
    TestValue result = Undefined();
    EXPECT_EQ(ReportedError([&] {
                  TestValue name = Str("x");
                  RValue* args[] = {&name.v};
                  CallBuiltinByIndex(nullptr, nullptr, &result.v, 1, index, args);
              }),
              "");
    EXPECT_EQ(result->real, -1.0);
    // The cross-origin setting has no meaning here: empty, and setting it is
    // no error.
    EXPECT_EQ(Text("http_get_request_crossorigin", {}), "");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("http_set_request_crossorigin", {Str("anonymous")}); }), "");
}

// Ini_Open and the builtins share the same open ini: a value written by the direct call is read
// back by ini_read_string in the stored six-decimal form.
TEST_F(IniBuiltins, DirectFormsMatchTheBuiltins)
{
    Ini_Open("direct.ini");
    Ini_WriteReal("KEYS", "jump", 32);
    EXPECT_EQ(Ini_ReadReal("KEYS", "jump", 0), 32);
    EXPECT_EQ(Ini_ReadReal("KEYS", "none", 5), 5);
    EXPECT_EQ(Text("ini_read_string", {Str("KEYS"), Str("jump"), Str("")}), "32.000000");
}

// A child process rewrites one ini as fast as it can and is killed at
// varying moments; whatever it left always parses whole.
TEST_F(IniBuiltins, AKilledWriterNeverLeavesAPartialFile)
{
    // Length and letter both follow from n, so a padding that belongs to another n is noticed. For
    // n = 8 it is 41000 times the letter i.
    const auto pad = [](int n) { return std::string(static_cast<size_t>(40000 + (n % 7) * 1000), static_cast<char>('a' + n % 26)); };
    for (int round = 0; round < 40; ++round)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child loops until it is killed and must not leave this block, or it would run the
        // rest of the test a second time.
        if (child == 0)
        {
            for (int n = 0;; ++n)
            {
                IniFile ini;
                // Written before pad, so it is serialised after it, new keys going to the front. A
                // text cut short within the long padding would lose n.
                ini.Write("s", "n", std::to_string(n).c_str());
                ini.Write("s", "pad", pad(n).c_str());
                const std::string text = ini.Serialise();
                LoadSave_WriteSaveFile("killed.ini", text.data(), static_cast<int32_t>(text.size()), nullptr);
            }
        }
        // The delays run from 2 to 23 milliseconds in steps of 3, so the kill falls at different
        // points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * (round % 8)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that the file no longer changes while it is
        // read.
        waitpid(child, &status, 0);
        const std::string text = ReadFile(Area() / "killed.ini");
        // Only a missing file is excused. One that exists but is empty goes on and fails at the
        // lookups below.
        if (text.empty() && !fs::exists(Area() / "killed.ini"))
            continue; // killed before the first write finished
        IniFile ini;
        ini.LoadFromString(text.c_str());
        const IniEntry* n = ini.Find("s", "n");
        const IniEntry* padding = ini.Find("s", "pad");
        ASSERT_NE(n, nullptr) << "round " << round;
        ASSERT_NE(padding, nullptr) << "round " << round;
        // The padding is computed again from the n in the same file, so the two keys must come
        // from the same write.
        EXPECT_EQ(padding->value, pad(std::stoi(n->value))) << "round " << round;
    }
}
} // namespace
