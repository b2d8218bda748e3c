#!/usr/bin/env python3
"""Writes the saved-game bytes of GameSaveTest's fixture room, composed with
struct from the format's tables alone: the header, one global, one camera,
one running room (two instances, one layer with a sprite and a tilemap
element) and the virtual keys.

usage: save_reference.py OUTPUT CAMERA_SLOTS
CAMERA_SLOTS is the capacity of the runner's camera table; only slot 0
holds a camera.
"""
import struct
import sys

out = bytearray()


def i16(v): out.extend(struct.pack('<h', v))
def i32(v): out.extend(struct.pack('<i', v))
def u32(v): out.extend(struct.pack('<I', v))
def u64(v): out.extend(struct.pack('<Q', v))
def f32(v): out.extend(struct.pack('<f', v))
def f64(v): out.extend(struct.pack('<d', v))
def flag(v): i32(1 if v else 0)


def text(v):
    # An absent text is the one-character text 0x04.
    out.extend((b'\x04' if v is None else v.encode()) + b'\x00')


def value(v):
    kind, payload = v
    u32(kind)
    if kind in (0, 13):
        f64(payload)
    elif kind == 1:
        text(payload)
    elif kind == 2:
        i32(len(payload))
        for element in payload:
            value(element)
    elif kind in (3, 10, 15):
        u64(payload)
    elif kind == 7:
        i32(payload)


def header():
    i32(852)          # format tag
    i32(77)           # game_id
    i32(0)            # room
    i32(-1)           # no pending room change
    i32(0)            # transition_kind
    i32(1234)         # score
    flag(True)        # show_score
    flag(True)        # show_score set by the game
    text('Score: ')
    i32(3)            # lives
    flag(False)
    text(None)        # caption_lives absent
    f64(87.5)         # health
    flag(True)
    text('HP')
    i32(-1)           # cursor_sprite
    i32(42)           # step counter
    flag(True)        # draw events


def globals_part():
    i32(1)
    value((2, [(0, 1.5), (1, 'ab'), (2, [(7, 7)])]))
    i32(10000)
    for i in range(10000):
        i32(1 if i == 5 else 0)


def camera_part(slots):
    i32(slots)
    for slot in range(slots):
        flag(slot == 0)
        if slot != 0:
            continue
        i32(0)                         # id
        for m in range(6):             # six matrices, row-major
            for k in range(16):
                f32(m + 1 + k * 0.5)
        for v in (10, 20, 320, 240, -1, -1, 32, 32, 0):
            f32(v)                     # view, speed, border, angle
        i32(-1)                        # target
        for script in (-1, 5, -1):     # begin, end, update (a method: -1)
            i32(script)
        flag(True)                     # 2D
        flag(False)                    # dirty


def background():
    flag(False); flag(False); i32(-1); f32(0); f32(0); flag(True); flag(True)
    f32(0); f32(0); f32(1); f32(1); i32(0xFFFFFF); f32(1)


def view():
    flag(False)
    for v in (0, 0, 640, 480, 0, 0, 640, 480):
        i32(v)
    f32(0)
    for v in (32, 32, -1, -1, -1, -1, -1):
        i32(v)


def layer():
    i32(1); text('Actors'); i32(0)
    for v in (0, 0, 0, 0):
        f32(v)
    flag(True); flag(False)
    i32(-1); i32(-1); i32(-1); i32(-1)  # begin, end, effect, shader
    i32(0)                              # background elements
    i32(1)                              # tilemap elements
    i32(0); text('Ground'); f32(0); f32(0); i32(2); i32(2); f32(0)
    for cell in (1, 2, 3, 0x10000004):
        u32(cell)
    u32(0x7FFFFFFF)
    i32(1)                              # sprite elements
    i32(3); f32(0.5); i32(1); f32(2); f32(2); f32(45); u32(0xFF00FF00); f32(0.5); f32(8); f32(9)
    i32(0)                              # tile elements


def instance(id_, flags, obj, x, y, with_path, variable):
    i32(id_); u32(flags); i32(obj); i32(-1)
    for v in (0, 1, 1, 1, 0, 1):        # image index, speed, scales, angle, alpha
        f32(v)
    u32(0xFFFFFF); i32(-1); f32(0)
    for v in (x, y, x, y, x, y, 0, 0, 0, 270, 0, 0, 0):
        f32(v)
    for v in (x, x + 16, y, y + 16):    # box left, right, top, bottom
        f32(v)
    flag(False)
    for a in range(12):
        i32(30 if a == 2 else -1)
    flag(with_path)
    if with_path:
        i32(4); f32(0.25); f32(0.125); f32(2); f32(1); f32(0); i32(1); f32(5); f32(6)
        i32(-1); f32(0); f32(0); f32(1)
    i32(1)                              # layer id
    i32(1)                              # one variable
    i32(20001)
    value(variable)


def room():
    text('Arena'); i32(320); i32(240); i32(60); flag(False); u32(0x112233); flag(True)
    text('')                            # the room has creation code
    for _ in range(8):
        background()
    flag(False)
    for _ in range(8):
        view()
    i32(0)                              # legacy tiles
    i32(1)
    layer()
    i32(2)
    instance(100001, 0x1000414, 0, 5, 5, False, (0, 9.0))
    instance(100002, 0x1000404, 1, 200, 200, True, (1, 'wall'))
    i32(0)                              # inactive instances


def rooms_part():
    i32(1); i32(100010); i32(10000000)
    flag(True)
    room()


def virtual_keys():
    i32(852); i32(128)
    for slot in range(128):
        used = slot == 0
        i16(1 if used else 0); i16(slot)
        for v in ((10, 20, 40, 60, 30, 40, 0, 0, 65, 0) if used else (0,) * 10):
            i32(v)


header()
globals_part()
camera_part(int(sys.argv[2]))
rooms_part()
virtual_keys()
with open(sys.argv[1], 'wb') as f:
    f.write(out)
