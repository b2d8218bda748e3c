/*
 * Drives the buffer functions through their rows in the builtin table, so argument checking,
 * return values and reported errors are tested as a script call would meet them. Buffers are known
 * by index: a create, load or decode call returns one, later calls take it as their first
 * argument, and a few tests fetch the object behind it to look at its fields. The asynchronous
 * tests add a save area in a temporary folder and run the results stage by hand, because requests
 * wait in a shared list until then. Buffers, maps and pending requests are global, so the fixtures
 * clear them after a test.
 */
#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "runner/run/Run_DispatchHttp.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/Buffer_Async.h"
#include "runtime/buffers/Builtins_Buffer.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/DsTestSupport.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The row is looked up by name, so these tests keep working when rows move; the order has its own
// test.
TSLBuiltinFunction Builtin(const char* name) { return DsRow(g_BufferBuiltins, g_BufferBuiltinCount, name); }

TestValue Call(const char* name, std::initializer_list<TestValue> args) { return CallDs(Builtin(name), args); }
double CallReal(const char* name, std::initializer_list<TestValue> args) { return CallDsReal(Builtin(name), args); }

// Runs the call and returns the error text it reported. An empty string means nothing was
// reported, which some tests check for on purpose.
template <typename F>
std::string Error(F&& f)
{
    return ReportedError(std::forward<F>(f));
}

// Freeing the buffers after a test makes the next one start from index 0. Several tests compare
// indices with fixed numbers and would fail if an earlier buffer were left in the table.
class BufferBuiltins : public ::testing::Test
{
protected:
    void TearDown() override { BufferManager_FreeAll(); }
    double Create(int size, int type = BUFFER_GROW, int alignment = 1)
    {
        return CallReal("buffer_create", {Num(size), Num(type), Num(alignment)});
    }
};

// Scripts call by name, but the order of the rows is pinned here as well, so inserting a row in
// the middle fails this test.
TEST_F(BufferBuiltins, RowsFollowTheRegistrationOrder)
{
    // The three vertex-buffer rows are registered before the compress rows.
    ASSERT_EQ(g_BufferBuiltinCount, 38);
    EXPECT_STREQ(g_BufferBuiltins[0].name, "buffer_create");
    EXPECT_STREQ(g_BufferBuiltins[12].name, "buffer_save_async");
    EXPECT_STREQ(g_BufferBuiltins[17].name, "buffer_copy");
    EXPECT_STREQ(g_BufferBuiltins[31].name, "buffer_sizeof");
    // The vertex-buffer rows belong between row 35 and row 36, so this index must equal the
    // position of buffer_compress in the table.
    ASSERT_EQ(g_BufferVertexRowsAt, 36);
    EXPECT_STREQ(g_BufferBuiltins[35].name, "buffer_set_used_size");
    EXPECT_STREQ(g_BufferBuiltins[36].name, "buffer_compress");
    EXPECT_STREQ(g_BufferBuiltins[37].name, "buffer_decompress");
    EXPECT_EQ(g_BufferBuiltins[15].argumentCount, 0);
}

// Thirty-three buffers are one more than 32 slots hold, so the capacity must have reached 64 by
// then.
TEST_F(BufferBuiltins, TheTableDoublesAndReusesTheLowestFreeSlot)
{
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(Create(1), i);
    int32_t highest = 0, capacity = 0;
    // The return value counts live buffers, while highest is the largest index in use, so 33
    // buffers from index 0 give 32.
    EXPECT_EQ(BufferManager_Count(&highest, &capacity), 33);
    EXPECT_EQ(highest, 32);
    EXPECT_EQ(capacity, 64);
    // With indices 0 to 32 taken, freeing 5 leaves a hole, and the next create must fill it rather
    // than take 33.
    Call("buffer_delete", {Num(5)});
    EXPECT_FALSE(Call("buffer_exists", {Num(5)})->real != 0);
    EXPECT_EQ(Create(1), 5);
}

