#include "runtime/registry/Code_Function.h"
#include "runner/registration/Code_FunctionReferences.h"
#include "runtime/registry/GameData_Chains.h"
#include "runtime/registry/GameData_Variables.h"
#include "runtime/registry/Run_NewRoom.h"
#include "runtime/registry/GameData_Code.h"
#include "runner/scripts/Script_Binding.h"
#include "runtime/registry/Script_Main.h"
#include "runtime/code/Script_Perform.h"
#include "runner/scripts/Script_Prepare.h"
#include "runtime/code/CCode.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/Code_Variable.h"
#include "tests/runner/GameDataFixture.h"
#include "tests/runner/TestGameModule.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Builtin(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*) {}

// A game's module as its own entry installs it: a code table of its entries.
void FillGameModule(GameModuleDescriptor& descriptor)
{
    static CodeTableEntry table[] = {
        {"tsl_Object_o_game_Create_0", nullptr, nullptr}, {"tsl_Object_o_game_Step_0", nullptr, nullptr},
        {"tsl_Object_o_game_Draw_0", nullptr, nullptr},   {"tsl_Object_o_hud_Create_0", nullptr, nullptr},
        {"tsl_Object_o_hud_Draw_64", nullptr, nullptr},   {"tsl_Script_start", nullptr, nullptr},
        {"tsl_Script_move", nullptr, nullptr},            {"tsl_Script_hit", nullptr, nullptr},
        {"tsl_Script_end", nullptr, nullptr},
    };
    descriptor.codeTable = table;
    descriptor.codeCount = static_cast<int32_t>(sizeof table / sizeof table[0]);
}

// The sample file has the scripts "tsl_Script_walk" (index 0), an empty slot
// and "jump" (index 2), and the code entries "tsl_Script_walk" and
// "tsl_Object_o_go_Create_0"; its variable chunk gives 3 globals and 5
// instance variables.
class GameModuleBindingTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // As in a fresh process: no global object from an earlier load.
        Variable_Global_Release();
    }

    void TearDown() override
    {
        Script_SetGameDescriptor(nullptr);
        g_pGameModule = nullptr;
        Function_Clear();
        Code_Variable_Free();
        GameDataTest::TearDown();
    }

    // The load as the start-up runs it: the pre-pass registers the builtins,
    // the chunk walk binds the descriptor before and after it. The test's
    // own two builtins stand in for the registered ones, as ids 0 and 1.
    bool LoadBound(TestGameModule& module)
    {
        g_pGameModule = module.Descriptor();
        m_image = SmallGame().Build();
        const auto size = static_cast<uint32_t>(m_image.size());
        ::testing::internal::CaptureStdout();
        bool loaded = false;
        try {
            loaded = GameData_ReadHeader(m_image.data(), size);
            if (loaded) {
                Function_Clear();
                Function_Add("show_debug_message", Builtin, 4, 0);
                Function_Add("instance_create", Builtin, 3, 0);
                loaded = GameData_ProcessChunks(m_image.data(), size);
            }
        } catch (const ZqTSLException&) {
            m_output = ::testing::internal::GetCapturedStdout();
            throw;
        }
        m_output = ::testing::internal::GetCapturedStdout();
        return loaded;
    }
};

TEST_F(GameModuleBindingTest, SlotsTakeTheirIdsFromTheRegistries)
{
    TestGameModule module(2, 6, {"score", "lives", "hp", "spd"},
                          {"show_debug_message", "instance_create", "jump", "tsl_Script_walk"},
                          {{"tsl_Script_walk", true}, {"tsl_Object_o_go_Create_0", true}, {"jump", false}});
    ASSERT_TRUE(LoadBound(module));

    // The module's counts replace the variable chunk's (first load of the process).
    EXPECT_EQ(g_Variables.globalCount, 2u);
    EXPECT_EQ(g_Variables.instanceCount, 6u);

    // Globals: resolved before the walk, in slot order. The others: after
    // the walk, appended to the legacy list behind its 6 places.
    EXPECT_EQ(module.VariableId(0), 100000);
    EXPECT_EQ(module.VariableId(1), 100001);
    EXPECT_EQ(module.VariableId(2), 100006);
    EXPECT_EQ(module.VariableId(3), 100007);
    EXPECT_STREQ(Code_Variable_GlobalName(0), "score");
    EXPECT_STREQ(Code_Variable_GlobalName(1), "lives");

    // Function slots: builtins by index, scripts as 100000 + index.
    EXPECT_EQ(module.FunctionId(0), 0);
    EXPECT_EQ(module.FunctionId(1), 1);
    EXPECT_EQ(module.FunctionId(2), 100002);
    EXPECT_EQ(module.FunctionId(3), 100000);

    // Code table by position: a script entry gets the script's id, an event
    // entry that names no callable keeps its slot as it was.
    EXPECT_EQ(module.CodeSlotId(0), 100000);
    EXPECT_EQ(module.CodeSlotId(1), -1);
    EXPECT_EQ(module.CodeSlotId(2), -1); // no slot to write
}

