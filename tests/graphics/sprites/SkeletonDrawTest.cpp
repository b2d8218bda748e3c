/*
 * Draws small skeletons into a render target and checks single pixels, emitted vertices and the
 * states left behind. A pixel check clears the target, draws, reads it back and compares a few
 * points whose colour tells which slot painted them. Where exact values matter, Emitted gathers
 * the vertices that a draw call adds. The blend switch, the shader, the drawing instance and the
 * draw colour are global, so what a test changes is put back by the test or by TearDown. Pixels
 * and vertex colours read as 0xAABBGGRR, tints as 0xBBGGRR.
 */
#include "base/gamedata/GameData_Container.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Graphics_LoadChunks.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/ShaderDevice.h"
#include "graphics/backend/ShaderProgram.h"
#include "graphics/backend/Shaders.h"
#include "graphics/sprites/SkeletonDraw.h"
#include "tests/graphics/sprites/SkeletonStage.h"
#include "tools/gamedata/GameDataShaders.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
// Green 255 from the additive slot plus blue 255 from the background, with red 0: the sum that
// only additive blending gives.
constexpr uint32_t kCyan = 0xFFFFFF00;

class SkeletonDrawTest : public SkeletonStageFixture<64>
{
protected:
    void SetUp() override
    {
        SkeletonStageFixture<64>::SetUp();
        g_DrawSwitches.skeletonBlendModes = false;
    }
    // Vertices still queued are drawn first, while the shader they were queued under exists. The
    // pending shader is then cleared and applied, so that no freed shader stays current, and only
    // after that are the shaders and their device objects released. The base fixture goes last.
    void TearDown() override
    {
        g_DrawSwitches.skeletonBlendModes = false;
        Graphics::Flush();
        Shader_SetPending(nullptr);
        Shader_Apply();
        Shader_FreeAll();
        Shader_ReleaseDeviceObjects();
        SkeletonStageFixture<64>::TearDown();
    }

    // The target after drawing the stage at (32, 32) with a fresh skeleton.
    std::vector<uint8_t> DrawStage(float angle, uint32_t background = kBlack)
    {
        // Geometry left in the batch would otherwise be drawn after the clear and show up in the
        // result.
        Graphics::Flush();
        Graphics::Clear(background, 1.0f, 0, CLEAR_COLOUR);
        stage->skeleton->DrawWithAnimation(nullptr, nullptr, 0, 32, 32, 1, 1, angle, 0xFFFFFF, 1, nullptr);
        return ReadTarget();
    }

    // Set by the test before it calls DrawStage, which uses it without a null check.
    CSprite* stage = nullptr;
};

// With y pointing down, a counter-clockwise quarter turn takes the offset (12, 0) to (0, -12), so
// the green square moves from (44, 32) to (32, 20). The black checks show that the squares moved
// and were not drawn twice.
TEST_F(SkeletonDrawTest, AngleNinetyTurnsTheSkeletonAQuarterTurnCounterClockwise)
{
    stage = AddStage();
    const auto level = DrawStage(0);
    EXPECT_EQ(Pixel(level, 44, 32), kGreen) << "12 right of the origin";
    EXPECT_EQ(Pixel(level, 20, 32), 0xFFFFFFFFu) << "12 left";
    EXPECT_EQ(Pixel(level, 32, 20), kBlack);
    const auto turned = DrawStage(90);
    EXPECT_EQ(Pixel(turned, 32, 20), kGreen) << "right turns to up";
    EXPECT_EQ(Pixel(turned, 32, 44), 0xFFFFFFFFu) << "left turns to down";
    EXPECT_EQ(Pixel(turned, 44, 32), kBlack);
}

// Slot colours are floats from 0 to 1 and are packed by truncation: 0.5 x 255 = 127.5 becomes 127,
// or 0x7F. A draw emits six vertices for each textured quad, so index 6 is the first vertex of the
// second quad, the one that slot 1 paints at (20, 32).
TEST_F(SkeletonDrawTest, SlotColourPacksIntoTheVertexColour)
{
    stage = AddStage();
    CSkeletonInstance skeleton(*stage->skeleton->data);
    const float orange[4] = {1, 0.5f, 0, 1};
    // The colour goes in before Pose, which therefore must not reset it to the setup colour.
    std::copy(orange, orange + 4, skeleton.skeleton.slots[1].color);
    skeleton.Pose(0, 32, 32, 1, 1, 0, nullptr);
    stage->skeleton->DrawSkeleton(skeleton, 0xFFFFFF, 1, 0, 32, 32); // the page's first use flushes
    const auto vertices = Emitted([&] { stage->skeleton->DrawSkeleton(skeleton, 0xFFFFFF, 1, 0, 32, 32); });
    ASSERT_EQ(vertices.size(), 12u) << "two textured quads; the hidden slot has no texture";
    EXPECT_EQ(vertices[6].colour, 0xFF007FFFu) << "red 255, green 127, blue 0, alpha 255";
    ClearTarget();
    stage->skeleton->DrawSkeleton(skeleton, 0xFFFFFF, 1, 0, 32, 32);
    EXPECT_EQ(Pixel(ReadTarget(), 20, 32), 0xFF007FFFu);
    // The skeleton's colour and alpha multiply in.
    const auto halved = Emitted([&] { stage->skeleton->DrawSkeleton(skeleton, 0x0000FF, 0.5f, 0, 32, 32); });
    // Tint 0x0000FF keeps red alone, so green 127 drops to 0 while red stays 255. Alpha 1 x 0.5
    // packs to 127, the leading 0x7F.
    EXPECT_EQ(halved[6].colour, 0x7F0000FFu);
}

