/*
 * Draws sprites into a 32 x 32 target and checks what comes out. A test puts sprites and instances
 * into the tables, draws through the CSprite methods or through a builtin looked up by name, and
 * then judges the pixels read back, the vertices left in the batch, the reported error or a
 * reference image. Instances refer to sprites by table index, so a sprite has to exist before the
 * instance that shows it. The current room, the epsilon, the culling switch and the world matrix
 * are globals, and a test that changes one puts it back itself.
 */
#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "graphics/textures/QuadEmitters.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/graphics/backend/ReferenceImage.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <cmath>
#include <functional>
#include <string>

namespace
{
class SpriteDrawTest : public SpriteDrawFixture<32>
{
protected:
    // Instances go first: they hold sprite indices, and the base class then frees the sprites, the
    // pages and, if it made it, the variable table.
    void TearDown() override
    {
        Instance_DeleteAll();
        SpriteDrawFixture<32>::TearDown();
    }

    // The instance is entered in the id table and handed out as a plain pointer. Tests must not
    // delete it, since TearDown clears all instances at once.
    CInstance* NewInstance(int32_t sprite, float imageIndex)
    {
        auto* instance = new CInstance(0, 0, nextId++, 0, false);
        Instance_IdTable().Insert(instance->m_id, instance);
        instance->m_spriteIndex = sprite;
        instance->m_imageIndex = imageIndex;
        return instance;
    }

    // The colour drawn at (x + 1, y + 1) after `draw`, on a cleared target.
    template <typename Draw>
    uint32_t ColourAfter(Draw draw, int x = 8, int y = 8)
    {
        // Clearing also flushes, so quads batched by an earlier draw cannot land on the fresh
        // target. The sample lies one pixel inside the corner: a 4 x 4 frame at (8, 8) covers 8 to
        // 11 and is read at (9, 9).
        ClearTarget();
        draw();
        return Pixel(ReadTarget(), x + 1, y + 1);
    }

    // CallBuiltin passes `self` as both self and other. An unknown name is recorded as a test
    // failure and returns undefined.
    TestValue Call(const char* name, ZqObjectBase* self, std::initializer_list<TestValue> args)
    {
        return CallBuiltin(Builtins_SpriteDrawTable(), name, self, args);
    }

    // Ids only have to differ within one test: gtest builds a new fixture object for each test, so
    // counting starts again at 100000.
    int32_t nextId = 100000;
};

// In the order in which AddColourFrames makes its frames, so a frame number is also the index of
// its colour.
const uint32_t kFrameColours[4] = {kRed, kGreen, kBlue, kYellow};

// One frame number given to one of the two float forms; `expected` is the frame after rounding and
// wrapping, used as an index into kFrameColours.
struct FrameCase
{
    bool simple; // DrawSimple (truncation) rather than Draw (floor)
    float frame;
    int expected;
};

// A frame number is first made whole and then wrapped into the four frames. Draw rounds down and
// DrawSimple cuts toward zero, so the two differ only for negative fractions.
TEST_F(SpriteDrawTest, FrameChoiceRoundsDownOrTowardZero)
{
    const CSprite* sprite = AddColourFrames();
    // Draw at -4.5 gives floor -5, which wraps to 3, while DrawSimple at -0.5 gives 0 and stays on
    // the first frame. 9.0 wraps to 1, since 9 = 2 x 4 + 1.
    const FrameCase cases[] = {
        {false, -0.5f, 3}, {false, -1.0f, 3}, {false, 0.99f, 0}, {false, 4.2f, 0}, {false, -4.5f, 3},
        {false, 9.0f, 1},  {true, -0.5f, 0},  {true, -2.0f, 2},  {true, 1.7f, 1},  {true, -1.0f, 3},
        {true, -5.5f, 3},
    };
    for (const FrameCase& c : cases)
    {
        const uint32_t drawn = ColourAfter([&] {
            if (c.simple)
                sprite->DrawSimple(c.frame, 8, 8);
            else
                sprite->Draw(c.frame, 8, 8, 1, 1, 0, 0xFFFFFF, 1);
        });
        EXPECT_EQ(drawn, kFrameColours[c.expected]) << (c.simple ? "DrawSimple " : "Draw ") << c.frame;
    }
    // The integer forms wrap the same way in both directions.
    EXPECT_EQ(ColourAfter([&] { sprite->DrawStretched(-1, 8, 8, 4, 4, 0xFFFFFF, 1); }), kYellow);
    // 6 wraps to 2, the blue frame.
    EXPECT_EQ(ColourAfter([&] { sprite->DrawPart(6, 0, 0, 4, 4, 8, 8, 1, 1, 0xFFFFFF, 1); }), kBlue);

    // A row of the frames around -0.5 as the two rules pick them.
    ClearTarget();
    // The upper row should read blue, yellow, yellow, red, red, green and the lower one yellow,
    // yellow, red, red, red, green: only -1.5 and -0.5 differ.
    const float frames[] = {-1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        // Steps of 5 leave a black column between the 4-pixel frames, and the last one ends at x
        // 28, inside the target.
        sprite->Draw(frames[i], float(i * 5), 4, 1, 1, 0, 0xFFFFFF, 1);
        sprite->DrawSimple(frames[i], float(i * 5), 12);
    }
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "sprites/frames.png");
}

