// Effect descriptions by name, effect objects and their parameters, the fx
// and layer effect builtins, the effects of room layers set up at game
// start, their step and their room events.
#include "base/memory/VMString.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "library/builtins/Builtins_Method.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/CWeakRef.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Script_Class.h"
#include "runtime/registry/Script_Main.h"
#include "tests/graphics/backend/EffectsFixture.h"
#include "tests/support/CollectorKeeper.h"
#include "tests/support/ValueTestSupport.h"
#include "world/objects/Run_Event.h"
#include "world/rooms/Layer_GCProxy.h"
#include "world/rooms/Layer_Pools.h"

#include <gtest/gtest.h>

using namespace gamedata;

namespace
{

// Counts of the replacement host methods, and the last argument given.
int s_stepCalls = 0;
// The counters are globals because a builtin is a plain function pointer with nowhere to carry a
// test's own state.
int s_beginCalls = 0;
int s_roomEndCalls = 0;
int s_cleanupCalls = 0;
int32_t s_beginLayer = -1;

void CountStep(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    ++s_stepCalls;
}

// The draw passes the layer's id as the first argument. With no arguments the recorded id falls
// back to -1, which matches none of the test layers.
void CountBegin(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    ++s_beginCalls;
    s_beginLayer = argc > 0 ? RValue_ToInt32(&args[0]) : -1;
}

void CountRoomEnd(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    ++s_roomEndCalls;
}

void CountCleanup(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    ++s_cleanupCalls;
}

// Host methods are ordinary members found by name, so overwriting the member on this one host is
// enough for the next event to reach the counting function.
void Replace(ZqObjectBase* host, const char* method, TSLBuiltinFunction function)
{
    host->SetMemberObject(method, JS_NewBuiltinFunction(function, 1, false), kEffectMemberAttributes);
}

// A value of any kind but an array gives an empty list, so a parameter wrongly stored as a scalar
// shows up as a failed comparison.
std::vector<double> Numbers(const RValue* value)
{
    std::vector<double> out;
    if (RValue_GetKind(value) != VALUE_ARRAY)
        return out;
    for (int32_t i = 0; i < value->pArray->Length(); ++i)
        out.push_back(RValue_ToReal(value->pArray->ElementAt(i)));
    return out;
}

// The text has no name, so the effect takes the name of its record. The parameters cover the ways
// a default can be stored: too short, scalar, complete, and absent twice. Tests rely on their
// order and on there being five.
const char* kTintInfo = R"({"type": "filter", "parameters": [
    {"name": "g_Tint", "type": "float", "elements": 4, "defaults": [1, 0, 0]},
    {"name": "g_OverlayMix", "type": "float", "elements": 1, "default": 0.5},
    {"name": "g_Pair", "type": "float", "elements": 2, "defaults": [0.5, 0.25]},
    {"name": "g_Offsets", "type": "float", "elements": 2, "arraysize": 2},
    {"name": "g_Overlay", "type": "sampler", "elements": 1}]})";

class EffectsTest : public EffectsFixture
{
protected:
    // The counters outlive a test, so they are reset here or the counts would depend on which
    // tests ran before.
    void SetUp() override
    {
        EffectsFixture::SetUp();
        s_stepCalls = s_beginCalls = s_roomEndCalls = s_cleanupCalls = 0;
        s_beginLayer = -1;
    }
};

// An effect name, the description found for it, and whether fx_create can make an object from it.
struct DescriptionCase
{
    const char* name;
    int32_t kind;
    const char* target;
    bool created;
    const char* line; // on the output console; "" for none
};

