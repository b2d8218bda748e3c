// The per-step layer update of a room: layers scroll, and background and
// sprite elements move their image index at their sprite's playback speed.
#include "animation/sequences/Sequence_Load.h"
#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameClock.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "tests/animation/SequenceBuild.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"

#include <gtest/gtest.h>

#include <string>

using namespace seqbuild;

namespace
{
// The tests put elements on the single layer of a room, run CRoom::UpdateLayers and compare the
// image index that results. The fixture fixes the clock at 60 steps a second, so a speed in images
// per second becomes a known fraction per step. Sprites, sequences and the clock are global and
// are cleared or restored after each test, while room and layer belong to the fixture. Sprite
// elements take their pace from the sprite, background elements from their own settings, and a
// sprite with a sequence shows the frame keyed under the element's head.
class LayerAnimationTest : public ::testing::Test
{
protected:
    // The clock is copied before its rate is changed, and the layer comes last, once the format
    // flag and the sprite table are ready.
    void SetUp() override
    {
        m_savedFormat2 = g_fFormat2;
        m_savedClock = g_GameClock;
        g_fFormat2 = true;
        FrameClock_SetRate(&g_GameClock, 60.0);
        Sprite_Init();
        m_layer = Layer_Create(&m_room, 0, "ground");
    }

    // Frees users before what they use: elements name sprites by index, and sprites point to
    // sequences.
    void TearDown() override
    {
        Layer_FreeRoomLayers(&m_room);
        Sprite_FreeAll();
        Sequence_FreeAll();
        g_GameClock = m_savedClock;
        g_fFormat2 = m_savedFormat2;
    }

    // A sprite of the frames at the playback speed.
    static int32_t AddSprite(int32_t frames, float speed, int32_t speedType)
    {
        const int32_t sprite = Sprite_AddEmpty();
        CSprite* data = Sprite_Data(sprite);
        data->frameCount = frames;
        data->playbackSpeed = speed;
        data->playbackSpeedType = speedType;
        return sprite;
    }

    // The fields are set before the element joins the layer. The returned pointer lets a test read
    // the index after a step.
    CLayerSpriteElement* AddSpriteElement(int32_t sprite, float imageSpeed, float imageIndex)
    {
        CLayerSpriteElement* element = Layer_NewSpriteElement();
        element->spriteIndex = sprite;
        element->imageSpeed = imageSpeed;
        element->imageIndex = imageIndex;
        Layer_AddElement(&m_room, m_layer, element, false);
        return element;
    }

