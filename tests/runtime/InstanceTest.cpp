/*
 * Pins down how a runtime instance is built, looked up, listed and saved, by comparing its public
 * fields and raw record bytes with exact values. Save tests go through RecordOf, which serialises
 * an instance into a plain byte vector, and S32At, which picks single words out of it. Lookup,
 * activation and with-list tests work on global tables, so they depend on the order of their calls
 * and on what those tables already hold. The motion tests tie the horizontal and vertical speeds
 * to direction and speed.
 */
#include "runtime/buffers/IBuffer.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/PendingActivation.h"
#include "tests/support/ValueTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace
{
std::vector<uint8_t> RecordOf(CInstance& instance)
{
    // Starts at 64 bytes and has to grow: even a record without path data or members takes 184
    // bytes.
    IBuffer buffer(64, BUFFER_GROW, 1);
    instance.Serialise(&buffer);
    // Copies just the used bytes, since the vector must outlive the local buffer and unused
    // capacity would spoil size comparisons.
    return std::vector<uint8_t>(buffer.m_pData, buffer.m_pData + buffer.m_usedSize);
}

int32_t S32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t i = 0;
    // Copying avoids reading an int32_t through a byte pointer of the wrong type. The offset is in
    // bytes, and the caller must leave four bytes after it.
    std::memcpy(&i, bytes.data() + offset, 4);
    return i;
}
} // namespace

TEST(Instance, NewInstanceHasEveryStartValue)
{
    // Set before construction, because the new instance takes its m_creationPass from this global;
    // the value 77 is expected back below.
    g_EventPassCounter = 77;
    CInstance instance(12.5f, -3.0f, 100004, 6, false);
    EXPECT_EQ(instance.m_objectKind, OBJECT_KIND_INSTANCE);
    ASSERT_NE(instance.m_pPrototype, nullptr);
    EXPECT_STREQ(instance.m_pPrototype->m_pClassName, "[[Instance]]");
    EXPECT_EQ(instance.m_creationPass, 77u);
    EXPECT_EQ(instance.m_instanceFlags, INSTANCE_CONSTRUCTED);
    EXPECT_EQ(instance.m_id, 100004);
    EXPECT_EQ(instance.m_objectIndex, 6);
    EXPECT_EQ(instance.m_pObject, nullptr);
    EXPECT_EQ(instance.m_pPhysicsObject, nullptr);
    EXPECT_EQ(instance.m_pSkeleton, nullptr);
    EXPECT_EQ(instance.m_pSequenceInstance, nullptr);

    const std::pair<const char*, std::pair<float, float>> floats[] = {
        {"sequence head", {instance.m_sequenceHeadPosition, 0.0f}},
        {"sequence speed", {instance.m_sequenceSpeedScale, 1.0f}},
        {"image_index", {instance.m_imageIndex, 0.0f}},
        {"image_speed", {instance.m_imageSpeed, 1.0f}},
        {"image_xscale", {instance.m_imageXScale, 1.0f}},
        {"image_yscale", {instance.m_imageYScale, 1.0f}},
        {"image_angle", {instance.m_imageAngle, 0.0f}},
        {"image_alpha", {instance.m_imageAlpha, 1.0f}},
        {"x", {instance.m_x, 12.5f}},
        {"y", {instance.m_y, -3.0f}},
        {"xstart", {instance.m_xStart, 12.5f}},
        {"ystart", {instance.m_yStart, -3.0f}},
        {"xprevious", {instance.m_xPrevious, 12.5f}},
        {"yprevious", {instance.m_yPrevious, -3.0f}},
        {"direction", {instance.m_direction, 0.0f}},
        {"speed", {instance.m_speed, 0.0f}},
        {"friction", {instance.m_friction, 0.0f}},
        {"gravity_direction", {instance.m_gravityDirection, 270.0f}},
        {"gravity", {instance.m_gravity, 0.0f}},
        {"hspeed", {instance.m_hspeed, 0.0f}},
        {"vspeed", {instance.m_vspeed, 0.0f}},
        {"bbox left", {instance.m_bboxLeft, 0.0f}},
        {"bbox top", {instance.m_bboxTop, 0.0f}},
        {"bbox right", {instance.m_bboxRight, 0.0f}},
        {"bbox bottom", {instance.m_bboxBottom, 0.0f}},
        {"last frame count", {instance.m_lastFrameCount, -1.0f}},
    };
    // Exact float comparison works here because each expected value, such as 12.5 or 270, has an
    // exact binary form. The name tells which field failed.
    for (const auto& [name, values] : floats)
        EXPECT_EQ(values.first, values.second) << name;
    EXPECT_EQ(instance.m_imageBlend, 0xFFFFFFu);
    for (int32_t alarm : instance.m_alarms)
        EXPECT_EQ(alarm, -1);
    // Must be checked before the PathAndTimeline() call further down, which supplies the block
    // with its start values.
    EXPECT_EQ(instance.m_pPathAndTimeline, nullptr);
    EXPECT_EQ(instance.m_pCreationCode, nullptr);
    EXPECT_EQ(instance.m_pPreCreateCode, nullptr);
    EXPECT_EQ(instance.m_pPreviousObject, nullptr);
    EXPECT_EQ(instance.m_layerId, -1);
    EXPECT_EQ(instance.m_collisionPass, -1);
    for (const InstanceLink& link : instance.m_links)
    {
        // An unlinked link points to itself in both directions rather than holding null.
        EXPECT_EQ(link.next, &link);
        EXPECT_EQ(link.prev, &link);
        EXPECT_FALSE(InstanceLink_IsListed(&link));
    }

    const CPathAndTimeline* path = instance.PathAndTimeline();
    EXPECT_EQ(path->pathIndex, -1);
    EXPECT_EQ(path->pathPosition, 0.0f);
    EXPECT_EQ(path->timelineIndex, -1);
    EXPECT_EQ(path->timelinePosition, 0.0f);
    EXPECT_EQ(path->timelineSpeed, 1.0f);
}