TEST_F(EffectsTest, DescriptionsByNameAndWhatFxCreateMakesOfThem)
{
    GameDataWriter w = Game();
    // Five records go in, one of them empty, which the chunk reader must step over without losing
    // those after it.
    WriteEffects(w, {EffectDesc{"notype", R"({"name": "notype"})"}, EffectDesc{"tint", kTintInfo}, std::nullopt,
                     EffectDesc{"broken", "{\"type\": \"filter\","},
                     EffectDesc{"odd", R"({"type": "filter", "parameters": [{"name": "g_C", "type": "colour"}]})"}});
    {
        // Texts from the game data are parsed while loading, so their errors are captured here and
        // not at the later lookups.
        ConsoleCapture output(g_pMainConsole);
        Load(w);
        EXPECT_NE(output.Text().find("Effect \"broken\": its info text is not valid JSON\n"), std::string::npos);
        EXPECT_NE(output.Text().find("Effect \"odd\": parameter \"g_C\" has an unknown type\n"), std::string::npos);
    }

    // The names "effect_spark", "bloom" and "invert" have no record and get descriptions made from
    // the name alone. The text of "broken" could not be parsed, so its target stays empty, while
    // "notype" and "odd" got far enough to have one.
    const DescriptionCase cases[] = {
        {"effect_spark", EFFECT_KIND_SCRIPT, "effect_spark", false,
         "Effect \"effect_spark\" cannot be created: there is no script \"effect_spark\"\n"},
        {"bloom", EFFECT_KIND_FILTER, "bloom_shader", false,
         "Effect \"bloom\" cannot be created: there is no shader \"bloom_shader\"\n"},
        {"invert", EFFECT_KIND_FILTER, "invert_shader", true, ""},
        {"notype", EFFECT_KIND_NONE, "notype_shader", false,
         "Effect \"notype\" cannot be created: it has no usable description\n"},
        {"tint", EFFECT_KIND_FILTER, "tint_shader", true, ""},
        {"broken", EFFECT_KIND_NONE, "", false,
         "Effect \"broken\" cannot be created: it has no usable description\n"},
        {"odd", EFFECT_KIND_NONE, "odd_shader", false,
         "Effect \"odd\" cannot be created: it has no usable description\n"},
    };
    for (const DescriptionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const EffectDescription* d = EffectsManager::GetDescription(c.name);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(d->target, c.target);
        // The pointers are compared, so a second lookup that built an equal description anew would
        // fail.
        EXPECT_EQ(EffectsManager::GetDescription(c.name), d) << "stored under its name";
        // The capture starts after the lookups, so the text compared below comes from fx_create
        // alone.
        ConsoleCapture output(g_pMainConsole);
        TestValue fx = Fx("fx_create", {Str(c.name)});
        EXPECT_EQ(AsEffect(fx) != nullptr, c.created);
        if (!c.created)
        {
            // A script sees -1 when no effect could be made.
            EXPECT_EQ(RValue_ToReal(fx.get()), -1.0);
        }
        EXPECT_EQ(output.Text(), c.line);
    }

    EffectInstance* tint = AsEffect(Fx("fx_create", {Str("tint")}));
    ASSERT_NE(tint, nullptr);
    auto* host = static_cast<FilterHost*>(tint->host);
    ASSERT_EQ(host->m_objectKind, OBJECT_KIND_FILTER_HOST);
    EXPECT_STREQ(host->shader->name, "tint_shader");
    EXPECT_STREQ(host->m_pClassName, "FilterHost");
    // elements 4 with three defaults: the fourth component is 0.
    EXPECT_EQ(Numbers(Effect_FindMember(host, "g_Tint")), (std::vector<double>{1, 0, 0, 0}));
    // A parameter of one element is held as a plain real, not as an array of length one.
    const RValue* mix = Effect_FindMember(host, "g_OverlayMix");
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(RValue_GetKind(mix), VALUE_REAL);
    EXPECT_EQ(mix->real, 0.5);
    EXPECT_EQ(Numbers(Effect_FindMember(host, "g_Pair")), (std::vector<double>{0.5, 0.25}));
    // Without defaults the host gets no member at all, so code that reads a declared parameter
    // must expect null.
    EXPECT_EQ(Effect_FindMember(host, "g_Offsets"), nullptr) << "no defaults given";
    const RValue* single = Effect_FindMember(host, "vrAffectsSingleLayerOnly");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(RValue_GetKind(single), VALUE_INT32);
    EXPECT_EQ(single->v32, 0);
    // Two effects made from the same description are separate objects with their own serials.
    EXPECT_NE(AsEffect(Fx("fx_create", {Str("tint")}))->serial, tint->serial);

    // Only declared parameters change.
    TestValue fx = Object(tint);
    Fx("fx_set_parameter", {fx, Str("g_Undeclared"), Num(3)});
    EXPECT_EQ(Effect_FindMember(host, "g_Undeclared"), nullptr);
    Fx("fx_set_parameter", {fx, Str("g_OverlayMix"), Num(0.75)});
    EXPECT_EQ(Effect_FindMember(host, "g_OverlayMix")->real, 0.75);
    // Several numbers are gathered into one array. It keeps the length given, here three for a
    // parameter of four elements, whereas defaults are filled up with zeros.
    Fx("fx_set_parameter", {fx, Str("g_Tint"), Num(0.5), Num(1), Num(2)});
    EXPECT_EQ(Numbers(Effect_FindMember(host, "g_Tint")), (std::vector<double>{0.5, 1, 2}));
}