TEST_F(BufferBuiltins, ArgumentsAndIndicesAreChecked)
{
    // The inner check covers the value the script gets, the outer one the message. Both matter, as
    // a script continues with the -1.
    EXPECT_EQ(Error([] { EXPECT_EQ(CallReal("buffer_create", {Num(-1), Num(1), Num(1)}), -1); }),
              "buffer_create: Illegal size -1");
    // Sizes past what a buffer holds are refused as they were given, never wrapped.
    EXPECT_EQ(Error([] { EXPECT_EQ(CallReal("buffer_create", {Num(1e10), Num(1), Num(1)}), -1); }),
              "buffer_create: Illegal size 10000000000");
    // This is 2 to the power 32 plus 1. Cut to 32 bits it would become a valid size of 1, so the
    // range check has to come before the conversion.
    EXPECT_EQ(Error([] { EXPECT_EQ(CallReal("buffer_create", {Num(4294967297.0), Num(1), Num(1)}), -1); }),
              "buffer_create: Illegal size 4294967297");
    const double resized = Create(8);
    EXPECT_EQ(Error([&] { Call("buffer_resize", {Num(resized), Num(1e10)}); }),
              "buffer_resize: Illegal size 10000000000");
    // A refused resize must leave the buffer as it was, still 8 bytes.
    EXPECT_EQ(CallReal("buffer_get_size", {Num(resized)}), 8);
    // Alignments from 1 to 1024 pass the argument check, so 0 and 1025 are the nearest values
    // outside it.
    EXPECT_EQ(Error([] { CallReal("buffer_create", {Num(4), Num(1), Num(0)}); }),
              "buffer_create: Illegal alignment size 0");
    EXPECT_EQ(Error([] { CallReal("buffer_create", {Num(4), Num(1), Num(1025)}); }),
              "buffer_create: Illegal alignment size 1025");
    // 1024 passes the check but is stored as 1, because the buffer keeps the low nine bits of the
    // request and those are zero here.
    const double b = Create(4, BUFFER_FIXED, 1024);
    EXPECT_EQ(CallReal("buffer_get_alignment", {Num(b)}), 1);
    EXPECT_NE(Error([] { CallReal("buffer_create", {Num(4), Num(9), Num(1)}); }).find("Unknown buffer type"),
              std::string::npos);

    // Deleting an unknown index is silent, while reading its size or writing to it reports the
    // index.
    EXPECT_EQ(Error([] { Call("buffer_delete", {Num(999)}); }), "");
    EXPECT_EQ(Error([] { Call("buffer_get_size", {Num(999)}); }), "Illegal Buffer Index 999");
    EXPECT_EQ(Error([] { EXPECT_EQ(CallReal("buffer_write", {Num(999), Num(1), Num(1)}), -1); }),
              "Illegal Buffer Index 999");
    // An undefined argument is not an error for these two calls: buffer_exists answers 0 and
    // buffer_get_type answers -1.
    EXPECT_EQ(Error([] { EXPECT_EQ(Call("buffer_exists", {Undefined()})->real, 0); }), "");
    EXPECT_EQ(CallReal("buffer_get_type", {Undefined()}), -1);
    EXPECT_EQ(Error([&] { Call("buffer_copy", {Num(b), Num(0), Num(1), Num(b), Num(0)}); }),
              "Source and Destination buffers can't be the same");
}

