/*
 * Calls the file, folder, search, file name, unzip, command line and environment builtins by name,
 * as a script would, and checks both their results and what is left on disk. Tests put files
 * straight into the bundle and the save area, then confirm that lookups see both while changes
 * reach the save area alone. The last test calls the parameter functions directly, without the
 * fixture. The word table is global, so the tests that replace it put the old words back.
 */
#include "base/memory/MemoryManager.h"
#include "base/options/CommandLine_Words.h"
#include "library/files/Builtins_FileName.h"
#include "tests/library/GameFoldersTest.h"

#include <cstdint>
#include <filesystem>
#include <zip.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace
{
class FileSystemBuiltins : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        Builtins_RegisterFile();
    }
    void TearDown() override
    {
        // The search builtins take no handle, so there is one current search; closing it here
        // keeps it from reaching into the next test.
        CallBuiltin("file_find_close", {});
        GameFoldersTest::TearDown();
    }

    // Every name of a search, in order.
    std::vector<std::string> Find(const char* pattern, int attributes)
    {
        std::vector<std::string> names;
        // An empty name ends the search. The search is not closed here, so a test can still ask a
        // used-up search for its next name.
        for (std::string name = Text("file_find_first", {Str(pattern), Num(attributes)}); !name.empty();
             name = Text("file_find_next", {}))
            names.push_back(name);
        return names;
    }
};