// A subimage of -1 stands for the calling instance's own image index, but each family of builtins
// decides differently what counts as -1.
TEST_F(SpriteDrawTest, DrawSpriteSubimgMinusOneMeansSelfsImageIndex)
{
    const CSprite* sprite = AddColourFrames();
    // With 1.6 the substituted frame is 1, green, which cannot be mistaken for the last frame,
    // yellow, that a plain -1 wraps to.
    CInstance* self = NewInstance(sprite->index, 1.6f);
    const double keepEpsilon = Math_Epsilon;
    // Pinned so that -1.000001, off by a millionth, counts as -1 while -1.1 does not. The value is
    // global and is put back below, before the integer forms run.
    Math_Epsilon = 0.00001;
    const auto draw = [&](double subimg) {
        return ColourAfter([&] { Call("draw_sprite", self, {Num(sprite->index), Num(subimg), Num(8), Num(8)}); });
    };
    EXPECT_EQ(draw(-1.0), kGreen);      // 1.6 truncated
    EXPECT_EQ(draw(-1.000001), kGreen); // within the epsilon
    EXPECT_EQ(draw(-2.0), kBlue);       // frame count minus 2
    EXPECT_EQ(draw(-1.1), kYellow);     // truncated to -1: the last frame
    Math_Epsilon = keepEpsilon;

    // Integer forms take -1 as floor(image index) and other negatives as frames.
    const auto stretched = [&](double subimg) {
        // The target rectangle is 4 x 4, the frame's own size, so ColourAfter's usual sample point
        // lies inside it.
        return ColourAfter([&] {
            Call("draw_sprite_stretched", self, {Num(sprite->index), Num(subimg), Num(8), Num(8), Num(4), Num(4)});
        });
    };
    EXPECT_EQ(stretched(-1), kGreen);
    EXPECT_EQ(stretched(-2), kBlue);
    // draw_sprite_pos never substitutes.
    EXPECT_EQ(ColourAfter([&] {
                  // The corners run top left, top right, bottom right, bottom left, with the alpha
                  // last. The last frame, yellow, shows that the instance's frame 1 was not put in
                  // place of -1.
                  Call("draw_sprite_pos", self,
                       {Num(sprite->index), Num(-1), Num(8), Num(8), Num(12), Num(8), Num(12), Num(12), Num(8), Num(12),
                        Num(1)});
              }),
              kYellow);
}

