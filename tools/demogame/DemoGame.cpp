#include "tools/demogame/DemoGame.h"

#include "game/Module/GameAssets.h"
#include "game/Module/GameCode_Slots.h"
#include "tools/demogame/DemoGameArt.h"
#include "tools/gamedata/GameDataAudio.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataShaders.h"
#include "tools/gamedata/GameDataSprites.h"
#include "world/objects/Event.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace gamedata;

// The camera shows 320 x 240 room pixels in a 960 x 720 port.
constexpr int32_t kViewWidth = 320;
constexpr int32_t kViewHeight = 240;
constexpr int32_t kPortWidth = 960;
constexpr int32_t kPortHeight = 720;
constexpr int32_t kStageWidth = 1280;
constexpr int32_t kGameSpeed = 60;
// The walls along the floor band of the stage rooms: o_block boxes (the
// demo sprites' 16 x 40 box, origin 8 right of its left edge and 39 below its
// top) widened past the room's width. A depth line by is free while its
// test rectangle, by - 2 to by + 1, overlaps neither wall: the top wall
// ends at first - 2 and the bottom one starts at last + 1, so the free band
// is first to last.
constexpr int32_t kWallMask = 0;
constexpr float kWallScale = 100.0f;
constexpr int32_t kWallBoxHeight = 40;
struct FloorBand
{
    int32_t first, last;
};
constexpr FloorBand kDefaultBand = {152, 205};
// The options flags that turn the audio engine on (the game plays sounds)
// and let Alt+Enter switch between the window and full screen, where the
// picture stands on the window colour, black.
constexpr uint32_t kOptionAudio = 1u << 2;
constexpr uint32_t kOptionAltEnterFullscreen = 1u << 9;
// The header's feature bit that lets standard controllers in: the game reads
// its pads by the standard button codes.
constexpr uint64_t kFeatureStandardControllers = 1u << 2;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

int32_t ObjectIndex(std::string_view name)
{
    for (int32_t i = 0; i < GAME_OBJECT_COUNT; ++i)
        if (name == g_GameObjects[i].name)
            return i;
    return -1;
}

// The rows of the code table's list that the data file carries beyond the
// code entries: the script assets, the objects' events and the rooms'
// creation code.
struct ScriptRow
{
    int32_t code;
    bool binder; // a script file's binder, run at global initialisation
};

const ScriptRow kScriptRows[] = {
#define BINDER(file) {CODE_GlobalScript_##file, true},
#define SCRIPT(file, function, line) {CODE_Script_##function, false},
#include "game/Module/GameCode_Entries.def"
};

struct EventRow
{
    int32_t object;
    int32_t type;
    int32_t subtype; // the other object of a collision
    int32_t code;
};

// An EVENT row's kind as the runner's event type and subtype.
#define DEMO_EVENT_Create(n) EVENT_CREATE, n
#define DEMO_EVENT_Destroy(n) EVENT_DESTROY, n
#define DEMO_EVENT_Alarm(n) EVENT_ALARM, n
#define DEMO_EVENT_Step(n) EVENT_STEP, n
#define DEMO_EVENT_Collision(other) EVENT_COLLISION, OBJ_##other
#define DEMO_EVENT_Keyboard(n) EVENT_KEYBOARD, n
#define DEMO_EVENT_Mouse(n) EVENT_MOUSE, n
#define DEMO_EVENT_Other(n) EVENT_OTHER, n
#define DEMO_EVENT_Draw(n) EVENT_DRAW, n
#define DEMO_EVENT_KeyPress(n) EVENT_KEYPRESS, n
#define DEMO_EVENT_KeyRelease(n) EVENT_KEYRELEASE, n
#define DEMO_EVENT_CleanUp(n) EVENT_CLEANUP, n
#define DEMO_EVENT_Gesture(n) EVENT_GESTURE, n