// The script constructor of "effect_glow": marks its struct and gives it a
// cleanup method.
ZqObjectBase* s_constructedOther = nullptr;
RValue* GlowConstructor(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    // The test compares this with the effect host instance to see in whose name the struct was
    // made.
    s_constructedOther = other;
    self->SetMemberReal("glowing", 1.0, kEffectMemberAttributes);
    // The method goes on the struct itself, where the dispose method finds it by name.
    self->SetMemberObject("cleanup", JS_NewBuiltinFunction(&CountCleanup, 0, false), kEffectMemberAttributes);
    return result;
}

// One native constructor script, "effect_glow", for the test's life; the
// function table holds the "method" builtin that makes script methods.
class ScopedGlowScript
{
public:
    // The function and script tables are global, so this replaces whatever they hold. Scripts and
    // names are parallel arrays and must have the same count.
    ScopedGlowScript()
    {
        Function_Clear();
        Function_Add("method", F_Method, 2, 0);
        // The script keeps a pointer to this entry, so the entry is a member and lives as long as
        // the object.
        m_entry = {"effect_glow", reinterpret_cast<void*>(&GlowConstructor), nullptr};
        g_Scripts.count = 1;
        g_Scripts.scripts = static_cast<CScript**>(MemoryManager::Alloc(sizeof(CScript*), __FILE__, __LINE__, true));
        g_Scripts.names = static_cast<char**>(MemoryManager::Alloc(sizeof(char*), __FILE__, __LINE__, true));
        // The top bit of the code index marks a constructor.
        g_Scripts.scripts[0] = new CScript("effect_glow", static_cast<int32_t>(0x80000000u | 1000u));
        g_Scripts.scripts[0]->m_pEntry = &m_entry;
        g_Scripts.names[0] = VM_StrDup("effect_glow");
    }
    // Each piece goes back the way it was made: delete for the script, VM_Free for the VM_StrDup
    // name, and the memory manager for the two arrays. The table is then emptied so that no lookup
    // follows a freed pointer.
    ~ScopedGlowScript()
    {
        delete g_Scripts.scripts[0];
        VM_Free(g_Scripts.names[0]);
        MemoryManager::Free(g_Scripts.scripts);
        MemoryManager::Free(g_Scripts.names);
        g_Scripts = ScriptTable{};
        Function_Clear();
    }
    // A copy would free the same tables a second time and would leave the script pointing at the
    // other object's entry.
    ScopedGlowScript(const ScopedGlowScript&) = delete;
    ScopedGlowScript& operator=(const ScopedGlowScript&) = delete;

private:
    CodeTableEntry m_entry{};
};

TEST_F(EffectsTest, AScriptEffectIsTheStructItsConstructorMakes)
{
    Load(Game());
    // As a local it restores the tables when the test body ends, which is before the fixture's
    // TearDown.
    ScopedGlowScript script;
    s_constructedOther = nullptr;
    EffectInstance* glow = AsEffect(Fx("fx_create", {Str("effect_glow")}));
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->host, nullptr);
    // The host is the constructed struct itself, so the mark left by the constructor is readable
    // on it directly.
    EXPECT_EQ(Effect_FindMember(glow->host, "glowing")->real, 1.0);
    EXPECT_EQ(s_constructedOther, EffectsManager::HostInstance()) << "made with the effect host instance";
    // Its dispose method calls its cleanup method.
    FilterHost::CallEvent(glow->host, "@@Dispose@@", 0, nullptr);
    EXPECT_EQ(s_cleanupCalls, 1);
}

// The layer "filter_wash" asks for the effect "_filter_wash", whose text is looked for in the
// global "_filter_wash_info". Layers get their effects inside Load, so the global has to be set
// before it.
TEST_F(EffectsTest, AnInfoVariableDescribesTheEffectOfAFilterLayer)
{
    SetGlobal("_filter_wash_info",
              Str(R"({"type": "filter", "name": "tint",
                      "parameters": [{"name": "g_Tint", "type": "float", "elements": 4, "defaults": [0, 1]}]})"));
    GameDataWriter w = Game();
    WriteRoom(w, {Layer("filter_wash", 1, 0)});
    ConsoleCapture trace(g_pDebugConsole);
    Load(w);

    EXPECT_NE(trace.Text().find("Info string found for filter/effect \"_filter_wash\":\n"), std::string::npos);
    const EffectInstance* wash = EffectOf(RoomLayer("filter_wash"));
    ASSERT_NE(wash, nullptr);
    // The name inside the text replaces the one looked up, and so the shader is "tint_shader" and
    // not "_filter_wash_shader".
    EXPECT_EQ(wash->description->name, "tint");
    EXPECT_STREQ(static_cast<FilterHost*>(wash->host)->shader->name, "tint_shader");
    // The two defaults [0, 1] are filled up to the four declared elements.
    EXPECT_EQ(Numbers(Effect_FindMember(wash->host, "g_Tint")), (std::vector<double>{0, 1, 0, 0}));
}