TEST_F(BufferBuiltins, ReadWriteSeekAndUsedSize)
{
    const double b = Create(4, BUFFER_FIXED);
    // The write returns a status, 0 for success, not a byte count. The two bytes taken show in the
    // position that buffer_tell gives next.
    EXPECT_EQ(CallReal("buffer_write", {Num(b), Num(BUFFER_U16), Num(513)}), 0);
    EXPECT_EQ(CallReal("buffer_tell", {Num(b)}), 2);
    EXPECT_EQ(CallReal("buffer_seek", {Num(b), Num(0), Num(0)}), 0);
    EXPECT_EQ(Call("buffer_read", {Num(b), Num(BUFFER_U16)})->v32, 513);
    // The arguments after the buffer are the base and then the offset. Base 2 with offset 0 leaves
    // the position where even a one-byte read falls outside.
    CallReal("buffer_seek", {Num(b), Num(2), Num(0)});
    TestValue outside;
    EXPECT_EQ(Error([&] { outside = Call("buffer_read", {Num(b), Num(BUFFER_U8)}); }),
              "Attempting to read from outside the buffer, returning 0");
    // A U16 at offset 3 would need bytes 3 and 4 of a 4-byte buffer. Peek gives undefined here and
    // reads no half value.
    EXPECT_EQ(Call("buffer_peek", {Num(b), Num(3), Num(BUFFER_U16)})->kind, VALUE_UNDEFINED);

    IBuffer* buffer = BufferManager_Get(static_cast<int32_t>(b));
    // Asking for 0 leaves the used size at the 2 bytes written earlier, and asking for 100 stops
    // at the buffer's size of 4.
    Call("buffer_set_used_size", {Num(b), Num(0)});
    EXPECT_EQ(buffer->m_usedSize, 2);
    Call("buffer_set_used_size", {Num(b), Num(100)});
    EXPECT_EQ(buffer->m_usedSize, 4);
    EXPECT_EQ(Error([&] { Call("buffer_set_used_size", {Num(b), Num(-1)}); }),
              "Illegal size passed to buffer_set_used_size -1");
    EXPECT_EQ(CallReal("buffer_sizeof", {Num(BUFFER_F64)}), 8);
    // The address is the data pointer itself, not a copy, so it is tied to the buffer's current
    // storage.
    EXPECT_EQ(Call("buffer_get_address", {Num(b)})->ptr, buffer->m_pData);
}

// The result keeps the source's type, and its position stands at the end of the packed data.
// Decompressing works from there without a seek back to the start.
TEST_F(BufferBuiltins, CompressingAFastBufferGivesAFastBuffer)
{
    const double b = Create(64, BUFFER_FAST);
    for (int i = 0; i < 64; ++i)
        CallReal("buffer_write", {Num(b), Num(BUFFER_U8), Num(i % 3)});
    const double packed = CallReal("buffer_compress", {Num(b), Num(0), Num(-1)});
    ASSERT_GE(packed, 0);
    EXPECT_EQ(CallReal("buffer_get_type", {Num(packed)}), BUFFER_FAST);
    EXPECT_EQ(CallReal("buffer_tell", {Num(packed)}), CallReal("buffer_get_size", {Num(packed)}));
    const double unpacked = CallReal("buffer_decompress", {Num(packed)});
    ASSERT_GE(unpacked, 0);
    EXPECT_EQ(CallReal("buffer_get_size", {Num(unpacked)}), 64);
    // Byte 5 was written as 5 % 3, which is 2.
    EXPECT_EQ(CallReal("buffer_peek", {Num(unpacked), Num(5), Num(BUFFER_U8)}), 2);
    EXPECT_EQ(Error([] { CallReal("buffer_compress", {Num(77), Num(0), Num(-1)}); }),
              "Error in buffer_compress(): Illegal Buffer Index");
}

// The two failed calls must not use up an index. That is why the first successful decode gets 0
// and the load after it gets 1.
TEST_F(BufferBuiltins, LoadAndBase64DecodeTakeASlotOnlyWhenFilled)
{
    ScopedTempDir dir;
    ScopedFreeFileAccess freeAccess;
    ConsoleCapture console(g_pMainConsole);
    const std::string missing = dir / "none.bin";
    EXPECT_EQ(CallReal("buffer_load", {Str(missing.c_str())}), -1);
    EXPECT_EQ(console.Text(), "ERROR!!! :: Failed to open file: " + missing + " for buffer_load()\n");
    EXPECT_EQ(CallReal("buffer_base64_decode", {Str("!!")}), -1);
    // The text decodes to the three bytes 1, 2 and 3.
    const double b = CallReal("buffer_base64_decode", {Str("AQID")});
    EXPECT_EQ(b, 0);
    EXPECT_EQ(CallReal("buffer_get_size", {Num(b)}), 3);
    Call("buffer_save", {Num(b), Str((dir / "three.bin").c_str())});
    const double loaded = CallReal("buffer_load", {Str((dir / "three.bin").c_str())});
    EXPECT_EQ(loaded, 1);
    // Equal digests show that the bytes survived the trip through the file. Both temporary values
    // live until the comparison ends, so their text can be compared in place.
    EXPECT_STREQ(RValue_GetStringText(Call("buffer_md5", {Num(loaded), Num(0), Num(-1)}).get()),
                 RValue_GetStringText(Call("buffer_md5", {Num(b), Num(0), Num(-1)}).get()));
}

