// The tables through which buffers, requests and sprites reach the layers
// above them: filled with those layers' services, and with the fallbacks
// buffers see no surfaces, requests fail at once and sprites load without
// their sequences.
#include "base/memory/MemoryManager.h"
#include "graphics/backend/Buffer_Vertex.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/KeyframeStore.h"
#include "animation/sequences/SequenceTracks.h"
#include "graphics/drawing/Builtins_SpriteQuery.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteSequenceReader.h"
#include "net/http/Http_Starters.h"
#include "runner/registration/Code_Registration.h"
#include "runner/layerhooks/LayerHooks_Assets.h"
#include "runner/run/Run_DispatchHttp.h"
#include "runtime/async/HttpFetch.h"
#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/buffers/BufferVertexRows.h"
#include "runtime/buffers/Builtins_Buffer.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/Buffer_RegisterBuiltins.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SurfaceAccess.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/registry/Code_Function.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/DsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace
{
// The hook tables are global and some tests install their own, so TearDown fills them again after
// each test; otherwise a fallback would stay in place for the tests that follow. It also frees
// buffers made through the manager and clears the registered builtins.
class LayerHooksAssets : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Puts the real tables back.
        LayerHooks_Assets();
        BufferManager_FreeAll();
        Function_Clear();
    }

    // Answers -1 for a name that is not registered, which the tests use to show that a row is
    // absent.
    static int32_t Find(const char* name)
    {
        int32_t id = -1;
        Function_Find(name, id);
        return id;
    }
};

// A 2 x 1 surface of format 6 (4 bytes a pixel), served by the test's table.
constexpr int32_t kSurface = 7;
// Two pixels of four bytes each. The array stands in for the texture, so tests can check its bytes
// directly.
uint8_t s_surfacePixels[8];

SurfaceAccess OneSurface()
{
    SurfaceAccess surfaces;
    surfaces.exists = [](int32_t id) { return id == kSurface; };
    surfaces.width = [](int32_t) { return 2; };
    surfaces.height = [](int32_t) { return 1; };
    surfaces.format = [](int32_t) { return 6; };
    // Hands out the pixel array under the type of a texture record. That works because this
    // table's own read and writeRect treat the pointer as plain bytes and do not look at any
    // record field.
    surfaces.textureRecord = [](int32_t) { return reinterpret_cast<TextureRecord*>(s_surfacePixels); };
    surfaces.read = [](TextureRecord* texture, int32_t, int32_t, int32_t, int32_t) {
        // The block comes from MemoryManager, not from new or malloc, and the table keeps no
        // pointer to it: it passes to the caller.
        auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(sizeof s_surfacePixels, __FILE__, __LINE__, false));
        std::memcpy(block, texture, sizeof s_surfacePixels);
        return block;
    };
    // Ignores the rectangle and copies the whole surface, so the source must hold at least eight
    // bytes.
    surfaces.writeRect = [](const uint8_t* pixels, TextureRecord* texture, int32_t, int32_t, int32_t, int32_t) {
        std::memcpy(texture, pixels, sizeof s_surfacePixels);
    };
    return surfaces;
}

