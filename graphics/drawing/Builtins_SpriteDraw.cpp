/*
 * Carries out script sprite drawing by turning argument arrays into calls on CSprite. The
 * draw_sprite builtins find the sprite by index, report an error if it is missing or of a kind
 * they cannot draw, and otherwise pass the converted arguments to one of the sprite's draw
 * methods. The stretched, part and tiled pairs each share a helper, with the plain form supplying
 * white and the current alpha. The _Direct functions reach the same drawing with native arguments
 * and no RValue array. Two globals matter here: the current drawing instance, set around draws
 * that belong to an instance, and an optional test observer.
 */
#include "graphics/drawing/Builtins_SpriteDraw.h"

#include "graphics/backend/DrawState.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/TextState.h"
#include "graphics/textures/QuadEmitters.h"
#include "graphics/drawing/DrawingArgs.h"
#include "runtime/code/ArgGetters.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/objects/CInstance.h"
#include "base/test/TestHooks.h"
#include "graphics/sprites/InstanceImageIndex.h"
#include "runtime/objects/RoomQueries.h"

#include <cmath>

namespace
{
using Args = RValue*;

// Short names for the argument converters, since the longest builtin passes fifteen converted
// arguments in one call.
constexpr auto F = DrawArg_Real;
constexpr auto C = DrawArg_Colour;

// Null means that nobody is observing, so both call sites test it first. Only draw_sprite and
// DrawSpriteExt_Direct report to it.
TestSpriteDrawObserver s_spriteDrawObserver = nullptr;

// Self can be null or an object that is not an instance, so the kind is checked before the
// downcast; in both cases the result is null.
CInstance* AsInstance(ZqObjectBase* self)
{
    return self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(self) : nullptr;
}

const CSprite* FindSprite(int32_t index)
{
    const CSprite* sprite = Sprite_Data(index);
    if (sprite == nullptr)
        ReportError("Trying to draw non-existing sprite.");
    return sprite;
}

// Raises the builtin's error for the sprite kinds it cannot draw.
bool Refused(const CSprite& sprite, const char* builtin, bool vectorToo)
{
    // Vector sprites are refused only when the caller asks for it: the part, general and pos
    // builtins do, while stretched and tiled let them through. Skeleton sprites are refused in
    // every case.
    if (vectorToo && sprite.kind == SPRITE_KIND_VECTOR)
    {
        ReportError("%s: not supported for vector sprites", builtin);
        return true;
    }
    if (sprite.kind == SPRITE_KIND_SKELETON)
    {
        ReportError("%s: not supported for skeleton based sprites", builtin);
        return true;
    }
    return false;
}

// A real subimg within the maths epsilon of -1 means self's image index.
double RealSubimg(Args a, int i, ZqObjectBase* self)
{
    // The fraction is kept on both paths: with an image index of 2.7, a subimg of -1 gives 2.7,
    // where IntSubimg would give 2. Other negative values pass through unchanged.
    const double subimg = Arg_GetReal(a, i);
    return std::fabs(subimg + 1.0) < Math_Epsilon ? Instance_GetImageIndex(self) : subimg;
}

// An integer subimg of exactly -1 means self's image index, rounded down.
int32_t IntSubimg(Args a, int i, ZqObjectBase* self)
{
    // Only -1 is special here, so -2 reaches the sprite's draw method as it is.
    const int32_t subimg = Arg_GetInt32(a, i);
    return subimg == -1 ? static_cast<int32_t>(std::floor(Instance_GetImageIndex(self))) : subimg;
}

// Draws with the current drawing instance set to self when the sprite is
// self's own, and puts the previous one back.
void DrawExtAs(CInstance* self, int32_t index, const CSprite& sprite, float subimg, float x, float y, float xscale,
               float yscale, float rot, uint32_t colour, float alpha)
{
    CInstance* const previous = g_pCurrentDrawingInstance;
    // When self is drawing some other sprite, the current instance becomes null for the call, so
    // self is not taken as the owner of that sprite. The saved value goes back afterwards, which
    // keeps nested draws intact.
    g_pCurrentDrawingInstance = self != nullptr && self->m_spriteIndex == index ? self : nullptr;
    sprite.Draw(subimg, x, y, xscale, yscale, rot, colour, alpha);
    g_pCurrentDrawingInstance = previous;
}

// Gives each handler the signature that the table entries expect. The other instance and the
// argument count are left unnamed because no handler here uses them.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase* self, ZqObjectBase*, int, RValue* a)

BUILTIN(F_DrawSelf)
{
    (void)r, (void)a;
    DrawSelf_Direct(AsInstance(self));
}

BUILTIN(F_DrawSprite)
{
    (void)r;
    const int32_t index = Arg_GetInt32(a, 0);
    const float subimg = static_cast<float>(RealSubimg(a, 1, self));
    // The observer is called before the sprite lookup, so it is told of draws whose sprite turns
    // out not to exist. It receives the resolved subimg, not the raw argument.
    if (s_spriteDrawObserver != nullptr)
        s_spriteDrawObserver({index, subimg, F(a, 2), F(a, 3), 1.0f, 1.0f, 0.0f, 0xFFFFFF, GR_Draw_Get_Alpha(),
                              Shader_GetPending() != nullptr});
    if (const CSprite* sprite = FindSprite(index))
        sprite->DrawSimple(subimg, F(a, 2), F(a, 3));
}

BUILTIN(F_DrawSpriteExt)
{
    (void)r;
    const int32_t index = Arg_GetInt32(a, 0);
    // The subimg is resolved only once the sprite is found. The index goes along with the sprite
    // because DrawExtAs compares it with self's m_spriteIndex.
    if (const CSprite* sprite = FindSprite(index))
        DrawExtAs(AsInstance(self), index, *sprite, static_cast<float>(RealSubimg(a, 1, self)), F(a, 2), F(a, 3),
                  F(a, 4), F(a, 5), F(a, 6), C(a, 7), F(a, 8));
}

void Stretched(Args a, ZqObjectBase* self, const char* builtin, uint32_t colour, float alpha)
{
    const CSprite* sprite = FindSprite(Arg_GetInt32(a, 0));
    if (sprite != nullptr && !Refused(*sprite, builtin, false))
        sprite->DrawStretched(IntSubimg(a, 1, self), F(a, 2), F(a, 3), F(a, 4), F(a, 5), colour, alpha);
}

BUILTIN(F_DrawSpriteStretched)
{
    (void)r;
    Stretched(a, self, "draw_sprite_stretched", 0xFFFFFF, GR_Draw_Get_Alpha());
}

BUILTIN(F_DrawSpriteStretchedExt)
{
    (void)r;
    Stretched(a, self, "draw_sprite_stretched_ext", C(a, 6), F(a, 7));
}

void Part(Args a, ZqObjectBase* self, const char* builtin, float xscale, float yscale, uint32_t colour, float alpha)
{
    const CSprite* sprite = FindSprite(Arg_GetInt32(a, 0));
    // The null test has to come first, as Refused takes a reference. Arguments 2 to 7 are common
    // to both part builtins; scale, colour and alpha come from the caller.
    if (sprite != nullptr && !Refused(*sprite, builtin, true))
        sprite->DrawPart(IntSubimg(a, 1, self), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), xscale, yscale,
                         colour, alpha);
}