// A blue background tells the two modes apart: replacing leaves green, adding leaves cyan. The
// normal slot must stay white with the switch on, so each slot has to get its own blend state.
TEST_F(SkeletonDrawTest, SlotBlendModesApplyOnlyUnderTheSwitch)
{
    stage = AddStage();
    // Read before the first draw, so that the last check compares with the state the caller had
    // set.
    const uint32_t destination = RenderStateManager::GetRenderState(RS_DESTBLEND);
    EXPECT_EQ(Pixel(DrawStage(0, kBlue), 44, 32), kGreen) << "switch off: the current blend state";
    g_DrawSwitches.skeletonBlendModes = true;
    EXPECT_EQ(Pixel(DrawStage(0, kBlue), 44, 32), kCyan) << "switch on: the additive slot adds";
    EXPECT_EQ(Pixel(DrawStage(0, kBlue), 20, 32), 0xFFFFFFFFu) << "the normal slot";
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_DESTBLEND), destination) << "states put back";
}

// The stage's hidden slot has an attachment but its page has no texture. It has to be skipped
// alone, without ending the loop over the slots.
TEST_F(SkeletonDrawTest, ASlotWithoutTextureDrawsNothingWhileTheOthersDraw)
{
    stage = AddStage();
    const auto target = DrawStage(0);
    EXPECT_EQ(Pixel(target, 32, 44), kBlack) << "the hidden square";
    EXPECT_EQ(Pixel(target, 44, 32), kGreen);
    EXPECT_EQ(Pixel(target, 20, 32), 0xFFFFFFFFu);
}

// A user shader that paints the two-colour tint uniform: each slot shows
// the value sent for it, its dark colour under the draw's tint.
TEST_F(SkeletonDrawTest, TheTintUniformIsEachSlotsDarkColourUnderTheTint)
{
    gamedata::ShaderDesc paint = gamedata::FlashShader();
    paint.pixel->glsl = R"(#version 330 core
layout(std140) uniform PixelConstants
{
    vec4 vr_SpineTintBlackColour;
};
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main()
{
    o_colour = vec4(vr_SpineTintBlackColour.rgb, 1.0);
}
)";
    // Sixteen bytes hold the one vec4 of the block above, so the size has to follow if the block
    // grows.
    paint.pixel->buffers = {{"PixelConstants", 0, 16}};
    paint.pixel->uniforms = {{"vr_SpineTintBlackColour", 0, 0, 16, 0, 4, 1, 0}};
    paint.pixel->samplers = {};
    gamedata::GameDataWriter w;
    gamedata::WriteShaders(w, {paint});
    const std::vector<uint8_t> image = w.Build();
    const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
    // The view and the cursor both point into image, which has to stay alive and unchanged while
    // the chunks are read.
    ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
    for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next()) {
        if (cursor.Tag() == GameData_Tag("SHDR")) {
            ASSERT_TRUE(Shader_LoadChunk(ChunkReader(view, cursor.Tag(), cursor.Data(), cursor.Length())));
        }
    }
    // Also catches a walk that ended without meeting a SHDR chunk, since the loop alone would pass
    // silently.
    ASSERT_NE(Shader_Get(0), nullptr);
    ASSERT_EQ(Shader_Get(0)->errorMessage, nullptr);

    std::string json = kStageJson;
    const std::string tinted = R"("name": "tinted",)";
    // The search text must match the stage's JSON letter for letter: if it is missing, find gives
    // npos and replace throws.
    json.replace(json.find(tinted), tinted.size(), tinted + R"( "dark": "ff40ff",)");
    const int page = Page(16, 8, [](int, int) { return 0xFFFFFFFFu; });
    stage = AddSkeleton(json, kStageAtlas, {page, -1});
    Shader_Set(0);
    ClearTarget();
    // Tint red and green at full, blue 0: the dark magenta turns red.
    stage->skeleton->DrawWithAnimation(nullptr, nullptr, 0, 32, 32, 1, 1, 0, 0x00FFFF, 0.5f, nullptr);
    Graphics::Flush();
    const auto target = ReadTarget();
    float sent[4];
    // The pixels show what each slot was drawn with, while the program's stored copy shows just
    // the value sent last. That copy is needed for the alpha, because the shader writes 1.0 and
    // hides it from the target.
    const int uniform = Shader_GetUniform(Shader_Get(0), "vr_SpineTintBlackColour");
    ASSERT_GE(uniform, 0);
    std::memcpy(sent, ShaderProgram_Get(Shader_Get(0)->program)->uniforms[size_t(uniform)].data, sizeof sent);
    // Dark ff40ff times tint 0x00FFFF keeps red 0xFF and green 0x40 and removes blue. Black at the
    // other square proves that the value was not shared by the whole batch.
    EXPECT_EQ(Pixel(target, 20, 32), 0xFF0040FFu) << "dark (1, 0.25, 1) x tint (1, 1, 0)";
    EXPECT_EQ(Pixel(target, 44, 32), kBlack) << "a slot without dark colour";
    EXPECT_EQ(sent[0], 0.0f) << "the last slots have no dark colour";
    EXPECT_EQ(sent[3], 0.5f) << "the draw's alpha";
}