TEST(Instance, ObjectIndexMinusOneIsStoredAsZero)
{
    CInstance instance(0, 0, 100000, -1, false);
    EXPECT_EQ(instance.m_objectIndex, 0);
}

// The step reads one cache line of each instance only if the instance starts
// on a line, however the allocations around it fell.
TEST(Instance, EveryMadeInstanceStartsOnACacheLine)
{
    // Both vectors keep their allocations alive, so no address is reused. The blocks in between
    // grow from 8 to 176 bytes, which shifts where the next instance would fall without explicit
    // alignment.
    std::vector<std::unique_ptr<CInstance>> instances;
    std::vector<std::unique_ptr<char[]>> between;
    for (int i = 0; i < 8; ++i) {
        instances.push_back(std::make_unique<CInstance>(0, 0, 100000 + i, 0, false));
        between.push_back(std::make_unique<char[]>(static_cast<size_t>(8 + 24 * i)));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(instances.back().get()) % 64, 0u) << i;
    }
}

TEST(Instance, IdTableFindsRegisteredInstances)
{
    auto* instance = new CInstance(0, 0, 100123, 1, false);
    // Registers the instance under its own id; the lookups below then show that a neighbouring id
    // and the negated id both give null.
    Instance_IdTable().Insert(instance->m_id, instance);
    EXPECT_EQ(Instance_FindById(100123), instance);
    EXPECT_EQ(Instance_FindById(100124), nullptr);
    EXPECT_EQ(Instance_FindById(-100123), nullptr);
    // The instance carries object index 1, yet that creates no object: instance ids and object
    // indices are looked up separately.
    EXPECT_EQ(Object_Find(1), nullptr);
    Instance_DeleteAll();
    EXPECT_EQ(Instance_IdTable().Count(), 0);
    EXPECT_EQ(Instance_FindById(100123), nullptr);
}

