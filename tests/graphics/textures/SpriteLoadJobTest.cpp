/*
 * Drives sprite load jobs through their states and checks the event each one posts when it ends. A
 * job is made by SpriteLoadRequest_Init and handed to the load manager, which keeps it in a list
 * while it waits. The tests then set the state that a worker or image callback would leave, and
 * run frames until the list is empty. Jobs in the list are released by the manager, so a job
 * pointer must not be used after Drain. Posted events are shared between tests and are taken out
 * before and after each one.
 */
#include "base/options/RunnerSettings.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/SpriteLoadJob.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tests/support/ImageTools.h"
#include "tests/support/PostedEvents.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/gamedata/GameDataSprites.h"

#include <chrono>
#include <thread>

namespace
{
// The state a new job rests in until something outside the manager's frames moves it on.
constexpr int32_t kWaitImage = SPRITEJOB_WAIT_IMAGE;

// A game with one sprite, "spr_added", as sprite adding would have made.
class SpriteLoadJobTest : public GameDataGraphicsFixture
{
protected:
    void SetUp() override
    {
        GameDataGraphicsFixture::SetUp();
        // Drops events left by earlier tests, since the tests count the events they find.
        TakePostedEvents();
        gamedata::GameDataWriter w;
        gamedata::WriteTexturePages(w, {gamedata::TexturePageFromPixels(std::vector<uint8_t>(4, 0xFF), 1, 1)});
        gamedata::TexturePageEntryDesc e;
        e.w = e.h = e.cropWidth = e.cropHeight = e.ow = e.oh = 1;
        // The written entries are passed on to WriteSprites, so pages, entries and sprites have to
        // be written in this order.
        const gamedata::TexturePageEntries entries = gamedata::WriteTexturePageEntries(w, {e});
        gamedata::SpriteDesc added;
        added.name = "spr_added";
        added.frames = {0};
        gamedata::WriteSprites(w, entries, {added});
        ASSERT_TRUE(Load(w));
        // The tests address this sprite by index 0; other indices they use, such as 5 and 9, have
        // no sprite.
        ASSERT_EQ(Sprite_Find("spr_added"), 0);
    }

    void TearDown() override
    {
        TakePostedEvents();
        GameDataGraphicsFixture::TearDown();
    }

    // Makes a job for one frame. It is allocated on the heap because the manager releases the jobs
    // it has listed; a job that never joins the list has to be deleted by the caller.
    static SpriteLoadJob* NewJob(const char* name, int32_t sprite, bool prefetch = false)
    {
        return SpriteLoadRequest_Init(new SpriteLoadJob, name, sprite, 1, 0, 0, prefetch);
    }

    // Queues the job and moves it to the state a worker callback would set.
    SpriteLoadJob* Queued(SpriteLoadJob* job, int32_t state)
    {
        // The first step puts the job in the list in its waiting state. The state is overwritten
        // afterwards, as this step would otherwise act on it at once.
        manager->ProcessSpriteJob(job, true);
        EXPECT_EQ(job->state, kWaitImage);
        job->state = state;
        return job;
    }

