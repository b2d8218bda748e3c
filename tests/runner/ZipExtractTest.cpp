// Zip extraction over archives that Python's zipfile writes in the test:
// plain ones, hostile names and links, and sizes past the limits.
#include "base/console/Console.h"
#include "library/files/Run_CommandZip.h"
#include "library/files/ZipEntryReader.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedSaveArea.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Runs a Python program that builds an archive at ARCHIVE.
void MakeZip(const fs::path& archive, const std::string& program)
{
    const fs::path script = archive.parent_path() / "make_zip.py";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before Python starts.
    std::ofstream(script) << "import zipfile, struct, sys\nARCHIVE = sys.argv[1]\n" << program;
    // The quotes keep a path with spaces in one argument.
    const std::string command = "python3 '" + script.string() + "' '" + archive.string() + "'";
    // A fatal assertion needs a function returning void, and it leaves just this helper: the
    // calling test goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << program;
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps the bytes as stored, so sizes and contents can be compared exactly.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class ZipExtract : public ::testing::Test
{
protected:
    fs::path Archive() const { return m_dir.Path() / "in.zip"; }
    fs::path Destination() const { return m_dir.Path() / "out"; }
    // Both paths are temporaries that live until the call has returned, which keeps their c_str()
    // pointers valid.
    int32_t Extract() { return Zip_Extract(Archive().c_str(), Destination().c_str()); }

    // Declared first and so destroyed last, after the two guards below have been undone.
    ScopedTempDir m_dir;
    ScopedFreeFileAccess m_freeAccess;
    // Without a save area the files go where they are named, also when the
    // working folder holds the temporary folder (a save area would take them).
    ScopedSaveArea m_noSaveArea{nullptr};
};

TEST_F(ZipExtract, AFolderAndItsFilesAreWrittenAndEmptyFilesSkipped)
{
    MakeZip(Archive(), R"(
with zipfile.ZipFile(ARCHIVE, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("sub/", "")
    z.writestr("sub/a.txt", "alpha " * 100)
    z.writestr(zipfile.ZipInfo("sub/deep/b.bin"), bytes(range(256)), zipfile.ZIP_STORED)
    z.writestr("empty.txt", "")
)");
    // The count covers the folder entry, the two files with content and the empty file, although
    // the last is not written.
    EXPECT_EQ(Extract(), 4);
    std::string alpha;
    for (int i = 0; i < 100; ++i)
        alpha += "alpha ";
    EXPECT_EQ(ReadFile(Destination() / "sub" / "a.txt"), alpha);
    // The archive has no entry for sub/deep itself, so extraction has to make that folder for the
    // file.
    EXPECT_EQ(ReadFile(Destination() / "sub" / "deep" / "b.bin").size(), 256u);
    EXPECT_FALSE(fs::exists(Destination() / "empty.txt"));
}

TEST_F(ZipExtract, AMissingArchiveGivesZeroAndTheMessage)
{
    ConsoleCapture console(g_pMainConsole);
    EXPECT_EQ(Extract(), 0);
    EXPECT_EQ(console.Text(), "Unable to open " + Archive().string() + " for decompression\n");
    // A failed open leaves no trace: not even the destination folder is made.
    EXPECT_FALSE(fs::exists(Destination()));
}

TEST_F(ZipExtract, NamesThatLeaveTheFolderAndLinksAreRefusedAndReported)
{
    const fs::path outside = m_dir.Path() / "outside" / "abs.txt";
    // The link entry names Unix, 3, as its creating system and holds the symbolic link mode
    // 0o120777 in the upper half of its attributes; its content is the link's target. The C++ raw
    // string is closed and reopened to splice in the absolute path.
    MakeZip(Archive(), R"(
link = zipfile.ZipInfo("link")
link.create_system = 3
link.external_attr = (0o120777 << 16)
with zipfile.ZipFile(ARCHIVE, "w") as z:
    z.writestr("../x.txt", "escaped")
    z.writestr("a/../../y.txt", "escaped")
    z.writestr("..\\w.txt", "escaped")
    z.writestr(")" + outside.string() + R"(", "escaped")
    z.writestr(link, "/etc/passwd")
    z.writestr("ok.txt", "fine")
)");
    ConsoleCapture console(g_pMainConsole);
    // Only ok.txt counts: a refused entry is not extracted.
    EXPECT_EQ(Extract(), 1);
    EXPECT_EQ(ReadFile(Destination() / "ok.txt"), "fine");
    EXPECT_FALSE(fs::exists(m_dir.Path() / "x.txt"));
    EXPECT_FALSE(fs::exists(m_dir.Path() / "y.txt"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(Destination() / "link"));
    // Only ok.txt reached the destination folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(Destination()), fs::directory_iterator()), 1);
    // The four are the two names that climb out with "../", the one with a backslash and the
    // absolute path. The link has an acceptable name and is refused for its kind, with its own
    // message.
    EXPECT_EQ(Count(console.Text(), "its name leaves the destination folder"), 4u) << console.Text();
    EXPECT_EQ(Count(console.Text(), "UNZIP: Refused entry link: it is a link\n"), 1u) << console.Text();
}

// The uncompressed size sits 22 bytes into a local header and 24 bytes into a central one.
// bomb.bin is written first, so the first signature found of each sort is its own. Refusing it
// must not end the run: ok.txt comes later and is still extracted.
TEST_F(ZipExtract, DeclaredSizesPastTheLimitAreRefusedBeforeReading)
{
    // A small stored entry whose local and central headers both claim
    // nearly 4 GiB, as a bomb's would.
    MakeZip(Archive(), R"(
with zipfile.ZipFile(ARCHIVE, "w") as z:
    z.writestr("bomb.bin", b"0123456789abcdef")
    z.writestr("ok.txt", "fine")
data = bytearray(open(ARCHIVE, "rb").read())
local = data.find(b"PK\x03\x04")
central = data.find(b"PK\x01\x02")
struct.pack_into("<I", data, local + 22, 0xFFFFFFF0)
struct.pack_into("<I", data, central + 24, 0xFFFFFFF0)
open(ARCHIVE, "wb").write(data)
)");
    ConsoleCapture console(g_pMainConsole);
    EXPECT_EQ(Extract(), 1);
    EXPECT_FALSE(fs::exists(Destination() / "bomb.bin"));
    EXPECT_EQ(ReadFile(Destination() / "ok.txt"), "fine");
    EXPECT_NE(console.Text().find("UNZIP: Refused entry bomb.bin: its size is over the limit\n"), std::string::npos)
        << console.Text();
}

// Collect has no context parameter, so it leaves its record here, and a test has to clear it
// before extracting.
std::string s_written;

// Stands in for the disk: it notes the file name and size, drops the bytes and reports success.
bool Collect(const char* path, const uint8_t*, int32_t size)
{
    s_written += fs::path(path).filename().string() + ":" + std::to_string(size) + " ";
    return true;
}

TEST_F(ZipExtract, TheTotalLimitStopsLaterEntries)
{
    MakeZip(Archive(), R"(
with zipfile.ZipFile(ARCHIVE, "w", zipfile.ZIP_DEFLATED) as z:
    for name in ("a", "b", "c"):
        z.writestr(name, "12345678")
    z.writestr("d", "1234")
)");
    int error = 0;
    zip_t* archive = zip_open(Archive().c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    s_written.clear();
    ConsoleCapture console(g_pMainConsole);
    // Entries may hold 8 bytes and the whole run 20. a and b bring the total to 16; c would make
    // it 24 and is refused without being added, so d's 4 bytes still fit at exactly 20.
    EXPECT_EQ(Zip_ExtractEntries(archive, "dest", ZipLimits{8, 20}, Collect), 3);
    zip_close(archive);
    EXPECT_EQ(s_written, "a:8 b:8 d:4 ");
    EXPECT_EQ(Count(console.Text(), "over the limit"), 1u);
}

// A writer whose disk refuses the file named b.
bool FailOnB(const char* path, const uint8_t*, int32_t)
{
    // A false result tells the extraction that the write failed; the entry is then left out of the
    // count, but later ones are still tried.
    return fs::path(path).filename() != "b";
}

TEST_F(ZipExtract, AnEntryThatCannotBeWrittenIsNotCounted)
{
    MakeZip(Archive(), R"(
with zipfile.ZipFile(ARCHIVE, "w") as z:
    z.writestr("dir/", "")
    for name in ("a", "b", "c"):
        z.writestr(name, "1234")
)");
    int error = 0;
    zip_t* archive = zip_open(Archive().c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    ConsoleCapture console(g_pMainConsole);
    // The folder, a and c.
    EXPECT_EQ(Zip_ExtractEntries(archive, "dest", kZipExtractLimits, FailOnB), 3);
    zip_close(archive);
    // The whole text is compared, so b's failure is reported once and the message does not name
    // the entry.
    EXPECT_EQ(console.Text(), "UNZIP: Failed to write compressed file entry :o\n");
}

TEST(ZipEntryNames, OnlyNamesInsideTheFolderAreSafe)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    // A ".." component is refused even where the path would resolve inside the folder, as in
    // "a/../b", while dots within a longer name such as "a..b" pass. Backslashes count as
    // separators, and a drive prefix or an empty name is refused.
    const Case cases[] = {
        {"a.txt", true},        {"sub/a.txt", true},   {"a..b/c", true},      {"./a", true},
        {"..", false},          {"../a", false},       {"a/../b", false},     {"a/..", false},
        {"..\\a", false},       {"/etc/x", false},     {"\\x", false},        {"C:x", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zip_EntryNameIsSafe(c.name), c.safe) << c.name;
}
} // namespace