BUILTIN(F_DrawSpritePart)
{
    (void)r;
    Part(a, self, "draw_sprite_part", 1.0f, 1.0f, 0xFFFFFF, GR_Draw_Get_Alpha());
}

BUILTIN(F_DrawSpritePartExt)
{
    (void)r;
    Part(a, self, "draw_sprite_part_ext", F(a, 8), F(a, 9), C(a, 10), F(a, 11));
}

BUILTIN(F_DrawSpriteGeneral)
{
    (void)r;
    const CSprite* sprite = FindSprite(Arg_GetInt32(a, 0));
    if (sprite == nullptr || Refused(*sprite, "draw_sprite_general", true))
        return;
    sprite->DrawGeneral(IntSubimg(a, 1, self), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), F(a, 9),
                        F(a, 10), C(a, 11), C(a, 12), C(a, 13), C(a, 14), F(a, 15));
}

BUILTIN(F_DrawSpritePos)
{
    (void)r, (void)self;
    const CSprite* sprite = FindSprite(Arg_GetInt32(a, 0));
    if (sprite == nullptr || Refused(*sprite, "draw_sprite_pos", true))
        return;
    const QuadPoint corners[4] = {{F(a, 2), F(a, 3)}, {F(a, 4), F(a, 5)}, {F(a, 6), F(a, 7)}, {F(a, 8), F(a, 9)}};
    // The subimg is passed on as given, so -1 does not stand for self's image index in this
    // builtin.
    sprite->DrawPos(Arg_GetInt32(a, 1), corners, 0xFFFFFFFF, F(a, 10));
}

void Tiled(Args a, ZqObjectBase* self, const char* builtin, float xscale, float yscale, uint32_t colour, float alpha)
{
    const RoomQueries& room = HookTable<RoomQueries>::Current();
    // The room supplies the width and height handed to DrawTiled. With no room the call ends
    // before the sprite lookup, so a bad index raises no error then.
    if (!room.hasRoom())
        return;
    const CSprite* sprite = FindSprite(Arg_GetInt32(a, 0));
    if (sprite == nullptr || Refused(*sprite, builtin, false))
        return;
    sprite->DrawTiled(IntSubimg(a, 1, self), F(a, 2), F(a, 3), xscale, yscale, true, true, 0.0f, 0.0f,
                      static_cast<float>(room.width()), static_cast<float>(room.height()),
                      colour, alpha);
}

