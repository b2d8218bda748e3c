#!/usr/bin/env python3
"""Samples of animation curve channels, written from the description of the
sampling rules alone, so that the runner's samples can be checked against a
second implementation.

Input (first argument): JSON list of channels, each
{"type": 0 linear | 1 Catmull-Rom | 2 Bezier, "iterations": n,
 "points": [[posx, value, in_x, in_y, out_x, out_y], ...]}.
Output: per channel one line "x y x y ...", empty when no samples."""
import json
import math
import struct
import sys

FLT_MAX = 3.4028234663852886e38
FLT_MIN = 1.1754943508222875e-38


def f32(v):
    """v rounded to single precision."""
    return struct.unpack("f", struct.pack("f", v))[0]


def linear(points, n):
    return [(p[0], p[1]) for p in points]


def bezier(points, n):
    if len(points) < 2:
        return []
    out = []
    steps = 2 * n
    for p0, p1 in zip(points, points[1:]):
        c1 = (p0[0] + p0[4], p0[1] + p0[5])
        c2 = (p1[0] + p1[2], p1[1] + p1[3])
        for j in range(steps):
            t = j / steps
            u = 1 - t
            w = (u ** 3, 3 * u * u * t, 3 * u * t * t, t ** 3)
            out.append(tuple(w[0] * p0[k] + w[1] * c1[k] + w[2] * c2[k] + w[3] * p1[k] for k in range(2)))
    out.append((points[-1][0], points[-1][1]))
    return out


def catmull_rom(points, n):
    if len(points) < 2:
        return []
    hi = max([FLT_MIN] + [p[1] for p in points])
    lo = min([FLT_MAX] + [p[1] for p in points])
    span = f32(hi - lo)
    if not span > 1:
        span = 1.0
    work = [(p[0], f32((p[1] - lo) / span)) for p in points]
    q = [work[0]] + work + [work[-1]]
    out = []
    for i in range(len(points) - 1):
        p = q[i:i + 4]
        k = [0.0]
        for a, b in zip(p, p[1:]):
            d2 = (b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2
            k.append(k[-1] + math.pow(d2 if d2 != 0 else 0.0001, 0.25))

        def mix(wa, a, wb, b, div):
            return (f32((wa * a[0] + wb * b[0]) / div), f32((wa * a[1] + wb * b[1]) / div))

        m = p[1][0]
        for j in range(n):
            t = k[1] + j * (k[2] - k[1]) / n
            a1 = mix(k[1] - t, p[0], t - k[0], p[1], k[1] - k[0])
            a2 = mix(k[2] - t, p[1], t - k[1], p[2], k[2] - k[1])
            a3 = mix(k[3] - t, p[2], t - k[2], p[3], k[3] - k[2])
            b1 = mix(k[2] - t, a1, t - k[0], a2, k[2] - k[0])
            b2 = mix(k[3] - t, a2, t - k[1], a3, k[3] - k[1])
            c = mix(k[2] - t, b1, t - k[1], b2, k[2] - k[1])
            x = max(c[0], m)
            if x >= p[2][0]:
                x = p[2][0]
            m = x
            out.append((x, c[1] * span + lo))
    out.append((points[-1][0], points[-1][1]))
    return out


def main():
    for channel in json.loads(sys.argv[1]):
        build = {0: linear, 1: catmull_rom, 2: bezier}.get(channel["type"], lambda p, n: [])
        samples = build([[f32(v) for v in p] for p in channel["points"]], channel["iterations"])
        print(" ".join("%.9g %.9g" % s for s in samples))


main()