// The game's own info variable is script text: one that is not JSON is the
// script's error, not a quiet refusal.
TEST_F(EffectsTest, AnInfoVariableThatIsNotJsonRaisesTheParseError)
{
    SetGlobal("_filter_bad_info", Str("{\"type\": \"filter\","));
    GameDataWriter w = Game();
    Load(w);
    // The variable is read only when the effect is asked for, so the error is raised by fx_create
    // and not by Load.
    EXPECT_EQ(ReportedError([] { Fx("fx_create", {Str("_filter_bad")}); }), "JSON parse error");
}

TEST_F(EffectsTest, LayersGetTheirEffectsAtGameStart)
{
    // A list given to Game replaces its usual pair, so all three shaders needed here are named.
    // The layer "filter_inv" depends on "_filter_inv_shader".
    GameDataWriter w = Game({InvertFilterShader("invert_shader"), InvertFilterShader("_filter_inv_shader"),
                             TintFilterShader("tint_shader")});
    WriteEffects(w, {EffectDesc{"tint", kTintInfo}});
    RoomLayerDesc recorded = Layer("tinted", 1, 10);
    recorded.effectType = "tint";
    // These values override the record's defaults. Each is a string whose leading number tells how
    // to read it: 1 for the colour, 0 for the number and 2 for the sprite name.
    recorded.effectParams = {{1, "g_Tint", "#FF8000FF"}, {0, "g_OverlayMix", "0.25"}, {2, "g_Overlay", "spr_none"}};
    // Type 6 is an effect layer, while the fixture's default of 3 is used for the others. The type
    // decides whether the effect starts out limited to its own layer.
    RoomLayerDesc below = Layer("below", 2, 20, 6);
    below.effectType = "invert";
    below.effectEnabled = false;
    WriteRoom(w, {recorded, below, Layer("filter_inv", 3, 30, 6), Layer("effect_none", 4, 40), Layer("plain", 5, 50)});
    ConsoleCapture output(g_pMainConsole);
    Load(w);

    EffectInstance* tinted = EffectOf(RoomLayer("tinted"));
    ASSERT_NE(tinted, nullptr);
    // A colour is its bytes from the lowest up, each over 255.
    const std::vector<double> colour = Numbers(Effect_FindMember(tinted->host, "g_Tint"));
    // The text #FF8000FF has the bytes FF, 00, 80, FF from the lowest up, which gives 1, 0, 128 /
    // 255 and 1.
    ASSERT_EQ(colour.size(), 4u);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    EXPECT_EQ(Effect_FindMember(tinted->host, "g_OverlayMix")->real, 0.25);
    const RValue* overlay = Effect_FindMember(tinted->host, "g_Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->v32, -1) << "no sprite of that name";
    EXPECT_EQ(Effect_FindMember(tinted->host, "vrAffectsSingleLayerOnly")->v32, 1);
    EXPECT_EQ(Effect_FindMember(EffectOf(RoomLayer("below"))->host, "vrAffectsSingleLayerOnly")->v32, 0)
        << "an effect layer filters what lies below it";
    // A disabled layer still gets its effect object and keeps its settings, so it can be switched
    // on later.
    EXPECT_FALSE(RoomLayer("below")->effectApplied) << "disabled in the room data";
    EXPECT_FALSE(Fx("layer_fx_is_enabled", {Str("below")}).v.real);
    EXPECT_TRUE(Fx("layer_fx_is_enabled", {Str("tinted")}).v.real);

    // A "filter_" layer without a record is drawn by the shader named after it.
    const EffectInstance* inv = EffectOf(RoomLayer("filter_inv"));
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->description->name, "_filter_inv");
    EXPECT_STREQ(static_cast<FilterHost*>(inv->host)->shader->name, "_filter_inv_shader");
    EXPECT_EQ(Effect_FindMember(inv->host, "vrAffectsSingleLayerOnly")->v32, 0);
    // An "effect_" layer without a script gets none, and says so.
    EXPECT_EQ(EffectOf(RoomLayer("effect_none")), nullptr);
    // The underscore is put in front of the layer's name before the script is looked up.
    EXPECT_NE(output.Text().find("there is no script \"_effect_none\""), std::string::npos);
    EXPECT_EQ(EffectOf(RoomLayer("plain")), nullptr);

    // The running room's copy shares the effects and lists their layers.
    std::vector<int32_t> listed = m_room->m_effectLayers;
    // Sorting a copy keeps the check independent of the order in which the layers were listed.
    // Layers 4 and 5 are missing because they have no effect, while layer 2 is listed although it
    // is disabled.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int32_t>{1, 2, 3}));
    // The room data and the running copy hold the same effect object, so a change made through one
    // is seen through the other.
    EXPECT_EQ(EffectOf(Layer_FindByName(Room_Data(0), "tinted")), tinted);
}

