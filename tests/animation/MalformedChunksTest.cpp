/*
 * Tests that the curve, sequence and timeline chunk readers refuse damaged data and report where
 * it lies. A writer builds a valid image, which is then damaged by cutting a chunk short, by
 * overwriting one word, or by describing bad content to the writer. Each load must fail and leave
 * a message on the captured console. The tables and the damage flag are reset before every load,
 * as one test runs many of them.
 */
#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceManager.h"
#include "base/gamedata/GameData_Container.h"
#include "tests/animation/AnimationTestSupport.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace gamedata;

// Still positive as a signed number, so a check for negative counts alone lets it pass. Multiplied
// by 4 in 32 bits it wraps to 0xFFFFFFC0, which is -64 when signed, so a careless size check could
// accept it.
constexpr uint32_t kHuge = 0x7FFFFFF0u;

// A sequence with an event key, a nested keyed track with an embedded curve,
// a curve of the curve table and a timeline: every reader has work.
GameDataWriter WellFormed()
{
    GameDataWriter w;
    WriteAnimCurves(w, {CurveDesc{std::string("ease"), {CurveChannelDesc{std::string("x"), 1, 4, {{0, 0}, {1, 1}}}}}});
    TrackDesc real = Track("RealTrack", "x");
    KeyDesc key{0, {KeyField::Float(1.0f), KeyField::Int(1), KeyField::Int(-1)},
                CurveDesc{std::nullopt, {CurveChannelDesc{std::nullopt, 0, 16, {{0, 0}, {1, 2}}}}}};
    real.keyframes = {KeyframeDesc{0, 4, false, false, {key}}};
    TrackDesc group = Track("GroupTrack", "g");
    group.tags = {TrackTagDesc{0, 3}};
    group.resources = {TrackResourceDesc{"VrAnimCurve", CurveDesc{std::nullopt, {CurveChannelDesc{}}}}};
    group.children = {real, Track("TextTrack")};
    SequenceDesc s;
    s.name = "seq";
    s.length = 10;
    s.messages = {EventKeyframeDesc{1, 0, false, false, {EventKeyDesc{0, std::nullopt, {std::string("m")}}}}};
    s.tracks = {group};
    s.eventFunctions = {EventFunctionDesc{4, std::string("f")}};
    s.moments = {EventKeyframeDesc{2, 0, false, false, {EventKeyDesc{0, 1, {std::string("g")}}}}};
    WriteSequences(w, {s});
    WriteTimelines(w, {TimelineDesc{std::string("tl"), {{1, 0}, {3, 0}}}});
    return w;
}

// The data offset of the first chunk with the tag, and its length.
bool FindChunk(const std::vector<uint8_t>& image, const char* tag, uint32_t* start, uint32_t* length)
{
    // The cast is needed because the cursor takes a pointer to mutable bytes.
    ChunkCursor cursor(const_cast<uint8_t*>(image.data()), static_cast<uint32_t>(image.size()));
    for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
        if (cursor.Tag() == Tag(tag))
        {
            *start = static_cast<uint32_t>(cursor.Data() - image.data());
            *length = cursor.Length();
            return true;
        }
    return false;
}

class MalformedChunks : public AnimationChunksTest
{
protected:
    // Loads the image with one chunk read as if it ended after length bytes.
    bool LoadCut(const char* tag, uint32_t length)
    {
        // SetUp runs once per test, but this runs once per cut. A damage flag left from the cut
        // before would make a good load count as refused.
        Sequence_FreeAll();
        TimeLine_Init();
        GameData_ClearDamage();
        uint32_t start = 0;
        uint32_t full = 0;
        EXPECT_TRUE(FindChunk(m_image, tag, &start, &full));
        ConsoleCapture capture(g_pMainConsole);
        // The view spans the whole image and only the chunk is shortened. Bytes after the cut are
        // still there and valid, so a reader that ignores the chunk's length succeeds instead of
        // crashing, and the test notices.
        const GameDataImage view{m_image.data(), static_cast<uint32_t>(m_image.size())};
        const ChunkReader chunk(view, Tag(tag), m_image.data() + start, length);
        bool ok = false;
        if (std::strcmp(tag, "ACRV") == 0)
            ok = AnimCurve_LoadChunk(chunk);
        else if (std::strcmp(tag, "SEQN") == 0)
            ok = Sequence_LoadChunk(chunk);
        else
            ok = TimeLine_LoadChunk(chunk);
        m_output = capture.Text();
        return ok && !GameData_IsDamaged();
    }