TEST(Instance, PendingActivationListsAnInstanceOnce)
{
    CInstance a(0, 0, 100001, 0, false);
    CInstance b(0, 0, 100002, 0, false);
    // The list is global, so it is emptied first; otherwise the returned positions would not start
    // at 0.
    PendingActivation_Clear();
    EXPECT_EQ(PendingActivation_AddUnique(&a), 0);
    EXPECT_EQ(PendingActivation_AddUnique(&b), 1);
    // Adding a listed instance again returns its existing position, 0, and leaves the count at 2.
    EXPECT_EQ(PendingActivation_AddUnique(&a), 0);
    EXPECT_EQ(PendingActivation_Count(), 2);
    // Many additions grow the list without losing entries.
    std::vector<std::unique_ptr<CInstance>> more;
    for (int i = 0; i < 40; ++i)
    {
        more.push_back(std::make_unique<CInstance>(0, 0, 100010 + i, 0, false));
        // a and b hold positions 0 and 1, so the 40 new entries must land on 2 to 41.
        EXPECT_EQ(PendingActivation_AddUnique(more.back().get()), 2 + i);
    }
    more.clear(); // destroyed instances leave the list
    EXPECT_EQ(PendingActivation_Count(), 2);
    EXPECT_EQ(PendingActivation_At(1), &b);
    PendingActivation_Clear();
}

TEST(Instance, WithListReappendMovesToTheTail)
{
    CInstance a(0, 0, 100001, 0, false);
    CInstance b(0, 0, 100002, 0, false);
    EXPECT_FALSE(WithList_Reappend(&a));
    WithList_Append(&b);
    EXPECT_TRUE(WithList_Reappend(&a));
    // The list is a ring around head: head.next is the first entry and head.prev the last.
    // Reappending a after b was added leaves b in front.
    EXPECT_EQ(g_WithList.head.next->instance, &b);
    EXPECT_EQ(g_WithList.head.prev->instance, &a);
}

TEST(Instance, RecordWithoutPathPutsTheLayerRightAfterTheFlag)
{
    CInstance instance(1, 2, 100007, 3, false);
    // A value other than the default -1 makes the layer word recognisable in the record.
    instance.m_layerId = 55;
    const std::vector<uint8_t> bytes = RecordOf(instance);
    // id, flags, object, sprite (4 x 4), 6 image floats, blend, mask, depth,
    // 13 motion floats, 4 box floats, persistent, 12 alarms: 43 words.
    const size_t pathFlag = 43 * 4;
    // Three words follow the first 172 bytes: path flag, layer and the member word, giving 184.
    ASSERT_EQ(bytes.size(), pathFlag + 12);
    EXPECT_EQ(S32At(bytes, 0), 100007);
    EXPECT_EQ(S32At(bytes, 8), 3);
    EXPECT_EQ(S32At(bytes, pathFlag), 0);
    EXPECT_EQ(S32At(bytes, pathFlag + 4), 55);
    EXPECT_EQ(S32At(bytes, pathFlag + 8), 0); // no member map
}