TEST_F(GameModuleBindingTest, ZeroCountsKeepTheVariableChunksCounts)
{
    TestGameModule module(0, 0, {}, {"show_debug_message"}, {});
    ASSERT_TRUE(LoadBound(module));
    EXPECT_EQ(g_Variables.globalCount, 3u);
    EXPECT_EQ(g_Variables.instanceCount, 5u);
    EXPECT_EQ(module.FunctionId(0), 0);
}

TEST_F(GameModuleBindingTest, UnknownFunctionNameStopsTheLoadNamingIt)
{
    TestGameModule module(0, 0, {}, {"show_debug_message", "no_such_builtin"}, {});
    try {
        EXPECT_FALSE(LoadBound(module));
        FAIL() << "the load went on";
    } catch (const ZqTSLException& e) {
        std::string text = e.Message();
        EXPECT_NE(text.find("Unable to find function no_such_builtin"), std::string::npos) << text;
    }
    EXPECT_EQ(module.FunctionId(0), 0);
    EXPECT_EQ(module.FunctionId(1), -1);
}

// The sample's function chunk calls "show_debug_message" once, from code entry 0.
TEST_F(GameModuleBindingTest, FunctionReferencesArePatchedWithTheirIds)
{
    ASSERT_TRUE(Load(SmallGame().Build()));
    ASSERT_EQ(g_Functions.count, 1u);
    Function_Clear();
    Function_Add("pad0", Builtin, 0, 0);
    Function_Add("pad1", Builtin, 0, 0);
    Function_Add("show_debug_message", Builtin, 4, 0);
    ASSERT_TRUE(FUNC_ResolveIds(m_image.data(), static_cast<uint32_t>(m_image.size())));
    uint32_t word;
    std::memcpy(&word, m_image.data() + Chain_WordOffset(g_Functions.Chain(), g_Functions.records[0].firstOccurrence),
                4);
    EXPECT_EQ(word, 2u); // show_debug_message is builtin 2

    Function_Clear();
    Code_Variable_Init(0, 0, 0);
    EXPECT_THROW(
        {
            try {
                FUNC_ResolveIds(m_image.data(), static_cast<uint32_t>(m_image.size()));
            } catch (const ZqTSLException& e) {
                EXPECT_NE(std::string(e.Message()).find("Unable to find function show_debug_message"), std::string::npos);
                throw;
            }
        },
        ZqTSLException);
}

// What the sample's translated code saw: its script "walk" (code entry 0)
// and the event function of code entry 1, which the global-init list runs.
struct CodeCalls
{
    int32_t walkArgc = -1;
    double walkFirst = 0.0;
    ZqObjectBase* walkSelf = nullptr;
    int32_t eventRuns = 0;
    ZqObjectBase* eventSelf = nullptr;
    bool eventEndsGame = false;
};
CodeCalls s_calls;

RValue* Walk(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** args)
{
    s_calls.walkArgc = argc;
    s_calls.walkFirst = argc > 0 ? args[0]->real : 0.0;
    s_calls.walkSelf = self;
    RValue_FromReal(result, 42.0);
    return result;
}

void GoCreate(ZqObjectBase* self, ZqObjectBase*)
{
    ++s_calls.eventRuns;
    s_calls.eventSelf = self;
    if (s_calls.eventEndsGame)
        g_NewRoom = ROOM_CHANGE_END_GAME;
}