    // Overwrites one 32-bit word, counted from the start of the chunk's data. m_image must already
    // be built. A failed ASSERT leaves only this function, not the test that called it.
    void Patch(const char* tag, uint32_t chunkOffset, uint32_t value)
    {
        uint32_t start = 0;
        uint32_t length = 0;
        ASSERT_TRUE(FindChunk(m_image, tag, &start, &length));
        ASSERT_LE(chunkOffset + 4, length);
        std::memcpy(m_image.data() + start + chunkOffset, &value, 4);
    }
};

// Gives the other tests their meaning: if the undamaged fixture were refused too, their refusals
// would prove nothing.
TEST_F(MalformedChunks, TheWellFormedFixtureLoads)
{
    ASSERT_TRUE(Load(WellFormed())) << m_output;
    EXPECT_TRUE(Sequence_Exists(0));
    EXPECT_TRUE(TimeLine_Exists(0));
}

// Every chunk cut short anywhere is refused: a reader that read past the
// end of its chunk would accept some of the cuts. Timeline moments name
// event records by file offset (as objects do), so a timeline chunk is
// whole once its moment list is: the records it names lie in the file.
TEST_F(MalformedChunks, EveryCutOfEachChunkIsRefused)
{
    m_image = WellFormed().Build();
    // The timeline count and the one record offset take 8 bytes, the record's two words before its
    // moments 8 more, and the two moments 8 each, 32 in all.
    constexpr uint32_t kTimelineMomentsEnd = 8 + 8 + 2 * 8;
    for (const char* tag : {"ACRV", "SEQN", "TMLN"})
    {
        uint32_t start = 0;
        uint32_t length = 0;
        ASSERT_TRUE(FindChunk(m_image, tag, &start, &length));
        const uint32_t whole = std::strcmp(tag, "TMLN") == 0 ? kTimelineMomentsEnd : length;
        // The full length is left out here, since a whole chunk must load.
        for (uint32_t cut = 0; cut < whole; ++cut)
        {
            EXPECT_FALSE(LoadCut(tag, cut)) << tag << " cut at " << cut;
            EXPECT_NE(m_output.find(std::string("chunk ") + tag), std::string::npos) << tag << " " << m_output;
        }
        // For ACRV and SEQN this is just the uncut chunk. For TMLN it covers every cut from the
        // end of the moment list onwards.
        for (uint32_t cut = whole; cut <= length; ++cut)
            EXPECT_TRUE(LoadCut(tag, cut)) << tag << " cut at " << cut << " " << m_output;
    }
}

