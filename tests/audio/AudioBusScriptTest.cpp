// Buses and effect structs as game code sees them: created by the builtins,
// their properties read and written through the runtime's variable access
// (whole and by element), routed emitters, and a bus the collector frees.
#include "tests/audio/AudioEngineSupport.h"

#include "audio/AudioBus.h"
#include "audio/AudioBusManager.h"
#include "audio/Audio_Emitter.h"
#include "audio/effects/AudioEffect.h"
#include "audio/effects/AudioEffectStruct.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_Thread.h"
#include "runtime/objects/CWeakRef.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/support/CollectorKeeper.h"

#include <functional>

namespace
{
using AudioBusScriptTest = AudioEngineTest;

// Get and Set both resolve names through this slot lookup, so a read and a write of the same name
// address the same member.
int32_t Id(const char* name)
{
    return Code_Variable_FindAlloc_Slot_From_Name(nullptr, name);
}

// object.name, or object.name[index].
TestValue Get(const TestValue& object, const char* name, int32_t index = ARRAY_INDEX_WHOLE_VALUE)
{
    TestValue out;
    // The check is not fatal: a failed read records the member's name and still hands back
    // whatever out holds, so the caller's own comparison runs as well.
    EXPECT_TRUE(Variable_GetValue_Object(object.v.pObj, Id(name), index, out.get(), false, false)) << name;
    return out;
}

// object.name = value, or object.name[index] = value.
void Set(const TestValue& object, const char* name, const TestValue& value, int32_t index = ARRAY_INDEX_WHOLE_VALUE)
{
    Variable_SetValue_Object(object.v.pObj, Id(name), index, value.get());
}

// The script error the work raised, or "".
std::string Raised(const std::function<void()>& work)
{
    // Only script errors are caught; another kind of exception passes through and fails the test.
    // Work that raises nothing yields an empty text, which cannot match an expected message.
    try {
        work();
    } catch (const ZqTSLException& e) {
        return RValue_GetStringText(&e.m_value);
    }
    return "";
}

AudioBus* BusOf(const TestValue& value)
{
    return AudioBus_FromValue(value.get());
}

// The cast is unchecked, so the value must hold an effect struct, such as one made by
// audio_effect_create with a known type. BusOf instead goes through the engine's own conversion.
AudioEffectStruct* EffectOf(const TestValue& value)
{
    return static_cast<AudioEffectStruct*>(value.v.pObj);
}

// The builtin variable audio_bus_main, read as game code reads it. The
// table is registered only for the read: other tests of this executable
// name struct members that are also builtin variables.
TestValue MainBusVariable()
{
    // Whether the table was already there is remembered, because only a table this call registered
    // may be freed again below. A table that someone else set up stays in place.
    const bool registered = Variable_BuiltIn_Find("audio_bus_main") >= 0;
    if (!registered)
        Variable_BuiltIn_Init();
    TestValue out;
    EXPECT_TRUE(Variable_BuiltIn_Get(nullptr, Variable_BuiltIn_Find("audio_bus_main"), ARRAY_INDEX_WHOLE_VALUE, out.get()));
    if (!registered)
        Variable_BuiltIn_Free();
    return out;
}

TestValue NewStructWith(std::initializer_list<std::pair<const char*, TestValue>> members)
{
    TestValue object;
    JS_NewObject(&object.v);
    for (const auto& [name, value] : members)
        object.v.pObj->SetMemberValue(name, value.get(), 7);
    return object;
}

TEST_F(AudioBusScriptTest, EffectStructsClampAndFloorTheirParameters)
{
    Start();
    struct Case
    {
        int32_t type;
        const char* name;
        double written; // NaN: not written, read the default
        double expected;
    };
    // NaN marks a row that is not written. It compares unequal even to itself, so the loop has to
    // recognise it with isnan rather than with ==.
    const double none = std::nan("");
    // The upper cutoff depends on the output rate. At 48000 Hz half the rate is 24000 and 20000 is
    // the limit; at 32000 Hz the limit would be 16000.
    const double filterLimit = std::min(20000.0, Audio_GetOutputSampleRate() / 2.0);
    // Written values are floored and then held in range: a resolution of 1.5 floors to 1 and is
    // raised to 2, and a factor of 3.7 becomes 3. The comparison is exact, so defaults such as 0.8
    // are spelled as floats widened to double; the double 0.8 is a slightly different number.
    const Case cases[] = {
        {2, "gain", none, 0.5},          {0, "mix", none, static_cast<double>(0.8f)},
        {0, "factor", 3.7, 3.0},         {0, "resolution", 40.0, 16.0},
        {0, "resolution", 1.5, 2.0},     {0, "gain", -4.0, 0.0},
        {6, "shape", 2.9, 2.0},          {6, "rate", 25.0, 20.0},
        {1, "time", 9.0, 5.0},           {1, "time", -1.0, 0.0},
        {4, "cutoff", 30000.0, filterLimit}, {3, "cutoff", 2.0, 10.0},
        {3, "q", 1000.0, 100.0},         {5, "size", none, static_cast<double>(0.7f)},
    };
    for (const Case& c : cases) {
        TestValue effect = Call("audio_effect_create", {Num(c.type)});
        ASSERT_EQ(RValue_GetKind(effect.get()), VALUE_OBJECT);
        if (!std::isnan(c.written))
            Set(effect, c.name, Num(c.written));
        EXPECT_EQ(Get(effect, c.name)->real, c.expected) << "type " << c.type << " " << c.name;
    }

    TestValue delay = Call("audio_effect_create", {Num(1)});
    TestValue type = Get(delay, "type");
    EXPECT_EQ(RValue_GetKind(type.get()), VALUE_INT32);
    EXPECT_EQ(type.v.v32, 1);
    EXPECT_STREQ(delay.v.pObj->m_pClassName, "DelayEffect");
    // Truncation would turn 0.6 into 0, yet bypass must come back as a true boolean. The struct
    // keeps it as parameter 0, stored as the float 1.
    Set(delay, "bypass", Num(0.6));
    EXPECT_EQ(RValue_GetKind(Get(delay, "bypass").get()), VALUE_BOOL);
    EXPECT_TRUE(Get(delay, "bypass")->real);
    EXPECT_EQ(EffectOf(delay)->GetParam(0), 1.0f);
}

TEST_F(AudioBusScriptTest, EffectCreationReadsAParameterStructAndRefusesUnknownTypes)
{
    Start();
    // Each member needs a different conversion: 2 is cut to the upper limit 1, the text becomes
    // the number 0.25, and true becomes 1.
    TestValue parameters = NewStructWith({{"mix", Num(2)}, {"damp", Str("0.25")}, {"size", Bool(true)}});
    TestValue reverb = Call("audio_effect_create", {Num(5), parameters});
    EXPECT_EQ(Get(reverb, "mix")->real, 1.0);
    EXPECT_EQ(Get(reverb, "damp")->real, 0.25);
    EXPECT_EQ(Get(reverb, "size")->real, 1.0);

    EXPECT_EQ(RValue_GetKind(Call("audio_effect_create", {Num(7)}).get()), VALUE_UNDEFINED);
    // A second argument that is not a struct is ignored instead of raising an error, so the gain
    // keeps its default.
    EXPECT_EQ(Get(Call("audio_effect_create", {Num(2), Num(3)}), "gain")->real, 0.5) << "no struct, defaults";
    EXPECT_EQ(RaisedBy("audio_effect_create", {}), "audio_effect_create requires at least 1 argument");
}

TEST_F(AudioBusScriptTest, EffectsPropertyReadsAndWritesSlotsByIndex)
{
    Start();
    TestValue bus = Call("audio_bus_create", {});
    ASSERT_NE(BusOf(bus), nullptr);
    EXPECT_STREQ(bus.v.pObj->m_pClassName, "AudioBus");
    TestValue effects = Get(bus, "effects");
    ASSERT_EQ(RValue_GetKind(effects.get()), VALUE_ARRAY);
    ASSERT_EQ(effects.v.pArray->Length(), 8);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(RValue_GetKind(effects.v.pArray->ElementAt(i)), VALUE_UNDEFINED);

    TestValue delay = Call("audio_effect_create", {Num(1)});
    // The same struct goes into two slots on purpose. Script reads must give back the one object,
    // while the bus needs separate processing state for each slot, hence an instance count of 2.
    Set(bus, "effects", delay, 0);
    Set(bus, "effects", delay, 1);
    EXPECT_EQ(Get(bus, "effects", 1).v.pObj, delay.v.pObj);
    AudioBus* record = BusOf(bus);
    EXPECT_EQ(EffectOf(delay)->InstanceCount(), 2u);
    ASSERT_NE(record->slots[0].dsp, nullptr);
    EXPECT_NE(record->slots[0].dsp, record->slots[1].dsp) << "one instance per slot";

    // The bus has no emitters, so nothing processes its slots meanwhile.
    Set(delay, "mix", Num(0.75));
    // A write to the struct has to be passed on to both instances. Here mix is parameter 3, and
    // 0.75 is exact in a float, so the posted value can be compared with ==.
    for (size_t slot : {0u, 1u}) {
        float posted = 0.0f;
        ASSERT_TRUE(record->slots[slot].dsp->PostedParam(3, &posted));
        EXPECT_EQ(posted, 0.75f) << "the change reaches slot " << slot;
    }

    // Writing undefined empties a slot. It drops that slot's instance only, so the count falls
    // from 2 to 1 while slot 1 keeps its own.
    Set(bus, "effects", Undefined(), 0);
    EXPECT_EQ(RValue_GetKind(Get(bus, "effects", 0).get()), VALUE_UNDEFINED);
    EXPECT_EQ(record->slots[0].dsp, nullptr);
    EXPECT_EQ(EffectOf(delay)->InstanceCount(), 1u);
}

TEST_F(AudioBusScriptTest, EffectsPropertyErrorsLeaveTheBusUnchanged)
{
    Start();
    TestValue bus = Call("audio_bus_create", {});
    TestValue gain = Call("audio_effect_create", {Num(2)});
    // Slot 3 is filled first so that the refused writes below have an occupant they could wrongly
    // replace or release.
    Set(bus, "effects", gain, 3);
    struct Case
    {
        std::function<void()> run;
        const char* message;
    };
    // The rows cover a write of the whole array, even with the bus's own array, the first index
    // past the end for both write and read, a plain number, and an object of the wrong class. The
    // last shows that being an object is not enough.
    const Case cases[] = {
        {[&] { Set(bus, "effects", Get(bus, "effects")); }, "Cannot overwrite AudioBus.effects - access elements by index."},
        {[&] { Set(bus, "effects", gain, 8); }, "Invalid index 8 for array of size 8."},
        {[&] { Get(bus, "effects", 8); }, "Invalid index 8 for array of size 8."},
        {[&] { Set(bus, "effects", Num(5), 3); }, "Elements in AudioBus.effects must be either an AudioEffect struct or undefined."},
        {[&] { Set(bus, "effects", bus, 3); }, "Elements in AudioBus.effects must be either an AudioEffect struct or undefined."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raised(c.run), c.message);
    EXPECT_EQ(Get(bus, "effects", 3).v.pObj, gain.v.pObj);
    EXPECT_EQ(EffectOf(gain)->InstanceCount(), 1u);
}

TEST_F(AudioBusScriptTest, GainAndBypassProperties)
{
    Start();
    TestValue bus = Call("audio_bus_create", {});
    EXPECT_EQ(Get(bus, "gain")->real, 1.0);
    EXPECT_FALSE(Get(bus, "bypass")->real);
    // Negative gain is raised to 0 rather than refused, so the property reads 0 and not the
    // earlier 1.
    Set(bus, "gain", Num(-2));
    EXPECT_EQ(Get(bus, "gain")->real, 0.0);
    Set(bus, "gain", Num(0.25));
    EXPECT_EQ(Get(bus, "gain")->real, 0.25);
    // The text is converted to a boolean, and the flag must change in the bus record itself, not
    // just in what the property answers.
    Set(bus, "bypass", Str("true"));
    EXPECT_TRUE(Get(bus, "bypass")->real);
    EXPECT_TRUE(BusOf(bus)->bypass);
}

TEST_F(AudioBusScriptTest, EmittersMoveBetweenBuses)
{
    Start();
    TestValue main = MainBusVariable();
    ASSERT_EQ(BusOf(main), g_pAudioBusManager->MainBus());
    TestValue bus = Call("audio_bus_create", {});
    // These emitters take indices 0 to 2 and start on the main bus. The voice on emitter 0 loops,
    // so it is still on its source when the emitter moves.
    for (int i = 0; i < 3; ++i)
        Call("audio_emitter_create", {});
    const double voice = Real("audio_play_sound_on", {Num(0), Num(kNoise), Bool(true), Num(1)});

    EXPECT_EQ(Call("audio_emitter_get_bus", {Num(1)}).v.pObj, main.v.pObj);
    // Emitter 2 is assigned before emitter 0, yet the list below gives 0 and then 2: it follows
    // emitter index, not the order of assignment.
    Call("audio_emitter_bus", {Num(2), bus});
    Call("audio_emitter_bus", {Num(0), bus});
    TestValue listed = Call("audio_bus_get_emitters", {bus});
    ASSERT_EQ(listed.v.pArray->Length(), 2);
    EXPECT_EQ(listed.v.pArray->ElementAt(0)->real, 0.0);
    EXPECT_EQ(listed.v.pArray->ElementAt(1)->real, 2.0);
    {
        // The context lock is held while the mixer's source is looked up and its bus is read, as
        // the source belongs to the mixer.
        ContextLock lock;
        EXPECT_EQ(Mixer_FindSource(lock.context(), Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice))))->bus,
                  BusOf(bus))
            << "the emitter's playing voice follows it";
    }

    Call("audio_bus_clear_emitters", {main});
    EXPECT_EQ(Call("audio_bus_get_emitters", {bus}).v.pArray->Length(), 2) << "clearing the main bus changes nothing";
    Call("audio_bus_clear_emitters", {bus});
    EXPECT_EQ(Call("audio_bus_get_emitters", {bus}).v.pArray->Length(), 0);
    EXPECT_EQ(Call("audio_emitter_get_bus", {Num(2)}).v.pObj, main.v.pObj);
    EXPECT_EQ(Call("audio_bus_get_emitters", {main}).v.pArray->Length(), 3);

    EXPECT_EQ(RaisedBy("audio_emitter_bus", {Num(9), bus}), "Audio emitter with index 9 does not exist!\n");
    EXPECT_EQ(RaisedBy("audio_emitter_get_bus", {Num(9)}), "Audio emitter with index 9 does not exist!\n");
    EXPECT_EQ(RaisedBy("audio_emitter_bus", {Num(0), Num(5)}),
              "audio_emitter_bus argument 2 incorrect type (number) expecting an AudioBus");
    // An effect struct is an object too, so the builtin must tell the classes apart; the message
    // calls it a struct.
    EXPECT_EQ(RaisedBy("audio_bus_get_emitters", {Call("audio_effect_create", {Num(2)})}),
              "audio_bus_get_emitters argument 1 incorrect type (struct) expecting an AudioBus");
}

