// Sprites drawn for real: a square render target, solid or patterned
// texture pages made from pixels, and sprites put into the sprite table
// whose frames are page entries (kept by the fixture) or whole pages. A
// variable table is loaded so that script errors are thrown.
#pragma once

#include "base/memory/MemoryManager.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/ViewCulling.h"
#include "graphics/drawing/Builtins_Primitives.h"
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/code/Code_Variable.h"
#include "tests/graphics/backend/DrawingFixture.h"
#include "tests/support/ValueTestSupport.h"

#include <deque>
#include <functional>
#include <span>
#include <vector>

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kYellow = 0xFF00FFFF;
constexpr uint32_t kBlack = 0xFF000000;

template <int Size>
class SpriteDrawFixture : public SizedDrawingFixture<Size>
{
protected:
    void SetUp() override
    {
        SizedDrawingFixture<Size>::SetUp();
        ownsVariables = !Code_Variable_MapExists();
        if (ownsVariables)
            Code_Variable_Init(0, 0, 0);
        Sprite_Init();
        Graphics_SetNoCull(false);
        g_pCurrentDrawingInstance = nullptr;
    }

    void TearDown() override
    {
        Graphics::Flush();
        Sprite_FreeAll();
        Texture_FreeAll();
        if (ownsVariables)
            Code_Variable_Free();
        SizedDrawingFixture<Size>::TearDown();
    }

    // A page of packed 0xAABBGGRR pixels.
    static int Page(int width, int height, const std::function<uint32_t(int, int)>& pixel)
    {
        std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texels[static_cast<size_t>(y * width + x)] = pixel(x, y);
        return Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(texels.data()),
                                        static_cast<uint32_t>(texels.size() * 4));
    }

    static int SolidPage(int width, int height, uint32_t colour)
    {
        return Page(width, height, [colour](int, int) { return colour; });
    }

    // A width x height sprite whose frames are these entries.
    CSprite* AddSprite(int width, int height, int originX, int originY, const std::vector<TexturePageEntry>& frames)
    {
        CSprite* sprite = NewSprite(width, height, originX, originY);
        sprite->pageEntries = static_cast<TexturePageEntry**>(
            MemoryManager::Alloc(sizeof(TexturePageEntry*) * frames.size(), __FILE__, __LINE__, true));
        for (size_t i = 0; i < frames.size(); ++i)
            sprite->pageEntries[i] = &entries.emplace_back(frames[i]);
        sprite->frameCount = static_cast<int32_t>(frames.size());
        return sprite;
    }

    // Frames that are whole pages.
    CSprite* AddPageSprite(int width, int height, int originX, int originY, const std::vector<int32_t>& pages)
    {
        CSprite* sprite = NewSprite(width, height, originX, originY);
        sprite->textures = pages;
        sprite->frameCount = static_cast<int32_t>(pages.size());
        return sprite;
    }

    // An entry covering the whole of a width x height page.
    static TexturePageEntry WholeEntry(int page, int width, int height)
    {
        const auto w = static_cast<int16_t>(width), h = static_cast<int16_t>(height);
        return TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(page)};
    }

    // Four 4 x 4 frames: red, green, blue, yellow.
    CSprite* AddColourFrames(int originX = 0, int originY = 0)
    {
        std::vector<TexturePageEntry> frames;
        for (uint32_t colour : {kRed, kGreen, kBlue, kYellow})
            frames.push_back(WholeEntry(SolidPage(4, 4, colour), 4, 4));
        return AddSprite(4, 4, originX, originY, frames);
    }

    static CNineSliceData* AttachNineSlice(CSprite* sprite, const int32_t (&values)[10])
    {
        auto* settings = new CNineSliceData();
        settings->SetValues(values);
        sprite->SetNineSlice(settings);
        return settings;
    }

    // The vertices that `draw` batched, in a batch of their own.
    template <typename Draw>
    std::vector<Vertex24> Emitted(Draw draw)
    {
        Graphics::Flush();
        draw();
        const int count = Graphics_BatchCount();
        const auto* v = static_cast<const Vertex24*>(
                            Graphics::AllocVerts(Graphics_BatchPrimitive(), Graphics_BatchTexture(), 24, 0)) -
                        count;
        return std::vector<Vertex24>(v, v + count);
    }

    // Clears after drawing what is still batched, so nothing lands later.
    void ClearTarget()
    {
        Graphics::Flush();
        Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR);
    }

    std::deque<TexturePageEntry> entries;
    bool ownsVariables = false;

private:
    static CSprite* NewSprite(int width, int height, int originX, int originY)
    {
        CSprite* sprite = Sprite_Data(Sprite_AddEmpty());
        sprite->width = width;
        sprite->height = height;
        sprite->originX = originX;
        sprite->originY = originY;
        sprite->ComputeCullingRadius();
        return sprite;
    }
};

// Calls a builtin of a drawing table by name.
inline TestValue CallBuiltin(std::span<const DrawingBuiltin> table, const char* name, ZqObjectBase* self,
                             std::initializer_list<TestValue> args)
{
    std::vector<RValue> values;
    for (const TestValue& a : args)
        values.push_back(*a.get());
    TestValue result = Undefined();
    for (const DrawingBuiltin& row : table)
        if (std::string(row.name) == name)
        {
            row.function(*result.get(), self, self, static_cast<int>(values.size()), values.data());
            return result;
        }
    ADD_FAILURE() << "no builtin " << name;
    return result;
}