TEST_F(LayerHooksAssets, TheTablesHoldTheUpperLayersServices)
{
    // Reads the tables without installing them first, so the real ones must already be in place
    // when this test starts. Comparing addresses shows that the exact functions are installed,
    // which a call alone would not.
    const SurfaceAccess& surfaces = HookTable<SurfaceAccess>::Current();
    EXPECT_EQ(surfaces.exists, &GR_Surface_Exists);
    EXPECT_EQ(surfaces.width, &GR_Surface_GetWidth);
    EXPECT_EQ(surfaces.height, &GR_Surface_GetHeight);
    EXPECT_EQ(surfaces.format, &GR_Surface_GetFormat);
    EXPECT_EQ(surfaces.textureRecord, &GR_Surface_GetTextureRecord);
    EXPECT_EQ(surfaces.read, &GR_Surface_Read);
    EXPECT_EQ(surfaces.writeRect, &GR_Surface_WriteRect);

    const BufferVertexRows& vertexRows = HookTable<BufferVertexRows>::Current();
    EXPECT_EQ(vertexRows.rows, g_BufferVertexBuiltins);
    EXPECT_EQ(vertexRows.count, 3);

    const HttpFetch& fetch = HookTable<HttpFetch>::Current();
    EXPECT_EQ(fetch.get, &Http_StartGet);
    EXPECT_EQ(fetch.post, &Http_StartPost);
    EXPECT_EQ(fetch.request, &Http_StartRequest);

    // The animation layer's reader is shown reading a sequence by the sprite
    // table's tests.
    EXPECT_NE(HookTable<SpriteSequenceReader>::Current().readSpriteSequence, SpriteSequenceReader{}.readSpriteSequence);
}

TEST_F(LayerHooksAssets, BuffersReachSurfacesOnlyThroughTheInstalledTable)
{
    // Fetches the builtin's row from the table itself, so nothing has to be registered for the
    // call below.
    const TSLBuiltinFunction setSurface = DsRow(g_BufferBuiltins, g_BufferBuiltinCount, "buffer_set_surface");
    for (const bool withSurface : {true, false})
    {
        SCOPED_TRACE(withSurface ? "one surface" : "the fallback");
        HookTable<SurfaceAccess>::Install(withSurface ? OneSurface() : SurfaceAccess{});
        const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Restores the pixels for each round, since the first round overwrites them with nines.
        std::memcpy(s_surfacePixels, pixels, sizeof pixels);

        IBuffer buffer(8, BUFFER_FIXED, 1);
        std::memset(buffer.m_pData, 0, 8);
        // With the surface, the zeroed buffer receives the bytes 1 to 8. With the fallback the
        // surface does not exist and the buffer stays zero.
        buffer.GetSurface(kSurface);
        EXPECT_EQ(std::memcmp(buffer.m_pData, pixels, 8) == 0, withSurface);
        std::memset(buffer.m_pData, 9, 8);
        // The last pixel byte goes from 8 to 9 only if the buffer really reached the surface.
        buffer.SetSurface(kSurface, 0);
        EXPECT_EQ(s_surfacePixels[7] == 9, withSurface);

        // The direct calls above bypass the builtin, so a managed buffer is used to check the
        // error a script would see.
        const int32_t index = BufferManager_Create(8, BUFFER_FIXED, 1);
        EXPECT_EQ(ReportedError([&] { CallDs(setSurface, {Num(index), Num(kSurface), Num(0)}); }),
                  withSurface ? "" : "surface does not exist 7");
    }
}

// The three vertex-buffer builtins keep their indices between the surface
// rows and the compress rows; without them the compress rows move up.
TEST_F(LayerHooksAssets, TheVertexBufferRowsAreRegisteredInTheirPlace)
{
    ::testing::internal::CaptureStdout();
    // Registers the full set of builtins. Its console output is captured to keep it out of the
    // test's own.
    InitTSLFunctions();
    ::testing::internal::GetCapturedStdout();
    // Positions are counted from buffer_create, so builtins registered before the buffer rows do
    // not shift the expected indices.
    const int32_t first = Find("buffer_create");
    ASSERT_GE(first, 0);
    const char* const order[] = {"buffer_set_used_size", "buffer_create_from_vertex_buffer",
                                 "buffer_create_from_vertex_buffer_ext", "buffer_copy_from_vertex_buffer",
                                 "buffer_compress", "buffer_decompress"};
    // Places buffer_set_used_size at offset 35, the vertex rows at 36 to 38 and the compress rows
    // at 39 and 40.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Find(order[i]), first + 35 + i) << order[i];
    EXPECT_EQ(g_pBuiltinFunctions[first + 36].function, &buffer_create_from_vertex_buffer);
    EXPECT_EQ(g_pBuiltinFunctions[first + 38].function, &buffer_copy_from_vertex_buffer);
    EXPECT_EQ(g_pBuiltinFunctions[first + 38].argumentCount, 5);

    HookTable<BufferVertexRows>::Install(BufferVertexRows{});
    // Clears the earlier registration so that the buffer rows start at index 0.
    Function_Clear();
    Buffer_RegisterBuiltins();
    // Without the three vertex rows 38 remain, at indices 0 to 37, and buffer_compress moves from
    // 39 down to 36.
    EXPECT_EQ(g_BuiltinFunctionCount, 38);
    EXPECT_EQ(Find("buffer_create_from_vertex_buffer"), -1);
    EXPECT_EQ(Find("buffer_compress"), 36);
    EXPECT_EQ(Find("buffer_decompress"), 37);
}

