#include "library/files/Files_Startup.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/Buffer_RegisterBuiltins.h"
#include "runtime/buffers/IBuffer.h"
#include "tests/library/GameFoldersTest.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class FileBuiltins : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        Builtins_RegisterFile();
        Buffer_RegisterBuiltins();
    }
    void TearDown() override
    {
        BufferManager_FreeAll();
        Files_CloseAll();
        GameFoldersTest::TearDown();
    }

    // Writes the pieces through one text handle and returns the saved file.
    std::string WrittenText(std::initializer_list<const char*> pieces)
    {
        const double handle = CallReal("file_text_open_write", {Str("out.txt")});
        for (const char* piece : pieces)
            CallBuiltin("file_text_write_string", {Num(handle), Str(piece)});
        CallBuiltin("file_text_close", {Num(handle)});
        return ReadBytes(Area() / "out.txt");
    }
};

TEST_F(FileBuiltins, TextWritesTurnLoneLineFeedsIntoCrLf)
{
    EXPECT_EQ(WrittenText({"a\nb"}), "a\r\nb");
    EXPECT_EQ(WrittenText({"a\r\nb"}), "a\r\nb");
    EXPECT_EQ(WrittenText({"\r", "\n"}), "\r\r\n"); // an LF starting a write always gets a CR
    EXPECT_EQ(WrittenText({"x\n\n"}), "x\r\n\r\n");

    const double handle = CallReal("file_text_open_write", {Str("nums.txt")});
    CallBuiltin("file_text_write_real", {Num(handle), Num(0.5)});
    CallBuiltin("file_text_writeln", {Num(handle)});
    CallBuiltin("file_text_write_real", {Num(handle), Num(-12)});
    CallBuiltin("file_text_close", {Num(handle)});
    EXPECT_EQ(ReadBytes(Area() / "nums.txt"), "0.5 \r\n-12 ");
}

// A writer of the save area whose script learns nothing when the write fails.
struct SilentWriter
{
    const char* file;
    std::function<void()> write;
};

// A writer writes more than the full disk below lets a file hold; the death
// test keeps the child's log in a file too, which stays below it.
constexpr size_t kWrittenBytes = 8192;
constexpr rlim_t kDiskRoom = 4096;

// Each writes kWrittenBytes or more to its file.
std::vector<SilentWriter> SilentWriters()
{
    static const std::string text(kWrittenBytes, 'x');
    const auto bufferHolding = [] {
        const double b = CallReal("buffer_create", {Num(16), Num(BUFFER_GROW), Num(1)});
        CallBuiltin("buffer_write", {Num(b), Num(BUFFER_TEXT), Str(text.c_str())});
        return b;
    };
    return {
        {"keys.ini",
         [] {
             CallBuiltin("ini_open", {Str("keys.ini")});
             CallBuiltin("ini_write_string", {Str("KEYS"), Str("punch"), Str(text.c_str())});
             CallBuiltin("ini_close", {});
         }},
        {"out.txt",
         [] {
             const double handle = CallReal("file_text_open_write", {Str("out.txt")});
             CallBuiltin("file_text_write_string", {Num(handle), Str(text.c_str())});
             CallBuiltin("file_text_close", {Num(handle)});
         }},
        {"bytes.bin",
         [] {
             const double handle = CallReal("file_bin_open", {Str("bytes.bin"), Num(1)});
             for (size_t i = 0; i < kWrittenBytes; ++i)
                 CallBuiltin("file_bin_write_byte", {Num(handle), Num(1)});
             CallBuiltin("file_bin_close", {Num(handle)});
         }},
        {"whole.bin",
         [bufferHolding] {
             EXPECT_EQ(CallReal("buffer_save", {Num(bufferHolding()), Str("whole.bin")}), 0);
         }},
        {"part.bin",
         [bufferHolding] {
             const TestValue r =
                 CallBuiltin("buffer_save_ext", {Num(bufferHolding()), Str("part.bin"), Num(1), Num(kWrittenBytes)});
             EXPECT_EQ(RValue_GetKind(r.get()), VALUE_UNDEFINED);
         }},
    };
}