// Asynchronous requests finish in the step's results stage; the save area
// lies in a test folder.
class BufferAsync : public BufferBuiltins
{
protected:
    // The save path is built from the data folder and the project name. The reset after changing
    // the name makes the save area work the path out again.
    void SetUp() override
    {
        m_project = g_GameHeader.projectName;
        g_GameHeader.projectName = "AsyncTest";
        SaveArea_Reset();
    }
    // The order matters. Requests left in the list are finished first, while the test's project
    // name, save folder and buffers still exist; the maps and buffers are freed last.
    void TearDown() override
    {
        Event_DispatchHttp();
        g_GameHeader.projectName = m_project;
        SaveArea_Reset();
        DS_FreeAll();
        BufferBuiltins::TearDown();
    }
    // The folder must be declared before the environment setting, whose initialiser reads its
    // path. Destruction runs the other way, so the folder outlives the setting.
    ScopedTempDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME", m_data.Path().c_str()};
    const char* m_project = nullptr;
};

TEST_F(BufferAsync, ASaveIsWrittenByTheResultsStage)
{
    const double b = Create(8);
    CallReal("buffer_write", {Num(b), Num(BUFFER_TEXT), Str("saved")});
    // Outside a group the call returns the request's id at once. Offset 0 and size -1 select the
    // whole used range, here the five bytes of the text.
    const double id = CallReal("buffer_save_async", {Num(b), Str("out.txt"), Num(0), Num(-1)});
    ASSERT_NE(HttpRequestList_Head(), nullptr);
    EXPECT_EQ(HttpRequestList_Head()->id, id);
    // A request made outside a group goes to the folder named default, below the project's own
    // folder.
    const std::filesystem::path file = m_data.Path() / "AsyncTest" / "default" / "out.txt";
    // The file must not exist yet, since the write belongs to the results stage.
    EXPECT_FALSE(std::filesystem::exists(file));
    Event_DispatchHttp();
    EXPECT_EQ(HttpRequestList_Head(), nullptr);
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "saved");
}

// The completion the results stage runs: the file is written and the map
// carries the request id, status 1 and error 0, for event 72.
TEST_F(BufferAsync, TheCompletionReportsEventSeventyTwo)
{
    const double b = Create(4);
    const double id = CallReal("buffer_save_async", {Num(b), Str("event.bin"), Num(0), Num(-1)});
    HTTP_REQ_CONTEXT* record = HttpRequestList_Head();
    ASSERT_NE(record, nullptr);
    // Unlinking hands the record to the test, which runs it once and deletes it. Left in the list,
    // it would be run again by the dispatch in TearDown.
    ASSERT_TRUE(HttpRequestList_Unlink(record));
    int32_t map = -1;
    // The return value is the event number, and the index of the answer map comes back through the
    // last argument.
    EXPECT_EQ(record->process(record, record->userData, &map), 72);
    delete record;
    const CDS_Map* answers = g_DsMaps.Get(map);
    ASSERT_NE(answers, nullptr);
    // A missing key gives NaN, which equals no number, so the comparisons below fail instead of
    // passing on a default.
    const auto number = [answers](const char* key) {
        const TestValue k = Str(key);
        const DsMapEntry* entry = answers->Find(k.get());
        return entry != nullptr ? entry->value.real : std::nan("");
    };
    EXPECT_EQ(number("id"), id);
    EXPECT_EQ(number("status"), 1);
    EXPECT_EQ(number("error"), 0);
    EXPECT_TRUE(std::filesystem::exists(m_data.Path() / "AsyncTest" / "default" / "event.bin"));
}

