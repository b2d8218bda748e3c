#!/usr/bin/env python3
"""Expected results of the floor movement and view scripts, worked out apart
from the runner for DemoFloorTest.

Each printed line is one case: its kind, the inputs, "->", and the expected
results. The wall is one instance of the blocker object showing image 0 of
demo sprite 36 (a figure: a solid body under a round head) at a whole-pixel
position; a character's footprint runs from column x - hw to x + hw - 1 and
from row by - 2 to row by + 1.
"""
import math

ORIGIN_X, ORIGIN_Y = 16, 47
BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM = 8, 8, 23, 47


def figure_pixel(u, v):
    """Image 0 of the demo figure sprites, in sprite pixels."""
    hx, hy = u - 15.5, v - 10.0
    return hx * hx + hy * hy <= 36.0 or (8 <= u < 24 and 17 <= v < 48)


def wall_pixel(wall, i, j):
    wx, wy = wall
    u, v = i - wx + ORIGIN_X, j - wy + ORIGIN_Y
    return BOX_LEFT <= u <= BOX_RIGHT and BOX_TOP <= v <= BOX_BOTTOM and figure_pixel(u, v)


def cells(lo, hi):
    """The pixel columns (or rows) a rectangle edge pair reaches."""
    return range(math.trunc(lo), math.trunc(hi) + 1)


def coll_rect(wall, l, t, r, b):
    return any(wall_pixel(wall, i, j) for j in cells(min(t, b), max(t, b)) for i in cells(min(l, r), max(l, r)))


def probe(speed):
    return math.copysign(max(abs(speed), 1), speed)


def move_x(x, by, hw, xspd, wall):
    if xspd == 0:
        return 0, x
    d = probe(xspd)
    if d > 0:
        if coll_rect(wall, x - hw, by - 2, x + hw - 1 + d, by + 1):
            x = math.floor(x)
            while not coll_rect(wall, x - hw, by - 2, x + hw, by + 1):
                x += 1
            return 1, x
    elif coll_rect(wall, x - hw + d, by - 2, x + hw - 1, by + 1):
        x = math.ceil(x)
        while not coll_rect(wall, x - hw - 1, by - 2, x + hw - 1, by + 1):
            x -= 1
        return 1, x
    return 0, x + xspd


def move_y(x, by, y, hw, yspd, wall):
    if yspd == 0:
        return 0, by, y
    d = probe(yspd)
    h = by - y
    if d > 0:
        if coll_rect(wall, x - hw, by + 1, x + hw - 1, by + 1 + d):
            by = math.floor(by)
            while not coll_rect(wall, x - hw, by + 1, x + hw - 1, by + 2):
                by += 1
            return 1, by, by - h
    elif coll_rect(wall, x - hw, by - 2 + d, x + hw - 1, by - 2):
        by = math.ceil(by)
        while not coll_rect(wall, x - hw, by - 3, x + hw - 1, by - 2):
            by -= 1
        return 1, by, by - h
    by += yspd
    return 0, by, by - h


def move_air_y(y, by, yspd, grav, fall):
    if fall:
        yspd = min(yspd + grav, 7)
    if yspd > 0 and y + yspd >= by:
        return 1, by, yspd
    return 0, y + yspd, yspd


def in_view(x, cx, margin):
    # The figure's box: columns x - 8 to x + 7.
    m = 0 if margin is None else margin
    return int(x + 7 >= cx + m and x - 8 <= cx + 320 - m)


def fmt(v):
    return repr(float(v))


def main():
    hw = 8
    # (x, by, xspd, wall x); the wall stands 10 rows below the depth line so
    # its body covers the footprint's rows.
    for x, by, xspd, wx in [
        (100.4, 100, 0.3, 116),  # a wall in the column a whole pixel ahead
        (100.25, 100, 0.3, 200),  # free: the exact fraction
        (100, 100, 3, 120),      # the probe stops short of the wall
        (100, 100, 5, 120),      # snapped four pixels on
        (133.2, 100, -2.5, 116),  # leftwards: ceiled, then stepped back
        (110.4, 100, 1, 116),    # already inside: floored, no step
        (200.5, 100, -0.5, 116),  # free leftwards by half a pixel
        (100, 100, 0, 108),      # no speed: no test at all
    ]:
        ret, nx = move_x(x, by, hw, xspd, (wx, by + 10))
        print("move_x", fmt(x), fmt(by), fmt(hw), fmt(xspd), fmt(wx), fmt(by + 10), "->", ret, fmt(nx))
    # (x, by, y, yspd, wall x, wall y): the footprint lies over the wall's
    # body beside its head.
    for x, by, y, yspd, wx, wy in [
        (214, 100.5, 80.5, 2, 200, 135),    # towards the viewer, free
        (214, 100.5, 80.5, 4, 200, 135),    # towards the viewer, snapped
        (214, 150.7, 150.7, -3, 200, 145),  # away, snapped
        (214, 150.7, 140.7, -0.4, 200, 145),  # away, free by the fraction
    ]:
        ret, nby, ny = move_y(x, by, y, hw, yspd, (wx, wy))
        print("move_y", fmt(x), fmt(by), fmt(y), fmt(hw), fmt(yspd), fmt(wx), fmt(wy), "->", ret, fmt(nby), fmt(ny))
    for y, by, yspd, grav, fall in [
        (50, 100, 6.5, 0.8, 1),   # capped at 7
        (97, 100, 3, 0.5, 1),     # lands on the line
        (110, 100, -2, 0.5, 0),   # rising below the line: no landing
        (100, 100, 0, 0.5, 0),    # standing still
    ]:
        ret, ny, nyspd = move_air_y(y, by, yspd, grav, fall)
        print("move_air_y", fmt(y), fmt(by), fmt(yspd), fmt(grav), fall, "->", ret, fmt(ny), fmt(nyspd))
    cx = 100
    for x, margin in [(95, None), (92, None), (84, -16), (76, -16), (428, None), (429, None),
                      (444, -16), (445, -16), (120, 20), (112, 20)]:
        print("in_view", fmt(x), fmt(cx), "none" if margin is None else fmt(margin), "->", in_view(x, cx, margin))


if __name__ == "__main__":
    main()
