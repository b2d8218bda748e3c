#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/RunnerSettings.h"
#include "base/threads/JobManager_Startup.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/sprites/SpriteAdd.h"
#include "graphics/sprites/SpriteAddExt.h"
#include "graphics/textures/SpriteLoadJob.h"
#include "graphics/textures/TextureLoadManager.h"
#include "runtime/code/ValueConversion.h"
#include "tests/graphics/sprites/SkeletonFixture.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ImageTools.h"
#include "tests/support/PostedEvents.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/gamedata/GameDataChunks.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace
{

constexpr uint32_t kClear = 0x00000000;

// Sprites added from files in the save area and beside the program, and
// from addresses whose downloads the test answers itself: a started GET
// waits on the pending request list until its response is filled in.
class SpriteAddAsync : public SpriteDrawFixture<32>
{
protected:
    void SetUp() override
    {
        SpriteDrawFixture<32>::SetUp();
        m_savedProject = g_GameHeader.projectName;
        m_savedGame = g_RunnerSettings.gameFile;
        g_GameHeader.projectName = "SpriteAddAsyncFiles";
        g_RunnerSettings.gameFile = m_programFolder / "game.win";
        SaveArea_Reset();
        ASSERT_EQ(ImageTool_Run("mkdir -p '" + GetSavePrePend() + "'"), 0);
        JobManager_Start();
        manager = new TextureLoadManager;
        manager->Init();
        g_pTextureLoadManager = manager;
        TakePostedEvents();
    }

    void TearDown() override
    {
        EXPECT_EQ(PendingGet(), nullptr) << "every download is answered";
        while (PendingGet() != nullptr)
            Answer(0, {});
        EXPECT_TRUE(RunJobs());
        TakePostedEvents();
        Sprite_FreeAll();
        g_pTextureLoadManager = nullptr;
        delete manager;
        ImageTool_Run("rm -rf '" + GetSavePrePend() + "'");
        g_GameHeader.projectName = m_savedProject;
        g_RunnerSettings.gameFile = m_savedGame;
        SaveArea_Reset();
        SpriteDrawFixture<32>::TearDown();
    }

    // PNG bytes of packed 0xAABBGGRR pixels.
    static std::vector<uint8_t> Png(int width, int height, const std::function<uint32_t(int, int)>& pixel)
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int shift = 0; shift < 32; shift += 8)
                    rgba.push_back(static_cast<uint8_t>(pixel(x, y) >> shift));
        return gamedata::TexturePageFromPixels(rgba, width, height).data;
    }

    static void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(ImageTool_WriteFile(path, bytes.data(), bytes.size()));
    }

    // The 96 x 32 strip of three frames: frame 0 opaque red in columns 4..27
    // and rows 2..29, frame 1 fully transparent, frame 2 one blue pixel at
    // (70, 5).
    static std::vector<uint8_t> Strip()
    {
        return Png(96, 32, [](int x, int y) {
            if (x >= 4 && x <= 27 && y >= 2 && y <= 29)
                return kRed;
            return x == 70 && y == 5 ? kBlue : kClear;
        });
    }

    // Runs frames of the load manager until every job has ended; the bound
    // is against a hang, not a timing requirement.
    bool RunJobs()
    {
        for (int frame = 0; frame < 20000 && manager->PendingSpriteJobs() > 0; ++frame)
        {
            manager->Update();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return manager->PendingSpriteJobs() == 0;
    }

    // The image-loaded events posted so far.
    static std::vector<PostedEvent> Events()
    {
        std::vector<PostedEvent> events = TakePostedEvents();
        for (const PostedEvent& e : events)
            EXPECT_EQ(e.subtype, kImageLoadedEvent);
        return events;
    }

    // The one event of the jobs, once they have ended, checked to name the
    // sprite.
    PostedEvent JobEvent(int32_t sprite)
    {
        EXPECT_TRUE(RunJobs());
        const std::vector<PostedEvent> events = Events();
        EXPECT_EQ(events.size(), 1u);
        if (events.size() != 1)
            return {};
        EXPECT_EQ(events[0].Number("id"), sprite);
        return events[0];
    }

    static HTTP_REQ_CONTEXT* PendingGet()
    {
        for (HTTP_REQ_CONTEXT* r = HttpRequestList_Head(); r != nullptr; r = r->next)
            if (r->url != nullptr)
                return r;
        return nullptr;
    }

    // The pending download once its worker has ended; null when none is
    // pending.
    static HTTP_REQ_CONTEXT* Finished()
    {
        HTTP_REQ_CONTEXT* r = PendingGet();
        EXPECT_NE(r, nullptr);
        for (int i = 0; r != nullptr && i < 10000 && r->status.load() != HTTP_STATE_COMPLETE; ++i)
        {
            Http_ReapThreads();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(r == nullptr || r->status.load() == HTTP_STATE_COMPLETE);
        return r;
    }

    // Completes a finished download as the step's HTTP pass does: the
    // completion's event (kind and map; kind -1 and no map for none), then
    // the user data's clean-up and the request's removal.
    static PostedEvent Complete(HTTP_REQ_CONTEXT* r)
    {
        if (r == nullptr)
            return {};
        ScopedLock lock(HttpMutex());
        int32_t map = -1;
        const int32_t kind = r->process(r, r->userData, &map);
        PostedEvent event = ReadEventMap(kind, map);
        if (map != -1)
            DsMap_DestroyIndex(map);
        r->cleanup(r, r->userData);
        HttpRequestList_Remove(r);
        return event;
    }

    // Answers the pending download with the status and body given: its
    // worker (to a port where nothing listens) has ended first, so the
    // answer replaces what it got.
    static PostedEvent Answer(int32_t httpStatus, const std::vector<uint8_t>& body)
    {
        HTTP_REQ_CONTEXT* r = Finished();
        if (r == nullptr)
            return {};
        EXPECT_GE(r->bufferSize, static_cast<int32_t>(body.size()));
        if (!body.empty())
            std::memcpy(r->buffer, body.data(), body.size());
        r->received = static_cast<int32_t>(body.size());
        r->httpStatus = httpStatus;
        return Complete(r);
    }

    // The colour at (x, y) of the frame drawn at the target's corner.
    uint32_t Drawn(int32_t sprite, int32_t frame, int x, int y)
    {
        ClearTarget();
        Sprite_Data(sprite)->Draw(static_cast<float>(frame), 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        return Pixel(ReadTarget(), x, y);
    }

    static void ExpectEntry(const TexturePageEntry* e, std::array<int, 4> source, std::array<int, 4> target)
    {
        ASSERT_NE(e, nullptr);
        EXPECT_EQ((std::array<int, 4>{e->x, e->y, e->w, e->h}), source);
        EXPECT_EQ((std::array<int, 4>{e->xOffset, e->yOffset, e->cropWidth, e->cropHeight}), target);
        EXPECT_EQ(e->ow, 32);
        EXPECT_EQ(e->oh, 32);
    }

    TextureLoadManager* manager = nullptr;
    ScopedTempDir m_programFolder;
    const char* m_savedProject = nullptr;
    std::string m_savedGame;
};

// The strip read from the save area (at once) and from the program folder
// (on a worker), with and without prefetch: three trimmed 32 x 32 frames on
// one page, the union of their boxes, and the event once the job ends.
TEST_F(SpriteAddAsync, AStripLoadsAsTrimmedFramesOnOnePage)
{
    Write(GetSavePrePend() + "saved.png", Strip());
    Write(m_programFolder / "beside.png", Strip());
    for (const char* name : {"saved.png", "beside.png"})
        for (const bool prefetch : {false, true})
        {
            SCOPED_TRACE(std::string(name) + (prefetch ? " prefetch" : ""));
            const int32_t id = Sprite_AddExt(name, 3, 5, 6, prefetch);
            ASSERT_GE(id, 0);
            EXPECT_EQ(Sprite_Data(id)->frameCount, 0) << "the frames arrive with the job";
            const PostedEvent event = JobEvent(id);
            EXPECT_EQ(event.Text("filename"), name);
            EXPECT_EQ(event.Number("http_status"), 200);
            EXPECT_EQ(event.Number("status"), 0);

            const CSprite& s = *Sprite_Data(id);
            EXPECT_STREQ(s.name, Sprite_GetName(id));
            EXPECT_EQ(s.frameCount, 3);
            EXPECT_EQ(s.width, 32);
            EXPECT_EQ(s.height, 32);
            EXPECT_EQ(s.originX, 5);
            EXPECT_EQ(s.originY, 6);
            ASSERT_EQ(s.textures.size(), 1u);
            const int32_t page = s.textures[0];
            ExpectEntry(s.GetFrameEntry(0), {4, 2, 24, 28}, {4, 2, 24, 28});
            ExpectEntry(s.GetFrameEntry(1), {32, 0, 32, 32}, {0, 0, 1, 1});
            ExpectEntry(s.GetFrameEntry(2), {70, 5, 1, 1}, {6, 5, 1, 1});
            for (int f = 0; f < 3; ++f)
                EXPECT_EQ(s.GetFrameEntry(f)->tp, page);
            EXPECT_EQ((std::array<float, 4>{s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom}),
                      (std::array<float, 4>{4, 2, 27, 29}));
            EXPECT_EQ(Texture_GetSlot(page)->texture->part != nullptr, prefetch)
                << "prefetch puts the pixels on the device at once";
            // Drawn with the origin at (5, 6): the target's (x, y) is the frame's (x + 5, y + 6).
            EXPECT_EQ(Drawn(id, 0, 4, 4), kRed);
            EXPECT_EQ(Drawn(id, 0, 23, 24), kBlack) << "column 28 is outside the frame's pixels";
        }
}

// Frame counts below 1 load one frame; a strip without opaque pixels gets
// 1 x 1 targets and the box (0, 0, 0, 0).
TEST_F(SpriteAddAsync, FrameCountZeroLoadsOneFrameAndClearStripsHaveNoBox)
{
    Write(GetSavePrePend() + "clear.png", Png(20, 10, [](int, int) { return kClear; }));
    for (const int32_t frames : {0, -2})
    {
        const int32_t id = Sprite_AddExt("clear.png", frames, 0, 0, false);
        EXPECT_EQ(JobEvent(id).Number("status"), 0);
        const CSprite& s = *Sprite_Data(id);
        EXPECT_EQ(s.frameCount, 1) << frames;
        EXPECT_EQ(s.width, 20);
        const TexturePageEntry* e = s.GetFrameEntry(0);
        EXPECT_EQ((std::array<int, 8>{e->x, e->y, e->w, e->h, e->xOffset, e->yOffset, e->cropWidth, e->cropHeight}),
                  (std::array<int, 8>{0, 0, 20, 10, 0, 0, 1, 1}));
        EXPECT_EQ((std::array<float, 4>{s.bboxLeft, s.bboxTop, s.bboxRight, s.bboxBottom}),
                  (std::array<float, 4>{0, 0, 0, 0}));
    }
}

// Names that add nothing (-1, the sprite count unchanged) with the event they
// post at once, and a file that is found but does not decode, whose job
// ends with status -5 and leaves the new sprite empty.
TEST_F(SpriteAddAsync, FailuresPostTheirStatus)
{
    ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "empty.zqs", "", 0));
    ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "text.png", "not an image", 12));
    struct Case
    {
        const char* name;
        int32_t status; // 1: no event
    };
    for (const Case& c : {Case{"", 1}, Case{"no_such.png", -3}, Case{"empty.zqs", -4}})
    {
        const int32_t before = Sprite_Count();
        EXPECT_EQ(Sprite_AddExt(c.name, 1, 0, 0, false), -1) << c.name;
        EXPECT_EQ(Sprite_Count(), before) << c.name;
        EXPECT_EQ(manager->PendingSpriteJobs(), 0) << c.name;
        const std::vector<PostedEvent> events = Events();
        if (c.status == 1)
        {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].Text("filename"), c.name);
        EXPECT_EQ(events[0].Number("id"), -1);
        EXPECT_EQ(events[0].Number("http_status"), 0);
        EXPECT_EQ(events[0].Number("status"), c.status) << c.name;
    }
    const int32_t id = Sprite_AddExt("text.png", 1, 0, 0, false);
    ASSERT_GE(id, 0);
    EXPECT_EQ(JobEvent(id).Number("status"), -5);
    EXPECT_EQ(Sprite_Data(id)->frameCount, 0);
}