class ScriptPrepareTest : public GameModuleBindingTest
{
protected:
    void SetUp() override
    {
        GameModuleBindingTest::SetUp();
        s_calls = CodeCalls{};
        m_module.SetFunction(0, reinterpret_cast<void*>(&Walk));
        m_module.SetFunction(1, reinterpret_cast<void*>(&GoCreate));
        ASSERT_TRUE(LoadBound(m_module)) << m_output;
    }
    void TearDown() override
    {
        g_NewRoom = ROOM_CHANGE_NONE;
        GameModuleBindingTest::TearDown();
    }

    TestGameModule m_module{0, 0, {}, {"show_debug_message"}, {{"tsl_Script_walk", true}, {"tsl_Object_o_go_Create_0", false}}};
};

TEST_F(ScriptPrepareTest, GlobalInitCodeRunsOnceWithTheGlobalObject)
{
    EXPECT_EQ(s_calls.eventRuns, 0);
    ASSERT_TRUE(Script_Prepare());
    EXPECT_EQ(s_calls.eventRuns, 1);
    EXPECT_EQ(s_calls.eventSelf, Variable_GlobalObject());
}

TEST_F(ScriptPrepareTest, GlobalInitCodeStopsOnceTheGameEnds)
{
    // Three runs of the event function are listed; the first ends the game.
    const int32_t indices[] = {1, 1, 1};
    const CodeIndexList loaded = g_GlobalInitCode;
    g_GlobalInitCode = CodeIndexList{3, reinterpret_cast<const uint8_t*>(indices)};
    s_calls.eventEndsGame = true;
    const bool prepared = Script_Prepare();
    g_GlobalInitCode = loaded;
    EXPECT_TRUE(prepared);
    EXPECT_EQ(s_calls.eventRuns, 1);
}

TEST_F(ScriptPrepareTest, ScriptsRunByIdWithTheirArguments)
{
    ASSERT_TRUE(Script_Prepare());
    RValue args[2];
    RValue_FromReal(&args[0], 7.0);
    RValue_FromReal(&args[1], 8.0);
    RValue result{};
    ZqObjectBase* self = Variable_GlobalObject();
    EXPECT_TRUE(Script_Perform(100000, self, self, 2, &result, args));
    EXPECT_EQ(s_calls.walkArgc, 2);
    EXPECT_EQ(s_calls.walkFirst, 7.0);
    EXPECT_EQ(s_calls.walkSelf, self);
    EXPECT_EQ(result.real, 42.0);
    // The plain index names the same script; a caller without a result slot
    // is served too.
    s_calls.walkArgc = -1;
    EXPECT_TRUE(Script_Perform(0, self, self, 0, nullptr, nullptr));
    EXPECT_EQ(s_calls.walkArgc, 0);
    // The empty slot and ids past the table name no script.
    for (int32_t id : {1, 100001, 3, 100003, -1})
        EXPECT_FALSE(Script_Perform(id, self, self, 0, &result, nullptr)) << id;
}

TEST_F(ScriptPrepareTest, ScriptsAreFoundByNativeFunctionAndByCodeIndex)
{
    ASSERT_TRUE(Script_Prepare());
    EXPECT_EQ(Script_FindByFunction(reinterpret_cast<void*>(&Walk)), Script_Data(0));
    // "jump" shares code entry 1 with the object's event; the empty slot 1
    // is passed over.
    EXPECT_EQ(Script_FindByFunction(reinterpret_cast<void*>(&GoCreate)), Script_Data(2));
    EXPECT_EQ(Script_FindByFunction(reinterpret_cast<void*>(&Script_Prepare)), nullptr);
    EXPECT_EQ(Script_FindByFunction(nullptr), nullptr);

    // Native scripts have no code object; one given by hand is found by its
    // index, and the flag bit of the index it was made with is no part of it.
    EXPECT_EQ(Script_FindByCodeIndex(1), nullptr);
    CCode code(static_cast<int32_t>(0x80000000u | 7u), 0);
    Script_Data(2)->m_pCode = &code;
    EXPECT_EQ(Script_FindByCodeIndex(7), Script_Data(2));
    EXPECT_EQ(Script_FindByCodeIndex(8), nullptr);
    Script_Data(2)->m_pCode = nullptr;
}

