/*
 * Adapts script calls to the drawing layer: a builtin here unpacks its argument array, forwards
 * the values to a GR_Draw or colour function and, if it has an answer, writes it to the result as
 * a number. The functions are reached through kTable, which pairs them with script names and
 * argument counts and is handed out by Builtins_PrimitiveTable. Because the bodies do not check
 * how many arguments they were given, the counts in the table are what keeps their indexing in
 * range. A few switches are stored directly in g_DrawSwitches; colour, alpha, circle precision and
 * the primitive being built are kept behind the GR_ calls.
 */
#include "graphics/drawing/Builtins_Primitives.h"

#include "graphics/backend/CircleTable.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Graphics_Startup.h"
#include "graphics/backend/PrimitiveBuilder.h"
#include "graphics/backend/Primitives.h"
#include "graphics/text/ColourConversions.h"
#include "graphics/drawing/DrawingArgs.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ValueConversion.h"

#include <algorithm>

namespace
{
using Args = RValue*;

// Short aliases for the two commonest readers, both called with the argument array and an index.
// They have internal linkage here, so other files can define their own F and C.
constexpr auto F = DrawArg_Real;
constexpr auto C = DrawArg_Colour;

// Builtins that give a number.
void Result(RValue& r, double value)
{
    RValue_FromReal(&r, value);
}

// Gives each builtin the one signature that kTable stores. Self, other and the argument count are
// left unnamed, so a body can use only r and a, and has to trust the table for how many elements a
// holds.
#define BUILTIN(name) void name(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)

// The drawing builtins have no answer: the cast silences the unused warning and r keeps whatever
// the caller put there.
BUILTIN(F_DrawPoint) { (void)r; GR_Draw_Point(F(a, 0), F(a, 1)); }
BUILTIN(F_DrawPointColour) { (void)r; GR_Draw_Point_Colour(F(a, 0), F(a, 1), C(a, 2)); }
BUILTIN(F_DrawLine) { (void)r; GR_Draw_Line(F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
BUILTIN(F_DrawLineColour) { (void)r; GR_Draw_Line_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), C(a, 4), C(a, 5)); }
BUILTIN(F_DrawLineWidth) { (void)r; GR_Draw_Line_Width(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
BUILTIN(F_DrawLineWidthColour)
{
    (void)r;
    GR_Draw_Line_Width_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), C(a, 5), C(a, 6));
}
BUILTIN(F_DrawArrow) { (void)r; GR_Draw_Arrow(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4)); }
BUILTIN(F_DrawRectangle) { (void)r; GR_Draw_Rectangle(F(a, 0), F(a, 1), F(a, 2), F(a, 3), Arg_GetBool(a, 4)); }
BUILTIN(F_DrawRectangleColour)
{
    (void)r;
    GR_Draw_Rectangle_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), C(a, 4), C(a, 5), C(a, 6), C(a, 7), Arg_GetBool(a, 8));
}
// The fixed 10, 10 fills the two places where the _ext form passes arguments 4 and 5, so the flag
// moves down from index 6 to index 4.
BUILTIN(F_DrawRoundRect) { (void)r; GR_Draw_RoundRect(F(a, 0), F(a, 1), F(a, 2), F(a, 3), 10, 10, Arg_GetBool(a, 4)); }
BUILTIN(F_DrawRoundRectExt)
{
    (void)r;
    // This flag is tested as a number above zero rather than through Arg_GetBool: 0.25 counts as
    // true, while 0 and -1 count as false. F_DrawTriangle reads its flag the same way; keep the
    // test if scripts rely on fractions.
    GR_Draw_RoundRect(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), Arg_GetReal(a, 6) > 0);
}
BUILTIN(F_DrawRoundRectColour)
{
    (void)r;
    GR_Draw_RoundRect_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), 10, 10, C(a, 4), C(a, 5), Arg_GetBool(a, 6));
}
BUILTIN(F_DrawRoundRectColourExt)
{
    (void)r;
    // With both radii taken from the arguments, the colours sit at 6 and 7 and the flag at 8, two
    // places later than in the form with fixed radii.
    GR_Draw_RoundRect_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), C(a, 6), C(a, 7), Arg_GetBool(a, 8));
}
BUILTIN(F_DrawCircle) { (void)r; GR_Draw_Circle(F(a, 0), F(a, 1), F(a, 2), Arg_GetBool(a, 3)); }
BUILTIN(F_DrawCircleColour)
{
    (void)r;
    GR_Draw_Circle_Colour(F(a, 0), F(a, 1), F(a, 2), C(a, 3), C(a, 4), Arg_GetBool(a, 5));
}
BUILTIN(F_DrawEllipse) { (void)r; GR_Draw_Ellipse(F(a, 0), F(a, 1), F(a, 2), F(a, 3), Arg_GetBool(a, 4)); }
BUILTIN(F_DrawEllipseColour)
{
    (void)r;
    GR_Draw_Ellipse_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), C(a, 4), C(a, 5), Arg_GetBool(a, 6));
}
BUILTIN(F_DrawTriangle)
{
    (void)r;
    // Uses the same above-zero test as F_DrawRoundRectExt, whereas the coloured triangle below
    // reads its flag with Arg_GetBool.
    GR_Draw_Triangle(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), Arg_GetReal(a, 6) > 0);
}
BUILTIN(F_DrawTriangleColour)
{
    (void)r;
    GR_Draw_Triangle_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), C(a, 6), C(a, 7), C(a, 8),
                            Arg_GetBool(a, 9));
}
BUILTIN(F_DrawButton) { (void)r; GR_Draw_Button(F(a, 0), F(a, 1), F(a, 2), F(a, 3), Arg_GetBool(a, 4)); }
BUILTIN(F_DrawHealthbar)
{
    (void)r;
    // Both end colours are kept in locals because each is used twice: passed on as it is, and
    // merged at 0.5 into the middle colour, which scripts cannot supply themselves.
    const uint32_t minColour = C(a, 6), maxColour = C(a, 7);
    GR_Draw_Healthbar(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), C(a, 5), minColour,
                      Colour_Merge(minColour, maxColour, 0.5f), maxColour, Arg_GetInt32(a, 8), Arg_GetBool(a, 9),
                      Arg_GetBool(a, 10));
}
// Forces the top byte to full, so the clear is opaque whatever the script put there: 0x0000FF
// becomes 0xFF0000FF. The alpha form below passes the alpha as a separate number instead.
BUILTIN(F_DrawClear) { (void)r; GR_Draw_Clear(C(a, 0) | 0xFF000000u); }
BUILTIN(F_DrawClearAlpha) { (void)r; GR_Draw_Clear_Alpha(Arg_GetInt32(a, 0), F(a, 1)); }