// Enabling works in two stages: the builtin records the wish at once, and the next
// EffectsManager::Step carries it into effectApplied, which drawing and stepping go by. An effect
// therefore cannot change state in the middle of a frame.
TEST_F(EffectsTest, DisablingAnEffectStopsItFromTheNextStep)
{
    GameDataWriter w = Game();
    RoomLayerDesc fx = Layer("fx", 7, 0);
    fx.effectType = "invert";
    WriteRoom(w, {fx});
    Load(w);
    CLayer* layer = RoomLayer("fx");
    EffectInstance* effect = EffectOf(layer);
    ASSERT_NE(effect, nullptr);
    Replace(effect->host, "step", &CountStep);
    Replace(effect->host, "layer_begin", &CountBegin);

    EffectsManager::Step(nullptr);
    EXPECT_EQ(s_stepCalls, 1);
    DrawRoom();
    EXPECT_EQ(s_beginCalls, 1);
    EXPECT_EQ(s_beginLayer, 7);

    // The layer is called "fx", so this also shows that names are matched without regard to case.
    Fx("layer_enable_fx", {Str("FX"), Bool(false)});
    EXPECT_FALSE(Fx("layer_fx_is_enabled", {Num(7)}).v.real) << "reported at once";
    EXPECT_TRUE(layer->effectApplied) << "in force until the step";
    DrawRoom();
    // The draw before the step still begins the effect, which takes the count from 1 to 2.
    EXPECT_EQ(s_beginCalls, 2);
    EffectsManager::Step(nullptr);
    // The step applies the change before it runs the effects, so the disabled one is not stepped a
    // last time.
    EXPECT_EQ(s_stepCalls, 1);
    EXPECT_FALSE(layer->effectApplied);
    DrawRoom();
    EXPECT_EQ(s_beginCalls, 2);

    Fx("layer_enable_fx", {Num(7), Bool(true)});
    EffectsManager::Step(nullptr);
    // Enabling is applied first as well, so the effect already steps in the same call.
    EXPECT_EQ(s_stepCalls, 2);
    // An effect on two layers steps once a frame.
    CLayer* other = Layer_Create(m_room.get(), 5, "other");
    Fx("layer_set_fx", {Str("other"), Object(effect)});
    ASSERT_EQ(EffectOf(other), effect);
    EffectsManager::Step(nullptr);
    // Stepping once for each layer would have given 4 here.
    EXPECT_EQ(s_stepCalls, 3);
    // An invisible layer's effect does not step.
    layer->visible = other->visible = false;
    EffectsManager::Step(nullptr);
    EXPECT_EQ(s_stepCalls, 3);
}

TEST_F(EffectsTest, TheFilterHostsStepMeasuresTimeFromItsFirstStep)
{
    Load(Game());
    EffectInstance* effect = AsEffect(Fx("fx_create", {Str("invert")}));
    ASSERT_NE(effect, nullptr);
    auto* host = static_cast<FilterHost*>(effect->host);
    // A start time of -1 marks a host that has not stepped yet.
    EXPECT_EQ(host->startTime, -1);
    FilterHost::CallEvent(host, "step", 0, nullptr);
    EXPECT_GE(host->startTime, 0);
    // The first step only takes the start time, so nothing has elapsed.
    EXPECT_EQ(host->elapsedTime, 0);
    const int64_t start = host->startTime;
    FilterHost::CallEvent(host, "step", 0, nullptr);
    EXPECT_EQ(host->startTime, start);
    // Zero is allowed because the clock need not advance between two calls so close together.
    EXPECT_GE(host->elapsedTime, 0);
}