TEST_F(MalformedChunks, DamagedFieldsAreRefusedNamingChunkAndRecord)
{
    struct Case
    {
        const char* what;
        std::function<GameDataWriter()> write;
        const char* tag;    // patched chunk, or null
        uint32_t at;        // chunk offset of the patched word
        uint32_t value;
        const char* message;
    };
    // A bare sequence record starts at chunk offset 12: eight header
    // words, the message keyframe count (+32), the track count (+36).
    auto bare = [] {
        GameDataWriter w;
        WriteSequences(w, {SequenceDesc{}});
        return w;
    };
    auto withTrack = [](TrackDesc t) {
        // The track is captured by value because the returned function runs later, from the case
        // table, when the parameter is gone.
        return [t] {
            GameDataWriter w;
            SequenceDesc s;
            s.tracks = {t};
            WriteSequences(w, {s});
            return w;
        };
    };
    TrackDesc mystery = Track("GroupTrack");
    mystery.typeName = "ZqMysteryTrack";
    TrackDesc unnamedType = Track("GroupTrack");
    unnamedType.typeName = std::nullopt;
    TrackDesc shortType = Track("GroupTrack");
    shortType.typeName = "Q";
    TrackDesc deep = Track("GroupTrack", "deep");
    // Each pass wraps the tree in one more parent, so the innermost of the 71 tracks lies well
    // below the limit of 64 levels.
    for (int i = 0; i < 70; ++i)
    {
        TrackDesc parent = Track("GroupTrack");
        parent.children = {deep};
        deep = parent;
    }
    auto withEventId = [](int32_t id) {
        return [id] {
            GameDataWriter w;
            SequenceDesc s;
            s.eventFunctions = {EventFunctionDesc{id, std::string("f")}};
            WriteSequences(w, {s});
            return w;
        };
    };
    auto curves = [] {
        GameDataWriter w;
        WriteAnimCurves(w, {CurveDesc{std::string("c"), {CurveChannelDesc{std::nullopt, 0, 16, {{0, 0}}}}}});
        return w;
    };
    auto timeline = [] {
        GameDataWriter w;
        WriteTimelines(w, {TimelineDesc{std::string("t"), {{0, 0}}}});
        return w;
    };
    // Offsets are sums of where a record starts and where the field lies in it. The child count is
    // at 12 + 40 + 28: the sequence record, its first track after the two counts, the field in the
    // track. The point count is at 12 + 12 + 12: the curve record, its first channel, the field in
    // the channel. Record offsets count from the start of the file, so 4 points in front of the
    // chunk.
    const std::vector<Case> cases = {
        {"huge sequence count", bare, "SEQN", 4, kHuge, "chunk SEQN: record offsets"},
        {"sequence record offset 0", bare, "SEQN", 8, 0, "chunk SEQN: sequence 0: record offset 0"},
        {"sequence record outside the chunk", bare, "SEQN", 8, 4, "chunk SEQN: sequence 0: record offset 4"},
        {"huge message keyframe count", bare, "SEQN", 12 + 32, kHuge, "sequence 0: event keyframe count"},
        {"huge track count", bare, "SEQN", 12 + 36, kHuge, "sequence 0: track count"},
        {"negative track count", bare, "SEQN", 12 + 36, 0xFFFFFFFFu, "sequence 0: track count -1 is negative"},
        {"track type offset 0", withTrack(unnamedType), nullptr, 0, 0, "sequence 0: track type name offset is 0"},
        {"unknown track type", withTrack(mystery), nullptr, 0, 0,
         "sequence 0: track type name \"ZqMysteryTrack\" names no track class"},
        {"track type shorter than its prefix", withTrack(shortType), nullptr, 0, 0, "names no track class"},
        {"tracks nested too deep", withTrack(deep), nullptr, 0, 0, "nested deeper than 64 levels"},
        {"huge child count", withTrack(Track("GroupTrack", "g")), "SEQN", 12 + 40 + 28, kHuge,
         "sequence 0: child track count"},
        {"event id 7", withEventId(7), nullptr, 0, 0, "sequence 0: event id 7 is outside 0..6"},
        {"event id -2", withEventId(-2), nullptr, 0, 0, "event id -2"},
        {"huge curve count", curves, "ACRV", 4, kHuge, "chunk ACRV: record offsets"},
        {"huge channel count", curves, "ACRV", 12 + 8, kHuge, "chunk ACRV: curve 0: curve channel count"},
        {"huge point count", curves, "ACRV", 12 + 12 + 12, kHuge, "curve 0: channel point count"},
        {"huge timeline count", timeline, "TMLN", 0, kHuge, "chunk TMLN: record offsets"},
        {"huge moment count", timeline, "TMLN", 8 + 4, kHuge, "chunk TMLN: timeline 0: moment count"},
        {"moment event offset 0", timeline, "TMLN", 8 + 12, 0, "timeline 0 moment 0: record offset 0"},
    };
    for (const Case& c : cases)
    {
        m_image = c.write().Build();
        // Patched after the build, because the writer derives counts and offsets itself. Cases
        // without a tag are already wrong in what they describe.
        if (c.tag != nullptr)
            Patch(c.tag, c.at, c.value);
        Sequence_FreeAll();
        TimeLine_Init();
        GameData_ClearDamage();
        // LoadImage reads the patched bytes as they are, whereas Load would replace them with a
        // new build.
        EXPECT_FALSE(LoadImage()) << c.what;
        EXPECT_NE(m_output.find(c.message), std::string::npos) << c.what << ": " << m_output;
    }
}

TEST_F(MalformedChunks, AnEventIdOfMinusOneOnlyCounts)
{
    GameDataWriter w;
    SequenceDesc s;
    // Id 6 is the highest the reader takes and -1 the one negative value it accepts; -2 is refused
    // above. The second entry names no function.
    s.eventFunctions = {EventFunctionDesc{-1, std::string("f")}, EventFunctionDesc{6, std::nullopt}};
    WriteSequences(w, {s});
    ASSERT_TRUE(Load(w)) << m_output;
    // Two entries load but the count is 1, so an entry is not counted merely for being present.
    EXPECT_EQ(SequenceManager::GetSequence(0)->eventFunctionCount, 1);
}
} // namespace