// For a death test's child: a write fails once its file holds kDiskRoom
// bytes, and the log goes to standard error, which the death test reads.
void FillTheDisk()
{
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = kDiskRoom;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The script learns nothing when these writes fail, so the log must say it.
TEST_F(FileBuiltins, AFileThatCannotBeSavedIsNamedInTheLogWithItsReason)
{
    // A file where the save area's folder belongs: nothing can be made in it.
    WriteBytes(Area(), "in the way");
    for (const SilentWriter& c : SilentWriters()) {
        SCOPED_TRACE(c.file);
        ::testing::internal::CaptureStdout();
        c.write();
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("WARNING: " + (Area() / c.file).string() + " could not be saved (Not a directory)"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Check that its folder exists"), std::string::npos) << log;
    }
}

// A full disk, as a limit on the size of the files this process writes:
// unlike a folder's permissions, it holds for root too.
TEST_F(FileBuiltins, AFileCutShortByAFullDiskIsNamedInTheLogWithItsReason)
{
    testing::FLAGS_gtest_death_test_style = "fast";
    for (const SilentWriter& c : SilentWriters()) {
        SCOPED_TRACE(c.file);
        EXPECT_EXIT(
            {
                FillTheDisk();
                c.write();
                std::fflush(stdout);
                std::_Exit(fs::exists(Area() / c.file) ? 1 : 0);
            },
            testing::ExitedWithCode(0),
            std::string("WARNING: [^\n]*/FolderTest/") + c.file + " could not be saved \\(File too large\\)");
    }
}

TEST_F(FileBuiltins, ReadingLinesStringsAndNumbers)
{
    WriteBytes(Bundle() / "lines.txt", "\xEF\xBB\xBF" "ab\r\n  12.5xy\nlast");
    const double h = CallReal("file_text_open_read", {Str("lines.txt")});
    ASSERT_GE(h, 1);
    EXPECT_EQ(Text("file_text_read_string", {Num(h)}), "ab"); // the byte-order mark is skipped
    EXPECT_EQ(CallReal("file_text_eoln", {Num(h)}), 1);       // left on the CR
    EXPECT_EQ(Text("file_text_readln", {Num(h)}), "\r\n");
    EXPECT_EQ(CallReal("file_text_read_real", {Num(h)}), 12.5);
    EXPECT_EQ(CallReal("file_text_read_real", {Num(h)}), 0); // letters: no number, no movement
    EXPECT_EQ(Text("file_text_readln", {Num(h)}), "xy\n");
    EXPECT_EQ(Text("file_text_readln", {Num(h)}), "last");
    EXPECT_EQ(CallReal("file_text_eof", {Num(h)}), 1);
    EXPECT_EQ(Text("file_text_readln", {Num(h)}), "");
    EXPECT_EQ(CallReal("file_text_eof", {Num(h)}), 1);
    CallBuiltin("file_text_close", {Num(h)});

    const double s = CallReal("file_text_open_from_string", {Str("ab\r\ncd")});
    EXPECT_EQ(Text("file_text_readln", {Num(s)}), "ab\r\n");
    EXPECT_EQ(Text("file_text_read_string", {Num(s)}), "cd");
    CallBuiltin("file_text_close", {Num(s)});
    EXPECT_FALSE(fs::exists(Area())); // reading never writes

    EXPECT_EQ(CallReal("file_text_open_read", {Str("missing.txt")}), -1);
    EXPECT_EQ(CallReal("file_text_open_from_string", {Num(3)}), -1);
}

TEST_F(FileBuiltins, ReadStringLeavesOutBytesThatReadAsTheEndMarker)
{
    WriteBytes(Bundle() / "marks.txt", "a\xFF"
                                       "b\r\nc\xFF");
    const double h = CallReal("file_text_open_read", {Str("marks.txt")});
    ASSERT_GE(h, 1);
    EXPECT_EQ(Text("file_text_read_string", {Num(h)}), "ab");
    EXPECT_EQ(CallReal("file_text_eoln", {Num(h)}), 1);
    CallBuiltin("file_text_readln", {Num(h)});
    EXPECT_EQ(Text("file_text_readln", {Num(h)}), "c\xFF"); // whole lines keep every byte
    CallBuiltin("file_text_close", {Num(h)});
}

TEST_F(FileBuiltins, BundleFilesChangedLandOnlyInTheSaveArea)
{
    WriteBytes(Bundle() / "data" / "level.bin", std::string("\xEF\xBB\xBF" "xyz", 6));
    const double bin = CallReal("file_bin_open", {Str("data/level.bin"), Num(0)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Num(bin)}), 0xEF); // binary reads keep the mark
    CallBuiltin("file_bin_close", {Num(bin)});

    const double rw = CallReal("file_bin_open", {Str("data/level.bin"), Num(2)});
    CallBuiltin("file_bin_seek", {Num(rw), Num(5)});
    CallBuiltin("file_bin_write_byte", {Num(rw), Num(0x141)});
    CallBuiltin("file_bin_close", {Num(rw)});
    EXPECT_EQ(ReadBytes(Bundle() / "data" / "level.bin"), "\xEF\xBB\xBF" "xyz");
    EXPECT_EQ(ReadBytes(Area() / "data" / "level.bin"), "\xEF\xBB\xBF" "xyA");

    // Appending to a bundle text file copies it into the save area first.
    WriteBytes(Bundle() / "log.txt", "one\r\n");
    const double app = CallReal("file_text_open_append", {Str("log.txt")});
    CallBuiltin("file_text_write_string", {Num(app), Str("two\n")});
    CallBuiltin("file_text_close", {Num(app)});
    EXPECT_EQ(ReadBytes(Bundle() / "log.txt"), "one\r\n");
    EXPECT_EQ(ReadBytes(Area() / "log.txt"), "one\r\ntwo\r\n");

    // Mode 2 with no change writes the same content back, into the save area.
    WriteBytes(Bundle() / "same.bin", "same");
    CallBuiltin("file_bin_close", {Num(CallReal("file_bin_open", {Str("same.bin"), Num(2)}))});
    EXPECT_EQ(ReadBytes(Area() / "same.bin"), "same");
}

TEST_F(FileBuiltins, BinaryWritesSeeksAndModes)
{
    const double h = CallReal("file_bin_open", {Str("three.bin"), Num(1)});
    for (int byte : {1, 2, 3})
        CallBuiltin("file_bin_write_byte", {Num(h), Num(byte)});
    EXPECT_EQ(CallReal("file_bin_size", {Num(h)}), 3);
    EXPECT_FALSE(fs::exists(Area() / "three.bin")); // nothing reaches the disk before the close
    CallBuiltin("file_bin_seek", {Num(h), Num(6)});
    CallBuiltin("file_bin_write_byte", {Num(h), Num(9)});
    EXPECT_EQ(CallReal("file_bin_position", {Num(h)}), 7);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("file_bin_read_byte", {Num(h)}); }), "Error reading byte.");
    CallBuiltin("file_bin_close", {Num(h)});
    EXPECT_EQ(ReadBytes(Area() / "three.bin"), std::string("\x01\x02\x03\0\0\0\x09", 7));

    // Rewrite saves the old content, then starts the file empty.
    const double r = CallReal("file_bin_open", {Str("three.bin"), Num(2)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Num(r)}), 1);
    CallBuiltin("file_bin_rewrite", {Num(r)});
    EXPECT_EQ(CallReal("file_bin_size", {Num(r)}), 0);
    CallBuiltin("file_bin_write_byte", {Num(r), Num(7)});
    CallBuiltin("file_bin_close", {Num(r)});
    EXPECT_EQ(ReadBytes(Area() / "three.bin"), "\x07");

    // Mode 3 opens, but neither byte builtin accepts it.
    const double odd = CallReal("file_bin_open", {Str("three.bin"), Num(3)});
    EXPECT_EQ(ReportedError([&] { CallBuiltin("file_bin_read_byte", {Num(odd)}); }), "Error reading byte.");
    CallBuiltin("file_bin_write_byte", {Num(odd), Num(1)});
    EXPECT_EQ(CallReal("file_bin_size", {Num(odd)}), 1);
    CallBuiltin("file_bin_close", {Num(odd)});

    EXPECT_EQ(CallReal("file_bin_open", {Str("missing.bin"), Num(0)}), -1);
}

