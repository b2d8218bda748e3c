// The PATH chunk: writer-made paths of every kind load into the path table;
// records that run past the chunk end the load naming it.
#include "tests/runner/GameDataFixture.h"
#include "tools/gamedata/GameDataPaths.h"
#include "world/paths/Path_Class.h"
#include "world/paths/Path_Main.h"

#include <string>

using namespace gamedata;

namespace {

GameDataWriter GameWithPaths(const std::vector<std::optional<PathDesc>>& paths)
{
    GameDataWriter w;
    WriteHeader(w, HeaderDesc{});
    w.AddStringTable();
    WritePaths(w, paths);
    return w;
}

TEST_F(GameDataTest, PathsOfEveryKindLoadIntoThePathTable)
{
    // Fields in order: name, kind, closed, precision, and points as x, y and speed. The empty slot
    // in the middle must keep its index, so the nameless path stays at 4.
    const std::vector<std::optional<PathDesc>> paths = {
        PathDesc{std::string("pth_line"), 0, false, 4, {{0, 0, 100}, {100, 0, 50}}},
        PathDesc{std::string("pth_loop"), 1, true, 12, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}},
        std::nullopt,
        PathDesc{std::string("pth_still"), 0, true, 4, {{5, 5, 100}, {5, 5, 100}, {5, 5, 100}}},
        PathDesc{std::nullopt, 7, false, 0, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}},
    };
    ASSERT_TRUE(Load(GameWithPaths(paths).Build())) << m_output;
    // Unlike the object count, this one leaves out the empty slot: five slots, four paths.
    EXPECT_EQ(Path_Count(), 4);
    EXPECT_FALSE(Path_Exists(2));
    EXPECT_STREQ(Path_Name(2), "<undefined>");
    EXPECT_EQ(Path_Find("pth_loop"), 1);

    const CPath* line = Path_Data(0);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(Path_Name(0), "pth_line");
    EXPECT_EQ(line->GetKind(), PATH_KIND_STRAIGHT);
    EXPECT_FALSE(line->GetClosed());
    EXPECT_FLOAT_EQ(line->GetLength(), 100.0f);
    EXPECT_FLOAT_EQ(line->GetPoint(1).speed, 50.0f);

    // The precision is kept as stored; the curve stops halving at 8.
    const CPath* loop = Path_Data(1);
    EXPECT_EQ(loop->GetKind(), PATH_KIND_SMOOTH);
    EXPECT_TRUE(loop->GetClosed());
    EXPECT_EQ(loop->GetPrecision(), 12);
    CPath atEight;
    // A copy lowered to precision 8 must have as many computed points as the loaded path at 12,
    // which shows that the higher value is kept but adds no points.
    atEight.Assign(loop);
    atEight.SetPrecision(8);
    EXPECT_EQ(loop->GetComputedCount(), atEight.GetComputedCount());

    EXPECT_EQ(Path_Data(3)->GetLength(), 0.0f);
    EXPECT_EQ(Path_Data(3)->GetNumberOfPoints(), 3);

    // No name offset: an empty name. A kind other than 1 is straight, kept.
    EXPECT_STREQ(Path_Name(4), "");
    EXPECT_EQ(Path_Data(4)->GetKind(), 7u);
    EXPECT_EQ(Path_Data(4)->GetComputedCount(), 3);

    // Unloading must empty the path table, or paths of one game would remain for the next.
    GameData_Unload();
    EXPECT_EQ(Path_Count(), 0);
}

// Bad records: the raw chunk that each case writes.
struct BadPathChunk
{
    const char* name;
    void (*write)(GameDataWriter& w);
};

// Writes a single slot whose offset, 8, leads just past the slot count and the offset itself, then
// a record with no name. The count stored and the points written are independent: 1000 against 2
// promises 12000 bytes and supplies 24.
void RecordWithCount(ChunkBuilder& c, int32_t count, int32_t pointsWritten)
{
    c.U32(1);
    c.ChunkOffset(c, 8);
    c.U32(0).U32(0).U32(0).U32(4).S32(count);
    for (int32_t i = 0; i < pointsWritten; ++i)
        c.F32(0).F32(0).F32(100);
}

// Each entry must break the load by itself. The huge count is the one whose size, at 12 bytes a
// point, no longer fits into 32 bits.
const BadPathChunk kBadChunks[] = {
    {"slot count past the chunk", [](GameDataWriter& w) { w.AddChunk("PATH").U32(100).U32(0); }},
    {"record offset past the file", [](GameDataWriter& w) { w.AddChunk("PATH").U32(1).U32(0xFFFFFF00u); }},
    {"record offset in another chunk",
     [](GameDataWriter& w) {
         // This offset lies inside the file but outside PATH, so a check against the file's size
         // alone would let it through.
         ChunkBuilder& other = w.AddChunk("HELP").Zeros(64);
         w.AddChunk("PATH").U32(1).ChunkOffset(other, 0);
     }},
    {"record cut short",
     [](GameDataWriter& w) {
         ChunkBuilder& c = w.AddChunk("PATH").U32(1);
         c.ChunkOffset(c, 8).U32(0).U32(0);
     }},
    {"points past the chunk", [](GameDataWriter& w) { RecordWithCount(w.AddChunk("PATH"), 1000, 2); }},
    {"huge point count", [](GameDataWriter& w) { RecordWithCount(w.AddChunk("PATH"), 0x7FFFFFFF, 1); }},
    {"negative point count", [](GameDataWriter& w) { RecordWithCount(w.AddChunk("PATH"), -1, 0); }},
    {"name past the file",
     [](GameDataWriter& w) {
         ChunkBuilder& c = w.AddChunk("PATH");
         RecordWithCount(c, 0, 0);
         // Byte 8 is the record's first word, the name offset. With a point count of 0 the rest of
         // the record is valid, so only the name can fail the load.
         c.PatchU32(8, 0xFFFFFF00u);
     }},
};

class BadPathChunkTest : public GameDataTest, public ::testing::WithParamInterface<BadPathChunk>
{
};

TEST_P(BadPathChunkTest, EndsTheLoadNamingTheChunk)
{
    GameDataWriter w;
    WriteHeader(w, HeaderDesc{});
    GetParam().write(w);
    EXPECT_FALSE(Load(w.Build()));
    // Only the start of the message is compared, as the rest depends on the kind of damage.
    EXPECT_NE(m_output.find("Game data is damaged: chunk PATH: "), std::string::npos) << m_output;
}

INSTANTIATE_TEST_SUITE_P(Records, BadPathChunkTest, ::testing::ValuesIn(kBadChunks),
                         [](const ::testing::TestParamInfo<BadPathChunk>& param) { return CaseTestName(param.param.name); });

} // namespace