// Shared by the callbacks of three requests, which is why the calls are counted. The two statuses
// start at -1 so that the zeros checked later must have been written by a callback.
struct Completion
{
    int32_t processed = 0;
    int32_t cleaned = 0;
    int32_t httpStatus = -1;
    int32_t received = -1;
};

TEST_F(LayerHooksAssets, WithoutTheNetworkEveryRequestFailsAtOnce)
{
    HookTable<HttpFetch>::Install(HttpFetch{});
    Completion completion;
    // The callbacks capture nothing, so their results travel through the user pointer. completion
    // must therefore outlive the dispatch that runs them.
    const auto process = [](HTTP_REQ_CONTEXT* record, void* user, int32_t*) {
        auto* c = static_cast<Completion*>(user);
        ++c->processed;
        c->httpStatus = record->httpStatus;
        c->received = record->received.load();
        return 0;
    };
    const auto cleanup = [](HTTP_REQ_CONTEXT*, void* user) { ++static_cast<Completion*>(user)->cleaned; };
    // The URLs are never contacted: the installed table is the fallback.
    const int32_t get = LoadSave_HttpGet("http://127.0.0.1:9/get", process, cleanup, &completion);
    const int32_t post = LoadSave_HttpPost("http://127.0.0.1:9/post", "a=1", process, cleanup, &completion);
    const int32_t request = LoadSave_HttpRequest("http://127.0.0.1:9/put", "PUT", "", "body", 4, true, process,
                                                 cleanup, &completion);
    EXPECT_EQ(post, get + 1);
    EXPECT_EQ(request, get + 2);
    // The failed requests are still listed at this point, newest first, under consecutive ids.
    // They leave the list when they are dispatched.
    ASSERT_NE(HttpRequestList_Head(), nullptr);
    EXPECT_EQ(HttpRequestList_Head()->id, request);
    EXPECT_STREQ(HttpRequestList_Head()->url, "http://127.0.0.1:9/put");

    // One dispatch runs process and cleanup once for each of the three requests and leaves the
    // list empty.
    Event_DispatchHttp();
    EXPECT_EQ(completion.processed, 3);
    EXPECT_EQ(completion.cleaned, 3);
    EXPECT_EQ(completion.httpStatus, 0);
    EXPECT_EQ(completion.received, 0);
    EXPECT_EQ(HttpRequestList_Head(), nullptr);
}

// Loads sprite 0, a 4 x 4 sprite of one frame with its origin at (3, 2),
// played by the sequence (its first track a group named "frames" unless
// tracks are given).
void LoadSequencedSprite(SpriteFile& file, gamedata::SequenceDesc sequence)
{
    // The sequence is taken by value, so filling in its name and default track does not change the
    // caller's description.
    gamedata::GameDataWriter w;
    gamedata::TexturePageEntryDesc entry;
    entry.w = entry.h = 4;
    const auto entries = gamedata::WriteTexturePageEntries(w, {entry});
    gamedata::SpriteDesc s;
    s.name = "sprPlayed";
    s.width = s.height = 4;
    s.originX = 3;
    s.originY = 2;
    // The single frame refers to the one texture page entry written above.
    s.frames = {0};
    s.extended = true;
    s.version = 3;
    sequence.name = "sprPlayed";
    if (sequence.tracks.empty())
        sequence.tracks = {gamedata::Track("GroupTrack", "frames")};
    s.sequence = sequence;
    gamedata::WriteSprites(w, entries, {s}, true);
    // A failure here ends this helper but not the test that called it.
    ASSERT_TRUE(file.Load(w));
}