TEST_F(EffectsTest, RoomEventsReachTheEffectsOfTheRoomsLayers)
{
    GameDataWriter w = Game();
    RoomLayerDesc shown = Layer("shown", 1, 0);
    shown.effectType = "invert";
    RoomLayerDesc hidden = Layer("hidden", 2, 10);
    hidden.effectType = "invert";
    hidden.visible = false;
    WriteRoom(w, {shown, hidden});
    Load(w);
    for (const char* name : {"shown", "hidden"})
        Replace(EffectOf(RoomLayer(name))->host, "room_end", &CountRoomEnd);

    // The hook reaches hidden layers too, so both hosts are called.
    EffectsManager::RoomHook("room_end");
    EXPECT_EQ(s_roomEndCalls, 2);
    // With true as the last argument the hidden layer is left out, and the count rises by one
    // only.
    EffectsManager::CallRoomEvent(nullptr, "room_end", true);
    EXPECT_EQ(s_roomEndCalls, 3);

    // The host's own room end frees the surface a single-layer draw left.
    auto* host = static_cast<FilterHost*>(AsEffect(Fx("fx_create", {Str("invert")}))->host);
    host->singleLayerSurface = GR_Surface_Create(8, 8, -1, 6);
    const int32_t surface = host->singleLayerSurface;
    FilterHost::CallEvent(host, "room_end", 0, nullptr);
    // The handle goes back to -1 along with the surface, so the host does not keep the id of a
    // freed one.
    EXPECT_EQ(host->singleLayerSurface, -1);
    EXPECT_FALSE(GR_Surface_Exists(surface));
}

// Attaching and clearing must keep two things in step: the effect value on the layer and the
// room's m_effectLayers list of layer ids.
TEST_F(EffectsTest, TheLayerEffectBuiltinsAttachReadAndClear)
{
    GameDataWriter w = Game();
    WriteRoom(w, {Layer("a", 1, 0), Layer("b", 2, 10)});
    Load(w);
    TestValue fx = Fx("fx_create", {Str("invert")});
    ASSERT_NE(AsEffect(fx), nullptr);

    EXPECT_EQ(RValue_ToReal(Fx("layer_get_fx", {Str("a")}).get()), -1.0);
    // The -1 is what layer_set_fx returns on success too, so it does not signal a failure here.
    EXPECT_EQ(RValue_ToReal(Fx("layer_set_fx", {Str("a"), fx}).get()), -1.0);
    // The same object comes back, not a copy, so a script can change the effect through what it
    // reads from the layer.
    EXPECT_EQ(Fx("layer_get_fx", {Num(1)}).v.pObj, fx.v.pObj);
    EXPECT_EQ(m_room->m_effectLayers, std::vector<int32_t>{1});
    // An unknown layer is ignored without an error, and the list stays as it was.
    Fx("layer_set_fx", {Str("missing"), fx});
    EXPECT_EQ(m_room->m_effectLayers, std::vector<int32_t>{1});

    Fx("layer_clear_fx", {Str("a")});
    EXPECT_EQ(RValue_GetKind(&RoomLayer("a")->effect), VALUE_UNDEFINED);
    EXPECT_EQ(RValue_ToReal(Fx("layer_get_fx", {Str("a")}).get()), -1.0);
    EXPECT_TRUE(m_room->m_effectLayers.empty());
    EXPECT_TRUE(Fx("layer_fx_is_enabled", {Str("missing")}).v.real) << "true for a layer not found";
    // The enabled flag belongs to the layer and can be changed while it has no effect.
    Fx("layer_enable_fx", {Str("b"), Bool(false)});
    EXPECT_FALSE(Fx("layer_fx_is_enabled", {Str("b")}).v.real);
}