// The instance supplies frame, position, scale and tint. A 4 x 4 sprite with origin (2, 2) scaled
// by 2 at (10, 10) covers pixels 6 to 13 in both directions.
TEST_F(SpriteDrawTest, DrawSelfAndDefaultDrawUseTheInstance)
{
    const CSprite* sprite = AddColourFrames(2, 2);
    CInstance* self = NewInstance(sprite->index, 2.0f);
    self->m_x = 10;
    self->m_y = 10;
    self->m_imageXScale = 2;
    self->m_imageYScale = 2;
    self->m_imageBlend = 0x00FF00; // green tint: blue frame turns black
    ClearTarget();
    Call("draw_self", self, {});
    std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 6, 6), kBlack);
    // SetUp left this null, and the builtin must leave it so once it has drawn.
    EXPECT_EQ(g_pCurrentDrawingInstance, nullptr);

    self->m_imageBlend = 0xFFFFFF;
    self->m_imageIndex = -0.5f; // the default draw truncates: frame 0
    ClearTarget();
    sprite->DrawInstance(self);
    rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 6, 6), kRed);  // (10 - 2 x 2, 10 - 2 x 2)
    EXPECT_EQ(Pixel(rgba, 13, 13), kRed);
    EXPECT_EQ(Pixel(rgba, 14, 14), kBlack);
    // ColourAfter samples at (8, 8) here. That point lies inside the square with or without the
    // instance's scale, so the check concerns the frame and not the size.
    EXPECT_EQ(ColourAfter([&] { sprite->DrawInstanceSimple(self); }, 7, 7), kRed);

    // The table holds a single sprite, so index 99 names none and the builtin reports an error
    // instead of drawing.
    self->m_spriteIndex = 99;
    EXPECT_EQ(ReportedError([&] { Call("draw_self", self, {}); }), "Trying to draw non-existing sprite.");
}

// Three transforms end up on one target and are compared as a whole with a reference; the first is
// also checked pixel by pixel before the others are added.
TEST_F(SpriteDrawTest, RotationAndScaleTurnAboutTheOrigin)
{
    // 8 x 4: left half red, right half green, origin (2, 2).
    const int page = Page(8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
    const CSprite* sprite = AddSprite(8, 4, 2, 2, {WholeEntry(page, 8, 4)});
    ClearTarget();
    // One frame column becomes two pixels of height. With origin column 2 at y 16 the frame
    // reaches from y 20 up to y 4, and red changes to green at column 4, which is y 12.
    sprite->Draw(0, 16, 16, 2, 1, 90, 0xFFFFFF, 1); // turned counter-clockwise: the frame points up
    std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 16, 15), kRed);   // just above the origin: x 2..4 of the frame
    EXPECT_EQ(Pixel(rgba, 16, 5), kGreen);  // 11 pixels up: x 7.5 of the frame
    EXPECT_EQ(Pixel(rgba, 16, 17), kRed);   // x 0..2 lie below the origin
    EXPECT_EQ(Pixel(rgba, 16, 21), kBlack); // past the frame's left edge
    // The negative scale mirrors about the origin: the frame's 6 columns right of it now lie to
    // the left, so the quad spans x 2 to 10 and y 22 to 30, blended at half alpha.
    sprite->Draw(0, 8, 26, -1, 2, 0, 0xFFFFFF, 0.5f);
    sprite->Draw(0, 24, 26, 1, 1, 45, 0xFFFFFF, 1);
    ExpectMatchesReference(ReadTarget(), kSize, kSize, "sprites/rotated.png");
}