// A load fills its buffer later, so the buffer is marked as in use until the results stage has
// run. Deleting it before then would leave the request without its target.
TEST_F(BufferAsync, ALoadHoldsItsBufferUntilItFinishes)
{
    std::filesystem::create_directories(m_data.Path() / "AsyncTest" / "slot");
    std::ofstream(m_data.Path() / "AsyncTest" / "slot" / "in.bin") << "loaded";
    const double b = Create(0);
    CallReal("buffer_async_group_begin", {Str("slot")});
    // Inside a group a request returns -1; the id for the whole group comes from
    // buffer_async_group_end.
    EXPECT_EQ(CallReal("buffer_load_async", {Num(b), Str("in.bin"), Num(0), Num(-1)}), -1);
    // The refused save does not join the group, so the group still counts one file when it ends.
    EXPECT_EQ(Error([&] { CallReal("buffer_save_async", {Num(b), Str("x"), Num(0), Num(-1)}); }),
              "mixing async save and loads in the same group");
    EXPECT_EQ(Error([&] { Call("buffer_delete", {Num(b)}); }), "Cannot delete buffer, it's in use by 1 others");
    // Capturing starts just before the group ends, so the comparison sees the summary line by
    // itself.
    ConsoleCapture console(g_pMainConsole);
    EXPECT_GE(CallReal("buffer_async_group_end", {}), 0);
    EXPECT_EQ(console.Text(), "LOAD: numFiles 1, numBundleFiles 0\n");
    Event_DispatchHttp();
    IBuffer* buffer = BufferManager_Get(static_cast<int32_t>(b));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->m_inUseCount, 0);
    // The length is given because the file's six bytes have no terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer->m_pData), 6), "loaded");
    // With the use count back at 0, the delete refused earlier now succeeds.
    Call("buffer_delete", {Num(b)});
    EXPECT_EQ(BufferManager_Get(static_cast<int32_t>(b)), nullptr);
}

// Runs one group through its life. The refused calls must not change its state: a bad name opens
// nothing, and a second begin leaves the group "g" open.
TEST_F(BufferAsync, GroupsAreCheckedAndEndOnce)
{
    EXPECT_EQ(Error([] { CallReal("buffer_async_group_end", {}); }), "no matching buffer_group_begin");
    EXPECT_EQ(Error([] { Call("buffer_async_group_begin", {Str("a b")}); }),
              "Group name should not contain whitespace or slash characters.");
    Call("buffer_async_group_begin", {Str("g")});
    EXPECT_EQ(Error([] { Call("buffer_async_group_begin", {Str("h")}); }), "only one buffer group at a time");
    EXPECT_EQ(Error([] { CallReal("buffer_async_group_end", {}); }), "no content in group to save");
    EXPECT_EQ(CallReal("buffer_async_group_option", {Str("showdialog"), Num(0)}), 1);
    EXPECT_EQ(CallReal("buffer_async_group_option", {Str("saveslotsize"), Num(4)}), 0);
    ConsoleCapture console(g_pMainConsole);
    // The unknown name returns 0, just as saveslotsize does, so the return value alone does not
    // tell a script that the option was not recognised; the console line does.
    EXPECT_EQ(CallReal("buffer_async_group_option", {Str("colour"), Num(4)}), 0);
    EXPECT_EQ(console.Text(), "unknown option colour passed to F_BUFFER_Async_Group_Option\n");
    // The group stays open until a request ends it.
    const double b = Create(1);
    CallReal("buffer_save_async", {Num(b), Str("one"), Num(0), Num(-1)});
    EXPECT_GE(CallReal("buffer_async_group_end", {}), 0);
    // A successful end closes the group, so ending it again is the same error as never having
    // begun one.
    EXPECT_EQ(Error([] { CallReal("buffer_async_group_end", {}); }), "no matching buffer_group_begin");
}
} // namespace
