// A turned rectangle given by its four corners in order around it, tested
// against other shapes by separating axes.
#pragma once

struct OrientedBox
{
    float x[4];
    float y[4];

    // Touching boxes do not overlap.
    bool Overlaps(const OrientedBox& other) const;
    bool OverlapsEllipse(float centreX, float centreY, float halfWidth, float halfHeight) const;
    bool OverlapsLine(float x1, float y1, float x2, float y2) const;
    // Points on the edges are outside.
    bool ContainsPoint(float px, float py) const;
};