// Drawing from a script without an instance uses a fresh skeleton at the
// first animation each time; an instance's own skeleton keeps its state,
// drawn by script or by default.
TEST_F(SkeletonDrawTest, TheSpriteDrawPosesTheDrawingInstancesOwnSkeleton)
{
    stage = AddStage();
    CInstance* instance = NewInstance(stage->index, 32, 32);
    CSkeletonInstance* own = instance->GetSkeletonAnimation();
    ASSERT_NE(own, nullptr);
    // Marks the instance's skeleton: a draw that uses it leaves (44, 32) black, and one that uses
    // a fresh skeleton paints it green.
    own->SetSlotAlpha("right", 0);
    g_pCurrentDrawingInstance = instance;
    ClearTarget();
    stage->Draw(0, 32, 32, 1, 1, 0, 0xFFFFFF, 1);
    g_pCurrentDrawingInstance = nullptr;
    const auto withInstance = ReadTarget();
    EXPECT_EQ(Pixel(withInstance, 44, 32), kBlack) << "the instance's slot alpha 0";
    EXPECT_EQ(own->skeleton.x, 32);
    ClearTarget();
    stage->Draw(0, 32, 32, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(ReadTarget(), 44, 32), kGreen) << "a fresh skeleton";
    // An instance without a Draw event, unscaled and unturned, takes the
    // simple default draw: its skeleton is still its own, so that it keeps
    // its animation state and runs at the sprite's speed as with draw_self.
    own->skeleton.x = 0;
    ClearTarget();
    stage->DrawInstanceSimple(instance);
    EXPECT_EQ(Pixel(ReadTarget(), 44, 32), kBlack) << "the default draw: the instance's slot alpha 0";
    EXPECT_EQ(Pixel(ReadTarget(), 20, 32), 0xFFFFFFFFu);
    EXPECT_EQ(own->skeleton.x, 32);
    EXPECT_EQ(g_pCurrentDrawingInstance, nullptr) << "put back after the draw";
}

// The black point inside the polygon rules out both a filled shape and the skeleton itself, whose
// green square would cover it.
TEST_F(SkeletonDrawTest, CollisionOutlinesFollowTheBoundingPolygons)
{
    stage = AddStage();
    GR_Draw_Set_Colour(0x00FF00);
    ClearTarget();
    stage->skeleton->DrawCollision(nullptr, 0, 32, 32, 1, 1, 0, stage);
    const auto target = ReadTarget();
    EXPECT_EQ(Pixel(target, 40, 31), kGreen) << "the left edge of the right polygon";
    EXPECT_EQ(Pixel(target, 44, 32), kBlack) << "inside it";
    // The draw colour is global and would carry over into later tests.
    GR_Draw_Set_Colour(0xFFFFFF);
}
} // namespace

