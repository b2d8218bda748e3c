#!/usr/bin/env python3
"""Expected results of the floor movement and view scripts, worked out apart
from the runner for DemoFloorTest.

Each printed line is one case: its kind, the inputs, "->", and the expected
results. The wall is one instance of the blocker object whose mask is a demo
sprite: 32 x 48 pixels, origin (16, 47), box columns 8 to 23 and rows 8 to
47, a rectangle mask. Its box in the room runs from x - 8 to x + 8 and from
y - 39 to y + 1 (right and bottom edges open). A character's footprint runs
from column x - hw to x + hw - 1 and from row by - 2 to row by + 1.
"""
import math

# The runtime's comparison epsilon: numbers this close compare as equal, so
# the scripts' comparisons are written out with it here.
EPS = 1e-5


def eq(a, b):
    return abs(a - b) <= EPS


def gt(a, b):
    return a - b > EPS


def ge(a, b):
    return a - b >= -EPS


def wall_box(wall):
    wx, wy = wall
    return wx - 8, wy - 39, wx + 8, wy + 1


def covers_centre(lo, hi):
    """An overlap from lo to hi holds a pixel centre."""
    return math.floor(lo + 0.5) != math.floor(hi + 0.5)


def coll_rect(wall, l, t, r, b):
    """The rectangle test against a rectangle mask: the overlap of the
    rectangle with the box must hold a pixel centre both ways."""
    left, top, right, bottom = wall_box(wall)
    x1, x2 = min(l, r), max(l, r)
    y1, y2 = min(t, b), max(t, b)
    if x1 >= right or left > x2 or y1 >= bottom or top > y2:
        return False
    return covers_centre(max(x1, left), min(x2, right)) and covers_centre(max(y1, top), min(y2, bottom))


def probe(speed):
    return math.copysign(max(abs(speed), 1), speed)


def move_x(x, by, hw, xspd, wall):
    if eq(xspd, 0):
        return 0, x
    d = probe(xspd)
    if gt(d, 0):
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
    if eq(yspd, 0):
        return 0, by, y
    d = probe(yspd)
    h = by - y
    if gt(d, 0):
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
    if gt(yspd, 0) and ge(y + yspd, by):
        return 1, by, yspd
    return 0, y + yspd, yspd


def in_view(x, cx, margin):
    # The character shows the same mask: its box runs from x - 8 to x + 8.
    m = 0 if margin is None else margin
    return int(ge(x + 8, cx + m) and ge(cx + 320 - m, x - 8))


def shadow(x, by, y):
    """The ground shadow's ellipse: left, top, right, bottom."""
    h = by - y
    s = 0.4 if gt(h, 30) else (50 - h) / 50
    return x - 10 * s, by - 4 * s, x + 9 * s, by + 3 * s


def fmt(v):
    return repr(float(v))


def main():
    hw = 8
    print("box", fmt(116), fmt(110), "->", *(fmt(v) for v in wall_box((116, 110))))
    # (x, by, xspd, wall x); the wall stands 10 rows below the depth line so
    # its box covers the footprint's rows.
    for x, by, xspd, wx in [
        (100.6, 100, 0.3, 116),   # a wall within the whole-pixel probe
        (100.25, 100, 0.3, 200),  # free: the exact fraction
        (100, 100, 3, 120),       # the probe stops short of the wall
        (100, 100, 6, 120),       # snapped five pixels on
        (133.2, 100, -2.5, 116),  # leftwards: ceiled, then stepped back
        (110.4, 100, 1, 116),     # already inside: floored, no step
        (200.5, 100, -0.5, 116),  # free leftwards by half a pixel
        (100, 100, 0, 108),       # no speed: no test at all
    ]:
        ret, nx = move_x(x, by, hw, xspd, (wx, by + 10))
        # The speed itself is left alone.
        print("move_x", fmt(x), fmt(by), fmt(hw), fmt(xspd), fmt(wx), fmt(by + 10), "->", ret, fmt(nx), fmt(xspd))
    # (x, by, y, yspd, wall x, wall y)
    for x, by, y, yspd, wx, wy in [
        (200, 100.5, 80.5, 2, 200, 144),     # towards the viewer, free
        (200, 100.5, 80.5, 4, 200, 144),     # towards the viewer, snapped
        (200, 150.7, 150.7, -3, 200, 146),   # away, snapped
        (200, 150.7, 140.7, -0.4, 200, 146),  # away, free by the fraction
        (200, 150.7, 140.7, 0, 200, 146),    # no speed
    ]:
        ret, nby, ny = move_y(x, by, y, hw, yspd, (wx, wy))
        print("move_y", fmt(x), fmt(by), fmt(y), fmt(hw), fmt(yspd), fmt(wx), fmt(wy), "->", ret, fmt(nby), fmt(ny))
    for y, by, yspd, grav, fall in [
        (50, 100, 6.5, 0.8, 1),   # capped at 7
        (97, 100, 3, 0.5, 1),     # lands on the line
        (110, 100, -2, 0.5, 0),   # rising below the line: no landing
        (100, 100, 0, 0.5, 0),    # standing still
        (97, 100, 2.999999, 0, 0),  # within the epsilon of the line: lands
    ]:
        ret, ny, nyspd = move_air_y(y, by, yspd, grav, fall)
        print("move_air_y", fmt(y), fmt(by), fmt(yspd), fmt(grav), fall, "->", ret, fmt(ny), fmt(nyspd))
    cx = 100
    for x, margin in [(92, None), (91, None), (76, -16), (75, -16), (428, None), (429, None),
                      (444, -16), (445, -16), (112, 20), (111, 20)]:
        print("in_view", fmt(x), fmt(cx), "none" if margin is None else fmt(margin), "->", in_view(x, cx, margin))
    for h in [0, 10, 30, 45, -10]:
        print("shadow", fmt(32), fmt(32), fmt(32 - h), "->", *(fmt(v) for v in shadow(32, 32, 32 - h)))


if __name__ == "__main__":
    main()