    // Runs frames until every job has been released.
    bool Drain()
    {
        // Returns false if the jobs are still there when the frame limit is reached, so callers
        // assert on it.
        return RunFramesUntil([&] { return manager->PendingSpriteJobs() == 0; });
    }
};

TEST_F(SpriteLoadJobTest, NewJobsWaitForTheirImageInTheListAndAreFoundById)
{
    SpriteLoadJob* a = NewJob("a.png", 0);
    SpriteLoadJob* b = NewJob("b.png", 0);
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_EQ(a->httpStatus, 200);
    // Initialised but never given to the manager, so it can live on the stack.
    SpriteLoadJob unqueued;
    // A negative frame count is stored as 0.
    EXPECT_EQ(SpriteLoadRequest_Init(&unqueued, "c.png", 0, -3, 0, 0, false)->frameCount, 0);
    // Ids are handed out on initialisation, whether or not the job is ever queued.
    EXPECT_EQ(unqueued.id, b->id + 1);
    // False, because the job has not ended and still waits for its image.
    EXPECT_FALSE(manager->ProcessSpriteJob(a, true));
    manager->ProcessSpriteJob(b, true);
    EXPECT_EQ(manager->PendingSpriteJobs(), 2);
    EXPECT_EQ(manager->FindSpriteJob(b->id), b);
    EXPECT_EQ(manager->FindSpriteJob(b->id + 100), nullptr);
    // Frames alone must not advance a waiting job or make it post anything.
    for (int frame = 0; frame < 3; ++frame)
        manager->Update();
    EXPECT_EQ(a->state, kWaitImage) << "the image callbacks move it on";
    EXPECT_TRUE(TakePostedEvents().empty());
}

// Every way a job ends, from the state its callbacks leave it in: the event
// (kind 60) with the job's name, sprite, HTTP status and the status number,
// or no event for an abandoned job.
TEST_F(SpriteLoadJobTest, EachEndPostsItsImageLoadedStatus)
{
    struct Case
    {
        const char* what;
        int32_t state;
        int32_t sprite;
        bool cancel, abandon;
        int32_t status; // 1: no event
    };
    // The two flags override the state: a cancelled job in the build state ends with -2 rather
    // than -6, and an abandoned one ends in silence. Status -3 covers both missing files and a
    // sprite index that no longer exists, such as 9.
    const Case cases[] = {
        {"no files or sprite gone", SPRITEJOB_NO_FILES, 0, false, false, -3},
        {"no data", SPRITEJOB_NO_DATA, 0, false, false, -4},
        {"no decode", SPRITEJOB_NO_DECODE, 0, false, false, -5},
        {"frames not built", SPRITEJOB_BUILD, 0, false, false, -6},
        {"sprite no longer there", SPRITEJOB_BUILD, 9, false, false, -3},
        {"cancelled", SPRITEJOB_BUILD, 0, true, false, -2},
        {"abandoned", SPRITEJOB_BUILD, 0, false, true, 1},
        {"skeleton files listed none", SPRITEJOB_READ_FILES, 0, false, false, -3},
        {"cancelled before reading", SPRITEJOB_READ_FILES, 0, true, false, -2},
    };
    for (const Case& c : cases)
    {
        SpriteLoadJob* job = Queued(NewJob("sprites/hero.png", c.sprite), c.state);
        // Differs from the initial 200, so the event is seen to carry the job's own value.
        job->httpStatus = 404;
        // Cancelling goes by sprite index, not by job; it reaches this job because Drain emptied
        // the list after the previous case.
        if (c.cancel)
            manager->CancelSpriteJobs(c.sprite);
        job->abandoned = c.abandon ? 1 : 0;
        // For the abandoned job this is the proof that it was released, as there is no event to
        // show it.
        ASSERT_TRUE(Drain()) << c.what;
        const std::vector<PostedEvent> events = TakePostedEvents();
        if (c.status == 1)
        {
            EXPECT_TRUE(events.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.what;
        EXPECT_EQ(events[0].subtype, kImageLoadedEvent);
        EXPECT_EQ(events[0].Text("filename"), "sprites/hero.png");
        EXPECT_EQ(events[0].Number("id"), c.sprite);
        EXPECT_EQ(events[0].Number("http_status"), 404);
        EXPECT_EQ(events[0].Number("status"), c.status) << c.what;
    }
}

TEST_F(SpriteLoadJobTest, DeletingTheSpriteCancelsItsJobs)
{
    SpriteLoadJob* job = Queued(NewJob("hero.png", 0), kWaitImage);
    // Belongs to another index, so deleting sprite 0 must leave it alone.
    SpriteLoadJob* other = Queued(NewJob("other.png", 5), kWaitImage);
    EXPECT_TRUE(Sprite_Delete(0));
    // Deleting only marks the job; it stays in the list and is still readable here.
    EXPECT_EQ(job->cancelled, 1);
    EXPECT_EQ(other->cancelled, 0);
    // Waiting jobs do not end by themselves, so both are moved to states that the next frames
    // finish.
    job->state = SPRITEJOB_BUILD;
    other->state = SPRITEJOB_NO_DATA;
    ASSERT_TRUE(Drain());
    const std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 2u);
    // Events are matched by file name, so the order in which the jobs end does not matter.
    for (const PostedEvent& e : events)
        EXPECT_EQ(e.Number("status"), e.Text("filename") == "hero.png" ? -2 : -4) << e.Text("filename");
}

// The texture sheets of a skeleton sprite's job: one beside the game, read
// on a worker, and one found nowhere; with prefetch they are decoded too,
// then the sprite is asked to build its frames. Without the skeleton record
// no sheet is read.
TEST_F(SpriteLoadJobTest, SheetFilesAreReadAndDecodedOnWorkers)
{
    ScopedTempDir dir;
    // The settings are global, so the path is put back at the end for later tests.
    const std::string savedGame = g_RunnerSettings.gameFile;
    // Sheets are looked up beside the game file, which makes the temporary directory the place to
    // find them.
    g_RunnerSettings.gameFile = dir / "game.win";
    const auto page = gamedata::TexturePageFromPixels(std::vector<uint8_t>(2 * 3 * 4, 0x80), 2, 3);
    ASSERT_TRUE(ImageTool_WriteFile(dir / "sheet_0.png", page.data.data(), page.data.size()));

    SpriteLoadJob* unread = Queued(NewJob("hero.json", 0), SPRITEJOB_READ_FILES);
    unread->files = {"sheet_0.png"};
    {
        // Workers may change jobs as well, so the manager's lock is held while a job is stepped by
        // hand.
        ScopedLock lock(manager->Lock());
        manager->ProcessSpriteJob(unread, true);
    }
    // The file list is filled, yet without a skeleton record the job goes straight to the state
    // that ends with -3.
    EXPECT_EQ(unread->state, SPRITEJOB_NO_FILES) << "no skeleton record";
    EXPECT_TRUE(unread->fileData.empty());
    ASSERT_TRUE(Drain());
    std::vector<PostedEvent> events = TakePostedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Number("status"), -3);

    for (const bool prefetch : {true, false})
    {
        SpriteLoadJob* job = Queued(NewJob("hero.json", 0, prefetch), SPRITEJOB_READ_FILES);
        job->skeleton = new CSkeletonSprite();
        // The second file exists nowhere. It must leave an empty slot and not stop the job or
        // shift the first file's results.
        job->files = {"sheet_0.png", "absent.png"};
        // Workers move the job on between the frames' steps; stop where the
        // sprite would take the files over.
        for (int i = 0; i < 20000 && job->state != SPRITEJOB_BUILD; ++i)
        {
            // Just these two states need a step from this thread; in others the loop waits for the
            // workers. No frames are run meanwhile, so the job halts at the build state and can be
            // inspected before it is released.
            const int32_t state = job->state;
            if (state == SPRITEJOB_READ_FILES || state == SPRITEJOB_DECODE_FILES)
            {
                ScopedLock lock(manager->Lock());
                manager->ProcessSpriteJob(job, true);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_EQ(job->state, SPRITEJOB_BUILD);
        // One slot per listed file, found or not, so the indices match those of files.
        ASSERT_EQ(job->fileData.size(), 2u);
        // No read or decode is still outstanding, so the arrays can be read without the lock.
        EXPECT_EQ(job->pending, 0);
        EXPECT_NE(job->fileData[0], nullptr);
        EXPECT_EQ(job->fileLengths[0], page.data.size());
        EXPECT_EQ(job->fileData[1], nullptr);
        // Without prefetch the file bytes are kept as read, and no pixels are made from them.
        if (prefetch)
        {
            ASSERT_NE(job->filePixels[0], nullptr);
            EXPECT_EQ(job->fileWidths[0], 2);
            EXPECT_EQ(job->fileHeights[0], 3);
        }
        else
            EXPECT_EQ(job->filePixels[0], nullptr) << "decoded only with prefetch";
        EXPECT_EQ(job->filePixels[1], nullptr);
        // From here the frames run the build step, which ends the job and releases it.
        ASSERT_TRUE(Drain());
        events = TakePostedEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Number("status"), -6) << "a skeleton record without atlas takes no files over";
    }
    g_RunnerSettings.gameFile = savedGame;
}

// Run at once, a job goes on until it ends, and stays the caller's.
TEST_F(SpriteLoadJobTest, AJobRunAtOnceEndsWithoutJoiningTheList)
{
    SpriteLoadJob* job = NewJob("hero.png", 0);
    // Starts in a state that can end without waiting, so a single call carries the job to its end
    // and posts the event.
    job->state = SPRITEJOB_NO_DATA;
    EXPECT_TRUE(manager->ProcessSpriteJob(job, false));
    EXPECT_EQ(job->state, SPRITEJOB_DONE);
    EXPECT_EQ(manager->PendingSpriteJobs(), 0);
    // The job never joined the list, so the manager will not release it.
    delete job;
    EXPECT_EQ(TakePostedEvents().size(), 1u);

    SpriteLoadJob* waiting = NewJob("hero.png", 0);
    // A job that has to wait cannot end within the call: it joins the list after all, the result
    // is false, and it must not be deleted here.
    EXPECT_FALSE(manager->ProcessSpriteJob(waiting, false));
    EXPECT_EQ(waiting->state, kWaitImage);
    EXPECT_EQ(manager->FindSpriteJob(waiting->id), waiting) << "waiting, it joins the list";
}
} // namespace

// A skeleton whose ".atlas" lies nowhere ends its job without data (13),
// not with a job left waiting.
TEST_F(SpriteLoadJobTest, ASkeletonWithoutItsAtlasEndsTheJobInStateThirteen)
{
    ScopedTempDir dir;
    const std::string json = (dir.Path() / "hero.json").string();
    // The skeleton file itself can be read; what is absent is the atlas beside it.
    ASSERT_TRUE(ImageTool_WriteFile(json, "{}", 2));
    SpriteLoadJob* job = NewJob("hero.json", 0);
    // The loader is given the job's id instead of a pointer, so the job must be in the list before
    // the load starts.
    manager->ProcessSpriteJob(job, true);
    SkeletonSprite_LoadFileAsync(json.c_str(), job->id);
    // The worker that reads the skeleton moves the job on.
    for (int i = 0; i < 10000 && job->state == kWaitImage; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // No frames are run in this test before the check, so the job is still listed in the state the
    // worker set and has not been released.
    EXPECT_EQ(job->state, SPRITEJOB_NO_DATA);
    EXPECT_EQ(Sprite_Data(0)->kind, SPRITE_KIND_BITMAP) << "the sprite is left as it was";
}