namespace
{
// A mesh square 32 pixels wide, clipped by a 16-pixel square from the slot
// before it.
const std::string kClippedMeshJson = R"({
  "bones": [ {"name": "root"} ],
  "slots": [ {"name": "clip", "bone": "root", "attachment": "clip"},
             {"name": "quad", "bone": "root", "attachment": "quad"} ],
  "skins": { "default": {
      "clip": { "clip": {"type": "clipping", "end": "quad", "vertexCount": 4, "vertices": [-8, -8, 8, -8, 8, 8, -8, 8]} },
      "quad": { "quad": {"type": "mesh", "path": "green", "vertices": [-16, -16, 16, -16, 16, 16, -16, 16],
                         "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 2, 3, 0]} } } },
  "animations": { "idle": {} }
})";

TEST_F(SkeletonDrawTest, MeshesDrawTheirTrianglesAndClippingCutsThem)
{
    // The right half is red so that wrong texture coordinates show. At (44, 32) the mesh has u =
    // 28 / 32 = 0.875, which is column 7 of the eight green ones but would be column 14, red, if
    // the uvs ran over the whole page.
    const int page = Page(16, 8, [](int x, int) { return x < 8 ? kGreen : kRed; });
    CSprite* sprite = AddSkeleton(kClippedMeshJson, kStageAtlas, {page, -1});
    CSkeletonInstance s(*sprite->skeleton->data);
    s.Pose(0, 32, 32, 1, 1, 0, nullptr);
    // Drawn at (32, 32), the mesh covers 16 to 48 on both axes and the clip square 24 to 40. So
    // (36, 36) lies in both, while (44, 32) and (20, 20) lie in the mesh alone.
    ClearTarget();
    sprite->skeleton->DrawSkeleton(s, 0xFFFFFF, 1, 0, 32, 32);
    const auto clipped = ReadTarget();
    EXPECT_EQ(Pixel(clipped, 36, 36), kGreen) << "inside the clip";
    EXPECT_EQ(Pixel(clipped, 44, 32), kBlack) << "outside the clip";
    EXPECT_EQ(Pixel(clipped, 20, 20), kBlack);
    // Without its attachment the clip slot no longer cuts the slots after it, and the same
    // skeleton draws the whole mesh.
    s.SetAttachment("clip", nullptr, false);
    ClearTarget();
    sprite->skeleton->DrawSkeleton(s, 0xFFFFFF, 1, 0, 32, 32);
    const auto whole = ReadTarget();
    EXPECT_EQ(Pixel(whole, 44, 32), kGreen);
    EXPECT_EQ(Pixel(whole, 20, 20), kGreen) << "the mesh's texture stays on the region";
}
} // namespace

namespace
{
// Half a second into the one-second walk is frame 15 of 30.
TEST_F(SkeletonDrawTest, DrawingAtATimePosesTheFrameOfThatTime)
{
    CSprite* hero = AddSkeleton(kSkeletonJson, kSkeletonAtlas, {SolidPage(32, 16, kRed)});
    CSkeletonSprite& s = *hero->skeleton;
    s.DrawAtTime(nullptr, nullptr, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1); // the page's first use flushes
    const auto atTime = Emitted([&] { s.DrawAtTime("walk", nullptr, 0.5f, 20, 20, 1, 1, 0, 0xFFFFFF, 1); });
    const auto atFrame = Emitted([&] { s.DrawWithAnimation("walk", nullptr, 15, 20, 20, 1, 1, 0, 0xFFFFFF, 1, nullptr); });
    ASSERT_EQ(atTime.size(), 12u);
    ASSERT_EQ(atFrame.size(), atTime.size());
    // The tolerance allows for rounding on the two ways to the same pose, 0.5 seconds directly and
    // 15 frames at 30 per second.
    for (size_t i = 0; i < atTime.size(); ++i)
    {
        EXPECT_NEAR(atTime[i].x, atFrame[i].x, 1e-3) << i;
        EXPECT_NEAR(atTime[i].y, atFrame[i].y, 1e-3) << i;
    }
    const auto start = Emitted([&] { s.DrawWithAnimation("walk", nullptr, 0, 20, 20, 1, 1, 0, 0xFFFFFF, 1, nullptr); });
    // Vertices 0 to 5 belong to the torso and 6 to 11 to the arm, in slot order. The arm's parent
    // is not rotated, so its key moves it along the target's x axis.
    EXPECT_NEAR(atTime[6].x - start[6].x, 15, 1e-3) << "the arm moved 15 pixels";
}
} // namespace

namespace
{
// y points down in the kit: a region's top rows stay on top.
TEST_F(SkeletonDrawTest, RegionsKeepTheirImageUpright)
{
    // The left half is green above blue and the right half is white, so a flip in y swaps the two
    // colours and a flip in x shows white.
    const int page = Page(16, 8, [](int x, int y) { return x >= 8 ? 0xFFFFFFFFu : y < 4 ? kGreen : kBlue; });
    stage = AddSkeleton(kStageJson, kStageAtlas, {page, -1});
    const auto target = DrawStage(0);
    EXPECT_EQ(Pixel(target, 44, 29), kGreen);
    EXPECT_EQ(Pixel(target, 44, 34), kBlue);
    const auto turned = DrawStage(90);
    EXPECT_EQ(Pixel(turned, 29, 20), kGreen) << "the top turns to the left";
    EXPECT_EQ(Pixel(turned, 34, 20), kBlue);
}
} // namespace
