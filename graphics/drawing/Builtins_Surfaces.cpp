#include "graphics/drawing/Builtins_Surfaces.h"

#include "base/console/RemoteDebugger.h"
#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/SurfaceDepth.h"
#include "graphics/backend/SurfaceDrawing.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/WindowQueries.h"
#include "graphics/drawing/ValueBuilders.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "graphics/textures/TexturePages.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/RoomQueries.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>

namespace
{
using Args = RValue*;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kGraphicsMarkerCategory = 4;
// The largest side surface_resize accepts; F_SurfaceCreate does not apply it.
constexpr int32_t kMaxResize = 8192;
constexpr const char* kMissingSurface = "Trying to use non-existing surface.";

#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, int argc, RValue* a)

float F(Args a, int i)
{
    return Arg_GetFloat(a, i);
}
int32_t I(Args a, int i)
{
    return Arg_GetInt32(a, i);
}
// Reads a colour as a signed integer and reinterprets the bits, so -1 becomes 0xFFFFFFFF.
uint32_t C(Args a, int i)
{
    return static_cast<uint32_t>(Arg_GetInt32(a, i));
}

// Second-format games whose header leaves the debugger markers on.
void Marker(const char* format, int32_t a, int32_t b = 0, int32_t c = 0)
{
    // A nonzero markerByte switches the markers off. The test comes first so that no text is
    // formatted in vain.
    if (!g_fFormat2 || g_GameHeader.markerByte != 0)
        return;
    char text[128];
    // The text is cut to fit the buffer and still terminated. Formats that use fewer than three
    // numbers are fine, as surplus arguments are ignored.
    std::snprintf(text, sizeof text, format, a, b, c);
    Debug_AddMarker(kGraphicsMarkerCategory, text);
}

// Reports the missing surface itself, so callers only have to stop when it returns false.
bool Exists(int32_t id)
{
    if (GR_Surface_Exists(id))
        return true;
    ReportError("%s", kMissingSurface);
    return false;
}

BUILTIN(F_SurfaceCreate)
{
    // The failure value is set first, so each early return below already leaves -1 for the script.
    RValue_FromReal(&r, -1.0);
    // The format is optional: with two arguments it falls back to 6, and a[2] is not touched.
    const int32_t w = I(a, 0), h = I(a, 1), format = argc > 2 ? I(a, 2) : 6;
    if (w <= 0 || h <= 0)
    {
        ReportError("Can't create a surface with either a width or height with a value less than or equal to zero");
        return;
    }
    if (!GR_Surface_FormatIsSupported(format))
    {
        ReportError("Surface can't be created with format %d\n", format);
        return;
    }
    // A second, separate test: the surface code may know a format that the platform's textures
    // cannot provide.
    if (!Texture_IsFormatSupported(format))
    {
        ReportError("Platform doesn't support surface created with format %d\n", format);
        return;
    }
    const int32_t id = GR_Surface_Create(w, h, -1, format);
    RValue_FromReal(&r, id);
    Marker("Create %ix%i surface (id %i)", w, h, id);
}

BUILTIN(F_SurfaceCreateExt)
{
    (void)argc;
    (void)a;
    ReportError("surface_create_ext() not supported");
    RValue_FromReal(&r, -1.0);
}

BUILTIN(F_SurfaceFormatIsSupported)
{
    (void)argc;
    const int32_t format = I(a, 0);
    // Combines the two format tests of F_SurfaceCreate, so a format that passes here is not
    // refused there for its format.
    RValue_FromBool(&r, GR_Surface_FormatIsSupported(format) && Texture_IsFormatSupported(format));
}

BUILTIN(F_SurfaceGetFormat)
{
    (void)argc;
    RValue_FromReal(&r, GR_Surface_GetFormat(I(a, 0)));
}

BUILTIN(F_SurfaceResize)
{
    (void)argc;
    RValue_FromBool(&r, false);
    const int32_t id = I(a, 0), w = I(a, 1), h = I(a, 2);
    // Both limits are inclusive: 1 and 8192 pass, 0 and 8193 are refused. The application surface
    // must meet them too, because this comes before its branch.
    if (w < 1 || w > kMaxResize || h < 1 || h > kMaxResize)
    {
        ReportError("Invalid surface dimensions");
        return;
    }
    // The application surface is not resized on the spot. Its new size is stored as pending, and
    // true means that the request was taken. This branch also comes before the existence test, so
    // the surface need not exist yet.
    if (id == GR_Surface_GetApplicationSurface())
    {
        GR_Surface_SetPendingAppSurfaceSize(w, h);
        RValue_FromBool(&r, true);
        return;
    }
    if (!GR_Surface_Exists(id))
    {
        ReportError("Surface does not exist");
        return;
    }
    RValue_FromBool(&r, GR_Surface_Resize(id, w, h));
    Marker("Resize surface to %ix%i (id %i)", w, h, id);
}

BUILTIN(F_SurfaceFree)
{
    (void)argc;
    (void)r;
    const int32_t id = I(a, 0);
    // Negative ids are ignored silently, so a script may free a handle that still holds the -1 of
    // a failed create.
    if (id < 0)
        return;
    // A surface that is still set as a target is kept, since freeing it would leave the target
    // stack pointing at a surface that is gone.
    if (GR_Surface_IsInUse(id))
    {
        ReportError("Surface in use via surface_set_target(). It can not be freed until it has been removed from the "
                    "surface stack.");
        return;
    }
    GR_Surface_Free(id, false);
    Marker("Free surface (id %i)", id);
}

BUILTIN(F_SurfaceExists)
{
    (void)argc;
    RValue_FromBool(&r, GR_Surface_Exists(I(a, 0)));
}

BUILTIN(F_SurfaceGetWidth)
{
    (void)argc;
    RValue_FromReal(&r, GR_Surface_GetWidth(I(a, 0)));
}

BUILTIN(F_SurfaceGetHeight)
{
    (void)argc;
    RValue_FromReal(&r, GR_Surface_GetHeight(I(a, 0)));
}

// A pointer-kind value holding the texture page id.
BUILTIN(F_SurfaceGetTexture)
{
    (void)argc;
    r.v64 = GR_Surface_GetTexture(I(a, 0));
    r.kind = VALUE_PTR;
}

BUILTIN(F_SurfaceGetTarget)
{
    (void)argc;
    (void)a;
    RValue_FromReal(&r, GR_Surface_GetTarget());
}

BUILTIN(F_SurfaceGetTargetExt)
{
    (void)argc;
    RValue_FromReal(&r, GR_Surface_GetTargetExt(I(a, 0)));
}

BUILTIN(F_SurfaceSetTarget)
{
    (void)argc;
    // Uses target slot 0. The extended form below takes the slot from argument 0 and the surface
    // from argument 1.
    RValue_FromBool(&r, GR_Surface_SetTarget(0, I(a, 0)));
}

BUILTIN(F_SurfaceSetTargetExt)
{
    (void)argc;
    RValue_FromBool(&r, GR_Surface_SetTarget(I(a, 0), I(a, 1)));
}

BUILTIN(F_SurfaceResetTarget)
{
    (void)argc;
    (void)a;
    RValue_FromBool(&r, GR_Surface_ResetTarget());
}

BUILTIN(F_SurfaceDepthDisable)
{
    (void)argc;
    (void)r;
    // Scripts speak of disabling and the backend of enabling, so the flag is inverted here and
    // again in F_SurfaceGetDepthDisable. A script that sets true reads true back.
    GR_Surface_SetDepthBufferEnabled(!Arg_GetBool(a, 0));
}

BUILTIN(F_SurfaceGetDepthDisable)
{
    (void)argc;
    (void)a;
    RValue_FromBool(&r, !GR_Surface_GetDepthBufferEnabled());
}

BUILTIN(F_DrawSurface)
{
    (void)argc;
    (void)r;
    if (Exists(I(a, 0)))
        GR_Surface_DrawSimple(I(a, 0), F(a, 1), F(a, 2));
}

BUILTIN(F_DrawSurfaceExt)
{
    (void)argc;
    (void)r;
    GR_Surface_DrawExt(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), C(a, 6), F(a, 7));
}