TEST_F(FileSystemBuiltins, ChangesLandInTheSaveAreaOnly)
{
    WriteBytes(Bundle() / "bundled.txt", "from the bundle");
    fs::create_directories(Bundle() / "folder");
    EXPECT_EQ(CallReal("file_exists", {Str("bundled.txt")}), 1);
    EXPECT_EQ(CallReal("file_exists", {Str("folder")}), 0); // a folder is no file
    EXPECT_EQ(CallReal("file_exists", {Str("/etc/passwd")}), 0);
    EXPECT_EQ(CallReal("file_delete", {Str("bundled.txt")}), 0);
    EXPECT_TRUE(fs::exists(Bundle() / "bundled.txt"));

    // Success is 0 here and a missing source gives -1, unlike rename and delete, which return 1 on
    // success. The source is found in the bundle, and the missing folder "deep" is made in the
    // save area.
    EXPECT_EQ(CallReal("file_copy", {Str("bundled.txt"), Str("deep/copy.txt")}), 0);
    EXPECT_EQ(ReadBytes(Area() / "deep" / "copy.txt"), "from the bundle");
    EXPECT_EQ(CallReal("file_copy", {Str("missing.txt"), Str("x.txt")}), -1);

    // A rename needs the old name in the save area; otherwise nothing happens.
    EXPECT_EQ(RValue_GetKind(CallBuiltin("file_rename", {Str("bundled.txt"), Str("r.txt")}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(CallReal("file_rename", {Str("deep/copy.txt"), Str("moved.txt")}), 1);
    EXPECT_EQ(ReadBytes(Area() / "moved.txt"), "from the bundle");
    EXPECT_EQ(CallReal("file_delete", {Str("moved.txt")}), 1);
    EXPECT_FALSE(fs::exists(Area() / "moved.txt"));

    EXPECT_EQ(CallReal("directory_exists", {Str("folder")}), 1); // the bundle's
    EXPECT_EQ(CallReal("directory_create", {Str("a/b/c")}), 1);
    EXPECT_TRUE(fs::is_directory(Area() / "a" / "b" / "c"));
    WriteBytes(Area() / "a" / "b" / "inside.txt", "x");
    CallBuiltin("directory_destroy", {Str("a")});
    EXPECT_FALSE(fs::exists(Area() / "a"));
    CallBuiltin("directory_destroy", {Str("folder")}); // a bundle folder stays
    EXPECT_TRUE(fs::exists(Bundle() / "folder"));
}

TEST_F(FileSystemBuiltins, SearchesListTheSaveAreaFirstAndFilterByAttributes)
{
    WriteBytes(Area() / "both.sav", "save");
    WriteBytes(Area() / "only.sav", "save");
    WriteBytes(Bundle() / "both.sav", "bundle");
    WriteBytes(Bundle() / "locked.sav", "bundle");
    fs::permissions(Bundle() / "locked.sav", fs::perms::owner_write, fs::perm_options::remove);
    fs::create_directories(Bundle() / "dir.sav");

    // A name in both areas is listed once, from the save area, before the bundle's own.
    const std::vector<std::string> files = Find("*.sav", 0);
    ASSERT_EQ(files.size(), 3u);
    // The first two are compared as a set because the order of names within one folder is not
    // fixed; only the save area coming before the bundle is.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.begin() + 2), (std::set<std::string>{"both.sav", "only.sav"}));
    EXPECT_EQ(files[2], "locked.sav");
    EXPECT_EQ(Find("*.sav", 16).size(), 4u); // folders too
    // The two attributes work differently: 16 adds folders to the files, giving 4 names, while 1
    // narrows the list to the file without write permission.
    EXPECT_EQ(Find("*.sav", 1), std::vector<std::string>{"locked.sav"});
    EXPECT_EQ(Find("nothing*", 0), std::vector<std::string>{});
    EXPECT_EQ(Text("file_find_next", {}), ""); // used up, still no error
    CallBuiltin("file_find_close", {});
    EXPECT_EQ(Text("file_find_next", {}), "");

    // The second argument is a mask on the result. 0x37 contains both 16 and 1, so the folder
    // gives 16 and the locked file 1; with a mask of 16 the locked file gives 0, the same as an
    // absent one.
    EXPECT_EQ(CallReal("file_attributes", {Str("dir.sav"), Num(0x37)}), 16);
    EXPECT_EQ(CallReal("file_attributes", {Str("locked.sav"), Num(0x37)}), 1);
    EXPECT_EQ(CallReal("file_attributes", {Str("locked.sav"), Num(16)}), 0);
    EXPECT_EQ(CallReal("file_attributes", {Str("absent.sav"), Num(0x37)}), 0);
    fs::permissions(Bundle() / "locked.sav", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(FileSystemBuiltins, FileNamesTakenApart)
{
    struct Case
    {
        const char* builtin;
        const char* name;
        const char* expected;
    };
    // Both slashes separate folders in the name, path and dir builtins, but filename_ext looks
    // only for the last dot: "my.dir/file" gives ".dir/file". filename_path keeps the final
    // separator and filename_dir drops it, except for the root "/".
    const Case cases[] = {
        {"filename_name", "C:\\games\\save.txt", "save.txt"},
        {"filename_name", "dir/sub\\", ""},
        {"filename_name", "plain", "plain"},
        {"filename_ext", "my.dir/file", ".dir/file"},
        {"filename_ext", "a/b.tar.gz", ".gz"},
        {"filename_ext", "none", ""},
        {"filename_path", "a/b/c.txt", "a/b/"},
        {"filename_path", "a\\b.txt", "a\\"},
        {"filename_path", "", ""},
        {"filename_dir", "a/b/c.txt", "a/b"},
        {"filename_dir", "/c.txt", "/"},
        {"filename_dir", "nowhere.txt", ""},
        {"filename_drive", "C:\\x", "C:"},
        {"filename_drive", "/x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.builtin, {Str(c.name)}), c.expected) << c.builtin << " " << c.name;

    // A bare name of an existing file takes the folder it was found in.
    WriteBytes(Bundle() / "here.txt", "x");
    EXPECT_EQ(Text("filename_path", {Str("here.txt")}), Bundle().string() + "/");
    EXPECT_EQ(Text("filename_dir", {Str("here.txt")}), Bundle().string());
    // A bare name that is not found gives a lone backslash, whereas the empty name in the table
    // above gives an empty string.
    EXPECT_EQ(Text("filename_path", {Str("gone.txt")}), "\\");

    // The old extension goes together with its dot, so "png" turns a/b.txt into a/bpng. A name
    // without an extension gets a dot if the new one lacks it: "b" becomes b.png either way.
    EXPECT_EQ(Text("filename_change_ext", {Str("a/b.txt"), Str(".png")}), "a/b.png");
    EXPECT_EQ(Text("filename_change_ext", {Str("a/b.txt"), Str("png")}), "a/bpng");
    EXPECT_EQ(Text("filename_change_ext", {Str("b"), Str("png")}), "b.png");
    EXPECT_EQ(Text("filename_change_ext", {Str("b"), Str(".png")}), "b.png");
    EXPECT_EQ(Text("filename_change_ext", {NullTextString(), Str(".png")}), "");

    EXPECT_EQ(ReportedError([&] { CallBuiltin("filename_dir", {NullTextString()}); }), "null string passed to filename_dir");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("filename_path", {NullTextString()}); }),
              "null string passed to filename_path");
}

TEST_F(FileSystemBuiltins, UnzipReadsABundleArchiveIntoTheSaveArea)
{
    fs::create_directories(Bundle());
    int error = 0;
    zip_t* archive = zip_open((Bundle() / "pack.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const char kLevel[] = "level one";
    // The size leaves out the closing zero. libzip does not copy this buffer and reads it when
    // zip_close writes the archive, so the text must live until then; the 0 after the size tells
    // libzip not to free it.
    zip_file_add(archive, "levels/1.txt", zip_source_buffer(archive, kLevel, sizeof kLevel - 1, 0), 0);
    ASSERT_EQ(zip_close(archive), 0);

    EXPECT_EQ(CallReal("zip_unzip", {Str("pack.zip"), Str("unpacked")}), 1);
    EXPECT_EQ(ReadBytes(Area() / "unpacked" / "levels" / "1.txt"), "level one");
    EXPECT_FALSE(fs::exists(Bundle() / "unpacked"));
    EXPECT_EQ(CallReal("zip_unzip", {Str("none.zip"), Str("unpacked")}), 0);
}

TEST_F(FileSystemBuiltins, CommandLineAndEnvironment)
{
    const std::vector<std::string> saved = g_CommandLineWords.words;
    g_CommandLineWords.words = {"runner", "-game", "my game.win"};
    EXPECT_EQ(CallReal("parameter_count", {}), 3);
    // Words count from 0, and the program's own name is one of them, so with three words the last
    // is 2 and both -1 and 3 give an empty string.
    EXPECT_EQ(Text("parameter_string", {Num(2)}), "my game.win");
    EXPECT_EQ(Text("parameter_string", {Num(-1)}), "");
    EXPECT_EQ(Text("parameter_string", {Num(3)}), "");
    g_CommandLineWords.words = saved;

    ScopedEnv variable("BRAWLMARK_TEST_VARIABLE", "caf\xC3\xA9");
    EXPECT_EQ(Text("environment_get_variable", {Str("BRAWLMARK_TEST_VARIABLE")}), "caf\xC3\xA9");
    EXPECT_EQ(Text("environment_get_variable", {Str("BRAWLMARK_SURELY_UNSET")}), "");
}

// The direct forms give the same table: each word in range as a copy of its
// own, null outside.
TEST(CommandLineParameters, DirectFormsReadTheWordTable)
{
    const std::vector<std::string> saved = g_CommandLineWords.words;
    g_CommandLineWords.words = {"runner", "-game", "my game.win"};
    EXPECT_EQ(Parameter_Count(), 3);
    struct Case
    {
        int32_t index;
        const char* word; // null: none
    };
    const Case cases[] = {{0, "runner"}, {2, "my game.win"}, {3, nullptr}, {-1, nullptr}, {INT32_MIN, nullptr}};
    for (const Case& c : cases) {
        char marker = 0;
        // Starts out pointing at a real character, so a null afterwards proves that the call
        // stored it for an index out of range.
        char* out = &marker; // overwritten either way
        Parameter_String(&out, c.index);
        if (c.word == nullptr) {
            EXPECT_EQ(out, nullptr) << c.index;
            continue;
        }
        ASSERT_NE(out, nullptr) << c.index;
        EXPECT_STREQ(out, c.word);
        // Compares addresses, not text. The caller frees the word, which would destroy the table's
        // own entry if the two were the same.
        EXPECT_NE(out, CommandLine_Word(c.index)) << "a copy, not the table's own text";
        MemoryManager::Free(out);
    }
    g_CommandLineWords.words = saved;
}
} // namespace