// The first three forms fill separate areas of one target so that a single reference image can
// cover them; the tiled form gets a cleared target of its own.
TEST_F(SpriteDrawTest, PartGeneralPosAndTiledForms)
{
    // 8 x 8: red left half, green right half, a blue bottom row.
    const int page = Page(8, 8, [](int x, int y) { return y == 7 ? kBlue : x < 4 ? kRed : kGreen; });
    // The origin is not zero on purpose: a form that applied it would shift its picture by 4
    // pixels per unit of scale, and the corner checks below would fail.
    CSprite* sprite = AddSprite(8, 8, 4, 4, {WholeEntry(page, 8, 8)});
    CInstance* self = NewInstance(sprite->index, 0);
    ClearTarget();
    // The right half only, doubled, at (0, 0).
    Call("draw_sprite_part_ext", self,
         {Num(sprite->index), Num(0), Num(4), Num(0), Num(4), Num(8), Num(0), Num(0), Num(2), Num(2), Num(0xFFFFFF),
          Num(1)});
    // Corner colours: white top-left, black elsewhere.
    Call("draw_sprite_general", self,
         {Num(sprite->index), Num(0), Num(0), Num(0), Num(8), Num(8), Num(16), Num(0), Num(2), Num(2), Num(0),
          Num(0xFFFFFF), Num(0), Num(0), Num(0), Num(1)});
    // Stretched over a quadrilateral.
    Call("draw_sprite_pos", self,
         {Num(sprite->index), Num(0), Num(2), Num(18), Num(12), Num(18), Num(14), Num(30), Num(0), Num(30), Num(1)});
    // The part form covers (0, 0) to (8, 16), so (3, 15) falls in frame row 7, the blue one, and x
    // 8 is already background. The general form begins only at x 16.
    std::vector<uint8_t> rgba = ReadTarget();
    EXPECT_EQ(Pixel(rgba, 0, 0), kGreen);
    EXPECT_EQ(Pixel(rgba, 7, 0), kGreen);
    EXPECT_EQ(Pixel(rgba, 8, 0), kBlack);
    EXPECT_EQ(Pixel(rgba, 3, 15), kBlue);
    ExpectMatchesReference(rgba, kSize, kSize, "sprites/part_general_pos.png");

    // Tiled over the room from (3, 3), the origin left out: every 8 pixels the same picture.
    Run_CurrentRoom = new CRoom;
    // The tiled builtins cover the current room and do nothing without one, so the room is given
    // the size of the target.
    Run_CurrentRoom->m_width = 32;
    Run_CurrentRoom->m_height = 32;
    ClearTarget();
    Call("draw_sprite_tiled", self, {Num(sprite->index), Num(0), Num(3), Num(3)});
    rgba = ReadTarget();
    // Removed before the pixel loop, because a failing ASSERT there returns from the test at once
    // and would leave the global set.
    delete Run_CurrentRoom;
    Run_CurrentRoom = nullptr;
    // Stopping at 24 keeps the partner pixel, 8 further right and down, inside the 32 x 32 target.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(Pixel(rgba, x, y), Pixel(rgba, x + 8, y + 8)) << x << ", " << y;
    EXPECT_EQ(Pixel(rgba, 0, 0), kGreen); // tiles start at -5 and 3: x 0 is column 5
    // The tile covering x 6 starts at 3, and 6 - 3 = 3 is still in the red half.
    EXPECT_EQ(Pixel(rgba, 6, 0), kRed);   // column 3
    EXPECT_EQ(Pixel(rgba, 0, 2), kBlue);  // the last row of the tile starting at -5
}