// The -1 stands where the textured form passes its texture, and so marks a primitive without one.
// Vertices are added one call at a time after this, until draw_primitive_end finishes the shape.
BUILTIN(F_PrimitiveBegin) { (void)r; GR_Draw_Primitive_Begin(Arg_GetInt32(a, 0), -1); }
// The texture may be a pointer or a plain number, so it is not read with Arg_GetInt32, which could
// not hold a 64-bit pointer.
BUILTIN(F_PrimitiveBeginTexture) { (void)r; GR_Draw_Primitive_Begin(Arg_GetInt32(a, 0), Arg_GetPointerOrNumber(a, 1)); }
BUILTIN(F_Vertex) { (void)r; GR_Draw_Vertex(F(a, 0), F(a, 1)); }
// Colour and alpha are separate arguments here, and the colour is read as a plain integer rather
// than through C. The textured form does the same with its arguments 4 and 5.
BUILTIN(F_VertexColour) { (void)r; GR_Draw_Vertex_Colour(F(a, 0), F(a, 1), Arg_GetInt32(a, 2), F(a, 3)); }
BUILTIN(F_VertexTexture) { (void)r; GR_Draw_Vertex_Texture(F(a, 0), F(a, 1), F(a, 2), F(a, 3)); }
BUILTIN(F_VertexTextureColour)
{
    (void)r;
    GR_Draw_Vertex_Texture_Colour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), Arg_GetInt32(a, 4), F(a, 5));
}
BUILTIN(F_PrimitiveEnd) { (void)r, (void)a; GR_Draw_Primitive_End(); }