// Nothing for an empty rectangle or a surface of no size.
void DrawStretched(Args a, uint32_t colour, float alpha)
{
    const int32_t id = I(a, 0);
    const float w = F(a, 3), h = F(a, 4);
    // The surface's own size is checked as well as the target size, so nothing is scaled from a
    // width or height of zero.
    if (w <= 0.0f || h <= 0.0f || GR_Surface_GetWidth(id) <= 0 || GR_Surface_GetHeight(id) <= 0)
        return;
    GR_Surface_DrawStretched(id, F(a, 1), F(a, 2), w, h, colour, alpha);
}

BUILTIN(F_DrawSurfaceStretched)
{
    (void)argc;
    (void)r;
    // The plain form draws untinted with the current draw alpha, where the extended form takes
    // both from its arguments.
    DrawStretched(a, kWhite, GR_Draw_Get_Alpha());
}

BUILTIN(F_DrawSurfaceStretchedExt)
{
    (void)argc;
    (void)r;
    DrawStretched(a, C(a, 5), F(a, 6));
}

BUILTIN(F_DrawSurfacePart)
{
    (void)argc;
    (void)r;
    // Scale 1 and white leave the part's size and colours unchanged; only the current draw alpha
    // applies.
    GR_Surface_DrawPart(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), 1.0f, 1.0f, kWhite,
                        GR_Draw_Get_Alpha());
}