TEST_F(EffectsTest, TheFxBuiltinsReadAndWriteParameters)
{
    GameDataWriter w = Game();
    WriteEffects(w, {EffectDesc{"tint", kTintInfo}});
    Load(w);
    TestValue fx = Fx("fx_create", {Str("tint")});
    ASSERT_NE(AsEffect(fx), nullptr);
    ZqObjectBase* host = AsEffect(fx)->host;

    EXPECT_STREQ(RValue_GetStringText(Fx("fx_get_name", {fx}).get()), "tint");
    TestValue names = Fx("fx_get_parameter_names", {fx});
    ASSERT_EQ(RValue_GetKind(names.get()), VALUE_ARRAY);
    // The names come from the description in declared order, so g_Offsets and g_Overlay are
    // counted although they have no default.
    ASSERT_EQ(names.v.pArray->Length(), 5);
    EXPECT_STREQ(RValue_GetStringText(names.v.pArray->ElementAt(0)), "g_Tint");
    EXPECT_STREQ(RValue_GetStringText(names.v.pArray->ElementAt(4)), "g_Overlay");
    EXPECT_EQ(Fx("fx_get_parameter", {fx, Str("g_OverlayMix")}).v.real, 0.5);
    // An undeclared name reads as -1, with no error raised.
    EXPECT_EQ(Fx("fx_get_parameter", {fx, Str("g_Undeclared")}).v.real, -1.0);

    TestValue parameters = Fx("fx_get_parameters", {fx});
    ASSERT_EQ(RValue_GetKind(parameters.get()), VALUE_OBJECT);
    // The struct is an object of its own, separate from the host, so edits to it count only once
    // it is passed to fx_set_parameters.
    ZqObjectBase* object = parameters.v.pObj;
    EXPECT_STREQ(object->m_pClassName, "EffectParameterObject");
    ASSERT_NE(object->m_pPrototype, nullptr);
    EXPECT_STREQ(object->m_pPrototype->m_pClassName, "[[EffectParameterObject]]");
    EXPECT_TRUE(object->m_pPrototype->HasMember("toString"));
    EXPECT_EQ(Numbers(Effect_FindMember(object, "g_Pair")), (std::vector<double>{0.5, 0.25}));
    EXPECT_FALSE(object->HasMember("g_Offsets")) << "the host has none";

    // Parameters from a struct: declared ones only.
    object->SetMemberReal("g_OverlayMix", 2.0, kEffectMemberAttributes);
    object->SetMemberReal("g_Undeclared", 3.0, kEffectMemberAttributes);
    Fx("fx_set_parameters", {fx, parameters});
    // The declared value changes from 0.5 to 2, while the undeclared one is dropped and never
    // becomes a host member.
    EXPECT_EQ(Effect_FindMember(host, "g_OverlayMix")->real, 2.0);
    EXPECT_EQ(Effect_FindMember(host, "g_Undeclared"), nullptr);

    // Scripts see a bool, while the host keeps the same setting as an int32 member.
    EXPECT_EQ(RValue_GetKind(Fx("fx_get_single_layer", {fx}).get()), VALUE_BOOL);
    EXPECT_FALSE(Fx("fx_get_single_layer", {fx}).v.real);
    Fx("fx_set_single_layer", {fx, Bool(true)});
    EXPECT_TRUE(Fx("fx_get_single_layer", {fx}).v.real);
    EXPECT_EQ(Effect_FindMember(host, "vrAffectsSingleLayerOnly")->v32, 1);
}

// A builtin, the arguments to call it with and the exact error it must raise. The arguments are
// held by value, so they live as long as the table.
struct ErrorCase
{
    const char* builtin;
    std::vector<TestValue> args;
    const char* error;
};

TEST_F(EffectsTest, TheBuiltinsReportWrongCountsAndValues)
{
    GameDataWriter w = Game();
    WriteRoom(w, {Layer("a", 1, 0)});
    Load(w);
    const TestValue fx = Fx("fx_create", {Str("invert")});
    // The checks run from left to right, so with two wrong arguments, as in fx_set_parameters(1,
    // 1), the first one is reported.
    const ErrorCase cases[] = {
        {"fx_create", {}, "fx_create() - wrong number of arguments"},
        {"fx_get_name", {Num(3)}, "fx_get_name() - parameter should be an FX object"},
        {"fx_get_parameter", {fx}, "fx_get_parameter() - wrong number of arguments"},
        {"fx_get_parameter", {Num(1), Str("g")}, "fx_get_parameter() - first parameter should be an FX object"},
        {"fx_get_parameter_names", {Str("x")}, "fx_get_parameter_names() - parameter should be an FX object"},
        {"fx_get_parameters", {fx, fx}, "fx_get_parameters() - wrong number of arguments"},
        {"fx_get_single_layer", {Num(0)}, "fx_get_single_layer() - parameter should be an FX object"},
        {"fx_set_parameter", {fx, Str("g")}, "fx_set_parameter() - wrong number of arguments"},
        {"fx_set_parameter", {Num(0), Str("g"), Num(1)}, "fx_set_parameter() - first parameter should be an FX object"},
        {"fx_set_parameters", {fx, Num(1)}, "fx_set_parameters() - second parameter should be a parameter struct"},
        {"fx_set_parameters", {Num(1), Num(1)}, "fx_set_parameters() - first parameter should be an FX object"},
        {"fx_set_single_layer", {fx}, "fx_set_single_layer() - wrong number of arguments"},
        {"layer_set_fx", {Str("a"), Num(2)}, "layer_set_fx() - second parameter should be an FX object"},
        {"layer_get_fx", {}, "layer_get_fx() - wrong number of arguments"},
        {"layer_clear_fx", {Str("a"), Str("b")}, "layer_get_fx() - wrong number of arguments"},
        {"layer_fx_is_enabled", {}, "layer_fx_is_enabled() - wrong number of arguments"},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.builtin);
        // The builtins take a bare RValue array. The TestValues in c.args stay alive during the
        // call.
        std::vector<RValue> raw;
        for (const TestValue& a : c.args)
            raw.push_back(a.v);
        EXPECT_EQ(ReportedError([&] {
                      // The table is searched by hand because Fx takes an initializer_list, which
                      // cannot be built from a vector of varying length.
                      for (const DrawingBuiltin& row : Builtins_EffectTable())
                          if (std::string(row.name) == c.builtin)
                          {
                              TestValue result = Undefined();
                              row.function(result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
                          }
                  }),
                  c.error);
    }
}