TEST_F(ScriptPrepareTest, AScriptOutsideTheCodeTableStopsThePreparation)
{
    g_Scripts.scripts[2]->m_codeIndex = 9;
    try {
        EXPECT_FALSE(Script_Prepare());
    } catch (const ZqTSLException& e) {
        EXPECT_NE(std::string(e.Message()).find("COMPILATION ERROR in Script: jump"), std::string::npos)
            << e.Message();
    }
    EXPECT_EQ(s_calls.eventRuns, 0);
}

TEST_F(GameModuleBindingTest, WithoutADescriptorNothingIsBound)
{
    GameModule_BindGlobals(nullptr);
    EXPECT_TRUE(GameModule_BindIds(nullptr));
}

// The runner alone has no game module; a game's module that brings no code
// is not kept either.
TEST_F(GameModuleBindingTest, WithoutAnInstalledModuleOrItsCodeNoneIsLoaded)
{
    const struct
    {
        const char* name;
        void (*fill)(GameModuleDescriptor&);
    } cases[] = {{"none installed", nullptr}, {"no code", [](GameModuleDescriptor&) {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script_SetGameDescriptor(c.fill);
        GameModule_Load();
        EXPECT_EQ(g_pGameModule, nullptr);
    }
}

// The game's own module binds only to a data file made for it, with its
// code entries in order; another game's file runs from its bytecode, and a
// file made for the module that lists other entries stops the load.
TEST_F(GameModuleBindingTest, TheLoadedModuleMatchesItsDataOrLeavesAnotherGamesData)
{
    struct Case
    {
        const char* name;
        bool present;         // the file has a code chunk
        int32_t extra;        // entries beyond (or, negative, short of) the module's
        const char* first;    // entry 0's name, null: the module's own
        int32_t renamed;      // an entry given another name, -1: none
        bool loads;
        bool moduleKept;
        const char* printed;  // null: nothing
    };
    const Case cases[] = {
        {"no code chunk", false, 0, nullptr, -1, true, true, nullptr},
        {"its own entries", true, 0, nullptr, -1, true, true, nullptr},
        {"another game, other count", true, 1, "tsl_Script_walk", -1, true, false, nullptr},
        {"another game, same count", true, 0, "tsl_Script_walk", -1, true, false, nullptr},
        {"one entry short", true, -1, nullptr, -1, false, true, "code entries and the game's code "},
        {"one entry more", true, 1, nullptr, -1, false, true, "code entries and the game's code "},
        {"an entry renamed", true, 0, nullptr, 7, false, true, ", and entry 7 is tsl_renamed in the file but "},
    };
    Script_SetGameDescriptor(FillGameModule);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameModule_Load();
        ASSERT_NE(g_pGameModule, nullptr);
        const int32_t count = g_pGameModule->codeCount;
        std::vector<CodeEntry> entries(static_cast<size_t>(count + c.extra));
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].name = i < static_cast<size_t>(count) ? g_pGameModule->codeTable[i].name : "tsl_extra";
        if (c.first != nullptr)
            entries[0].name = c.first;
        if (c.renamed >= 0)
            entries[static_cast<size_t>(c.renamed)].name = "tsl_renamed";
        const CodeTable data{c.present, c.present ? static_cast<uint32_t>(entries.size()) : 0,
                             c.present ? entries.data() : nullptr};
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(GameModule_MatchData(data), c.loads);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_pGameModule != nullptr, c.moduleKept);
        if (c.printed == nullptr) {
            EXPECT_EQ(printed, "");
        } else {
            const std::string counts = "The game data file has " + std::to_string(entries.size()) +
                                       " code entries and the game's code " + std::to_string(count);
            EXPECT_EQ(printed.rfind(counts, 0), 0u) << printed;
            EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
            EXPECT_NE(printed.find("rebuild the data file and the runner"), std::string::npos) << printed;
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        }
        GameModule_Free();
    }

    // A descriptor set by its owner is never dropped.
    TestGameModule module(0, 0, {}, {}, {{"tsl_Script_walk", true}});
    g_pGameModule = module.Descriptor();
    CodeEntry other[5]{};
    for (CodeEntry& e : other)
        e.name = "tsl_Script_run";
    EXPECT_TRUE(GameModule_MatchData(CodeTable{true, 5, other}));
    EXPECT_EQ(g_pGameModule, module.Descriptor());
}

} // namespace
