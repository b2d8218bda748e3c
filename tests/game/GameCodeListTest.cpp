// The game's code lists (game/Module/*.def): the order of their rows, the
// data file that tools/demogame writes from them (build/demo/data.win) read
// back through the runner's loader and compared table by table, and the
// runner refusing a data file whose code entries are not the module's.
#include "game/Module/GameAssets.h"
#include "game/Module/GameCode_Slots.h"
#include "runtime/code/CCode.h"
#include "runtime/code/CodeTable.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/registry/GameData_Code.h"
#include "runtime/registry/Script_Class.h"
#include "runtime/registry/Script_Main.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedTempDir.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every row of the code list with what the checks below read of it.
struct Row
{
    int32_t code;
    std::string_view form;   // binder, script, room, event, method, struct
    std::string_view file;   // binders and scripts
    int32_t object;          // events, methods and constructors
    std::string_view kind;   // their event's kind ...
    std::string_view number; // ... and number (for a collision the other object)
};

const Row kRows[] = {
#define BINDER(file) {CODE_GlobalScript_##file, "binder", #file, -1, "", ""},
#define SCRIPT(file, function, line) {CODE_Script_##function, "script", #file, -1, "", ""},
#define ROOM_CODE(room, n) {CODE_RoomCC_##room##_##n##_Create, "room", "", -1, "", ""},
#define EVENT(object, kind, n) {CODE_Object_##object##_##kind##_##n, "event", "", OBJ_##object, #kind, #n},
#define METHOD(name, object, kind, n) \
    {CODE_Script_##name##_tsl_Object_##object##_##kind##_##n, "method", "", OBJ_##object, #kind, #n},
#define STRUCT(n, object, kind, e) \
    {CODE_Script____struct___##n##_tsl_Object_##object##_##kind##_##e, "struct", "", OBJ_##object, #kind, #e},
#include "game/Module/GameCode_Entries.def"
};

int Section(std::string_view form)
{
    if (form == "binder" || form == "script")
        return 0;
    return form == "room" ? 1 : 2;
}

TEST(GameCodeListTest, RowsKeepTheCodeTableOrder)
{
    ASSERT_EQ(std::size(kRows), static_cast<size_t>(GAME_CODE_COUNT));
    const Row* binder = nullptr;
    const Row* event = nullptr;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(g_GameCodeTable[i].name);
        ASSERT_EQ(row.code, static_cast<int32_t>(i));
        if (i > 0) {
            // Script files, then room creation code, then the objects in
            // index order.
            ASSERT_GE(Section(row.form), Section(kRows[i - 1].form));
            if (row.object >= 0 && kRows[i - 1].object >= 0) {
                ASSERT_GE(row.object, kRows[i - 1].object);
            }
        }
        if (row.form == "binder")
            binder = &row;
        if (row.form == "script") {
            // A file's functions follow its binder.
            ASSERT_NE(binder, nullptr);
            ASSERT_EQ(row.file, binder->file);
        }
        if (row.form == "event")
            event = &row;
        if (row.form == "method" || row.form == "struct") {
            // Methods and constructors follow the event that declares them.
            ASSERT_NE(event, nullptr);
            ASSERT_EQ(row.object, event->object);
            ASSERT_EQ(row.kind, event->kind);
            ASSERT_EQ(row.number, event->number);
        }
    }
}

// An event row's kind as the runner's event type.
int32_t EventType(std::string_view kind)
{
    static const struct
    {
        std::string_view kind;
        int32_t type;
    } kKinds[] = {{"Create", EVENT_CREATE},       {"Destroy", EVENT_DESTROY},   {"Alarm", EVENT_ALARM},
                  {"Step", EVENT_STEP},           {"Collision", EVENT_COLLISION}, {"Keyboard", EVENT_KEYBOARD},
                  {"Mouse", EVENT_MOUSE},         {"Other", EVENT_OTHER},       {"Draw", EVENT_DRAW},
                  {"KeyPress", EVENT_KEYPRESS},   {"KeyRelease", EVENT_KEYRELEASE}, {"CleanUp", EVENT_CLEANUP},
                  {"Gesture", EVENT_GESTURE}};
    for (const auto& k : kKinds)
        if (k.kind == kind)
            return k.type;
    return -1;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kDemoFile = std::string(BM_BINARY_DIR) + "/demo/data.win";

// The demo data file of the build, as the runner loads it.
class DemoDataFileTest : public DemoGameTest
{
protected:
    std::vector<uint8_t> Image() override
    {
        std::vector<uint8_t> image = ReadFile(kDemoFile);
        EXPECT_FALSE(image.empty()) << kDemoFile << " is missing: build the target demo_game_data";
        return image;
    }
};

template <typename T>
int32_t NullTerminatedCount(T** list)
{
    int32_t n = 0;
    while (list[n] != nullptr)
        ++n;
    return n;
}

TEST_F(DemoDataFileTest, EveryGeneratedTableAgreesWithTheFile)
{
    // The descriptor's counts and tables.
    ASSERT_NE(g_pGameModule, nullptr) << "the module was dropped for the file";
    EXPECT_EQ(g_pGameModule->codeCount, GAME_CODE_COUNT);
    EXPECT_EQ(g_pGameModule->codeTable, g_GameCodeTable);
    EXPECT_EQ(NullTerminatedCount(g_pGameModule->variableSlots), GAME_VARIABLE_COUNT);
    EXPECT_EQ(NullTerminatedCount(g_pGameModule->functionSlots), GAME_FUNCTION_COUNT);
    EXPECT_EQ(g_pGameModule->globalVariableCount, GAME_OWN_VARIABLE_COUNT);

    // Code entries, code slots and table entries, position by position.
    ASSERT_EQ(g_CodeTable.count, static_cast<uint32_t>(GAME_CODE_COUNT));
    for (int32_t i = 0; i < GAME_CODE_COUNT; ++i) {
        ASSERT_STREQ(g_CodeTable.entries[i].name, g_GameCodeTable[i].name) << i;
        ASSERT_EQ(g_GameCodeTable[i].slot, &g_CodeSlots[i]);
        ASSERT_STREQ(g_CodeSlots[i].name, g_GameCodeTable[i].name);
    }

    // Script assets: every binder and global function, in list order; the
    // binders are the global initialisation.
    std::vector<int32_t> scripts, binders;
    for (const Row& row : kRows) {
        if (row.form == "binder")
            binders.push_back(row.code);
        if (row.form == "binder" || row.form == "script")
            scripts.push_back(row.code);
    }
    ASSERT_EQ(g_Scripts.count, static_cast<int32_t>(scripts.size()));
    for (int32_t i = 0; i < g_Scripts.count; ++i) {
        ASSERT_NE(g_Scripts.scripts[i], nullptr);
        EXPECT_EQ(g_Scripts.scripts[i]->GetCodeIndex(), scripts[i]);
        EXPECT_STREQ(g_Scripts.names[i], g_GameCodeTable[scripts[i]].name);
    }
    ASSERT_EQ(g_GlobalInitCode.count, binders.size());
    for (uint32_t i = 0; i < g_GlobalInitCode.count; ++i)
        EXPECT_EQ(CodeIndexList_Get(g_GlobalInitCode, i), binders[i]);

    // Objects with their parents, persistence and events.
    for (int32_t i = 0; i < GAME_OBJECT_COUNT; ++i) {
        const CObject* object = Object_Find(i);
        ASSERT_NE(object, nullptr) << i;
        EXPECT_STREQ(object->m_pName, g_GameObjects[i].name);
        EXPECT_EQ(object->m_parentIndex, g_GameObjects[i].parent) << object->m_pName;
        EXPECT_EQ((object->m_flags & OBJECT_PERSISTENT) != 0, g_GameObjects[i].persistent) << object->m_pName;
    }
    int32_t eventRows = 0;
    for (const Row& row : kRows) {
        if (row.form != "event")
            continue;
        ++eventRows;
        const int32_t type = EventType(row.kind);
        const std::string number(row.number);
        const int32_t subtype =
            type == EVENT_COLLISION ? Object_FindByName(number.c_str()) : std::stoi(number);
        CEvent* event = Object_Find(row.object)->GetOwnEvent(type, subtype);
        ASSERT_NE(event, nullptr) << g_GameCodeTable[row.code].name;
        EXPECT_EQ(event->m_objectIndex, row.object);
        ASSERT_NE(event->m_pCode, nullptr);
        EXPECT_EQ(event->m_pCode->m_index, row.code) << g_GameCodeTable[row.code].name;
    }
    // No object carries an event that its rows do not give.
    int32_t eventCodes = 0;
    for (int32_t i = 0; i < g_CodeObjects.count; ++i) {
        const CCode* code = Code_GetByIndex(i);
        if (code != nullptr && std::strncmp(code->m_pName, "tsl_Object_", 11) == 0)
            ++eventCodes;
    }
    EXPECT_EQ(eventCodes, eventRows);

    // Rooms, and each room creation code on an instance of its room.
    ASSERT_EQ(Room_Count(), GAME_ROOM_COUNT);
    for (int32_t i = 0; i < GAME_ROOM_COUNT; ++i)
        EXPECT_STREQ(Room_Name(i), g_GameRooms[i]);
    for (int32_t room = 0; room < GAME_ROOM_COUNT; ++room) {
        const std::string prefix = std::string("tsl_RoomCC_") + g_GameRooms[room] + "_";
        std::vector<int32_t> listed, placed;
        for (const Row& row : kRows)
            if (row.form == "room" && std::string_view(g_GameCodeTable[row.code].name).starts_with(prefix))
                listed.push_back(row.code);
        for (const RoomInstanceRecord& record : Room_Data(room)->m_instanceRecords)
            if (const CCode* code = Code_GetByIndex(record.creationCode))
                placed.push_back(code->m_index);
        EXPECT_EQ(placed, listed) << g_GameRooms[room];
    }

    // The literal builtins are among the slots, bound by their names.
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("@@NewTSLObject@@", id));
    EXPECT_EQ(g_fn_NewTSLObject.id, id);
    ASSERT_TRUE(Function_Find("@@NewTSLArray@@", id));
    EXPECT_EQ(g_fn_NewTSLArray.id, id);
}

// Every object index that the game's code uses as a number, with the object
// it must name in the file; the rows after the first block are the indices
// whose object the game leaves open and the demo data chose once.
TEST_F(DemoDataFileTest, EveryObjectIndexTheGameUsesNamesItsObject)
{
    static const struct
    {
        int32_t index;
        const char* name;
    } kIndices[] = {
        {0, "o_enemy02a"},        {1, "o_enemy01e"},      {3, "o_tarren_shadow"}, {5, "o_enemy10a"},
        {8, "o_enemy01c"},        {9, "o_item07"},        {10, "o_enemy00a"},     {11, "o_enemy05d"},
        {12, "o_item01"},         {13, "o_enemy08a"},     {15, "o_enemy03b"},     {16, "o_enemy06e"},
        {20, "o_enemy11a"},       {21, "o_enemy03c"},     {22, "o_item08"},       {25, "o_enemy05e"},
        {28, "o_view"},           {29, "o_blt_p03"},      {30, "o_enemy01d"},     {31, "o_enemy05a"},
        {33, "o_enemy00e"},       {35, "o_enemy05b"},     {38, "o_block"},        {39, "o_go"},
        {40, "o_enemy"},          {41, "o_blt_p04"},      {42, "o_enemy00d"},     {45, "o_item00a"},
        {46, "o_hitbox_e"},       {47, "o_enemy07a"},     {48, "o_blt_e00"},      {50, "o_enemy06a"},
        {52, "o_kesh_shadow"},    {53, "o_enemy06c"},     {55, "o_stage4d"},      {56, "o_enemy03a"},
        {57, "o_brulo_shadow"},   {58, "o_stage0a"},      {63, "o_kesh"},         {64, "o_stage4b"},
        {65, "o_enemy02c"},       {66, "o_blt_p05"},      {70, "o_enemy00c"},     {71, "o_enemy06d"},
        {72, "o_enemy06b"},       {74, "o_input"},        {76, "o_item05"},       {77, "o_player"},
        {78, "o_enemy04b"},       {80, "o_enemy03e"},     {81, "o_enemy02b"},     {84, "o_item00"},
        {87, "o_audio"},          {89, "o_enemy01a"},     {90, "o_bagwork0"},     {91, "o_hitbox_p"},
        {93, "o_eft02"},          {95, "o_enemy07_shadow"}, {96, "o_stage0b"},    {99, "o_game"},
        {100, "o_blt_e04a"},      {103, "o_item03"},      {104, "o_enemy07b"},    {105, "o_enemy01b"},
        {106, "o_enemy05c"},      {107, "o_item02"},      {109, "o_enemy00b"},    {111, "o_brulo"},
        {112, "o_blt_p01"},       {113, "o_enemy03d"},    {114, "o_enemy02d"},    {115, "o_enemy12a"},
        {116, "o_tarren"},        {117, "o_stage"},       {119, "o_blt_e05"},     {120, "o_item06"},
        {121, "o_enemy04a"},      {123, "o_enemy02e"},    {126, "o_enemy07c"},    {127, "o_item04"},
        {128, "o_enemy09a"},
        // Chosen by the demo data.
        {6, "o_debris0"},         {23, "o_blt_p00b"},     {26, "o_debris1"},      {37, "o_blt_e04"},
        {44, "o_item04a"},        {54, "o_blt_p00a"},     {60, "o_item05a"},      {62, "o_blt_p02"},
        {68, "o_blt_e03"},        {69, "o_pausable"},     {86, "o_blt_p00"},      {98, "o_eft03"},
        {101, "o_item"},          {102, "o_blt_e01"},     {108, "o_item01a"},     {110, "o_item06a"},
        {122, "o_blt_e02"},       {124, "o_eft01"},
    };
    for (const auto& row : kIndices) {
        const CObject* object = Object_Find(row.index);
        ASSERT_NE(object, nullptr) << row.index;
        EXPECT_STREQ(object->m_pName, row.name) << "object " << row.index;
    }

    // Parents the game relies on: the pickup search finds every pickup
    // through 101, the drops take the step of 44, a read through 117 reaches
    // every director, and the pause menu keeps running the game controller
    // and the input object while it deactivates 69.
    const auto derives = [](int32_t object, int32_t ancestor) {
        for (const CObject* o = Object_Find(object); o != nullptr; o = Object_Find(o->m_parentIndex))
            if (o->m_index == ancestor)
                return true;
        return false;
    };
    for (int32_t item : {84, 12, 107, 103, 127, 76, 120, 9, 22})
        EXPECT_EQ(Object_Find(item)->m_parentIndex, 101) << item;
    for (int32_t drop : {60, 110})
        EXPECT_EQ(Object_Find(drop)->m_parentIndex, 44) << drop;
    EXPECT_EQ(Object_Find(108)->m_parentIndex, 45);
    for (const char* director : {"o_stage0a", "o_stage2c", "o_stage4d", "o_survival"})
        EXPECT_TRUE(derives(Object_FindByName(director), 117)) << director;
    for (int32_t playing : {40, 77, 46, 91, 48, 86, 101, 45, 44, 93, 117})
        EXPECT_TRUE(derives(playing, 69)) << playing;
    for (int32_t running : {99, 74, 28, 87})
        EXPECT_FALSE(derives(running, 69)) << running;
}

// The demo image with its code chunk cut to count entries: the file an older
// build of the game code leaves behind.
std::vector<uint8_t> WithCodeCount(std::vector<uint8_t> image, uint32_t count)
{
    for (size_t at = 8; at + 12 <= image.size();) {
        uint32_t length;
        std::memcpy(&length, &image[at + 4], 4);
        if (std::memcmp(&image[at], "CODE", 4) == 0) {
            std::memcpy(&image[at + 8], &count, 4);
            return image;
        }
        at += 8 + length;
    }
    ADD_FAILURE() << "no code chunk";
    return image;
}

TEST(DemoDataMismatchTest, StartingWithAnotherCodeCountPrintsBothCountsAndExitsOne)
{
    ScopedTempDir work;
    const std::string game = work / "data.win";
    {
        const std::vector<uint8_t> image = WithCodeCount(DemoGame_Build(), GAME_CODE_COUNT - 1);
        std::ofstream out(game, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    const ChildProcess child = SpawnChild({RunnerExecutablePath(), "-headless", "-game", game},
                                          work.Path().string(),
                                          {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(child.pid, 0);
    std::string output;
    EXPECT_EQ(WaitForExit(child, output), 1) << output;
    const std::string line = "The game data file has " + std::to_string(GAME_CODE_COUNT - 1) +
                             " code entries and the game's code " + std::to_string(GAME_CODE_COUNT) +
                             ": rebuild the data file and the runner from the same source";
    EXPECT_NE(output.find(line), std::string::npos) << output;
    EXPECT_EQ(output.find("Unsupported instruction"), std::string::npos) << output;
}

} // namespace