// Quads that share a page and the draw state are gathered in one batch, even when they come from
// different sprites.
TEST_F(SpriteDrawTest, InstancesOfOnePageGoOutInOneDrawCall)
{
    const int page = SolidPage(8, 8, kRed);
    // Two sprites cut from the same page.
    CSprite* left = AddSprite(4, 8, 0, 0, {TexturePageEntry{0, 0, 4, 8, 0, 0, 4, 8, 4, 8, int16_t(page)}});
    // The entry starts at x 4 of the page, so the two sprites differ in their texture coordinates
    // but not in their texture.
    CSprite* right = AddSprite(4, 8, 0, 0, {TexturePageEntry{4, 0, 4, 8, 0, 0, 4, 8, 4, 8, int16_t(page)}});
    std::vector<CInstance*> instances;
    for (int i = 0; i < 200; ++i)
    {
        // Alternating the sprites makes each neighbouring pair of quads cross from one sprite to
        // the other, where a break by sprite would show.
        CInstance* instance = NewInstance((i % 2 ? right : left)->index, 0);
        // 28 instances fill a row and rows are 4 pixels apart, so positions stay within x 27 and y
        // 28. Each instance touches the view, and culling drops none.
        instance->m_x = float(i % 28);
        instance->m_y = float(i / 28 * 4);
        instances.push_back(instance);
    }
    // The flush belongs to the pass: it sends the batch, so the draw count is complete when the
    // lambda returns.
    const auto drawAll = [&] {
        for (CInstance* instance : instances)
            Sprite_Data(instance->m_spriteIndex)->DrawInstance(instance);
        Graphics::Flush();
    };
    // The batch block grows on each overflow until a whole pass fits.
    for (int pass = 0; pass < 4; ++pass)
        drawAll();
    // The counter is reset after the warm-up passes, whose extra draw calls come from a batch
    // block that was still too small.
    Graphics_ResetDrawCount();
    drawAll();
    EXPECT_EQ(Graphics_GetDrawCount(), 1u);
}

TEST_F(SpriteDrawTest, OnlyTheFullDrawsAreCulled)
{
    CSprite* sprite = AddColourFrames();
    const QuadPoint far[4] = {{1000, 1000}, {1004, 1000}, {1004, 1004}, {1000, 1004}};
    constexpr uint32_t white = 0xFFFFFF;
    EXPECT_TRUE(Emitted([&] { sprite->Draw(0, 1000, 1000, 1, 1, 0, 0xFFFFFF, 1); }).empty());
    EXPECT_TRUE(Emitted([&] { sprite->DrawSimple(0, -100, 8); }).empty());
    EXPECT_TRUE(Emitted([&] { sprite->DrawGeneral(0, 0, 0, 4, 4, 1000, 8, 1, 1, 0, white, white, white, white, 1); }).empty());
    // Scaled up, the sphere reaches back into the view.
    EXPECT_EQ(Emitted([&] { sprite->Draw(0, 40, 8, 4, 4, 0, 0xFFFFFF, 1); }).size(), 6u);
    // Six vertices are one quad as two triangles. These three forms batch it even at (1000, 1000),
    // far outside the target.
    EXPECT_EQ(Emitted([&] { sprite->DrawStretched(0, 1000, 1000, 4, 4, 0xFFFFFF, 1); }).size(), 6u);
    EXPECT_EQ(Emitted([&] { sprite->DrawPart(0, 0, 0, 4, 4, 1000, 1000, 1, 1, 0xFFFFFF, 1); }).size(), 6u);
    EXPECT_EQ(Emitted([&] { sprite->DrawPos(0, far, 0xFFFFFF, 1); }).size(), 6u);
    // With culling off, the same two calls that emitted nothing above must emit their quad.
    Graphics_SetNoCull(true);
    EXPECT_EQ(Emitted([&] { sprite->Draw(0, 1000, 1000, 1, 1, 0, 0xFFFFFF, 1); }).size(), 6u);
    EXPECT_EQ(Emitted([&] { sprite->DrawGeneral(0, 0, 0, 4, 4, 1000, 8, 1, 1, 0, white, white, white, white, 1); }).size(), 6u);
    Graphics_SetNoCull(false);
    // A world matrix that moves the sprite into the view keeps it.
    float world[16];
    Matrix_Identity(world);
    // Elements 12 and 13 hold the x and y translation, which brings (1000, 1000) to (10, 10). The
    // sprite is kept only if the test uses the transformed position.
    world[12] = -990;
    world[13] = -990;
    Graphics::SetMatrix(MATRIX_WORLD, world);
    EXPECT_EQ(Emitted([&] { sprite->Draw(0, 1000, 1000, 1, 1, 0, 0xFFFFFF, 1); }).size(), 6u);
    // The matrix is graphics state and not part of the sprite, so identity is put back for later
    // drawing.
    Matrix_Identity(world);
    Graphics::SetMatrix(MATRIX_WORLD, world);
}

