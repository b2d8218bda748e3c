#include "runner/layerhooks/LayerHooks_Layers.h"

#include "animation/particles/ParticleEffects.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceRooms.h"
#include "animation/sequences/Sequence_Draw.h"
#include "animation/sequences/Sequence_Load.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/runner/RecordedCalls.h"
#include "world/rooms/CLayer.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_ElementKinds.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"

#include <gtest/gtest.h>

namespace {

// Kinds that only record which of their calls came.
LayerElementKinds RecordingKinds()
{
    return {{[](CRoom*, CLayerSequenceElement*) {
                 RecordCall("sequence bind");
                 return true;
             },
             [](CRoom*, CLayerSequenceElement*) { RecordCall("sequence destroy"); },
             [](const CullingRect&, const CLayer*, CLayerSequenceElement*) { RecordCall("sequence draw"); },
             [](CRoom*, const std::vector<int32_t>&) { RecordCall("sequence room start"); }},
            {[](CLayerParticleSystemElement*) { RecordCall("particle bind"); },
             [](const CLayer*, const CLayerParticleSystemElement*) { RecordCall("particle draw"); },
             [] { RecordCall("particle room start"); }, [] { RecordCall("particle room end"); },
             [] { RecordCall("clear effects"); }}};
}

class LayerHooksLayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As at start-up, the builtin variables are registered before any
        // sequence instance builds its shared prototype: its accessors named
        // like builtins ("async_load") must take the builtin ids, or later
        // tests would find those names under run-time ids.
        Variable_BuiltIn_Init();
        g_RecordedCalls.clear();
        m_layer = Layer_Create(&m_room, 0, "L");
        m_sequence = SequenceManager::CreateSequence();
    }
    void TearDown() override
    {
        m_room.Clear();
        Sequence_FreeAll();
        // The real kinds back for the other tests.
        LayerHooks_Layers();
        Variable_BuiltIn_Free();
    }

    // A sequence element of the room playing the test's sequence, prepared
    // as the room's layers are.
    CLayerSequenceElement* AddSequenceElement()
    {
        CLayerSequenceElement* element = Layer_NewSequenceElement();
        element->sequenceIndex = m_sequence->index;
        Layer_AddElement(&m_room, m_layer, element, true);
        return element;
    }

    CRoom m_room;
    CLayer* m_layer = nullptr;
    CSequence* m_sequence = nullptr;
};

TEST_F(LayerHooksLayersTest, TheInstallFillsBothKindsWithAnimations)
{
    HookTable<LayerElementKinds>::Install(LayerElementKinds{});
    LayerHooks_Layers();
    const SequenceElementKind& sequence = HookTable<LayerElementKinds>::Current().sequence;
    EXPECT_EQ(sequence.bind, &Sequence_BindRoomElement);
    EXPECT_EQ(sequence.destroy, &Sequence_ReleaseRoomElement);
    EXPECT_EQ(sequence.draw, &Layer_DrawSequenceElement);
    EXPECT_EQ(sequence.roomStart, &SequenceManager::AddRoomSequences);
    const ParticleSystemElementKind& particles = HookTable<LayerElementKinds>::Current().particleSystem;
    EXPECT_EQ(particles.bind, &ParticleSystem_BindRoomElement);
    EXPECT_EQ(particles.draw, &ParticleSystem_DrawElement);
    EXPECT_EQ(particles.roomStart, &ParticleSystem_RoomStart);
    EXPECT_EQ(particles.roomEnd, &ParticleSystem_RoomEnd);
    EXPECT_EQ(particles.clearEffects, &Effect_Clear);
}

// With animation's kinds a prepared sequence element is played by an
// instance of its sequence, which goes when the element is released; without
// them no instance can be made and the element stays unprepared.
TEST_F(LayerHooksLayersTest, ASequenceElementIsPlayedOnlyThroughAnimationsKind)
{
    const struct
    {
        const char* name;
        bool installed;
    } cases[] = {{"animation's kinds", true}, {"the fallback kinds", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.installed)
            LayerHooks_Layers();
        else
            HookTable<LayerElementKinds>::Install(LayerElementKinds{});
        CLayerSequenceElement* element = AddSequenceElement();
        EXPECT_EQ(element->prepared, c.installed);
        const int32_t instanceId = element->instanceId;
        EXPECT_EQ(instanceId >= 0, c.installed);
        EXPECT_EQ(m_room.m_sequenceElements.size(), c.installed ? 1u : 0u);
        if (c.installed) {
            ASSERT_NE(SequenceManager::GetInstance(instanceId), nullptr);
            EXPECT_EQ(SequenceManager::GetInstance(instanceId)->elementID, element->id);
        }
        Layer_ReleaseElement(&m_room, element);
        EXPECT_FALSE(element->prepared);
        EXPECT_EQ(element->instanceId, -1);
        EXPECT_EQ(SequenceManager::GetInstance(instanceId), nullptr);
        EXPECT_TRUE(m_room.m_sequenceElements.empty());
    }
}

// A particle-system element is prepared with or without a system to show;
// the kinds' calls come only for their own element type.
TEST_F(LayerHooksLayersTest, EachElementTypeReachesOnlyItsOwnKind)
{
    HookTable<LayerElementKinds>::Install(RecordingKinds());
    CLayerSequenceElement* sequence = AddSequenceElement();
    CLayerParticleSystemElement* particles = Layer_NewParticleSystemElement();
    Layer_AddElement(&m_room, m_layer, particles, true);
    CLayerSpriteElement* sprite = Layer_NewSpriteElement();
    Layer_AddElement(&m_room, m_layer, sprite, true);
    EXPECT_EQ(g_RecordedCalls, "sequence bind particle bind");
    EXPECT_TRUE(sequence->prepared);
    EXPECT_TRUE(particles->prepared);

    g_RecordedCalls.clear();
    for (CLayerElement* element : {static_cast<CLayerElement*>(sequence), static_cast<CLayerElement*>(particles),
                                   static_cast<CLayerElement*>(sprite)})
        Layer_ReleaseElement(&m_room, element);
    EXPECT_EQ(g_RecordedCalls, "sequence destroy");

    HookTable<LayerElementKinds>::Install(LayerElementKinds{});
    Layer_PrepareElement(&m_room, m_layer, particles);
    EXPECT_TRUE(particles->prepared);
    EXPECT_EQ(particles->systemId, -1);
}

} // namespace