// ".zqs" vector files load at once through both forms; ".json" skeleton
// files go through a job in the background form. With no ".atlas" beside
// the skeleton the add fails and the job ends without data.
TEST_F(SpriteAddAsync, VectorFilesLoadAtOnceAndSkeletonFilesThroughAJob)
{
    // The smallest vector file: version 4, no items, no frames, no masks.
    const std::vector<uint8_t> emptyShape(44);
    ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "shape.zqs", emptyShape.data(), emptyShape.size()));
    ASSERT_TRUE(ImageTool_WriteFile(GetSavePrePend() + "hero.json", "{}", 2));
    const int32_t vector = Sprite_AddExt("shape.zqs", 1, 0, 0, false);
    ASSERT_GE(vector, 0);
    EXPECT_EQ(manager->PendingSpriteJobs(), 0);
    EXPECT_EQ(Sprite_Data(vector)->kind, SPRITE_KIND_VECTOR);
    EXPECT_TRUE(Events().empty()) << "a load at once posts nothing";
    const int32_t added = Sprite_Add("shape.zqs", 1, false, false, false, 0, 0);
    ASSERT_GE(added, 0);
    EXPECT_EQ(Sprite_Data(added)->kind, SPRITE_KIND_VECTOR);

    EXPECT_EQ(Sprite_Add("hero.json", 1, false, false, false, 0, 0), -1);
    const int32_t skeleton = Sprite_AddExt("hero.json", 1, 0, 0, false);
    ASSERT_GE(skeleton, 0);
    EXPECT_EQ(JobEvent(skeleton).Number("status"), -4);
}

