// The debugger's instance record read back by a Python struct reader: the
// fields at their offsets, the forms for missing path, timeline and sprite
// state, and the layer field of the newer format.
#include "net/debugger/DebugInstanceRecord.h"
#include "net/debugger/DebugPacket.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/objects/CInstance.h"
#include "tests/support/ScopedTempDir.h"
#include "tests/world/PhysicsTestRoom.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace
{
// The fields the Python reader found in the record.
std::map<std::string, double> ReadWithPython(const std::vector<uint8_t>& record, bool layer)
{
    ScopedTempDir folder;
    const std::string file = folder / "record.bin";
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before Python opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(record.data()),
                                                 static_cast<std::streamsize>(record.size()));
    // The last argument tells the reader whether to expect the layer field, so it must match the
    // flag the record was written with.
    const std::string command = "/usr/bin/python3 '" + std::string(BM_SOURCE_DIR) +
                                "/tests/net/peers/instance_record.py' '" + file + "' " + (layer ? "1" : "0");
    std::map<std::string, double> fields;
    FILE* pipe = popen(command.c_str(), "r");
    char name[64];
    double value = 0;
    // The reader prints a name and a number per line; 63 characters and the closing zero fill the
    // buffer. Reading stops at the first line of another form, and a pipe that did not open gives
    // an empty map.
    while (pipe != nullptr && std::fscanf(pipe, "%63s %lf", name, &value) == 2)
        fields[name] = value;
    if (pipe != nullptr)
        pclose(pipe);
    return fields;
}

std::vector<uint8_t> RecordOf(CInstance& instance, bool layer)
{
    std::vector<uint8_t> bytes;
    DebugPacketWriter out(bytes);
    VM_WriteInstanceRecord(out, &instance, layer);
    return bytes;
}
} // namespace

TEST(DebugInstanceRecord, FieldsSitAtTheirOffsets)
{
    CInstance instance(12.5f, -3.0f, 100004, 6, false);
    instance.m_xStart = 4.0f;
    instance.m_depth = -20.0f;
    instance.m_maskIndex = 3;
    // Slots 0 and 11 hold different values, so a wrong offset or stride in the alarm array shows.
    instance.m_alarms[0] = 30;
    instance.m_alarms[11] = 7;
    instance.m_layerId = 9;
    // Visible and persistent are set and solid is cleared, so the record must show both answers
    // among its flags.
    instance.m_instanceFlags |= INSTANCE_VISIBLE | INSTANCE_PERSISTENT;
    instance.m_instanceFlags &= ~static_cast<uint32_t>(INSTANCE_SOLID | INSTANCE_BBOX_DIRTY);
    // An earlier test may already have set up the variable map, which the slot lookup below needs.
    if (!Code_Variable_MapExists())
        Code_Variable_Init(0, 0, 0);
    const int32_t hp = Code_Variable_FindAlloc_Slot_From_Name(nullptr, "debug_record_hp");
    RValue_FromReal(instance.GetOwnVarSlot(hp), 75.0);
    for (bool layer : {false, true})
    {
        const std::vector<uint8_t> record = RecordOf(instance, layer);
        // A name that the reader did not print comes back from the map as 0, so the size is
        // asserted first. Beyond the fixed part it counts 4 for the layer if present, 4 for the
        // undefined kind, 4 for the variable count and 16 for one variable: its slot word and a
        // 12-byte number.
        std::map<std::string, double> fields = ReadWithPython(record, layer);
        // The fixed part, the undefined sequence_instance and one variable.
        ASSERT_EQ(fields["size"], kInstanceRecordBytes + (layer ? 4 : 0) + 4 + 4 + 16) << layer;
        EXPECT_EQ(fields["id"], 100004);
        EXPECT_EQ(fields["object_index"], 6);
        EXPECT_EQ(fields["x"], 12.5);
        EXPECT_EQ(fields["y"], -3.0);
        EXPECT_EQ(fields["alarm0"], 30);
        EXPECT_EQ(fields["alarm11"], 7);
        EXPECT_EQ(fields["xstart"], 4.0);
        EXPECT_EQ(fields["depth"], -20.0);
        EXPECT_EQ(fields["persistent"], 1);
        EXPECT_EQ(fields["visible"], 1);
        EXPECT_EQ(fields["solid"], 0);
        EXPECT_EQ(fields["mask_index"], 3);
        // The sequence_instance value follows the fixed part: undefined here.
        EXPECT_EQ(fields["sequence_kind"], VALUE_UNDEFINED);
        EXPECT_EQ(fields["variables"], 1);
        // Variables are named by slot number, so slot 5 would be the field variable5.
        EXPECT_EQ(fields["variable" + std::to_string(hp)], 75.0);
        if (layer) {
            EXPECT_EQ(fields["layer"], 9);
        }
    }
}

