// Audio tracks of a playing sequence on the running engine: where a voice
// starts in its key, a reversal stopping it, and invisible tracks.
#include "tests/audio/AudioEngineSupport.h"

#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/Sequence_Load.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/Audio_VoiceParams.h"
#include "base/time/FrameClock.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/support/CollectorKeeper.h"
#include "world/rooms/CLayer.h"

namespace
{
// A sequence of 30 frames at 30 a second, the game at 60 steps a second,
// with an audio track whose key plays the noise from frame 10 for 10 frames.
class SequenceAudioTest : public AudioEngineTest
{
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        Sequence_FreeAll();
        m_savedClock = g_GameClock;
        FrameClock_SetRate(&g_GameClock, 60.0);
        Start();
        m_sequence = seqbuild::NewSequence(30.0f);
        m_track = SequenceTrack_Create(SEQUENCE_TRACK_AUDIO);
        auto* key = new CAudioTrackKey();
        key->soundIndex = kNoise;
        seqbuild::AddKey(m_track, 10.0f, 10.0f, key);
        m_sequence->AddTrack(m_track);
        m_instance = SequenceManager::CreateInstance(m_sequence->index);
        m_element.instanceId = m_instance->id;
    }

    void TearDown() override
    {
        Sequence_FreeAll();
        g_GameClock = m_savedClock;
        AudioEngineTest::TearDown();
    }

    void Step() { SequenceManager::UpdateElement(&m_element, false); }

    // One step from inside the key: the voice it starts.
    int32_t StepIntoKey()
    {
        m_instance->headPosition = 12.0f;
        Step();
        return Voice();
    }

    // The voice of the key's only occurrence (-1 for none).
    int32_t Voice()
    {
        int32_t voice = -2;
        m_instance->audioVoices.ForEach([&](SequenceAudioVoice& v) { voice = v.soundId; });
        return voice;
    }

    FrameClock m_savedClock;
    CSequence* m_sequence = nullptr;
    CSequenceBaseTrack* m_track = nullptr;
    CSequenceInstance* m_instance = nullptr;
    CLayerSequenceElement m_element;
};

// The mixer moves a playing voice on in real time, so positions are checked
// from below: a voice is never behind where it was started.
TEST_F(SequenceAudioTest, PlayingBackwardsIntoAKeyStartsFromItsEndAndAReversalStopsIt)
{
    m_instance->headPosition = 12.0f;
    m_instance->headDirection = -1.0f;
    Step(); // head 11.5
    const int32_t voice = Voice();
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    // 10 - 1 + 10 - 11.5 frames at 30 frames a second; from the key's start
    // it would be 1.5 frames.
    const float backwards = Audio_GetTrackPosition(voice);
    EXPECT_GE(backwards, 7.5f / 30.0f - 0.002f);
    EXPECT_LT(backwards, 1.0f);

    m_instance->headDirection = 1.0f;
    Step(); // head 12: turned round while playing
    EXPECT_EQ(Voice(), -1);
    Step(); // head 12.5: starts again, from the key's start
    const int32_t again = Voice();
    ASSERT_GE(again, 0);
    EXPECT_GE(Audio_GetTrackPosition(again), 2.5f / 30.0f - 0.002f);

    // Leaving the key stops its voice.
    m_instance->headPosition = 24.0f;
    Step();
    EXPECT_EQ(Voice(), -1);
}

TEST_F(SequenceAudioTest, AnInvisibleTrackPlaysNothing)
{
    m_track->AddTag(new TagInvisible());
    m_instance->headPosition = 12.0f;
    Step();
    Step();
    EXPECT_EQ(Voice(), -1);
}

TEST_F(SequenceAudioTest, PausingAnInstancePausesItsVoices)
{
    const int32_t voice = StepIntoKey();
    ASSERT_GE(voice, 0);
    m_instance->Pause();
    EXPECT_TRUE(Audio_IsPaused(voice));
    m_instance->Play();
    EXPECT_FALSE(Audio_IsPaused(voice));
}

// Evaluated again because its element moved, a paused instance has no key
// under its head: its voice stops and stays stopped.
TEST_F(SequenceAudioTest, APausedInstanceEvaluatedAgainStopsItsVoices)
{
    const int32_t voice = StepIntoKey();
    ASSERT_GE(voice, 0);
    m_instance->Pause();
    // Moved twice: the second evaluation must not start it again.
    for (int moves = 0; moves < 2; ++moves) {
        m_element.changeFlags = 0x4000;
        Step();
        EXPECT_EQ(Voice(), -1);
    }
    EXPECT_FALSE(Audio_IsPlaying(voice));
}
} // namespace

// An instance the collector frees, having left the table without being
// destroyed, takes its voices and emitters with it.
TEST_F(SequenceAudioTest, AnInstanceTheCollectorFreesStopsItsVoicesAndFreesItsEmitters)
{
    ScopedCollectorRoots roots;
    CSequenceInstance* instance = SequenceManager::CreateInstance(m_sequence->index);
    CLayerSequenceElement element;
    element.instanceId = instance->id;
    instance->headPosition = 12.0f;
    SequenceManager::UpdateElement(&element, false);
    SequenceAudioVoice voice{-1, 0, -1};
    instance->audioVoices.ForEach([&](SequenceAudioVoice& v) { voice = v; });
    ASSERT_GE(voice.soundId, 0);
    ASSERT_TRUE(Audio_IsPlaying(voice.soundId));
    ASSERT_TRUE(Audio_EmitterExists(voice.emitter));

    SequenceManager::RemoveInstance(instance);
    GC_CollectAll();

    EXPECT_FALSE(Audio_IsPlaying(voice.soundId));
    EXPECT_FALSE(Audio_EmitterExists(voice.emitter));
}
