// The debugger's instance record read back by a Python struct reader: the
// fields at their offsets, the forms for missing path, timeline and sprite
// state, and the layer field of the newer format.
#include "net/Debug/DebugInstanceRecord.h"
#include "net/Debug/DebugPacket.h"
#include "runtime/Object/CInstance.h"
#include "tests/support/ScopedTempDir.h"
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
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(record.data()),
                                                 static_cast<std::streamsize>(record.size()));
    const std::string command = "/usr/bin/python3 '" + std::string(BM_SOURCE_DIR) +
                                "/tests/net/peers/instance_record.py' '" + file + "' " + (layer ? "1" : "0");
    std::map<std::string, double> fields;
    FILE* pipe = popen(command.c_str(), "r");
    char name[64];
    double value = 0;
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
    instance.m_alarms[0] = 30;
    instance.m_alarms[11] = 7;
    instance.m_layerId = 9;
    instance.m_instanceFlags |= INSTANCE_VISIBLE | INSTANCE_PERSISTENT;
    instance.m_instanceFlags &= ~static_cast<uint32_t>(INSTANCE_SOLID | INSTANCE_BBOX_DIRTY);
    for (bool layer : {false, true})
    {
        const std::vector<uint8_t> record = RecordOf(instance, layer);
        std::map<std::string, double> fields = ReadWithPython(record, layer);
        ASSERT_EQ(fields["size"], kInstanceRecordBytes + (layer ? 4 : 0) + 4) << layer;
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
    ASSERT_EQ(instance.m_pPathAndTimeline, nullptr);
    std::map<std::string, double> fields = ReadWithPython(RecordOf(instance, false), false);
    EXPECT_EQ(fields["path_index"], 0xFFFFFFFFu);
    EXPECT_EQ(fields["timeline_index"], 0xFFFFFFFFu);
    for (const char* name : {"path_position", "path_positionprevious", "path_endaction", "path_scale", "path_speed",
                             "path_orientation", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"})
        EXPECT_EQ(fields[name], 0) << name;
    EXPECT_EQ(fields["timeline_speed"], -1);
    EXPECT_EQ(fields["timeline_position"], -1);
    EXPECT_EQ(fields["sprite_index"], 987654);
}