TEST_F(FileBuiltins, HandleTablesAndTheirErrors)
{
    for (int i = 1; i <= 31; ++i)
        EXPECT_EQ(CallReal("file_bin_open", {Str("t.bin"), Num(1)}), i);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("file_bin_open", {Str("t.bin"), Num(1)}); }),
              "Cannot open another file (maximum exceeded).");
    EXPECT_EQ(CallReal("file_text_open_from_string", {Str("x")}), 1); // the other table is apart

    struct Case
    {
        const char* name;
        std::initializer_list<TestValue> args;
        const char* message;
    };
    const Case cases[] = {
        {"file_bin_close", {Num(0)}, "Trying to close unopened file."},
        {"file_bin_rewrite", {Num(32)}, "Trying to rewrite unopened file."},
        {"file_bin_size", {Num(-1)}, "File is not opened."},
        {"file_text_read_string", {Num(2)}, "File is not opened for reading."},
        {"file_text_write_string", {Num(1), Str("x")}, "File not opened for writing."}, // 1 reads
        {"file_text_close", {Num(40)}, "Trying to close text file that has not been opened."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportedError([&] { CallBuiltin(c.name, c.args); }), c.message) << c.name;

    // Closing everything (as shutdown does) saves the writable files.
    Files_CloseAll();
    EXPECT_TRUE(fs::exists(Area() / "t.bin"));
    EXPECT_EQ(CallReal("file_bin_open", {Str("t.bin"), Num(0)}), 1);
}
} // namespace