// For a sprite with a sequence a negative frame means nothing to show; without one the same number
// wraps to the last frame.
TEST_F(SpriteDrawTest, SpritesPlayedBySequencesDrawNothingAtNegativeFrames)
{
    CSprite* sprite = AddColourFrames();
    // The image index of -1 is for the instance form at the end, which wraps it even while a
    // sequence is set.
    CInstance* self = NewInstance(sprite->index, -1);
    constexpr uint32_t white = 0xFFFFFF;
    const QuadPoint corners[4] = {{8, 8}, {12, 8}, {12, 12}, {8, 12}};
    // The forms take different arguments, so each is wrapped to need only the frame number, and
    // one loop can put them through the same three checks.
    const struct
    {
        const char* form;
        std::function<void(int)> draw;
    } forms[] = {
        {"Draw", [&](int f) { sprite->Draw(float(f), 8, 8, 1, 1, 0, white, 1); }},
        {"DrawSimple", [&](int f) { sprite->DrawSimple(float(f), 8, 8); }},
        {"DrawStretched", [&](int f) { sprite->DrawStretched(f, 8, 8, 4, 4, white, 1); }},
        {"DrawPart", [&](int f) { sprite->DrawPart(f, 0, 0, 4, 4, 8, 8, 1, 1, white, 1); }},
        {"DrawGeneral",
         [&](int f) { sprite->DrawGeneral(f, 0, 0, 4, 4, 8, 8, 1, 1, 0, white, white, white, white, 1); }},
        {"DrawPos", [&](int f) { sprite->DrawPos(f, corners, white, 1); }},
        {"DrawTiled", [&](int f) { sprite->DrawTiled(f, 8, 8, 1, 1, false, false, 0, 0, 32, 32, white, 1); }},
    };
    // Drawing only asks whether a sequence plays the sprite.
    alignas(8) static char sequence[8];
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        // The pointer is only compared with null and never followed, so a static buffer can stand
        // for the sequence. It is set again in each round because the round ends by clearing it.
        sprite->sequence = reinterpret_cast<CSequence*>(sequence);
        EXPECT_TRUE(Emitted([&] { form.draw(-1); }).empty());
        // One quad is right even for DrawTiled, because both of its tiling flags are false.
        EXPECT_EQ(Emitted([&] { form.draw(0); }).size(), 6u);
        sprite->sequence = nullptr;
        EXPECT_EQ(Emitted([&] { form.draw(-1); }).size(), 6u) << "the last frame without a sequence";
    }
    sprite->sequence = reinterpret_cast<CSequence*>(sequence);
    EXPECT_EQ(Emitted([&] { sprite->DrawInstance(self); }).size(), 6u) << "the instance form has no such test";
    // Cleared before TearDown frees the sprite, since the pointer does not lead to a real
    // CSequence.
    sprite->sequence = nullptr;
}