BUILTIN(F_DrawSurfacePartExt)
{
    (void)argc;
    (void)r;
    GR_Surface_DrawPart(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), C(a, 9),
                        F(a, 10));
}

BUILTIN(F_DrawSurfaceGeneral)
{
    (void)argc;
    (void)r;
    // The four colours are gathered in argument order from 10 to 13, which leaves the alpha at 14.
    const uint32_t colours[4] = {C(a, 10), C(a, 11), C(a, 12), C(a, 13)};
    GR_Surface_DrawGeneral(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), F(a, 9),
                           colours, F(a, 14));
}

// Tiles over the current room, in both directions.
void DrawTiled(int32_t id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha)
{
    const RoomQueries& room = HookTable<RoomQueries>::Current();
    if (!room.hasRoom())
        return;
    // The area starts at the room's origin and spans its full size, so a 640 by 480 room gives 0,
    // 0, 640, 480, whichever view is being drawn.
    const float area[4] = {0.0f, 0.0f, static_cast<float>(room.width()), static_cast<float>(room.height())};
    GR_Surface_DrawTiled(id, x, y, xScale, yScale, true, true, area, colour, alpha);
}

BUILTIN(F_DrawSurfaceTiled)
{
    (void)argc;
    (void)r;
    DrawTiled(I(a, 0), F(a, 1), F(a, 2), 1.0f, 1.0f, kWhite, GR_Draw_Get_Alpha());
}

BUILTIN(F_DrawSurfaceTiledExt)
{
    (void)argc;
    (void)r;
    DrawTiled(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), C(a, 5), F(a, 6));
}

// One pixel of a texture as a script value; false when it cannot be read.
bool ReadPixelValue(TextureRecord* texture, int32_t x, int32_t y, RValue& r)
{
    // The read returns a newly allocated one-pixel buffer, or null on failure. It must be released
    // after the conversion, whether or not that succeeded.
    uint8_t* pixel = GR_Surface_Read(texture, x, y, 1, 1);
    if (!pixel)
        return false;
    const bool converted = RValue_FromPixel(&r, pixel, texture->format) == 1;
    MemoryManager::Free(pixel);
    if (!converted)
        ReportError("F_SurfaceGetPixelExt trying to get pixel from surface with unsupported format %s",
                    GR_Surface_FormatName(texture->format));
    return converted;
}

// The colour without alpha, or the first three channels.
void DropAlpha(RValue& r)
{
    // Pixel values come in two shapes. An array keeps its first three entries; a number keeps its
    // low 24 bits, so 0xFF102030 becomes 0x102030. Values of another kind are left alone.
    if (RValue_GetKind(&r) == VALUE_ARRAY)
        Array_Resize(r.pArray, 3);
    else if (RValue_GetKind(&r) == VALUE_REAL)
        r.real = static_cast<double>(static_cast<uint32_t>(r.real) & 0xFFFFFFu);
}

bool SurfaceGetPixel(Args a, RValue& r)
{
    RValue_FromReal(&r, 0.0);
    const int32_t id = I(a, 0);
    // The existence test has to run first: it stops the expression before a missing surface's
    // texture record is fetched and read. The 0 set above then stays as the result.
    return Exists(id) && ReadPixelValue(GR_Surface_GetTextureRecord(id), I(a, 1), I(a, 2), r);
}

