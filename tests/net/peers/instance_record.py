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
    (224, "I", "phy_active"), (228, "I", "phy_fixed_rotation"), (232, "f", "phy_angular_velocity"),
    (236, "f", "phy_linear_velocity_x"), (240, "f", "phy_linear_velocity_y"), (244, "f", "phy_speed_x"),
    (248, "f", "phy_speed_y"), (252, "f", "phy_position_x"), (256, "f", "phy_position_y"),
    (260, "f", "phy_rotation"), (264, "I", "phy_bullet"), (268, "f", "phy_com_x"), (272, "f", "phy_com_y"),
    (276, "I", "phy_dynamic"), (280, "I", "phy_kinematic"), (284, "f", "phy_inertia"), (288, "f", "phy_mass"),
    (292, "I", "phy_sleeping"),
]

data = open(sys.argv[1], "rb").read()
for offset, kind, name in FIELDS:
    print("%s %r" % (name, struct.unpack_from("<" + kind, data, offset)[0]))
layer = sys.argv[2] == "1"
if layer:
    print("layer %r" % struct.unpack_from("<f", data, 316)[0])
# The sequence_instance value follows (undefined: its kind word only), then
# the instance variables: a count and per variable its id and value (a
# number: kind word and f64).
at = 320 if layer else 316
print("sequence_kind %d" % struct.unpack_from("<I", data, at)[0])
count = struct.unpack_from("<I", data, at + 4)[0]
print("variables %d" % count)
at += 8
for _ in range(count):
    ident, kind = struct.unpack_from("<iI", data, at)
    value = struct.unpack_from("<d", data, at + 8)[0] if kind == 0 else 0
    print("variable%d %r" % (ident, value))
    at += 16 if kind == 0 else 8
print("size %d" % len(data))