TEST_F(LayerHooksAssets, WithoutTheAnimationLayerASpriteLoadsWithoutItsSequence)
{
    HookTable<SpriteSequenceReader>::Install(SpriteSequenceReader{});
    SpriteFile file(true);
    gamedata::SequenceDesc sequence;
    // The sequence's origin (1, 1) differs from the sprite's (3, 2), so the checks below can tell
    // which of the two was used.
    sequence.xorigin = 1;
    sequence.yorigin = 1;
    LoadSequencedSprite(file, sequence);

    const CSprite* sprite = Sprite_Data(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sequence, nullptr);
    EXPECT_EQ(sprite->originX, 3);
    EXPECT_EQ(sprite->originY, 2);
}

TEST_F(LayerHooksAssets, ASpritesSequenceHoldsThePlaybackSpeedTheSpeedBuiltinsReadAndWrite)
{
    LayerHooks_Assets();
    SpriteFile file(true);
    gamedata::SequenceDesc sequence;
    // Differs from the sprite's own speed of 30, so reading 12 shows that the value comes from the
    // sequence.
    sequence.playbackSpeed = 12.0f;
    sequence.playbackSpeedType = 1;
    LoadSequencedSprite(file, sequence); // the sprite's own speed is 30 frames a second
    CSprite* sprite = Sprite_Data(0);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->sequence, nullptr);

    const auto call = [](const char* name, std::vector<double> args) {
        std::vector<RValue> raw(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            RValue_FromReal(&raw[i], args[i]);
        RValue result;
        // A preset that no check expects: if the name is not in the table or the builtin writes no
        // result, the call answers -2.
        RValue_FromReal(&result, -2);
        for (const DrawingBuiltin& b : Builtins_SpriteResourceTable())
            if (std::strcmp(b.name, name) == 0)
                b.function(result, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        return result.real;
    };
    const auto info = [](const char* member) {
        RValue index, result{};
        RValue_FromReal(&index, 0);
        // Picks the info builtin by its position in the table, so a change to the order of those
        // rows must be followed here and in SpriteInfoMember.
        Builtins_SpriteQueryTable()[2].function(result, nullptr, nullptr, 1, &index);
        // The number is copied out before the struct that holds it is released.
        const double value = result.pObj->FindMemberByName(member)->real;
        RValue_Destroy(&result);
        return value;
    };
    EXPECT_EQ(info("frame_speed"), 12.0);
    EXPECT_EQ(info("frame_type"), 1.0);
    EXPECT_EQ(call("sprite_get_speed", {0}), 12.0);
    EXPECT_EQ(call("sprite_get_speed_type", {0}), 1.0);
    // Arguments are sprite, speed and type. The write must reach both the sequence and the
    // sprite's own playbackSpeed, as the checks show.
    call("sprite_set_speed", {0, 5, 0});
    EXPECT_EQ(sprite->sequence->playbackSpeed, 5.0f);
    EXPECT_EQ(sprite->sequence->playbackSpeedType, 0);
    EXPECT_EQ(sprite->playbackSpeed, 5.0f);
    EXPECT_EQ(call("sprite_get_speed", {0}), 5.0);
    EXPECT_EQ(call("sprite_get_speed_type", {0}), 0.0);
}

// The member of sprite 0's info struct as a fresh value.
RValue SpriteInfoMember(const char* member)
{
    RValue index, result{};
    RValue_FromReal(&index, 0);
    Builtins_SpriteQueryTable()[2].function(result, nullptr, nullptr, 1, &index);
    RValue value{};
    // Makes a separate value of the member before the info struct is released. The caller must
    // destroy what it gets.
    RValue_CopyConstruct(&value, result.pObj->FindMemberByName(member));
    RValue_Destroy(&result);
    return value;
}

// Expects an array whose element i is a struct with a numeric member of that name; none of this is
// checked here.
double StructNumber(const RValue& array, int32_t i, const char* name)
{
    return array.pArray->ElementAt(i)->pObj->FindMemberByName(name)->real;
}

TEST_F(LayerHooksAssets, ASpritesInfoListsItsSequencesMessagesAndFrameKeys)
{
    LayerHooks_Assets();
    SpriteFile file(true);
    gamedata::SequenceDesc sequence;
    // The first key carries two messages at frame 2 and the second one message at frame 5. The
    // info lists one entry for each message, not for each key, so three entries with frames 2, 2
    // and 5 are expected.
    sequence.messages = {{2.0f, 1.0f, false, false, {{0, std::nullopt, {"hit", "shake"}}}},
                         {5.0f, 1.0f, false, false, {{0, std::nullopt, {"done"}}}}};
    sequence.tracks = {gamedata::Track("SpriteFramesTrack", "frames")};
    LoadSequencedSprite(file, sequence);
    CSequence* played = Sprite_Data(0)->sequence;
    ASSERT_NE(played, nullptr);
    // The track loaded from the file has no keys, so they are added by hand: image 0 at frame 0
    // for 3 frames, then image 1 at frame 3 for 2 frames.
    for (const auto& [frame, length, image] : {std::tuple{0.0f, 3.0f, 0}, std::tuple{3.0f, 2.0f, 1}}) {
        auto* key = new CSpriteFramesTrackKey();
        key->imageIndex = image;
        seqbuild::AddKey(played->tracks, frame, length, key);
    }

    RValue messages = SpriteInfoMember("messages");
    ASSERT_EQ(RValue_GetKind(&messages), static_cast<uint32_t>(VALUE_ARRAY));
    // Checked before the loop, which indexes the entries without a test of its own.
    ASSERT_EQ(messages.pArray->Length(), 3);
    const char* const texts[] = {"hit", "shake", "done"};
    const double at[] = {2, 2, 5};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(StructNumber(messages, i, "frame"), at[i]);
        EXPECT_STREQ(RValue_GetStringText(messages.pArray->ElementAt(i)->pObj->FindMemberByName("message")), texts[i]);
    }
    RValue_Destroy(&messages);

    RValue keys = SpriteInfoMember("frame_info");
    ASSERT_EQ(RValue_GetKind(&keys), static_cast<uint32_t>(VALUE_ARRAY));
    ASSERT_EQ(keys.pArray->Length(), 2);
    // The second key must give its start, length and image as 3, 2 and 1, three different numbers,
    // so a mix-up between the members would show.
    EXPECT_EQ(StructNumber(keys, 1, "frame"), 3);
    EXPECT_EQ(StructNumber(keys, 1, "duration"), 2);
    EXPECT_EQ(StructNumber(keys, 1, "image_index"), 1);
    EXPECT_EQ(StructNumber(keys, 0, "duration"), 3);
    RValue_Destroy(&keys);
}

TEST_F(LayerHooksAssets, ASequenceWithoutMessagesOrAFramesTrackLeavesThemUndefined)
{
    LayerHooks_Assets();
    SpriteFile file(true);
    LoadSequencedSprite(file, gamedata::SequenceDesc{}); // a group track first, no messages
    // The sequence itself has to exist, or the undefined members below would prove nothing about
    // its missing messages and frames track.
    ASSERT_NE(Sprite_Data(0)->sequence, nullptr);
    for (const char* member : {"messages", "frame_info"}) {
        RValue value = SpriteInfoMember(member);
        // Both members can be looked up but hold undefined, which differs from an empty array.
        EXPECT_EQ(RValue_GetKind(&value), static_cast<uint32_t>(VALUE_UNDEFINED)) << member;
        RValue_Destroy(&value);
    }
}
} // namespace