// A skeleton with its atlas and page image in the save area loads through
// the job and reports success; its page is a texture page of its own.
TEST_F(SpriteAddAsync, SkeletonFilesWithTheirAtlasLoadThroughAJob)
{
    Write(GetSavePrePend() + "hero.json", std::vector<uint8_t>(kSkeletonJson.begin(), kSkeletonJson.end()));
    Write(GetSavePrePend() + "hero.atlas", std::vector<uint8_t>(kSkeletonAtlas.begin(), kSkeletonAtlas.end()));
    Write(GetSavePrePend() + "hero.png", Png(32, 16, [](int, int) { return kRed; }));
    for (const bool prefetch : {false, true})
    {
        SCOPED_TRACE(prefetch ? "decoded on a worker" : "decoded when drawn");
        const int32_t id = Sprite_AddExt("hero.json", 1, 0, 0, prefetch);
        ASSERT_GE(id, 0);
        EXPECT_EQ(JobEvent(id).Number("status"), 0);
        const CSprite* sprite = Sprite_Data(id);
        EXPECT_EQ(sprite->kind, SPRITE_KIND_SKELETON);
        ASSERT_NE(sprite->skeleton, nullptr);
        EXPECT_TRUE(sprite->skeleton->IsValid());
        const int32_t page = sprite->skeleton->GetPageTexture(0);
        ASSERT_GE(page, 0);
        EXPECT_EQ(sprite->skeleton->atlas->rendererObject, nullptr) << "the job no longer owns the atlas";
        const SkelAttachment* torso = sprite->skeleton->data->defaultSkin->Find(0, "torso");
        ASSERT_NE(torso, nullptr);
        EXPECT_EQ(SkeletonPage_Texture(torso->page->rendererObject), page) << "attachments find the page made later";
    }
}