// A sprite without page entries names whole pages in `textures`. Frames wrap as usual, so
// DrawSimple with frame 2 of 2 draws frame 0, red.
TEST_F(SpriteDrawTest, WholePageFramesDrawAndMissingPagesArePrinted)
{
    const int red = SolidPage(4, 4, kRed), green = SolidPage(4, 4, kGreen);
    CSprite* sprite = AddPageSprite(4, 4, 0, 0, {red, green});
    EXPECT_EQ(ColourAfter([&] { sprite->Draw(1, 8, 8, 1, 1, 0, 0xFFFFFF, 1); }), kGreen);
    EXPECT_EQ(ColourAfter([&] { sprite->DrawSimple(2, 8, 8); }), kRed);
    EXPECT_EQ(ColourAfter([&] { sprite->DrawPart(1, 0, 0, 4, 4, 8, 8, 1, 1, 0xFFFFFF, 1); }), kGreen);
    EXPECT_TRUE(Emitted([&] {
                    const QuadPoint corners[4] = {{8, 8}, {12, 8}, {12, 12}, {8, 12}};
                    sprite->DrawPos(0, corners, 0xFFFFFF, 1);
                }).empty()); // whole-page frames have no corners to place

    // No page has this number. Such a frame is reported on the console and skipped, not thrown as
    // a script error.
    sprite->textures[1] = 5000;
    // Emptied so that the comparison below sees just the three messages, in the order of the
    // calls. Each form words its message differently.
    console.text.clear();
    sprite->Draw(1, 8, 8, 1, 1, 0, 0xFFFFFF, 1);
    sprite->DrawSimple(1, 8, 8);
    sprite->DrawStretched(1, 8, 8, 4, 4, 0xFFFFFF, 1);
    EXPECT_EQ(console.text, "Error attempting to draw sprite __newsprite0\n"
                            "Error attempting to draw sprite (6) __newsprite0\n"
                            "Error attempting to draw sprite (11) __newsprite0\n");
}

// The builtins check the sprite before drawing: a missing index gives one common text, while a
// kind that a form cannot draw gives a text that starts with the builtin's name.
TEST_F(SpriteDrawTest, BuiltinsRefuseMissingSpritesAndKindsTheyCannotDraw)
{
    CSprite* vector = AddColourFrames();
    // The kind is changed on ordinary bitmap sprites, which is enough here because the refusal
    // depends on the kind alone.
    vector->kind = SPRITE_KIND_VECTOR;
    CSprite* skeleton = AddColourFrames();
    skeleton->kind = SPRITE_KIND_SKELETON;
    // Fills up to the required argument count with ones; the refusals under test depend only on
    // the first argument, the sprite.
    const auto args = [](int32_t sprite, int count) {
        std::vector<TestValue> values{Num(sprite)};
        for (int i = 1; i < count; ++i)
            values.push_back(Num(1));
        return values;
    };
    const auto error = [&](const char* name, int32_t sprite, int count) {
        const std::vector<TestValue> values = args(sprite, count);
        return ReportedError([&] {
            std::vector<RValue> raw;
            for (const TestValue& v : values)
                raw.push_back(*v.get());
            for (const DrawingBuiltin& row : Builtins_SpriteDrawTable())
                if (std::string(row.name) == name)
                {
                    RValue result{};
                    row.function(result, nullptr, nullptr, count, raw.data());
                }
        });
    };
    // The tiled forms need a room to get as far as their checks; without it the skeleton case
    // below would report nothing.
    Run_CurrentRoom = new CRoom;
    EXPECT_EQ(error("draw_sprite", 77, 4), "Trying to draw non-existing sprite.");
    EXPECT_EQ(error("draw_sprite_pos", -1, 11), "Trying to draw non-existing sprite.");
    EXPECT_EQ(error("draw_sprite_general", vector->index, 16), "draw_sprite_general: not supported for vector sprites");
    EXPECT_EQ(error("draw_sprite_part", skeleton->index, 8), "draw_sprite_part: not supported for skeleton based sprites");
    EXPECT_EQ(error("draw_sprite_part_ext", vector->index, 12), "draw_sprite_part_ext: not supported for vector sprites");
    EXPECT_EQ(error("draw_sprite_pos", skeleton->index, 11), "draw_sprite_pos: not supported for skeleton based sprites");
    EXPECT_EQ(error("draw_sprite_stretched", vector->index, 6), ""); // vector frames may be stretched
    EXPECT_EQ(error("draw_sprite_stretched_ext", skeleton->index, 8),
              "draw_sprite_stretched_ext: not supported for skeleton based sprites");
    EXPECT_EQ(error("draw_sprite_tiled", skeleton->index, 4),
              "draw_sprite_tiled: not supported for skeleton based sprites");
    delete Run_CurrentRoom;
    Run_CurrentRoom = nullptr;
    // Without a room the tiled forms do nothing at all.
    EXPECT_EQ(error("draw_sprite_tiled_ext", 77, 8), "");

    for (const DrawingBuiltin& row : Builtins_SpriteDrawTable())
        EXPECT_GE(row.argumentCount, 0) << row.name;
    // Eleven are the builtins that the tests here call by name; a new row needs this number
    // raised.
    EXPECT_EQ(Builtins_SpriteDrawTable().size(), 11u);
    // The direct entry has a text of its own, with the index and a line break, and works without
    // an instance.
    EXPECT_EQ(ReportedError([&] { DrawSprite_Direct(nullptr, 42, 0, 0, 0); }), "Unable to render sprite 42\n");
    // Red sits in the lowest byte: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(Colour_FromRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
}