const EventRow kEventRows[] = {
#define EVENT(object, kind, n) {OBJ_##object, DEMO_EVENT_##kind(n), CODE_Object_##object##_##kind##_##n},
#include "game/Module/GameCode_Entries.def"
};

struct RoomCodeRow
{
    int32_t room;
    int32_t n; // the placed instance's number in its room
    int32_t code;
};

const RoomCodeRow kRoomCodeRows[] = {
#define ROOM_CODE(room, n) {ROOM_##room, n, CODE_RoomCC_##room##_##n##_Create},
#include "game/Module/GameCode_Entries.def"
};

// The rooms whose directors count kills against their placed enemies: the
// floor band of the director's depths, and every placed enemy by its place
// (the creation-code enemies in the order of their codes; the others
// wait unseen until the view reaches them).
struct PlacedEnemy
{
    int32_t x;
    int32_t object;
    int32_t code; // the creation code's number in its room, or -1
};
struct StageLayout
{
    int32_t room;
    FloorBand band;
    std::vector<PlacedEnemy> enemies;
    // The room's width: the director's last fixed lock, a screen of walking
    // to its end lock, and the view; one view for a one-screen room.
    int32_t width = kStageWidth;
};

// An area of a director that counts kills: the camera's lock and how many
// of its kills the area's waves do not bring.
struct CountedArea
{
    int32_t lock;
    int32_t placed;
};

// The placed enemies of a room whose areas each count their own: each
// area's stand where only that area reaches them, spread along it (the
// first area's beyond the first screen, the others beyond the wake-up reach
// of a hero at the right edge of the area before), so that no kill an area
// counts can be made before the area's last spawn has come, and no spawn is
// left unreleased when its area opens early. The creation-code enemies come
// first, in the order of their codes, then fighters of the other two
// families, in turn.
StageLayout ByArea(int32_t room, FloorBand band, int32_t width, int32_t codes, std::initializer_list<CountedArea> areas)
{
    constexpr int32_t kFirstScreenEnd = 330, kWakeReach = 380, kViewEnd = 300;
    StageLayout layout{room, band, {}, width};
    int32_t previous = -1, n = 0;
    for (const CountedArea& area : areas) {
        const int32_t from = previous < 0 ? kFirstScreenEnd : previous + kWakeReach, to = area.lock + kViewEnd;
        for (int32_t i = 0; i < area.placed; ++i, ++n) {
            const int32_t x = from + (to - from) * (2 * i + 1) / (2 * area.placed);
            const int32_t plain = n - codes;
            layout.enemies.push_back({x, n < codes ? OBJ_o_enemy00a : plain % 2 == 0 ? OBJ_o_enemy02a : OBJ_o_enemy01a,
                                      n < codes ? n : -1});
        }
        previous = area.lock;
    }
    return layout;
}

