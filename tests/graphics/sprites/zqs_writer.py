"""Writes vector sprite files (".zqs") for the vector sprite tests, from the
format's description alone: little-endian 32-bit words, shorts one per
word, blocks padded to 4 bytes, coordinates in twips (20 per pixel).

Usage: zqs_writer.py SCENE OUTPUT. Scenes are the functions named scene_*.
"""
import struct
import subprocess
import sys
import zlib

TWIPS = 20


def word(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def flt(v):
    return struct.pack("<f", v)


def matrix(a=1.0, b=0.0, c=0.0, d=0.0, e=1.0, f=0.0):
    return b"".join(flt(v) for v in (a, b, c, d, e, f))


def solid(colour):
    return word(1) + word(colour)


def gradient(kind, records, mat, version):
    out = word(2) + word(kind)
    if version >= 8:
        out += word(-1)
    out += mat + word(0) * 3 + word(len(records))
    for ratio, colour in records:
        out += word(ratio) + word(colour)
    return out


def subshape(version, fill, vertices, triangles, line=-1, fringe_edges=(), fringe_offsets=(), line_vertices=(),
             line_triangles=()):
    out = [word(0) + word(fill) + word(line)]
    out.append(word(len(vertices)) + word(0) + word(len(triangles)) + word(len(line_vertices)) +
               word(len(line_triangles)))
    if version >= 5:
        out.append(word(len(fringe_edges)) + word(len(fringe_offsets)))
    if version >= 6:
        out.append(word(0) + word(0))
    out += [flt(x) + flt(y) for x, y in vertices]
    out += [b"".join(word(i) for i in t) for t in triangles]
    out += [flt(x) + flt(y) for x, y in line_vertices]
    out += [b"".join(word(i) for i in t) for t in line_triangles]
    out += [word(i) + word(j) for i, j in fringe_edges]
    out += [flt(x) + flt(y) for x, y in fringe_offsets]
    return b"".join(out)


def rect_shape(version, x0, y0, x1, y1, fill_style, item_id, fringe=False):
    """A shape item: one group, one fill style, one rectangle in pixels."""
    v = [(x0 * TWIPS, y0 * TWIPS), (x1 * TWIPS, y0 * TWIPS), (x1 * TWIPS, y1 * TWIPS), (x0 * TWIPS, y1 * TWIPS)]
    edges = [(0, 1), (1, 2), (2, 3), (3, 0)] if fringe else []
    offsets = [(-1, -1), (1, -1), (1, 1), (-1, 1)] if fringe else []
    group = word(1) + word(0) + word(1) + fill_style
    group += subshape(version, 0, v, [(0, 1, 2), (0, 2, 3)], fringe_edges=edges, fringe_offsets=offsets)
    bounds = b"".join(flt(b) for b in (x0 * TWIPS, y0 * TWIPS, x1 * TWIPS, y1 * TWIPS))
    return word(1) + word(item_id) + bounds + word(1) + group


def entry(item, depth, clip_depth=0):
    out = word(1) + word(item) + word(depth) + word(clip_depth)
    out += word(256) * 4 + word(0) * 4
    out += flt(0) * 4 + matrix() + word(0) * 3
    return out


def blob(version, items, frames, bounds, header=None, masks=None):
    """masks: (width, height, [runs of each mask]), a run byte being bit 7
    the pixel and bits 0-6 the length minus 1; runs are padded to words."""
    if header is None:
        out = word(0x80000000) + word(version) if version != 4 else word(0)
    else:
        out = header
    out += word(len(items)) + b"".join(items)
    out += word(0) + word(len(frames)) + b"".join(flt(b * TWIPS) for b in bounds)
    mask_width, mask_height, runs = masks if masks is not None else (0, 0, [])
    out += word(len(runs)) + word(mask_width) + word(mask_height)
    for entries in frames:
        out += word(len(entries)) + b"".join(flt(b * TWIPS) for b in bounds) + b"".join(entries)
    for run in runs:
        out += word(len(run)) + run + bytes(-len(run) % 4)
    return out


RED, GREEN, BLUE, WHITE = 0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF
FULL = (0, 32, 0, 32)


def scene_clip():
    """A clip at depth 1 masking depths 2 and 3 to the left half; depth 4
    after it, across the clip's edge."""
    v = 8
    items = [rect_shape(v, 0, 0, 16, 32, solid(WHITE), 1), rect_shape(v, 0, 0, 32, 16, solid(RED), 2),
             rect_shape(v, 0, 16, 32, 32, solid(GREEN), 3), rect_shape(v, 12, 20, 20, 28, solid(BLUE), 4)]
    return blob(v, items, [[entry(0, 1, 3), entry(1, 2), entry(2, 3), entry(3, 4)]], FULL)


def scene_nested():
    """Clips of the left half and the top half, both up to depth 4; red
    under both."""
    v = 8
    items = [rect_shape(v, 0, 0, 16, 32, solid(WHITE), 1), rect_shape(v, 0, 0, 32, 16, solid(WHITE), 2),
             rect_shape(v, 0, 0, 32, 32, solid(RED), 3)]
    return blob(v, items, [[entry(0, 1, 4), entry(1, 2, 4), entry(2, 3)]], FULL)


def scene_mirror():
    """Red from x 2 to 10 right of the origin."""
    v = 8
    return blob(v, [rect_shape(v, 2, 0, 10, 32, solid(RED), 1)], [[entry(0, 1)]], FULL)


def scene_frames():
    """Three frames: red, green and blue squares at x 0, 10 and 20."""
    v = 8
    items = [rect_shape(v, 10 * i, 0, 10 * i + 8, 8, solid(c), i + 1) for i, c in enumerate((RED, GREEN, BLUE))]
    return blob(v, items, [[entry(i, 1)] for i in range(3)], FULL)


def scene_masked():
    """scene_mirror with timeline bounds inside the picture and one 16 x 12
    mask whose first row is solid."""
    v = 8
    return blob(v, [rect_shape(v, 2, 0, 10, 32, solid(RED), 1)], [[entry(0, 1)]], (2, 30, 4, 28),
                masks=(16, 12, [bytes([0x80 | 15, 0x7F, 0x7F])]))


def scene_fringe(version):
    """A red square from 8 to 24 with fringe arrays from version 5."""
    return blob(version, [rect_shape(version, 8, 8, 24, 24, solid(RED), 1, fringe=version >= 5)],
                [[entry(0, 1)]], FULL)


def scene_v4():
    return scene_fringe(4)


def scene_v8():
    return scene_fringe(8)


def scene_gradient():
    """A linear gradient whose matrix samples texel 128 everywhere: the
    colour of the record at ratio 128."""
    v = 8
    fill = gradient(0, [(0, RED), (128, 0xFF336699), (255, WHITE)], matrix(0, 0, 64.0, 0, 0, 0), v)
    return blob(v, [rect_shape(v, 0, 0, 32, 32, fill, 1)], [[entry(0, 1)]], FULL)


def scene_outline():
    """A shape with no fill and a green outline bar from y 2 to 4."""
    v = 8
    bar = [(0, 2 * TWIPS), (32 * TWIPS, 2 * TWIPS), (32 * TWIPS, 4 * TWIPS), (0, 4 * TWIPS)]
    group = word(0) + word(1) + word(1) + word(GREEN)
    group += subshape(v, -1, [], [], line=0, line_vertices=bar, line_triangles=[(0, 1, 2), (0, 2, 3)])
    item = word(1) + word(1) + flt(0) * 4 + word(1) + group
    return blob(v, [item], [[entry(0, 1)]], FULL)


def bitmap_item(kind, item_id, width, height, blocks):
    """A bitmap item of a version below 8: its three blocks back to back."""
    out = word(2) + word(item_id) + word(kind) + word(width) + word(height)
    out += b"".join(word(len(b)) for b in blocks)
    joined = b"".join(blocks)
    return out + joined + bytes(-len(joined) % 4)


def scene_bitmap(kind):
    """A 2 x 2 green bitmap of the kind (raw blue, green, red, alpha pixels,
    or index bytes with rows padded to 4 and a palette) filling the whole
    square through a clamping bitmap fill."""
    v = 7
    green_bgra = bytes((0, 255, 0, 255))
    if kind in (5, 8):
        blocks = [bytes((1, 1, 0, 0)) * 2, b"", bytes((0, 0, 255, 255)) + green_bgra]
    else:
        blocks = [green_bgra * 4, b"", b""]
    scale = 2.0 / (32 * TWIPS)
    fill = word(3) + word(1) + word(7) + matrix(scale, 0, 0, 0, scale, 0) + word(0) * 3
    items = [bitmap_item(kind, 7, 2, 2, blocks), rect_shape(v, 0, 0, 32, 32, fill, 1)]
    return blob(v, items, [[entry(1, 1)]], FULL)


for _kind in (5, 6, 7, 8, 9, 10):
    globals()["scene_bitmap%d" % _kind] = (lambda k: lambda: scene_bitmap(k))(_kind)


def scene_oversized(vertex_count, offset_count):
    """One group of two subshapes: a red left half with a green outline bar
    from y 2 to 4, padded to vertex_count vertices and offset_count fill
    fringe offsets (no fringe edges), then a blue square from 20 to 28."""
    v = 8
    half = [(0, 0), (16 * TWIPS, 0), (16 * TWIPS, 32 * TWIPS), (0, 32 * TWIPS)]
    half += [(0, 0)] * (vertex_count - len(half))
    bar = [(0, 2 * TWIPS), (32 * TWIPS, 2 * TWIPS), (32 * TWIPS, 4 * TWIPS), (0, 4 * TWIPS)]
    square = [(20 * TWIPS, 20 * TWIPS), (28 * TWIPS, 20 * TWIPS), (28 * TWIPS, 28 * TWIPS), (20 * TWIPS, 28 * TWIPS)]
    group = word(2) + word(1) + word(2) + solid(RED) + solid(BLUE) + word(GREEN)
    group += subshape(v, 0, half, [(0, 1, 2), (0, 2, 3)], line=0, fringe_offsets=[(1, 1)] * offset_count,
                      line_vertices=bar, line_triangles=[(0, 1, 2), (0, 2, 3)])
    group += subshape(v, 1, square, [(0, 1, 2), (0, 2, 3)])
    item = word(1) + word(1) + flt(0) * 4 + word(1) + group
    return blob(v, [item], [[entry(0, 1)]], FULL)


def scene_many_verts():
    return scene_oversized(65537, 0)


def scene_many_aa_verts():
    return scene_oversized(4, 65537)


def jpeg(rgb, width, height):
    """rgb pixels made a JPEG by cjpeg, at full quality."""
    ppm = b"P6\n%d %d\n255\n" % (width, height) + rgb
    return subprocess.run(["cjpeg", "-quality", "100"], input=ppm, stdout=subprocess.PIPE, check=True).stdout


def scene_jpeg_alpha(alpha):
    """A 2 x 2 green JPEG bitmap (kind 2) with an alpha plane of the given
    bytes, stored uncompressed in its zlib stream, filling the square."""
    v = 7
    blocks = [jpeg(bytes((0, 255, 0)) * 4, 2, 2), zlib.compress(bytes(alpha), 0), b""]
    scale = 2.0 / (32 * TWIPS)
    fill = word(3) + word(1) + word(7) + matrix(scale, 0, 0, 0, scale, 0) + word(0) * 3
    items = [bitmap_item(2, 7, 2, 2, blocks), rect_shape(v, 0, 0, 32, 32, fill, 1)]
    return blob(v, items, [[entry(1, 1)]], FULL)


def scene_jpeg_alpha_columns():
    """Left column transparent, right column opaque."""
    return scene_jpeg_alpha((0, 255, 0, 255))


def scene_jpeg_tables():
    """A 2 x 2 green JPEG bitmap of kind 0: its tables (quantisation and
    Huffman, between their own start and end markers) in the shared block,
    the rest after a start marker of its own in block 1."""
    v = 7
    whole = jpeg(bytes((0, 255, 0)) * 4, 2, 2)
    tables, image, at = [], [], 2
    while at < len(whole):
        marker, length = whole[at + 1], struct.unpack(">H", whole[at + 2:at + 4])[0]
        if marker == 0xDA:
            image.append(whole[at:])
            break
        (tables if marker in (0xDB, 0xC4) else image).append(whole[at:at + 2 + length])
        at += 2 + length
    shared = b"\xff\xd8" + b"".join(tables) + b"\xff\xd9"
    scale = 2.0 / (32 * TWIPS)
    fill = word(3) + word(1) + word(7) + matrix(scale, 0, 0, 0, scale, 0) + word(0) * 3
    items = [bitmap_item(0, 7, 2, 2, [b"\xff\xd8" + b"".join(image), b"", b""]), rect_shape(v, 0, 0, 32, 32, fill, 1)]
    header = word(0x80000000 | len(shared)) + word(v) + shared + bytes(-len(shared) % 4)
    return blob(v, items, [[entry(1, 1)]], FULL, header=header)


def scene_jpeg_alpha_short():
    """An alpha plane of the top row only, transparent."""
    return scene_jpeg_alpha((0, 0))


def damaged(replace):
    """scene_v8 with one word replaced: (offset of the word, new value)."""
    data = bytearray(scene_v8())
    offset, value = replace(data)
    data[offset:offset + 4] = word(value)
    return bytes(data)


# Offsets in scene_v8: header 8, item count 4, item type, id, bounds 16,
# group count, group header 12, fill style 8, subshape words 12, then the
# four vertices (32 bytes) and the two triangles (24 bytes).
SUBSHAPE = 8 + 4 + 8 + 16 + 4 + 12 + 8
TRIANGLES = SUBSHAPE + 12 * 4 + 32


def scene_bad_triangle():
    return damaged(lambda d: (TRIANGLES + 8, 4))


def scene_bad_fill_style():
    return damaged(lambda d: (SUBSHAPE + 4, 1))


def scene_bad_fringe_edge():
    return damaged(lambda d: (TRIANGLES + 24 + 4, 9))


def scene_bad_vertex_count():
    return damaged(lambda d: (SUBSHAPE + 12, 0x10000000))


def scene_bad_item():
    return damaged(lambda d: (len(d) - 25 * 4 + 4, 7))


if __name__ == "__main__":
    with open(sys.argv[2], "wb") as out:
        out.write(globals()["scene_" + sys.argv[1]]())