// Whichever sprite is drawn, the global drawing instance must hold its former value afterwards.
TEST_F(SpriteDrawTest, DrawSpriteExtSetsTheDrawingInstanceOnlyForSelfsSprite)
{
    const CSprite* own = AddColourFrames();
    const CSprite* other = AddColourFrames();
    // Image index 0 matters for the last check: there -1 is replaced by it and gives red, where
    // plain wrapping would give yellow.
    CInstance* self = NewInstance(own->index, 0);
    CInstance* outer = NewInstance(other->index, 0);
    // Something other than null, so that putting the old value back can be told from merely
    // clearing it.
    g_pCurrentDrawingInstance = outer;
    EXPECT_EQ(ColourAfter([&] {
                  Call("draw_sprite_ext", self,
                       {Num(own->index), Num(2), Num(8), Num(8), Num(1), Num(1), Num(0), Num(0xFFFFFF), Num(1)});
              }),
              kBlue);
    EXPECT_EQ(g_pCurrentDrawingInstance, outer); // put back
    // The direct entry masks the colour to 24 bits: an alpha byte in it changes nothing.
    EXPECT_EQ(ColourAfter([&] { DrawSpriteExt_Direct(self, other->index, -1, 8, 8, 1, 1, 0, 0x12FFFFFF, 1); }), kRed);
}

// These forms cannot honour nine-slice settings and report an error, all with the same text, while
// the settings are enabled.
TEST_F(SpriteDrawTest, NineSliceSpritesAreRefusedByPartGeneralPosAndTiled)
{
    CSprite* sprite = AddColourFrames();
    // The sprite takes over the settings object, which is reached below as sprite->nineSlice to
    // switch it off.
    AttachNineSlice(sprite, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0});
    constexpr uint32_t white = 0xFFFFFF;
    const QuadPoint corners[4] = {{8, 8}, {12, 8}, {12, 12}, {8, 12}};
    const std::string refused = "This function can't be used to draw sprites that have nine-slice drawing enabled";
    EXPECT_EQ(ReportedError([&] { sprite->DrawPart(0, 0, 0, 4, 4, 8, 8, 1, 1, 0xFFFFFF, 1); }), refused);
    EXPECT_EQ(ReportedError([&] { sprite->DrawGeneral(0, 0, 0, 4, 4, 8, 8, 1, 1, 0, white, white, white, white, 1); }), refused);
    EXPECT_EQ(ReportedError([&] { sprite->DrawPos(0, corners, 0xFFFFFF, 1); }), refused);
    EXPECT_EQ(ReportedError([&] { sprite->DrawTiled(0, 8, 8, 1, 1, true, true, 0, 0, 32, 32, 0xFFFFFF, 1); }),
              refused);
    // Switched off, the settings are ignored.
    sprite->nineSlice->enabled = false;
    // An empty text means that no error was thrown: the enabled flag decides, not the mere
    // presence of settings.
    EXPECT_EQ(ReportedError([&] { sprite->DrawPart(0, 0, 0, 4, 4, 8, 8, 1, 1, 0xFFFFFF, 1); }), "");
}
} // namespace