BUILTIN(F_SurfaceGetPixel)
{
    (void)argc;
    // Alpha is dropped only after a successful read; otherwise the result is left as it is.
    if (SurfaceGetPixel(a, r))
        DropAlpha(r);
}

BUILTIN(F_SurfaceGetPixelExt)
{
    (void)argc;
    SurfaceGetPixel(a, r);
}

// The pixel under a room position in the current view, read from the screen.
bool DrawGetPixel(Args a, RValue& r)
{
    RValue_FromReal(&r, 0.0);
    TextureRecord* screen = g_GraphicsDisplay.screenTexture;
    // Without a screen texture there is nothing to read, and the script gets the 0 set above.
    if (!screen)
        return false;
    const int32_t view = HookTable<RoomQueries>::Current().currentView();
    // The arguments are room coordinates while the texture is addressed in screen pixels, so the
    // position goes through the current view first.
    const WindowPoint p = HookTable<WindowQueries>::Current().roomToScreenInView(view, F(a, 0), F(a, 1));
    return ReadPixelValue(screen, p.x, p.y, r);
}

BUILTIN(F_DrawGetPixel)
{
    (void)argc;
    if (DrawGetPixel(a, r))
        DropAlpha(r);
}

BUILTIN(F_DrawGetPixelExt)
{
    (void)argc;
    DrawGetPixel(a, r);
}

// Reads the rectangle of an rgba8unorm surface and writes it as a PNG file.
void SaveSurface(Args a, int32_t x, int32_t y, int32_t w, int32_t h, const char* caller)
{
    const int32_t id = I(a, 0);
    // Must come before the texture record is fetched, because its format is read straight away.
    if (!Exists(id))
        return;
    TextureRecord* texture = GR_Surface_GetTextureRecord(id);
    // The PNG writer gets the bytes exactly as read, at four per pixel, so any other layout is
    // refused and not converted.
    if (texture->format != kTextureFormatRGBA8)
    {
        ReportError("%s: surface format is %s but must be %s", caller, GR_Surface_FormatName(texture->format),
                    GR_Surface_FormatName(kTextureFormatRGBA8));
        return;
    }
    uint8_t* pixels = GR_Surface_Read(texture, x, y, w, h);
    if (!pixels)
        return;
    write_png_file(Arg_GetString(a, 1), pixels, w, h);
    MemoryManager::Free(pixels);
}

BUILTIN(F_SurfaceSave)
{
    (void)argc;
    (void)r;
    const int32_t id = I(a, 0);
    // The sizes are asked for before SaveSurface checks the id, but they are not used when that
    // check fails.
    SaveSurface(a, 0, 0, GR_Surface_GetWidth(id), GR_Surface_GetHeight(id), "F_SurfaceSave");
}

BUILTIN(F_SurfaceSavePart)
{
    (void)argc;
    (void)r;
    SaveSurface(a, I(a, 2), I(a, 3), I(a, 4), I(a, 5), "F_SurfaceSavePart");
}

BUILTIN(F_SurfaceCopy)
{
    (void)argc;
    (void)r;
    // Copies the whole source by asking for a part that starts at 0, 0 and has the source's full
    // size.
    const int32_t source = I(a, 3);
    GR_Surface_CopyPart(I(a, 0), F(a, 1), F(a, 2), source, 0.0f, 0.0f, static_cast<float>(GR_Surface_GetWidth(source)),
                        static_cast<float>(GR_Surface_GetHeight(source)));
}

BUILTIN(F_SurfaceCopyPart)
{
    (void)argc;
    (void)r;
    GR_Surface_CopyPart(I(a, 0), F(a, 1), F(a, 2), I(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7));
}