TEST_F(AudioBusScriptTest, BusesAndEffectsAreUndefinedWithoutAudio)
{
    // This must come before Start, which brings the engine up, and after SetUp, which resets the
    // switch to 0.
    g_RunnerSettings.noAudio = 1;
    Start();
    EXPECT_EQ(RValue_GetKind(Call("audio_bus_create", {}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(Call("audio_effect_create", {Num(2)}).get()), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_GetKind(MainBusVariable().get()), VALUE_UNDEFINED);
}

// Released on the main thread, then on the collector's thread.
TEST_F(AudioBusScriptTest, ACollectedBusSendsItsEmittersToTheMainBus)
{
    Start();
    for (const bool onCollectorThread : {false, true}) {
        SCOPED_TRACE(onCollectorThread ? "on the collector thread" : "on the main thread");
        ScopedCollectorRoots roots;
        // The switch is set before the thread starts, so each pass runs the collection the way its
        // trace message says.
        g_GC.threadSwitch = onCollectorThread;
        if (onCollectorThread)
            GC_StartThread();

        const TestValue emitter = Call("audio_emitter_create", {});
        const double voice = Real("audio_play_sound_on", {emitter, Num(kNoise), Bool(true), Num(1)});
        CWeakRef* busProbe = new CWeakRef();
        CWeakRef* effectProbe = new CWeakRef();
        TestValue keptEffect = Call("audio_effect_create", {Num(4)});
        // This effect is rooted, unlike the one created in the block below, so the collection
        // takes the bus and leaves the struct. That separates releasing a slot's instance from
        // freeing the struct.
        GC_AddToRootContainer(keptEffect.v.pObj);
        {
            // The block ends the lifetime of the bus and effect values before the collection. The
            // probes are rooted because they must survive it themselves in order to report what
            // happened to their targets.
            TestValue bus = Call("audio_bus_create", {});
            TestValue effect = Call("audio_effect_create", {Num(1)});
            Set(bus, "effects", effect, 0);
            Set(bus, "effects", keptEffect, 1);
            Call("audio_emitter_bus", {emitter, bus});
            busProbe->SetTarget(bus.v.pObj);
            ZqObjectBase::AddWeakRef(bus.v.pObj, busProbe);
            effectProbe->SetTarget(effect.v.pObj);
            ZqObjectBase::AddWeakRef(effect.v.pObj, effectProbe);
            GC_AddToRootContainer(busProbe);
            GC_AddToRootContainer(effectProbe);
        }
        EXPECT_EQ(EffectOf(keptEffect)->InstanceCount(), 1u);
        GC_CollectAll();
        // The collector's thread is stopped before anything is checked, so the results are not
        // read while it is still working.
        GC_StopThread();
        g_GC.threadSwitch = true;

        EXPECT_EQ(busProbe->m_pTarget, nullptr) << "no script value held the bus";
        EXPECT_EQ(effectProbe->m_pTarget, nullptr) << "its effects went with it";
        EXPECT_EQ(EffectOf(keptEffect)->InstanceCount(), 0u)
            << "a struct held elsewhere lives on without the slot's instance";
        EXPECT_EQ(Call("audio_emitter_get_bus", {emitter}).v.pObj, g_pAudioBusManager->MainBus());
        {
            ContextLock lock;
            EXPECT_EQ(Mixer_FindSource(lock.context(), Audio_SourceOf(Audio_FindVoice(static_cast<int32_t>(voice))))->bus,
                      g_pAudioBusManager->MainBus());
        }
        // Every entry of the bus list must be null, meaning that the collected bus left no stale
        // pointer behind. The main bus is checked separately, since it is not null and so cannot
        // be one of these entries.
        EXPECT_EQ(std::count(g_pAudioBusManager->Buses().begin(), g_pAudioBusManager->Buses().end(), nullptr),
                  static_cast<std::ptrdiff_t>(g_pAudioBusManager->Buses().size()));
        EXPECT_NE(g_pAudioBusManager->MainBus(), nullptr) << "the main bus is a root";
        // Dropping the root here keeps this pass's effect from staying alive into the next one.
        GC_RemoveFromRootContainer(keptEffect.v.pObj);
    }
}
} // namespace