// Downloads of sprite_add: the sprite exists (empty) from the call on, and
// the completion's event reports the HTTP status and whether the sprite took
// the image, which it does only from a 200 answer that decodes.
TEST_F(SpriteAddAsync, AddDownloadsReportAndFillTheSpriteWhenTheyEnd)
{
    const std::vector<uint8_t> strip = Strip();
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    struct Case
    {
        const char* what;
        int32_t httpStatus;
        const std::vector<uint8_t>& body;
        int32_t status;
        int32_t frames; // after the download
    };
    const std::vector<uint8_t> none;
    const Case cases[] = {
        {"image", 200, strip, 0, 3},
        {"not found with a page", 404, text, -4, 0},
        {"not found with an image", 404, strip, -4, 0},
        {"no body", 200, none, -1, 0},
        {"not an image", 200, text, -5, 0},
        {"partial content", 206, strip, -4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const char* address = "http://127.0.0.1:9/strip.png";
        const int32_t id = Sprite_Add(address, 3, false, false, false, 1, 2);
        ASSERT_GE(id, 0);
        ASSERT_NE(PendingGet(), nullptr);
        EXPECT_STREQ(PendingGet()->url, address);
        EXPECT_EQ(Sprite_Data(id)->frameCount, 0);
        ConsoleCapture console(g_pDebugConsole);
        const PostedEvent event = Answer(c.httpStatus, c.body);
        const bool undecodable = c.status == -5;
        EXPECT_EQ(console.Text(), undecodable ? "Failed to decode data in Sprite_Add " + std::string(address) + "\n" : "");
        EXPECT_EQ(event.subtype, kImageLoadedEvent);
        EXPECT_EQ(event.Text("filename"), address);
        EXPECT_EQ(event.Number("id"), id);
        EXPECT_EQ(event.Number("http_status"), c.httpStatus);
        EXPECT_EQ(event.Number("status"), c.status);
        const CSprite& s = *Sprite_Data(id);
        EXPECT_EQ(s.frameCount, c.frames);
        EXPECT_STREQ(s.name, Sprite_GetName(id));
        EXPECT_EQ(s.index, id);
        if (c.frames > 0)
        {
            EXPECT_EQ(s.width, 32);
            EXPECT_EQ(s.originX, 1);
            EXPECT_EQ(s.precise, 0);
        }
    }
}

// sprite_replace from an address answers false at once and keeps the frames
// until the download ends; then the frames are the download's, with the
// sprite's name and index kept.
TEST_F(SpriteAddAsync, ReplaceFromAnAddressReplacesWhenTheDownloadEnds)
{
    Write(GetSavePrePend() + "single.png", Png(8, 8, [](int, int) { return kGreen; }));
    const int32_t id = Sprite_Add("single.png", 1, false, false, false, 0, 0);
    ASSERT_GE(id, 0);
    const std::string name = Sprite_GetName(id);
    EXPECT_FALSE(Sprite_Replace(id, "https://127.0.0.1:9/strip.png", 3, true, false, false, 0, 0));
    EXPECT_EQ(Sprite_Data(id)->frameCount, 1);
    EXPECT_EQ(Answer(200, Strip()).Number("status"), 0);
    const CSprite& s = *Sprite_Data(id);
    EXPECT_EQ(s.frameCount, 3);
    EXPECT_EQ(s.width, 32);
    EXPECT_EQ(s.precise, 1);
    EXPECT_EQ(Sprite_GetName(id), name);
    EXPECT_EQ(Sprite_Find(name.c_str()), id);
    EXPECT_EQ(Drawn(id, 0, 10, 10), kRed);
}

// Downloads from a real local file server: an image fills the sprite with
// status 0; a missing file (the server's 404 page) and an empty file leave
// it empty with negative statuses; a replacement from the server keeps the
// old frames until its download ends.
TEST_F(SpriteAddAsync, DownloadsFromALocalServerFillOnlyFromImages)
{
    ScopedTempDir served;
    Write(served / "strip.png", Strip());
    ASSERT_TRUE(ImageTool_WriteFile(served / "empty.png", nullptr, 0));
    PythonPeer server("file_peer.py", {served.Path().string()});
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    struct Case
    {
        const char* file;
        int32_t httpStatus;
        int32_t status;
        int32_t frames;
    };
    for (const Case& c : {Case{"strip.png", 200, 0, 3}, Case{"missing.png", 404, -4, 0}, Case{"empty.png", 200, -1, 0}})
    {
        SCOPED_TRACE(c.file);
        const std::string address = base + c.file;
        const int32_t id = Sprite_Add(address.c_str(), 3, false, false, false, 0, 0);
        ASSERT_GE(id, 0);
        const PostedEvent event = Complete(Finished());
        EXPECT_EQ(event.Text("filename"), address);
        EXPECT_EQ(event.Number("id"), id);
        EXPECT_EQ(event.Number("http_status"), c.httpStatus);
        EXPECT_EQ(event.Number("status"), c.status);
        EXPECT_EQ(Sprite_Data(id)->frameCount, c.frames);
    }

    Write(GetSavePrePend() + "single.png", Png(8, 8, [](int, int) { return kGreen; }));
    const int32_t id = Sprite_Add("single.png", 1, false, false, false, 0, 0);
    ASSERT_GE(id, 0);
    EXPECT_FALSE(Sprite_Replace(id, (base + "strip.png").c_str(), 3, true, false, false, 0, 0));
    EXPECT_EQ(Sprite_Data(id)->frameCount, 1);
    EXPECT_EQ(Complete(Finished()).Number("status"), 0);
    EXPECT_EQ(Sprite_Data(id)->frameCount, 3);
    EXPECT_EQ(Drawn(id, 0, 10, 10), kRed);
}

// Downloads of sprite_add_ext go through a job: the completion posts nothing
// itself; the job decodes the bytes and posts the event when it ends, with
// the HTTP status of a failed download and status -4.
TEST_F(SpriteAddAsync, AddExtDownloadsAreDecodedByTheirJob)
{
    struct Case
    {
        int32_t httpStatus;
        bool body;
        int32_t status;
    };
    for (const Case& c : {Case{200, true, 0}, Case{404, true, -4}, Case{200, false, -4}})
    {
        SCOPED_TRACE(c.httpStatus);
        const int32_t id = Sprite_AddExt("https://127.0.0.1:9/strip.png", 3, 0, 0, false);
        ASSERT_GE(id, 0);
        EXPECT_EQ(manager->PendingSpriteJobs(), 1);
        const PostedEvent completion = Answer(c.httpStatus, c.body ? Strip() : std::vector<uint8_t>{});
        EXPECT_LT(completion.subtype, kImageLoadedEvent) << "no event of its own";
        EXPECT_TRUE(completion.pairs.empty());
        const PostedEvent event = JobEvent(id);
        EXPECT_EQ(event.Text("filename"), "https://127.0.0.1:9/strip.png");
        EXPECT_EQ(event.Number("http_status"), c.httpStatus);
        EXPECT_EQ(event.Number("status"), c.status);
        EXPECT_EQ(Sprite_Data(id)->frameCount, c.status == 0 ? 3 : 0);
    }
}

// The builtin passes its five arguments through and answers the index.
TEST_F(SpriteAddAsync, TheBuiltinAddsInTheBackground)
{
    Write(GetSavePrePend() + "saved.png", Strip());
    for (const DrawingBuiltin& b : Builtins_SpriteResourceTable())
    {
        if (std::strcmp(b.name, "sprite_add_ext") != 0)
            continue;
        ASSERT_EQ(b.argumentCount, 5);
        TestValue result = Undefined();
        TestValue args[] = {Str("saved.png"), Num(3), Num(7), Num(8), Num(1)};
        RValue raw[] = {args[0].v, args[1].v, args[2].v, args[3].v, args[4].v};
        b.function(result.v, nullptr, nullptr, 5, raw);
        const auto id = static_cast<int32_t>(RValue_ToReal(&result.v));
        ASSERT_GE(id, 0);
        EXPECT_EQ(JobEvent(id).Number("status"), 0);
        EXPECT_EQ(Sprite_Data(id)->frameCount, 3);
        EXPECT_EQ(Sprite_Data(id)->originX, 7);
        EXPECT_EQ(Sprite_Data(id)->originY, 8);
        return;
    }
    FAIL() << "sprite_add_ext is not registered";
}

} // namespace