TEST(DebugInstanceRecord, MissingPathTimelineAndSpriteHaveTheirOwnForms)
{
    CInstance instance(0.0f, 0.0f, 100005, 1, false);
    instance.m_spriteIndex = 987654; // names no sprite
    instance.m_imageXScale = 2.0f;
    instance.m_instanceFlags &= ~static_cast<uint32_t>(INSTANCE_BBOX_DIRTY);
    // The forms checked below belong to an instance without this object, so the test stops if
    // there is one.
    ASSERT_EQ(instance.m_pPathAndTimeline, nullptr);
    std::map<std::string, double> fields = ReadWithPython(RecordOf(instance, false), false);
    // Missing indexes arrive as unsigned all ones, 4294967295, while the timeline's speed and
    // position arrive as -1.
    EXPECT_EQ(fields["path_index"], 0xFFFFFFFFu);
    EXPECT_EQ(fields["timeline_index"], 0xFFFFFFFFu);
    for (const char* name : {"path_position", "path_positionprevious", "path_endaction", "path_scale", "path_speed",
                             "path_orientation", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"})
        EXPECT_EQ(fields[name], 0) << name;
    EXPECT_EQ(fields["timeline_speed"], -1);
    EXPECT_EQ(fields["timeline_position"], -1);
    // The index is passed on unchanged although it names no sprite; the sizes and offsets are what
    // become 0.
    EXPECT_EQ(fields["sprite_index"], 987654);
}

TEST(DebugInstanceRecord, PhysicsFieldsComeFromTheBody)
{
    const char* const names[] = {"phy_active", "phy_fixed_rotation", "phy_angular_velocity",
                                 "phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x", "phy_speed_y",
                                 "phy_position_x", "phy_position_y", "phy_rotation", "phy_bullet", "phy_com_x",
                                 "phy_com_y", "phy_dynamic", "phy_kinematic", "phy_inertia", "phy_mass",
                                 "phy_sleeping"};
    // The velocities, speeds, positions and centre come through the builtin
    // variables' getters.
    Variable_BuiltIn_Init();
    // At 0.1 metres a pixel, a velocity of 3 metres a second must come back as 3 / 0.1 = 30 pixels
    // a second.
    PhysicsTestRoom room{0.1f, 60, 2};
    CInstance* instance = room.Make(0, 100, 50);
    // Without a body: eighteen zeros.
    std::map<std::string, double> none = ReadWithPython(RecordOf(*instance, false), false);
    for (const char* name : names)
        EXPECT_EQ(none[name], 0) << name;

    ASSERT_EQ(room.BindBox(instance, 8, 8, 1.0f), 0);
    b2Body* body = instance->m_pPhysicsObject->Body();
    body->SetLinearVelocity(b2Vec2(3.0f, -1.0f));
    // The body works in radians: pi a second reads back as 180 degrees a second, and the angle of
    // pi / 2 set next as 90 degrees.
    body->SetAngularVelocity(3.1415927f);
    body->SetTransform(body->GetPosition(), 3.1415927f / 2);
    body->SetBullet(true);
    std::map<std::string, double> fields = ReadWithPython(RecordOf(*instance, false), false);
    EXPECT_EQ(fields["phy_active"], 1);
    EXPECT_EQ(fields["phy_fixed_rotation"], 0);
    EXPECT_NEAR(fields["phy_angular_velocity"], 180.0, 1e-3);
    EXPECT_NEAR(fields["phy_rotation"], 90.0, 1e-3);
    EXPECT_NEAR(fields["phy_linear_velocity_x"], 30.0, 1e-3); // metres to pixels
    EXPECT_NEAR(fields["phy_linear_velocity_y"], -10.0, 1e-3);
    EXPECT_NEAR(fields["phy_speed_x"], 30.0 / Physics_StepRate(), 1e-4); // pixels per step
    // No physics step runs between binding and writing, so the velocities have not moved the body
    // from where the instance was made.
    EXPECT_NEAR(fields["phy_position_x"], 100.0, 1e-3);
    EXPECT_NEAR(fields["phy_position_y"], 50.0, 1e-3);
    EXPECT_NEAR(fields["phy_com_x"], 100.0, 1e-3);
    EXPECT_EQ(fields["phy_bullet"], 1);
    EXPECT_EQ(fields["phy_dynamic"], 1);
    EXPECT_EQ(fields["phy_kinematic"], 0);
    // Mass and inertia are expected in the body's own units, with no conversion to pixels.
    EXPECT_NEAR(fields["phy_mass"], body->GetMass(), 1e-5);
    EXPECT_NEAR(fields["phy_inertia"], body->GetInertia(), 1e-5);
    // The field is the reverse of the body's awake state.
    EXPECT_EQ(fields["phy_sleeping"], body->IsAwake() ? 0 : 1);
    Variable_BuiltIn_Free();
}