// Writes the rectangle of the screen texture as an opaque PNG file.
void SaveScreen(const char* file, int32_t x, int32_t y, int32_t w, int32_t h, const char* caller)
{
    int32_t width = 0, height = 0, format = 0;
    // The request gives size before position. The size of the picture actually read comes back in
    // width and height, and those are used from here on in place of w and h.
    uint8_t* pixels = Graphics_ReadScreenPixels(w, h, x, y, &width, &height, &format);
    if (!pixels)
        return;
    if (format != kTextureFormatRGBA8)
        ReportError("%s trying to save screen from surface with unsupported format %s", caller,
                    GR_Surface_FormatName(format));
    else
    {
        // Starts at the first alpha byte and steps one pixel at a time: a picture of 2 by 1 pixels
        // has 8 bytes, of which 3 and 7 are set. Without this, alpha left by drawing would show as
        // transparency in the file.
        for (size_t i = 3; i < static_cast<size_t>(width) * height * 4; i += 4)
            pixels[i] = 0xFF;
        write_png_file(file, pixels, width, height);
    }
    // Reached by both branches, so the buffer is also freed when the format was refused.
    MemoryManager::Free(pixels);
}

BUILTIN(F_ScreenSave)
{
    (void)argc;
    (void)r;
    const AppSurfaceRect rect = AppSurface_GetPosition();
    // The rectangle is stored as two corners, so the size is their difference: x1 = 100 and x2 =
    // 740 give a width of 640.
    SaveScreen(Arg_GetString(a, 0), rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1, "screen_save()");
}

BUILTIN(F_ScreenSavePart)
{
    (void)argc;
    (void)r;
    int32_t x = I(a, 1), y = I(a, 2), w = I(a, 3), h = I(a, 4);
    // A negative start is cut off the size before being moved to 0: x = -10 with w = 100 becomes x
    // = 0 with w = 90.
    if (x < 0)
    {
        w += x;
        x = 0;
    }
    if (y < 0)
    {
        h += y;
        y = 0;
    }
    // Must follow the shift above, because the room left depends on the final x and y. In a window
    // 80 wide, the 90 from x = 0 becomes 80.
    w = std::min(w, HookTable<WindowQueries>::Current().width() - x);
    h = std::min(h, HookTable<WindowQueries>::Current().height() - y);
    // A rectangle wholly outside the window ends up with a size of zero or less, and no file is
    // written.
    if (w <= 0 || h <= 0)
        return;
    SaveScreen(Arg_GetString(a, 0), x, y, w, h, "screen_save_part()");
}

// surface_create is listed with -1 because its third argument is optional and the function checks
// argc itself. The other rows give a fixed count, on which their functions rely when they index
// the arguments.
const DrawingBuiltin kTable[] = {
    {"surface_create", F_SurfaceCreate, -1},
    {"surface_create_ext", F_SurfaceCreateExt, 3},
    {"surface_format_is_supported", F_SurfaceFormatIsSupported, 1},
    {"surface_get_format", F_SurfaceGetFormat, 1},
    {"surface_resize", F_SurfaceResize, 3},
    {"surface_free", F_SurfaceFree, 1},
    {"surface_exists", F_SurfaceExists, 1},
    {"surface_get_width", F_SurfaceGetWidth, 1},
    {"surface_get_height", F_SurfaceGetHeight, 1},
    {"surface_get_texture", F_SurfaceGetTexture, 1},
    {"surface_get_target", F_SurfaceGetTarget, 0},
    {"surface_get_target_ext", F_SurfaceGetTargetExt, 1},
    {"surface_set_target", F_SurfaceSetTarget, 1},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2},
    {"surface_reset_target", F_SurfaceResetTarget, 0},
    {"surface_depth_disable", F_SurfaceDepthDisable, 1},
    {"surface_get_depth_disable", F_SurfaceGetDepthDisable, 0},
    {"draw_surface", F_DrawSurface, 3},
    {"draw_surface_ext", F_DrawSurfaceExt, 8},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7},
    {"draw_surface_part", F_DrawSurfacePart, 7},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7},
    {"surface_getpixel", F_SurfaceGetPixel, 3},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3},
    {"draw_getpixel", F_DrawGetPixel, 2},
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2},
    {"surface_save", F_SurfaceSave, 2},
    {"surface_save_part", F_SurfaceSavePart, 6},
    {"surface_copy", F_SurfaceCopy, 4},
    {"surface_copy_part", F_SurfaceCopyPart, 8},
    {"screen_save", F_ScreenSave, 1},
    {"screen_save_part", F_ScreenSavePart, 5},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_SurfaceTable()
{
    return kTable;
}