// A weak reference the collector clears when the object goes.
CWeakRef* Probe(ZqObjectBase* object)
{
    // The probe does not keep its target alive. It is made a root itself, so it survives the
    // collection and its m_pTarget can still be read afterwards.
    auto* probe = new CWeakRef();
    probe->SetTarget(object);
    ZqObjectBase::AddWeakRef(object, probe);
    GC_AddToRootContainer(probe);
    return probe;
}

TEST_F(EffectsTest, AnEffectAndItsHostLiveWhileALayerHoldsIt)
{
    Load(Game());
    ScopedCollectorRoots roots;
    // Thread switching stays off while the test forces its collections, and it is turned on again
    // at the end.
    g_GC.threadSwitch = false;
    CLayer* layer = Layer_Create(nullptr, 0, "holder");
    EffectInstance* effect = EffectsManager::CreateEffect("invert");
    ASSERT_NE(effect, nullptr);
    CWeakRef* effectProbe = Probe(effect);
    CWeakRef* hostProbe = Probe(effect->host);
    // This value is still in scope at the last collection, yet the effect goes. It is no root for
    // the collector, so only the layer holds the effect.
    const TestValue held = Object(effect);
    Layer_SetEffect(layer, held.get());
    ASSERT_NE(layer->gcProxy, nullptr);
    GC_CollectAll();
    EXPECT_EQ(effectProbe->m_pTarget, effect);
    // Nothing but the effect refers to the host, so its survival shows that the collector goes on
    // from the effect to the host.
    EXPECT_NE(hostProbe->m_pTarget, nullptr);

    // Giving the layer back drops its hold, and the next collection takes the effect and the host
    // together.
    Layer_GiveLayer(layer);
    GC_CollectAll();
    EXPECT_EQ(effectProbe->m_pTarget, nullptr) << "the layer let go";
    EXPECT_EQ(hostProbe->m_pTarget, nullptr);
    g_GC.threadSwitch = true;
}

TEST(EffectsRegistrationTest, TheFourteenEffectBuiltinsRegisterInOrderWithTheirCounts)
{
    struct Entry
    {
        const char* name;
        int32_t argumentCount;
    };
    // The order matters, because the entries are compared with consecutive slots of the function
    // table. A count of -1 lets fx_set_parameter take a varying number of values.
    const Entry expected[] = {
        {"fx_create", 1},           {"fx_get_name", 1},         {"fx_get_parameter_names", 1},
        {"fx_get_parameter", 2},    {"fx_get_parameters", 1},   {"fx_get_single_layer", 1},
        {"fx_set_parameter", -1},   {"fx_set_parameters", 2},   {"fx_set_single_layer", 2},
        {"layer_set_fx", 2},        {"layer_get_fx", 1},        {"layer_clear_fx", 1},
        {"layer_enable_fx", 2},     {"layer_fx_is_enabled", 1},
    };
    // The function table is global, so it is emptied before the registration and again at the end.
    Function_Clear();
    Builtins_RegisterResource();
    int32_t first = -1;
    ASSERT_TRUE(Function_Find("fx_create", first));
    // This keeps the loop's indexing inside the registered part of the table.
    ASSERT_LE(first + static_cast<int32_t>(std::size(expected)), g_BuiltinFunctionCount);
    // Both lists are joined into text, so a single failure shows the whole order and not just the
    // first difference.
    std::string dump, wanted;
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const BuiltinFunctionEntry& entry = g_pBuiltinFunctions[first + static_cast<int32_t>(i)];
        dump += std::string(entry.name) + " " + std::to_string(entry.argumentCount) + "\n";
        wanted += std::string(expected[i].name) + " " + std::to_string(expected[i].argumentCount) + "\n";
        // Builtin_DoNothing would pass the name and count checks, so it is ruled out separately.
        EXPECT_NE(entry.function, &Builtin_DoNothing) << entry.name;
    }
    EXPECT_EQ(dump, wanted);
    Function_Clear();
}

} // namespace
