// The bus stage of the mixing pass, driven block by block: a voice on an
// emitter's bus is heard through the bus's effects in slot order and its
// gain; a bypassed bus passes it dry and its effects stand still.
#include "tests/audio/MixerTestSupport.h"

#include "audio/Audio_Emitter.h"
#include "audio/effects/AudioEffectStruct.h"
#include "runtime/code/Code_Variable.h"

#include <memory>

namespace
{
// Gives each test a bus with one looping source of constant 0.5 playing on it. Since the input
// never changes, any difference between two mixed blocks comes from the effects, the bus gain or
// the bypass.
class BusMixTest : public MixerTest
{
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        // The variable map may still be there from an earlier test, as TearDown does not remove
        // it, so it is set up only when missing.
        if (!Code_Variable_MapExists())
            Code_Variable_Init(0, 0, 0);
        m_bus = g_pAudioBusManager->CreateBus();
        // 64 floats make the 256 bytes passed here.
        m_source = MakeSource(MakeBuffer(AL_FORMAT_MONO_FLOAT32, m_samples.data(), 256, 48000));
        alSourcei(m_source, AL_NO_PANNING, 1);
        alSourcei(m_source, AL_LOOPING, 1);
        alSourceSetBus(m_source, m_bus);
        alSourcePlay(m_source);
    }

    void TearDown() override
    {
        // The emitter goes while its bus still exists, and the effects go after the bus whose
        // slots point at them.
        m_emitter.reset();
        delete m_bus;
        for (AudioEffectStruct* effect : m_effects)
            delete effect;
        MixerTest::TearDown();
    }

    // Parameters are given as index and value pairs, with index 0 being the bypass. The fixture
    // owns the effect and deletes it in TearDown; the bus slots only borrow it.
    AudioEffectStruct* Effect(int32_t type, std::initializer_list<std::pair<size_t, float>> params)
    {
        AudioEffectStruct* effect = AudioEffectStruct::Create(type, nullptr);
        for (const auto& [index, value] : params)
            effect->SetParam(index, value);
        m_effects.push_back(effect);
        return effect;
    }

    // Left channel of a mixed block.
    std::vector<float> Left(uint32_t frames)
    {
        std::vector<float> block = MixFloat(frames);
        std::vector<float> left;
        for (size_t i = 0; i < block.size(); i += 2)
            left.push_back(block[i]);
        return left;
    }

    // Until an emitter is attached the bus does not run its effects, so a test chooses when
    // processing begins.
    void AttachEmitter()
    {
        m_emitter = std::make_unique<CEmitter>();
        AudioBusManager::AttachEmitter(m_emitter.get(), m_bus);
    }

    const std::vector<float> m_samples = std::vector<float>(64, 0.5f);
    AudioBus* m_bus = nullptr;
    uint32_t m_source = 0;
    std::unique_ptr<CEmitter> m_emitter;
    std::vector<AudioEffectStruct*> m_effects;
};

TEST_F(BusMixTest, EffectsRunInSlotOrderThenTheBusGain)
{
    AttachEmitter();
    AudioEffectStruct* gain = Effect(2, {{1, 4.0f}});
    // Gain 1, factor 1, 16 bits, mix 1: the crusher does nothing audible except clip at 1 and
    // quantise finely.
    AudioEffectStruct* crusher = Effect(0, {{1, 1.0f}, {2, 1.0f}, {3, 16.0f}, {4, 1.0f}});
    m_bus->SetEffect(0, gain);
    m_bus->SetEffect(1, crusher);
    EXPECT_FLOAT_EQ(Left(4)[3], 1.0f) << "0.5 x 4, then clipped";
    // Swapped, the crusher sees 0.5, which does not clip, and the gain then lifts it to 2.
    m_bus->SetEffect(0, crusher);
    m_bus->SetEffect(1, gain);
    EXPECT_NEAR(Left(4)[3], 2.0f, 1e-4f) << "quantised, then 0.5 x 4";
    m_bus->gainStage.SetParam(GainEffect::kParamGain, 0.25f);
    EXPECT_NEAR(Left(4)[0], 0.5f, 1e-4f) << "the bus gain comes last";
}

TEST_F(BusMixTest, ABusWithoutEmittersLeavesItsEffectsStill)
{
    // Time 0, feedback 0, mix 1: the output is the input one frame late.
    AudioEffectStruct* delay = Effect(1, {{1, 0.0f}, {2, 0.0f}, {3, 1.0f}});
    m_bus->SetEffect(0, delay);
    EXPECT_EQ(Left(3), (std::vector<float>{0.5f, 0.5f, 0.5f})) << "not processed";
    AttachEmitter();
    // Had the delay run during the first block, frame 0 would already be 0.5.
    EXPECT_EQ(Left(3), (std::vector<float>{0.0f, 0.5f, 0.5f})) << "the delay starts from an empty line";
}

TEST_F(BusMixTest, BypassedBusPassesTheDrySignalAndItsDelayTailStops)
{
    AttachEmitter();
    AudioEffectStruct* delay = Effect(1, {{1, 0.0f}, {2, 0.0f}, {3, 1.0f}});
    m_bus->SetEffect(0, delay);
    m_bus->gainStage.SetParam(GainEffect::kParamGain, 0.5f);
    // The second frame is the delayed 0.5 times the bus gain 0.5. The last input of 0.5 stays in
    // the line and is looked for at the end.
    EXPECT_EQ(Left(2), (std::vector<float>{0.0f, 0.25f}));
    alSourceStop(m_source);
    m_bus->bypass = true;
    EXPECT_EQ(Left(2), (std::vector<float>{0.0f, 0.0f}));
    alSourcePlay(m_source);
    EXPECT_EQ(Left(2), (std::vector<float>{0.5f, 0.5f})) << "dry, no effects, no gain";
    alSourceStop(m_source);
    m_bus->bypass = false;
    // The line stood still while bypassed: its last input comes out now.
    EXPECT_EQ(Left(2), (std::vector<float>{0.25f, 0.0f}));
}

TEST_F(BusMixTest, BypassingTheMainBusRemovesItsEffectsFromTheWholeMix)
{
    AttachEmitter();
    AudioBus* main = g_pAudioBusManager->MainBus();
    main->SetEffect(0, Effect(2, {{1, 0.5f}}));
    EXPECT_FLOAT_EQ(Left(2)[1], 0.25f);
    main->bypass = true;
    EXPECT_FLOAT_EQ(Left(2)[1], 0.5f);
    // The main bus is not deleted by this fixture, while the effect is, so the slot must be
    // emptied before TearDown.
    main->SetEffect(0, nullptr);
}
} // namespace
