# Reads a debugger instance record from the file named first with struct and
# prints "name value" per field; the second argument is 1 when the record
# carries the layer field.
import struct
import sys

FIELDS = [
    (0, "I", "id"), (4, "I", "object_index"), (8, "f", "x"), (12, "f", "y"),
    (52, "i", "sprite_index"), (88, "I", "alarm0"), (132, "I", "alarm11"),
    (136, "I", "path_index"), (140, "f", "path_position"), (144, "f", "path_positionprevious"),
    (148, "I", "path_endaction"), (152, "f", "path_scale"), (156, "f", "path_speed"),
    (160, "f", "path_orientation"), (164, "f", "xstart"), (172, "I", "persistent"),
    (176, "f", "depth"), (180, "I", "visible"), (184, "i", "mask_index"), (188, "I", "solid"),
    (208, "f", "sprite_width"), (212, "f", "sprite_height"), (216, "f", "sprite_xoffset"),
    (220, "f", "sprite_yoffset"), (296, "I", "timeline_index"), (300, "I", "timeline_running"),
    (304, "f", "timeline_speed"), (308, "f", "timeline_position"), (312, "I", "timeline_loop"),
]

data = open(sys.argv[1], "rb").read()
for offset, kind, name in FIELDS:
    print("%s %r" % (name, struct.unpack_from("<" + kind, data, offset)[0]))
layer = sys.argv[2] == "1"
if layer:
    print("layer %r" % struct.unpack_from("<f", data, 316)[0])
# The sequence_instance value follows: its kind word.
print("sequence_kind %d" % struct.unpack_from("<I", data, 320 if layer else 316)[0])
print("size %d" % len(data))