    CRoom m_room;
    CLayer* m_layer = nullptr;
    bool m_savedFormat2 = false;
    FrameClock m_savedClock{};
};

TEST_F(LayerAnimationTest, SpriteElementsMoveAtTheirSpritesSpeedAndWrapOnce)
{
    struct Case
    {
        const char* what;
        int32_t frames;
        float spriteSpeed;
        int32_t speedType;
        float imageSpeed;
        float index; // before the step
        float after;
    };
    // Speed type 0 counts images per second, type 1 images per step. The first case moves 30 / 60
    // * 0.25 = 0.125. Wrapping adds or subtracts the frame count once and is no full modulo: 3.5 +
    // 1 - 4 = 0.5, but 8 + 1 - 4 = 5, still past the end. Backwards, 0.5 - 1 + 4 = 3.5.
    const Case cases[] = {
        {"30 a second at 60 steps a second, a quarter speed", 8, 30, 0, 0.25f, 0, 0.125f},
        {"images per game frame", 8, 2, 1, 0.5f, 1, 2},
        {"past the last image: one wrap", 4, 1, 1, 1, 3.5f, 0.5f},
        {"far past the end: still one wrap", 4, 1, 1, 1, 8, 5},
        {"backwards before the first image", 4, 1, 1, -1, 0.5f, 3.5f},
        {"speed 0 stands", 4, 30, 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Elements of earlier cases stay on the layer and move again with later updates, so the
        // check reads just the element made for this case.
        CLayerSpriteElement* element =
            AddSpriteElement(AddSprite(c.frames, c.spriteSpeed, c.speedType), c.imageSpeed, c.index);
        m_room.UpdateLayers();
        EXPECT_FLOAT_EQ(element->imageIndex, c.after);
    }
}

TEST_F(LayerAnimationTest, ASpriteElementAdvancesBesideABackgroundElement)
{
    const int32_t sprite = AddSprite(4, 30, 0);
    CLayerBackgroundElement* background = Layer_NewBackgroundElement();
    // The test hands the settings over to the element and does not delete them itself.
    background->settings = new LayerBackgroundSettings{};
    background->settings->spriteIndex = sprite;
    background->settings->imageSpeed = 1;
    background->settings->speedType = 1;
    Layer_AddElement(&m_room, m_layer, background, false);
    CLayerSpriteElement* element = AddSpriteElement(sprite, 0.25f, 0);
    // The background moves one image per step by its own speed type and wraps at 4, so six steps
    // end at 2. The sprite element uses the sprite's 30 a second: 6 * 0.5 * 0.25 = 0.75. Taking
    // the sprite's pace for both would leave the background at 3.
    for (int step = 0; step < 6; ++step)
        m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(background->settings->imageIndex, 2);
    EXPECT_FLOAT_EQ(element->imageIndex, 0.75f);
}

// A skeleton sprite counts the frames of its first animation, or one frame
// without skeleton data, for the background element's one-step wrap.
TEST_F(LayerAnimationTest, ABackgroundOfASkeletonSpriteWrapsAtItsAnimationsFrames)
{
    struct Case
    {
        const char* what;
        float duration; // of the first animation; negative: no skeleton data
        float index;    // before the step
        float after;
    };
    // The image speed is 0, so just the wrap can change the index. Without skeleton data 1.5 - 1 =
    // 0.5; with 0.1 * 30 = 3 frames, 3.5 - 3 = 0.5, and 2.5 lies inside and stays.
    const Case cases[] = {
        {"no skeleton data: one frame", -1, 1.5f, 0.5f},
        {"an animation of 0.1 s at 30 frames a second: 3 frames", 0.1f, 3.5f, 0.5f},
        {"inside the animation it stands", 0.1f, 2.5f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame count given here is the skeleton marker and not a real count, so the wrap has
        // to find its length elsewhere.
        const int32_t sprite = AddSprite(SPRITE_SKELETON_FRAMES, 30, 0);
        CSprite* data = Sprite_Data(sprite);
        data->kind = SPRITE_KIND_SKELETON;
        // A negative duration leaves the skeleton pointer unset, which is the case without data.
        if (c.duration >= 0) {
            data->skeleton = std::make_unique<CSkeletonSprite>();
            data->skeleton->data = std::make_unique<SkelData>();
            SkelAnimation walk;
            walk.name = "walk";
            walk.duration = c.duration;
            data->skeleton->data->animations.push_back(walk);
        }
        CLayerBackgroundElement* background = Layer_NewBackgroundElement();
        background->settings = new LayerBackgroundSettings{};
        background->settings->spriteIndex = sprite;
        background->settings->imageSpeed = 0;
        background->settings->speedType = 1;
        background->settings->imageIndex = c.index;
        Layer_AddElement(&m_room, m_layer, background, false);
        m_room.UpdateLayers();
        EXPECT_FLOAT_EQ(background->settings->imageIndex, c.after);
    }
}

TEST_F(LayerAnimationTest, ASpriteElementOnASequenceShowsTheFrameOfTheKeyUnderItsHead)
{
    // Frames 10 to 13 under keys of length 1 on a ping-pong sequence of 4.
    CSequence* sequence = NewSequence(4.0f, SEQUENCE_PING_PONG, 1.0f, SEQUENCE_FRAMES_PER_GAME_FRAME);
    CSequenceBaseTrack* frames = SequenceTrack_Create(SEQUENCE_TRACK_SPRITE_FRAMES);
    // Key i covers the head positions from i up to i + 1 and names image 10 + i, so the image
    // cannot be mistaken for the position.
    for (int32_t i = 0; i < 4; ++i) {
        auto* key = new CSpriteFramesTrackKey();
        key->imageIndex = 10 + i;
        AddKey(frames, static_cast<float>(i), 1.0f, key);
    }
    sequence->AddTrack(frames);
    // Sprite and sequence both run at 1 per step, so the element's image speed of 0.75 is the
    // distance the head moves in an update.
    const int32_t sprite = AddSprite(4, 1, 1);
    Sprite_Data(sprite)->sequence = sequence;
    CLayerSpriteElement* element = AddSpriteElement(sprite, 0.75f, 0);
    element->sequenceHeadPosition = 2.0f;

    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(element->sequenceHeadPosition, 2.75f);
    EXPECT_FLOAT_EQ(element->imageIndex, 12) << "the key's frame, not a blend toward the next";
    m_room.UpdateLayers();
    // 3.5 is inside; 4.25 bounces back to 3.75 and the head turns.
    m_room.UpdateLayers();
    // The turn mirrors the overshoot at the end: 3.5 + 0.75 = 4.25, and 4 - 0.25 = 3.75. From here
    // on the head moves down by 0.75 a step.
    EXPECT_FLOAT_EQ(element->sequenceHeadPosition, 3.75f);
    EXPECT_FLOAT_EQ(element->sequenceHeadDirection, -1.0f);
    EXPECT_FLOAT_EQ(element->imageIndex, 13);
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(element->sequenceHeadPosition, 3.0f);
    // A key includes its start, so a head at exactly 3.0 still shows 13. The next step reaches
    // 2.25 and falls under the key of image 12.
    EXPECT_FLOAT_EQ(element->imageIndex, 13);
    m_room.UpdateLayers();
    EXPECT_FLOAT_EQ(element->imageIndex, 12);
}
} // namespace