const std::vector<StageLayout>& StageLayouts()
{
    // Areas (the view at each lock): r_stage0a 192-512, 512-832, 960-1280
    // with 2, 3 and 4 placed enemies; r_stage0b the same locks with 3, 0
    // (its rolling objects) then 2 for the second area's wave and 4;
    // r_stage0c 128-448 with 2, then the boss at the room's end.
    static const std::vector<StageLayout> layouts = {
        {ROOM_r_stage0a, {160, 196},
         {{300, OBJ_o_enemy00a, 0}, {420, OBJ_o_enemy00a, 1},
          {600, OBJ_o_enemy00a, 2}, {700, OBJ_o_enemy00a, 3}, {780, OBJ_o_enemy01a, -1},
          {1020, OBJ_o_enemy00a, 4}, {1090, OBJ_o_enemy02a, -1}, {1160, OBJ_o_enemy01a, -1}, {1230, OBJ_o_enemy02a, -1}}},
        {ROOM_r_stage0b, {144, 180},
         {{260, OBJ_o_enemy00a, 0}, {360, OBJ_o_enemy00a, 1}, {460, OBJ_o_enemy00a, 2},
          {640, OBJ_o_enemy01a, -1}, {760, OBJ_o_enemy02a, -1},
          {1020, OBJ_o_enemy01a, -1}, {1090, OBJ_o_enemy02a, -1}, {1160, OBJ_o_enemy01a, -1}, {1230, OBJ_o_enemy02a, -1}}},
        {ROOM_r_stage0c, {160, 196}, {{260, OBJ_o_enemy00a, 0}, {380, OBJ_o_enemy01a, -1}}},
        // Rounds 2 to 5: the kills each area counts beyond its spawns stand
        // in that area (ByArea).
        ByArea(ROOM_r_stage1a, {156, 196}, 1024, 5, {{192, 2}, {448, 2}, {704, 3}}),
        ByArea(ROOM_r_stage1b, {168, 196}, 1280, 4, {{192, 2}, {448, 2}, {704, 3}, {960, 3}}),
        ByArea(ROOM_r_stage1c, {156, 196}, 704, 1, {{128, 3}}),
        ByArea(ROOM_r_stage2a, {160, 196}, 1280, 5, {{192, 2}, {448, 2}, {704, 3}, {960, 3}}),
        ByArea(ROOM_r_stage2b, {160, 196}, 1280, 11, {{192, 3}, {448, 5}, {704, 2}, {960, 4}}),
        {ROOM_r_stage2c, {156, 196}, {}, kViewWidth},
        ByArea(ROOM_r_stage3a, {156, 196}, 1024, 8, {{192, 3}, {448, 3}, {704, 5}}),
        {ROOM_r_stage3b, {140, 164}, {}, kViewWidth},
        ByArea(ROOM_r_stage3c, {156, 196}, 768, 3, {{192, 3}}),
        ByArea(ROOM_r_stage4a, {160, 196}, 1024, 7, {{192, 4}, {448, 4}, {704, 4}}),
        ByArea(ROOM_r_stage4b, {160, 196}, 1024, 10, {{192, 6}, {448, 5}, {704, 5}}),
        ByArea(ROOM_r_stage4c, {160, 196}, 768, 1, {{192, 5}}),
        // The three bosses enter on depths 144 to 176.
        {ROOM_r_stage4d, {144, 196}, {}, kViewWidth},
    };
    return layouts;
}

const StageLayout* LayoutOf(int32_t room)
{
    for (const StageLayout& l : StageLayouts())
        if (l.room == room)
            return &l;
    return nullptr;
}

// The training room's sandbag stands on the last line of its floor band.
constexpr int32_t kSandbagX = 220;
constexpr int32_t kSandbagBy = 200;

// The floor band that the room's walls keep everyone on, if it has one: a
// stage room's, or in the two one-screen arenas, whose fights would
// otherwise drift off the screen's top and bottom, the director's depths
// (training's reach down to its sandbag).
std::optional<FloorBand> BandOf(int32_t room)
{
    if (const StageLayout* layout = LayoutOf(room))
        return layout->band;
    if (StartsWith(g_GameRooms[room], "r_stage"))
        return kDefaultBand;
    if (room == ROOM_r_training)
        return FloorBand{160, kSandbagBy};
    if (room == ROOM_r_survival)
        return FloorBand{140, 180};
    return std::nullopt;
}

void WriteCodeAndScripts(GameDataWriter& w)
{
    // The runner runs the module's native functions; each entry carries two
    // placeholder instructions only.
    const std::vector<uint8_t> bytecode(16, 0);
    std::vector<CodeEntryDesc> entries;
    for (int32_t i = 0; i < GAME_CODE_COUNT; ++i)
        entries.push_back({g_GameCodeTable[i].name, bytecode, 0, 0, 0});
    std::vector<ScriptDesc> scripts;
    std::vector<int32_t> globalInit;
    for (const ScriptRow& row : kScriptRows) {
        scripts.push_back({g_GameCodeTable[row.code].name, row.code});
        if (row.binder)
            globalInit.push_back(row.code);
    }
    CodeChunk code = WriteCode(w, entries);
    WriteVariables(w, code,
                   VariablesDesc{static_cast<uint32_t>(GAME_OWN_VARIABLE_COUNT),
                                 static_cast<uint32_t>(GAME_OWN_VARIABLE_COUNT), 0, {}});
    WriteFunctions(w, code, {}, {});
    WriteScripts(w, scripts);
    WriteCodeList(w, "GLOB", globalInit);
}