BUILTIN(F_DrawSpriteTiled)
{
    (void)r;
    Tiled(a, self, "draw_sprite_tiled", 1.0f, 1.0f, 0xFFFFFF, GR_Draw_Get_Alpha());
}

BUILTIN(F_DrawSpriteTiledExt)
{
    (void)r;
    Tiled(a, self, "draw_sprite_tiled_ext", F(a, 4), F(a, 5), C(a, 6), F(a, 7));
}

#undef BUILTIN

// The number in each row is one more than the highest argument index its handler reads:
// draw_sprite_general reads up to a[15] and has 16. The handlers do not check the count
// themselves, so change both together.
constexpr DrawingBuiltin kSpriteDrawBuiltins[] = {
    {"draw_self", F_DrawSelf, 0},
    {"draw_sprite", F_DrawSprite, 4},
    {"draw_sprite_ext", F_DrawSpriteExt, 9},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8},
    {"draw_sprite_part", F_DrawSpritePart, 8},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16},
    {"draw_sprite_pos", F_DrawSpritePos, 11},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_SpriteDrawTable()
{
    return kSpriteDrawBuiltins;
}

void DrawSelf_Direct(CInstance* self)
{
    // A null self takes the same error path as a sprite index that finds nothing.
    const CSprite* sprite = self != nullptr ? Sprite_Data(self->m_spriteIndex) : nullptr;
    if (sprite == nullptr)
    {
        ReportError("Trying to draw non-existing sprite.");
        return;
    }
    // No index comparison is needed as in DrawExtAs, because the sprite was looked up from self's
    // own m_spriteIndex.
    g_pCurrentDrawingInstance = self;
    sprite->Draw(Instance_GetImageIndex(self), self->m_x, self->m_y, self->m_imageXScale, self->m_imageYScale,
                 self->m_imageAngle, self->m_imageBlend, self->m_imageAlpha);
    g_pCurrentDrawingInstance = nullptr;
}

namespace
{
const CSprite* RenderableSprite(int32_t index)
{
    const CSprite* sprite = Sprite_Data(index);
    if (sprite == nullptr)
        ReportError("Unable to render sprite %d\n", index);
    return sprite;
}

float DirectSubimg(CInstance* self, float subimg)
{
    // Any negative value selects the image index, not just -1, and a given subimg keeps its
    // fraction. An image index of 2.7 gives 2.
    return subimg < 0.0f ? std::trunc(Instance_GetImageIndex(self)) : subimg;
}
} // namespace

void DrawSprite_Direct(CInstance* self, int32_t index, float subimg, float x, float y)
{
    if (const CSprite* sprite = RenderableSprite(index))
        sprite->DrawSimple(DirectSubimg(self, subimg), x, y);
}

void DrawSpriteExt_Direct(CInstance* self, int32_t index, float subimg, float x, float y, float xscale, float yscale,
                          float rot, uint32_t colour, float alpha)
{
    // The observer sees the arguments as the caller passed them, before a negative subimg is
    // resolved and before the colour is masked.
    if (s_spriteDrawObserver != nullptr)
        s_spriteDrawObserver({index, subimg, x, y, xscale, yscale, rot, colour, alpha, Shader_GetPending() != nullptr});
    // The mask keeps the low 24 bits of the colour, so 0xFF00FF00 draws as 0x00FF00; opacity comes
    // from alpha alone.
    if (const CSprite* sprite = RenderableSprite(index))
        DrawExtAs(self, index, *sprite, DirectSubimg(self, subimg), x, y, xscale, yscale, rot, colour & 0xFFFFFF,
                  alpha);
}

void DrawSetFont_Direct(int32_t font)
{
    Text_SetFont(font);
}

void DrawSetHalign_Direct(int32_t alignment)
{
    Text_SetHAlign(alignment);
}

void TestHooks_SetSpriteDrawObserver(TestSpriteDrawObserver observer)
{
    s_spriteDrawObserver = observer;
}

// Parts are not clamped, so an excess carries into the next one: red 300 with green and blue 0
// gives 300, which reads back as red 44 and green 1.
int32_t Colour_FromRGB(int32_t red, int32_t green, int32_t blue)
{
    // Unsigned arithmetic: out-of-range parts wrap instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                                static_cast<uint32_t>(blue) * 65536u);
}