BUILTIN(F_SetColour) { (void)r; GR_Draw_Set_Colour(Arg_GetInt32(a, 0)); }
// Drops the top byte so that scripts see only the three colour channels: a stored 0xFF0000FF is
// returned as 255.
BUILTIN(F_GetColour) { (void)a; Result(r, GR_Draw_Get_Colour() & 0xFFFFFF); }
BUILTIN(F_SetAlpha) { (void)r; GR_Draw_Set_Alpha(F(a, 0)); }
BUILTIN(F_GetAlpha) { (void)a; Result(r, GR_Draw_Get_Alpha()); }
BUILTIN(F_SetCirclePrecision) { (void)r; GR_Draw_Set_Circle_Precision(Arg_GetInt32(a, 0)); }
BUILTIN(F_GetCirclePrecision) { (void)a; Result(r, GR_Draw_Get_Circle_Precision()); }
BUILTIN(F_EnableCornerId) { (void)r; g_DrawSwitches.cornerId = Arg_GetBool(a, 0); }
BUILTIN(F_EnableDrawEvent) { (void)r; g_DrawSwitches.drawEvents = Arg_GetBool(a, 0); }
BUILTIN(F_EnableSwfAA) { (void)r; g_DrawSwitches.vectorAntiAlias = Arg_GetBool(a, 0); }
// Limits the level to 0..1 before storing it, so 1.5 is kept as 1 and -0.2 as 0, and the getter
// returns the limited value rather than the one the script passed.
BUILTIN(F_SetSwfAALevel) { (void)r; g_DrawSwitches.vectorAntiAliasLevel = std::clamp(F(a, 0), 0.0f, 1.0f); }
BUILTIN(F_GetSwfAALevel) { (void)a; Result(r, g_DrawSwitches.vectorAntiAliasLevel); }
BUILTIN(F_EnableSkeletonBlendModes)
{
    // Unlike the other switch setters, this one also writes a result, a constant -1 that says
    // nothing about the old or new setting.
    g_DrawSwitches.skeletonBlendModes = Arg_GetBool(a, 0);
    Result(r, -1);
}
BUILTIN(F_GetSkeletonBlendModes) { (void)a; Result(r, g_DrawSwitches.skeletonBlendModes ? 1 : 0); }

BUILTIN(F_ColourGetRed) { Result(r, Colour_GetRed(C(a, 0))); }
BUILTIN(F_ColourGetGreen) { Result(r, Colour_GetGreen(C(a, 0))); }
BUILTIN(F_ColourGetBlue) { Result(r, Colour_GetBlue(C(a, 0))); }
// Hue, saturation and value each convert the whole colour and keep one component, so a script that
// reads all three pays for three conversions.
BUILTIN(F_ColourGetHue) { Result(r, Colour_ToHSV(C(a, 0)).h); }
BUILTIN(F_ColourGetSaturation) { Result(r, Colour_ToHSV(C(a, 0)).s); }
BUILTIN(F_ColourGetValue) { Result(r, Colour_ToHSV(C(a, 0)).v); }
// Red is the lowest byte: (255, 128, 0) gives 255 + 128 * 256 = 33023, and a red of 300 reads back
// as red 44, green 1. The sum is done in 64 bits because a large channel times 65536 would
// overflow 32; the total stays below 2^53, so the double holds it exactly.
BUILTIN(F_MakeColourRGB)
{
    // Unclamped and unmasked: large channels spill into the next one.
    Result(r, static_cast<double>(int64_t{Arg_GetInt32(a, 0)} + int64_t{Arg_GetInt32(a, 1)} * 256 +
                                  int64_t{Arg_GetInt32(a, 2)} * 65536));
}
// The three components are limited by HSV_Clamp before the conversion, in contrast to
// make_colour_rgb, which takes its channels as they come.
BUILTIN(F_MakeColourHSV) { Result(r, HSV_ToColour(HSV_Clamp(F(a, 0), F(a, 1), F(a, 2)))); }
BUILTIN(F_MergeColour) { Result(r, Colour_Merge(C(a, 0), C(a, 1), F(a, 2))); }

#undef BUILTIN