void WriteObjectTable(GameDataWriter& w)
{
    std::vector<ObjectDesc> objects(GAME_OBJECT_COUNT);
    for (int32_t i = 0; i < GAME_OBJECT_COUNT; ++i) {
        ObjectDesc& o = objects[i];
        o.name = g_GameObjects[i].name;
        o.parent = g_GameObjects[i].parent;
        o.persistent = g_GameObjects[i].persistent;
        o.spriteField = static_cast<uint32_t>(DemoArt_ObjectSprite(i));
        o.visible = DemoArt_ObjectVisible(i);
    }
    objects[OBJ_o_block].mask = kWallMask;
    for (const EventRow& e : kEventRows)
        objects[e.object].Event(e.type, e.subtype, e.code);
    WriteObjects(w, std::vector<std::optional<ObjectDesc>>(objects.begin(), objects.end()));
}

RoomDesc BaseRoom(int32_t index)
{
    RoomDesc r;
    r.name = g_GameRooms[index];
    const bool stage = std::strncmp(g_GameRooms[index], "r_stage", 7) == 0;
    const StageLayout* layout = LayoutOf(index);
    r.width = !stage ? kViewWidth : layout != nullptr ? layout->width : kStageWidth;
    r.height = kViewHeight;
    r.speed = kGameSpeed;
    r.colour = DemoArt_RoomColour(index);
    r.flags |= 1; // views enabled
    RoomViewDesc& view = r.views[0];
    view.visible = true;
    view.wview = kViewWidth;
    view.hview = kViewHeight;
    view.wport = kPortWidth;
    view.hport = kPortHeight;
    return r;
}

// The object that directs each room, placed at the room's top left.
int32_t RoomDirector(std::string_view room)
{
    if (StartsWith(room, "r_stage"))
        return ObjectIndex("o_stage" + std::string(room.substr(7)));
    static const struct
    {
        std::string_view room, object;
    } kScreens[] = {{"r_logo", "o_logo"},     {"r_opening", "o_cutscene"}, {"r_title", "o_title"},
                    {"r_select", "o_select"}, {"r_between", "o_cutscene"}, {"r_over", "o_over"},
                    {"r_training", "o_training"}, {"r_survival", "o_survival"}, {"r_end", "o_end"}};
    for (const auto& s : kScreens)
        if (room == s.room)
            return ObjectIndex(s.object);
    return -1;
}

