// Untextured shapes in the draw colour and alpha: points, lines, wide lines,
// arrows, rectangles, round rectangles, ellipses, triangles, buttons and
// health bars. Each becomes vertices in the batch, drawn with the white
// texture so the textured shaders serve them too.
#pragma once

#include <cstdint>

// Clears with the given alpha rather than the current draw alpha.
void GR_Draw_Clear_Alpha(int32_t colour, float alpha);
void GR_Draw_Point(float x, float y);
void GR_Draw_Point_Colour(float x, float y, uint32_t colour);
void GR_Draw_Line(float x1, float y1, float x2, float y2);
void GR_Draw_Line_Colour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
// Draws nothing when both ends coincide.
void GR_Draw_Line_Width(float x1, float y1, float x2, float y2, float width);
void GR_Draw_Line_Width_Colour(float x1, float y1, float x2, float y2, float width, uint32_t colour1,
                               uint32_t colour2);
// The size is the length of the head and is limited to the length of the line.
void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size);
void GR_Draw_Rectangle(float x1, float y1, float x2, float y2, bool outline);
// Colours belong to the corners in perimeter order, starting at the smallest x and y.
void GR_Draw_Rectangle_Colour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                              uint32_t c4, bool outline);
// The radii are the full width and height of the corner ellipses, limited to the rectangle's own
// size.
void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float radiusX, float radiusY, bool outline);
void GR_Draw_RoundRect_Colour(float x1, float y1, float x2, float y2, float radiusX, float radiusY,
                              uint32_t centre, uint32_t edge, bool outline);
void GR_Draw_Circle(float x, float y, float r, bool outline);
// Fades from the centre colour to the edge colour; an outline ignores the centre colour.
void GR_Draw_Circle_Colour(float x, float y, float r, uint32_t centre, uint32_t edge, bool outline);
// The coordinates are the bounding box, in any corner order.
void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void GR_Draw_Ellipse_Colour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void GR_Draw_Triangle_Colour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                             uint32_t c3, bool outline);
// When up is false, the light and dark sides of the bevel trade places.
void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up);
// The amount is a percentage. Direction 1 anchors the bar at x2, 2 at y1, 3 at y2, and other
// values at x1.
void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                       uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder);