// Each count is one more than the highest index its function reads: F_DrawHealthbar reads up to
// a[10] and is listed with 11. Change both together when adding an argument, and give both
// spellings of a colour builtin the same function and count.
constexpr DrawingBuiltin kTable[] = {
    {"draw_point", F_DrawPoint, 2},
    {"draw_point_colour", F_DrawPointColour, 3},
    {"draw_point_color", F_DrawPointColour, 3},
    {"draw_line", F_DrawLine, 4},
    {"draw_line_colour", F_DrawLineColour, 6},
    {"draw_line_color", F_DrawLineColour, 6},
    {"draw_line_width", F_DrawLineWidth, 5},
    {"draw_line_width_colour", F_DrawLineWidthColour, 7},
    {"draw_line_width_color", F_DrawLineWidthColour, 7},
    {"draw_arrow", F_DrawArrow, 5},
    {"draw_rectangle", F_DrawRectangle, 5},
    {"draw_rectangle_colour", F_DrawRectangleColour, 9},
    {"draw_rectangle_color", F_DrawRectangleColour, 9},
    {"draw_roundrect", F_DrawRoundRect, 5},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 7},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7},
    {"draw_roundrect_colour_ext", F_DrawRoundRectColourExt, 9},
    {"draw_roundrect_color_ext", F_DrawRoundRectColourExt, 9},
    {"draw_circle", F_DrawCircle, 4},
    {"draw_circle_colour", F_DrawCircleColour, 6},
    {"draw_circle_color", F_DrawCircleColour, 6},
    {"draw_ellipse", F_DrawEllipse, 5},
    {"draw_ellipse_colour", F_DrawEllipseColour, 7},
    {"draw_ellipse_color", F_DrawEllipseColour, 7},
    {"draw_triangle", F_DrawTriangle, 7},
    {"draw_triangle_colour", F_DrawTriangleColour, 10},
    {"draw_triangle_color", F_DrawTriangleColour, 10},
    {"draw_button", F_DrawButton, 5},
    {"draw_healthbar", F_DrawHealthbar, 11},
    {"draw_clear", F_DrawClear, 1},
    {"draw_clear_alpha", F_DrawClearAlpha, 2},
    {"draw_primitive_begin", F_PrimitiveBegin, 1},
    {"draw_primitive_begin_texture", F_PrimitiveBeginTexture, 2},
    {"draw_vertex", F_Vertex, 2},
    {"draw_vertex_colour", F_VertexColour, 4},
    {"draw_vertex_color", F_VertexColour, 4},
    {"draw_vertex_texture", F_VertexTexture, 4},
    {"draw_vertex_texture_colour", F_VertexTextureColour, 6},
    {"draw_vertex_texture_color", F_VertexTextureColour, 6},
    {"draw_primitive_end", F_PrimitiveEnd, 0},
    {"draw_set_colour", F_SetColour, 1},
    {"draw_set_color", F_SetColour, 1},
    {"draw_get_colour", F_GetColour, 0},
    {"draw_get_color", F_GetColour, 0},
    {"draw_set_alpha", F_SetAlpha, 1},
    {"draw_get_alpha", F_GetAlpha, 0},
    {"draw_set_circle_precision", F_SetCirclePrecision, 1},
    {"draw_get_circle_precision", F_GetCirclePrecision, 0},
    {"shader_enable_corner_id", F_EnableCornerId, 1},
    {"draw_enable_drawevent", F_EnableDrawEvent, 1},
    {"draw_enable_swf_aa", F_EnableSwfAA, 1},
    {"draw_set_swf_aa_level", F_SetSwfAALevel, 1},
    {"draw_get_swf_aa_level", F_GetSwfAALevel, 0},
    {"draw_enable_skeleton_blendmodes", F_EnableSkeletonBlendModes, 1},
    {"draw_get_enable_skeleton_blendmodes", F_GetSkeletonBlendModes, 0},
    {"colour_get_red", F_ColourGetRed, 1},
    {"color_get_red", F_ColourGetRed, 1},
    {"colour_get_green", F_ColourGetGreen, 1},
    {"color_get_green", F_ColourGetGreen, 1},
    {"colour_get_blue", F_ColourGetBlue, 1},
    {"color_get_blue", F_ColourGetBlue, 1},
    {"colour_get_hue", F_ColourGetHue, 1},
    {"color_get_hue", F_ColourGetHue, 1},
    {"colour_get_saturation", F_ColourGetSaturation, 1},
    {"color_get_saturation", F_ColourGetSaturation, 1},
    {"colour_get_value", F_ColourGetValue, 1},
    {"color_get_value", F_ColourGetValue, 1},
    {"make_colour_rgb", F_MakeColourRGB, 3},
    {"make_color_rgb", F_MakeColourRGB, 3},
    {"make_colour_hsv", F_MakeColourHSV, 3},
    {"make_color_hsv", F_MakeColourHSV, 3},
    {"merge_colour", F_MergeColour, 3},
    {"merge_color", F_MergeColour, 3},
};
} // namespace

// The span points at a constexpr array with static storage, so it stays valid for the whole run
// and callers need not copy it.
std::span<const DrawingBuiltin> Builtins_PrimitiveTable()
{
    return kTable;
}