// The rooms with their placed instances, numbered from 100001 on.
std::vector<RoomDesc> ComposeRooms()
{
    std::vector<RoomDesc> rooms;
    int32_t nextId = 100001;
    for (int32_t i = 0; i < GAME_ROOM_COUNT; ++i)
        rooms.push_back(BaseRoom(i));
    auto place = [&](int32_t room, int32_t object, int32_t x, int32_t y, int32_t creationCode, float xscale = 1.0f) {
        if (object < 0)
            return;
        rooms[room].instances.push_back({x, y, object, nextId++, 0xFFFFFFFFu, creationCode, xscale});
    };
    // The persistent objects start in the first room and stay, but for the
    // three controllers that the boot logo makes.
    for (int32_t o = 0; o < GAME_OBJECT_COUNT; ++o)
        if (g_GameObjects[o].persistent && o != OBJ_o_input && o != OBJ_o_game && o != OBJ_o_audio)
            place(0, o, 0, 0, -1);
    // The boot logo hangs from the middle of the screen's top; every other
    // screen and director stands at the top left.
    for (int32_t i = 0; i < GAME_ROOM_COUNT; ++i)
        place(i, RoomDirector(g_GameRooms[i]), i == ROOM_r_logo ? kViewWidth / 2 : 0, 0, -1);
    // Each piece of placed-instance creation code belongs to an enemy
    // standing in its room, spread along the floor, but where the room's
    // layout places its enemies.
    for (const StageLayout& l : StageLayouts())
        for (size_t k = 0; k < l.enemies.size(); ++k) {
            const PlacedEnemy& e = l.enemies[k];
            const int32_t y = l.band.last - 6 - 10 * static_cast<int32_t>(k % 3);
            int32_t code = -1;
            for (const RoomCodeRow& c : kRoomCodeRows)
                if (c.room == l.room && c.n == e.code)
                    code = c.code;
            place(l.room, e.object, e.x, y, code);
        }
    for (int32_t i = 0; i < GAME_ROOM_COUNT; ++i)
        if (const std::optional<FloorBand> band = BandOf(i)) {
            const int32_t middle = rooms[i].width / 2;
            place(i, OBJ_o_block, middle, band->first - 3, -1, kWallScale);
            place(i, OBJ_o_block, middle, band->last + kWallBoxHeight, -1, kWallScale);
        }
    // The training room's sandbag stands on the floor right of the middle.
    place(ROOM_r_training, OBJ_o_bagwork0, kSandbagX, kSandbagBy, -1);
    for (RoomDesc& r : rooms) {
        RoomLayerDesc instances;
        instances.name = "Instances";
        instances.id = 1;
        instances.type = 2;
        for (const RoomInstanceDesc& i : r.instances)
            instances.instanceIds.push_back(i.id);
        RoomLayerDesc background;
        background.name = "Background";
        background.id = 2;
        background.type = 1;
        background.depth = 100;
        background.backgroundColour = 0xFF000000u | r.colour;
        r.layers = {instances, background};
    }
    return rooms;
}

// The highest placed instance id: instances made while the game runs are
// numbered after it.
int32_t LastInstanceId(const std::vector<RoomDesc>& rooms)
{
    int32_t last = 100000;
    for (const RoomDesc& r : rooms)
        for (const RoomInstanceDesc& i : r.instances)
            last = std::max(last, i.id);
    return last;
}

} // namespace

namespace {

void Compose(GameDataWriter& w)
{
    const std::vector<RoomDesc> rooms = ComposeRooms();
    HeaderDesc h;
    h.lastInstanceId = LastInstanceId(rooms);
    h.projectName = "BrawlmarkPlus";
    h.displayName = "Brawlmark Plus";
    h.windowWidth = kPortWidth;
    h.windowHeight = kPortHeight;
    h.gameSpeed = kGameSpeed;
    h.optionFlags = kFeatureStandardControllers;
    for (int32_t i = 0; i < GAME_ROOM_COUNT; ++i)
        h.roomOrder.push_back(static_cast<uint32_t>(i));
    WriteHeader(w, h);
    OptionsDesc options;
    options.flags = kOptionAudio | kOptionAltEnterFullscreen;
    options.windowColour = 0;
    WriteOptions(w, options);
    w.AddStringTable();
    WriteCodeAndScripts(w);
    DemoArt_WriteSprites(w);
    DemoArt_WriteSounds(w);
    WriteShaders(w, {FlashShader()});
    WriteObjectTable(w);
    WriteRooms(w, std::vector<std::optional<RoomDesc>>(rooms.begin(), rooms.end()));
}

} // namespace

namespace {

// The file is the same for every call: composed once per process, since
// drawing the art takes a while and tests write the file again and again.
const std::vector<uint8_t>& Image()
{
    static const std::vector<uint8_t> image = [] {
        GameDataWriter w;
        Compose(w);
        return w.Build();
    }();
    return image;
}

} // namespace

std::vector<uint8_t> DemoGame_Build()
{
    return Image();
}

bool DemoGame_Write(const std::string& path)
{
    return WriteImageFile(path, Image());
}