TEST(Instance, SaveRecordRoundTripsByteForByte)
{
    CInstance saved(10.25f, 20.5f, 100042, 4, false);
    saved.m_instanceFlags |= INSTANCE_PERSISTENT | INSTANCE_VISIBLE;
    saved.m_spriteIndex = 9;
    saved.m_imageIndex = 2.5f;
    saved.m_imageBlend = 0x123456;
    saved.m_depth = -100.0f;
    saved.m_hspeed = 1.5f;
    saved.m_bboxRight = 64.0f;
    saved.m_alarms[3] = 30;
    saved.m_layerId = 7;
    CPathAndTimeline* path = saved.PathAndTimeline();
    path->pathIndex = 2;
    path->pathPosition = 0.25f;
    path->timelineIndex = 5;
    path->timelineSpeed = 2.0f;
    saved.SetMemberReal("inst_hp", 75.0, 7);
    saved.SetMemberString("inst_name", "Tarren", 7);
    saved.SetMemberInt64("inst_score", 123456789012, 7);

    const std::vector<uint8_t> first = RecordOf(saved);
    // Word 30 comes after 4 leading words, 6 image floats, blend, mask, depth, 13 motion floats
    // and 4 box floats. The persistent bit of m_instanceFlags is written there as a separate 1.
    EXPECT_EQ(S32At(first, 30 * 4), 1); // persistent flag

    IBuffer buffer(static_cast<int32_t>(first.size()), BUFFER_FIXED, 1);
    // Filling the memory directly leaves the buffer's own position alone, so Deserialise reads
    // from the start.
    std::memcpy(buffer.m_pData, first.data(), first.size());
    // Built with a different id, position and object, so matching values afterwards can only come
    // from the record.
    CInstance loaded(0, 0, 100001, 0, false);
    loaded.Deserialise(&buffer);
    EXPECT_EQ(loaded.m_id, 100042);
    EXPECT_STREQ(RValue_GetStringText(loaded.FindMemberByName("inst_name")), "Tarren");
    // PathAndTimeline() was never called on loaded, so a non-null pointer means Deserialise
    // created the block.
    ASSERT_NE(loaded.m_pPathAndTimeline, nullptr);
    EXPECT_EQ(loaded.m_pPathAndTimeline->timelineIndex, 5);
    // Members follow in the order of the member map, which depends on the
    // ids their names were given: everything up to the member count matches
    // byte for byte, the members by value.
    const std::vector<uint8_t> again = RecordOf(loaded);
    CInstance bare(0, 0, 100003, 0, false);
    // Gives the bare instance a path block too, so its record is as long as the part of the saved
    // one that precedes the member entries.
    bare.PathAndTimeline();
    const size_t fixedPart = RecordOf(bare).size();
    // Has to stop the test on a mismatch, because std::equal reads from again without checking its
    // length.
    ASSERT_EQ(again.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(fixedPart), again.begin()));
    EXPECT_EQ(loaded.FindMemberByName("inst_hp")->real, 75.0);
    const RValue* score = loaded.FindMemberByName("inst_score");
    ASSERT_EQ(RValue_GetKind(score), VALUE_INT64);
    // The number needs more than 32 bits, so a narrowed save or load would change it.
    EXPECT_EQ(score->v64, 123456789012);
}

TEST(Instance, AddMotionRecomputesDirectionAndSpeed)
{
    CInstance instance(0, 0, 100001, 0, false);
    instance.AddMotion(90.0f, 3.0f);
    // The cosine of 90 degrees in float is a tiny non-zero number, so the same expression is
    // repeated instead of expecting 0.
    EXPECT_EQ(instance.m_hspeed, std::cos(90.0f * 3.1415927f / 180.0f) * 3.0f);
    // Vertical speed is negative upwards, so direction 90 gives -3.
    EXPECT_FLOAT_EQ(instance.m_vspeed, -3.0f);
    EXPECT_EQ(instance.m_direction, 90.0f);
    EXPECT_EQ(instance.m_speed, 3.0f);

    CInstance diagonal(0, 0, 100002, 0, false);
    diagonal.m_hspeed = 3.0f;
    diagonal.m_vspeed = -4.0f;
    // Writing the speed components directly does not update direction and speed; this call derives
    // them. For 3 and -4 the speed is the square root of 9 + 16, which is 5.
    diagonal.ComputeDirectionSpeed();
    EXPECT_NEAR(diagonal.m_direction, 53.1301f, 0.0001f);
    EXPECT_EQ(diagonal.m_speed, 5.0f);

    CInstance down(0, 0, 100003, 0, false);
    down.AddMotion(270.0f, 2.0f);
    // Straight down is reported as 270, not -90.
    EXPECT_EQ(down.m_direction, 270.0f);
    EXPECT_EQ(down.m_speed, 2.0f);
}
