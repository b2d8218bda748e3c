// The room's draw pass over writer-made rooms drawn for real: a tiled
// background, a tilemap whose cells are mirrored, flipped and turned,
// instances on layers of several depths, the draw events' order per view
// and the application surface shown in the window.
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/sequences/TrackEvalNode.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/SurfaceTargets.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/registry/GameModule.h"
#include "runtime/code/CodeTable.h"
#include "base/memory/VMString.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Primitives.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/text/FontTable.h"
#include "graphics/text/TextState.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/Particles.h"
#include "tests/animation/ParticleAssetFile.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/animation/ParticleAssetFile.h"
#include "tests/graphics/sprites/SpriteDrawFixture.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataSamples.h"
#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/Particles.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/Sequence_Draw.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace gamedata;

namespace
{
constexpr uint32_t kGrey = 0xFF404040;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Shared by the draw events and the checks. SetUp empties it, and a test that draws several times
// empties it again before each pass.
std::vector<std::string> s_trace;

// Draw events record their kind, the view and the instance.
template <int Subtype>
void Trace(ZqObjectBase* self, ZqObjectBase*)
{
    // The template argument picks the name here and is also the place of the function in s_codes,
    // so the third argument of ObjectDesc::Event, the names and the table must keep one order.
    static const char* kinds[] = {"draw", "begin", "end", "pre", "post", "gui"};
    s_trace.push_back(std::string(kinds[Subtype]) + " v" + std::to_string(g_ViewCurrent) + " " +
                      std::to_string(static_cast<CInstance*>(self)->m_id));
}

// Objects refer to these entries by position: Event(EVENT_DRAW, EVENT_DRAW_GUI, 5) runs the last
// one. The count in SetUp has to follow the length of this table.
CodeTableEntry s_codes[] = {
    {"tsl_Draw", reinterpret_cast<void*>(Trace<0>), nullptr},
    {"tsl_DrawBegin", reinterpret_cast<void*>(Trace<1>), nullptr},
    {"tsl_DrawEnd", reinterpret_cast<void*>(Trace<2>), nullptr},
    {"tsl_PreDraw", reinterpret_cast<void*>(Trace<3>), nullptr},
    {"tsl_PostDraw", reinterpret_cast<void*>(Trace<4>), nullptr},
    {"tsl_DrawGui", reinterpret_cast<void*>(Trace<5>), nullptr},
};

// Tile words of the tilemap row: plain, mirror, flip, rotate, mirror+rotate.
constexpr uint32_t kCells[] = {1, 1 | 0x10000000u, 1 | 0x20000000u, 1 | 0x40000000u, 1 | 0x50000000u};

// Builds game data in memory, loads it through the real chunk loaders and draws the room into a 64
// x 64 target that can be read back. A test adds its sprites first, because object and layer
// descriptions hold their indices, then writes the chunks, calls Load, places instances and draws.
// The globals it changes are put back in TearDown.
class RoomDrawTest : public SpriteDrawFixture<64>
{
protected:
    void SetUp() override
    {
        SpriteDrawFixture<64>::SetUp();
        // These globals are shared with other tests in the process, so the old values are kept and
        // restored in TearDown.
        m_savedFormat2 = g_fFormat2;
        g_fFormat2 = true;
        m_savedApp = g_AppSurface;
        // The application surface takes the size of the target, so one room pixel lands on one
        // window pixel and the checks can use room coordinates.
        g_AppSurface.width = g_AppSurface.height = 64;
        m_module.codeTable = s_codes;
        m_module.codeCount = 6;
        g_pGameModule = &m_module;
        CameraManager().DestroyAll();
        Camera_CreateDefault();
        s_trace.clear();
    }

    void TearDown() override
    {
        // Queued drawing may still refer to textures and surfaces, so it goes out before they are
        // freed.
        Graphics::Flush();
        // A test may leave a surface set as target, as the one with the unbalanced stack does; the
        // stack is unwound before the surfaces are freed.
        while (GR_Surface_GetStackDepth() > 0)
            GR_Surface_ResetTarget();
        // The global goes first, so that it does not point to a freed room while the rest is torn
        // down.
        Run_CurrentRoom = nullptr;
        m_room.reset();
        Layer_FreeScriptInstance();
        Room_FreeAll();
        Background_FreeAll();
        ObjectLists_Free();
        Object_FreeAll();
        CameraManager().DestroyAll();
        GR_Surface_FreeAll();
        g_pGameModule = nullptr;
        g_AppSurface = m_savedApp;
        g_fFormat2 = m_savedFormat2;
        SpriteDrawFixture<64>::TearDown();
    }

    // Reads the writer's background, object and room chunks and makes room
    // 0 the current room.
    void Load(GameDataWriter& w)
    {
        // The image is kept in the fixture, not in a local, so that data pointing into it stays
        // valid after Load returns.
        m_image = w.Build();
        const GameDataImage view{m_image.data(), static_cast<uint32_t>(m_image.size())};
        ChunkCursor cursor(m_image.data(), static_cast<uint32_t>(m_image.size()));
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next()) {
            const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
            // Chunks other than these three are passed over: ok stays true for them.
            bool ok = true;
            if (cursor.Tag() == GameData_Tag("BGND"))
                ok = Background_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("OBJT"))
                ok = Object_Load(chunk);
            else if (cursor.Tag() == GameData_Tag("ROOM"))
                ok = Room_LoadChunk(chunk);
            ASSERT_TRUE(ok);
        }
        // The lists are built once the object chunk has been read and before any instance is made
        // from an object.
        ObjectLists_Rebuild();
        m_room = std::make_unique<CRoom>();
        // The tests work on a copy of room 0, so changes to its layers and elements do not go into
        // the loaded room data.
        m_room->CopyFrom(Room_Data(0), false, false);
        Run_CurrentRoom = m_room.get();
        // Runs after the room has become the current one. Place and the sequence tests look up
        // layers by name in this copy.
        m_room->PrepareLayers();
    }

    // A 64 x 64 room whose one layer "seq" is at depth 0, with the objects.
    void LoadSequenceRoom(const std::vector<std::optional<ObjectDesc>>& objects = {})
    {
        GameDataWriter w;
        // Without objects no object chunk is written at all, which is enough for tests that draw
        // sprites or texts through sequences.
        if (!objects.empty())
            WriteObjects(w, objects, g_GameHeader.version);
        RoomDesc room;
        room.name = "r";
        room.width = room.height = 64;
        room.layers = {Layer("seq", 1, 2, 0)};
        WriteRooms(w, {room});
        Load(w);
    }

    CInstance* Place(float x, float y, const char* layer, int32_t object)
    {
        // The layer must exist in the loaded room. The object is an index into the list given to
        // WriteObjects, so 0 is the first one.
        return m_room->CreateLayerInstance(x, y, Layer_FindByName(m_room.get(), layer), object);
    }

    // The tileset: one 8 x 8 tile at column 1 of a 16 x 8 page, its
    // quarters red, green (top right), blue (bottom left) and yellow.
    void AddTileset(GameDataWriter& w)
    {
        // The page number is kept because BindTilesetPage needs it later, when the background
        // exists.
        m_tilePage = Page(16, 8, SampleQuarterTilePixel);
        WriteBackgrounds(w, {SampleQuarterTileset()});
    }

    // The chunk's own entry names page 0: point it at the test's page.
    void BindTilesetPage()
    {
        // Can be called only after Load, since it changes the entry of loaded background 0, and
        // has to come before drawing. The page number is a 16-bit field at byte 20 of the entry,
        // hence the narrowing and the copy of two bytes.
        auto* entry = const_cast<uint8_t*>(static_cast<const uint8_t*>(Background_Data(0)->GetTexturePageEntry()));
        const auto page = static_cast<int16_t>(m_tilePage);
        std::memcpy(entry + 20, &page, 2);
    }

    // The tests use type 1 for a background, 2 for instances and sequence elements, and 4 for a
    // tilemap. A larger depth lies farther away and is drawn earlier.
    static RoomLayerDesc Layer(const char* name, int32_t id, int32_t type, int32_t depth)
    {
        RoomLayerDesc l;
        l.name = name;
        l.id = id;
        l.type = type;
        l.depth = depth;
        return l;
    }

    std::vector<uint8_t> m_image;
    std::unique_ptr<CRoom> m_room;
    GameModuleDescriptor m_module;
    AppSurfaceState m_savedApp;
    bool m_savedFormat2 = false;
    // Minus one until AddTileset has made the page.
    int m_tilePage = -1;
};

// Four depths are stacked: background 300, tilemap 200, far instance 100, near instance 0. The
// sampled pixels are chosen so that a wrong order, a missing tile transform or a background drawn
// once would change at least one of them.
TEST_F(RoomDrawTest, BackgroundTilemapAndInstancesDrawByDepthIntoTheWindow)
{
    CSprite* grey = AddSprite(4, 4, 2, 2, {WholeEntry(SolidPage(4, 4, kGrey), 4, 4)});
    CSprite* red = AddSprite(8, 8, 0, 0, {WholeEntry(SolidPage(8, 8, kRed), 8, 8)});
    CSprite* white = AddSprite(8, 8, 0, 0, {WholeEntry(SolidPage(8, 8, kWhite), 8, 8)});
    GameDataWriter w;
    AddTileset(w);
    ObjectDesc front, back;
    front.name = "front";
    front.spriteField = static_cast<uint32_t>(red->index);
    back.name = "back";
    back.spriteField = static_cast<uint32_t>(white->index);
    WriteObjects(w, {front, back}, g_GameHeader.version);
    RoomDesc room;
    room.name = "r";
    room.width = room.height = 64;
    RoomLayerDesc bg = Layer("bg", 1, 1, 300);
    bg.backgroundSprite = grey->index;
    RoomLayerDesc tilemap = Layer("tiles", 2, 4, 200);
    tilemap.tileset = 0;
    tilemap.tilemapWidth = 5;
    tilemap.tilemapHeight = 1;
    tilemap.tileData.assign(std::begin(kCells), std::end(kCells));
    // Moves the row to y 16 to 24. Its five cells of 8 pixels fill x 0 to 40, clear of the two
    // instances, which start at (40, 40) and (44, 44).
    tilemap.y = 16;
    room.layers = {Layer("near", 3, 2, 0), Layer("far", 4, 2, 100), tilemap, bg};
    WriteRooms(w, {room});
    Load(w);
    BindTilesetPage();
    // The background repeats across and down from the layer's corner.
    LayerBackgroundSettings* settings =
        static_cast<CLayerBackgroundElement*>(Layer_FindByName(m_room.get(), "bg")->elements.head)->settings;
    settings->htiled = settings->vtiled = 1;
    // One draws through the simple path of untransformed instances.
    Place(40, 40, "near", 0)->m_instanceFlags |= INSTANCE_IDENTITY_TRANSFORM;
    Place(44, 44, "far", 1);

    DrawRoom();
    const std::vector<uint8_t> pixels = ReadTarget();

    // The background sprite is 4 pixels wide, so grey at x = 60 can come only from its repeats.
    EXPECT_EQ(Pixel(pixels, 60, 2), kGrey);
    // Cell top-left and top-right quarters for each of the five words.
    struct Cell
    {
        uint32_t topLeft, topRight, bottomLeft;
    };
    // The plain tile reads red, green over blue, yellow. A clockwise quarter turn brings the left
    // column to the top, read from below: blue, red over yellow, green. Mirrored first, the tile
    // is green, red over yellow, blue, and the same turn gives yellow, green over blue, red.
    // Turning before mirroring would give other colours, so the last cell fixes the order.
    const Cell cells[] = {
        {kRed, kGreen, kBlue},     // as drawn
        {kGreen, kRed, kYellow},   // mirror
        {kBlue, kYellow, kRed},    // flip
        {kBlue, kRed, kYellow},    // a quarter turn clockwise
        {kYellow, kGreen, kBlue},  // mirror, then the turn
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The cell starts at (i * 8, 16) and its quarters are 4 pixels wide, so offsets 1 and 6
        // fall well inside the left and right halves, away from the edges.
        EXPECT_EQ(Pixel(pixels, i * 8 + 1, 17), cells[i].topLeft);
        EXPECT_EQ(Pixel(pixels, i * 8 + 6, 17), cells[i].topRight);
        EXPECT_EQ(Pixel(pixels, i * 8 + 1, 22), cells[i].bottomLeft);
    }
    // The nearer layer's instance covers the farther one where they meet.
    EXPECT_EQ(Pixel(pixels, 45, 45), kRed);
    // The red sprite covers 40 to 48 and the white one 44 to 52. They share 44 to 48, where red
    // must win, and white shows alone at 50.
    EXPECT_EQ(Pixel(pixels, 50, 50), kWhite);
    EXPECT_EQ(Pixel(pixels, 41, 41), kRed);
    // The pass must take back each target it set. The application surface stays behind, in the
    // size SetUp asked for.
    EXPECT_EQ(GR_Surface_GetStackDepth(), 0);
    EXPECT_TRUE(GR_Surface_Exists(GR_Surface_GetApplicationSurface()));
    EXPECT_EQ(GR_Surface_GetWidth(GR_Surface_GetApplicationSurface()), 64);
}

// Both instances appear in the trace of both views although each lies inside one view only: the
// near one at x = 8 is outside view 2, which starts at 32. Draw events are thus not left out by
// position, and a traced line depends on layer depth and view alone.
TEST_F(RoomDrawTest, DrawEventsRunInTheirOrderForEachView)
{
    GameDataWriter w;
    ObjectDesc tracer;
    tracer.name = "tracer";
    tracer.Event(EVENT_DRAW, EVENT_DRAW_NORMAL, 0)
        .Event(EVENT_DRAW, EVENT_DRAW_BEGIN, 1)
        .Event(EVENT_DRAW, EVENT_DRAW_END, 2)
        .Event(EVENT_DRAW, EVENT_DRAW_PRE, 3)
        .Event(EVENT_DRAW, EVENT_DRAW_POST, 4)
        .Event(EVENT_DRAW, EVENT_DRAW_GUI, 5);
    WriteObjects(w, {tracer}, g_GameHeader.version);
    RoomDesc room;
    room.name = "r";
    room.width = room.height = 64;
    room.flags |= 0x1; // views on
    // Views 0 and 2 split the room into a left and a right half. Slot 1 stays off between them, so
    // the trace shows that a hidden view is skipped and that the number recorded is the slot, not
    // a running count.
    room.views[0] = RoomViewDesc{true, 0, 0, 32, 64, 0, 0, 32, 64};
    room.views[2] = RoomViewDesc{true, 32, 0, 32, 64, 32, 0, 32, 64};
    room.layers = {Layer("near", 3, 2, 0), Layer("far", 4, 2, 100)};
    WriteRooms(w, {room});
    Load(w);
    // The ids are given out when the instances are made, so the expected lines are built from
    // them.
    const int32_t nearId = Place(8, 8, "near", 0)->m_id;
    const int32_t farId = Place(40, 8, "far", 0)->m_id;
    const std::string n = " " + std::to_string(nearId), f = " " + std::to_string(farId);

    DrawRoom();

    // Farther layers first; each view runs Draw Begin, Draw, Draw End; the
    // window-wide events see the last view slot visited.
    const std::vector<std::string> expected = {
        "pre v0" + f,   "pre v0" + n,                                                  //
        "begin v0" + f, "begin v0" + n, "draw v0" + f, "draw v0" + n, "end v0" + f, "end v0" + n, //
        "begin v2" + f, "begin v2" + n, "draw v2" + f, "draw v2" + n, "end v2" + f, "end v2" + n, //
        "post v7" + f,  "post v7" + n,  "gui v7" + f,  "gui v7" + n};
    EXPECT_EQ(s_trace, expected);
    // After the pass the view is back at 0 although the last events saw 7, so code outside drawing
    // does not find a leftover view.
    EXPECT_EQ(g_ViewCurrent, 0);
}

TEST_F(RoomDrawTest, AnUnbalancedSurfaceStackEndsThePassBeforeTheGuiEvents)
{
    GameDataWriter w;
    ObjectDesc tracer;
    tracer.name = "tracer";
    tracer.Event(EVENT_DRAW, EVENT_DRAW_POST, 4).Event(EVENT_DRAW, EVENT_DRAW_GUI, 5);
    WriteObjects(w, {tracer}, g_GameHeader.version);
    RoomDesc room;
    room.name = "r";
    room.layers = {Layer("near", 3, 2, 0)};
    WriteRooms(w, {room});
    Load(w);
    Place(8, 8, "near", 0);
    // Setting the target without resetting it leaves one entry on the surface stack when DrawRoom
    // begins. TearDown takes it off again.
    const int32_t surface = GR_Surface_Create(8, 8, -1, 6);
    ASSERT_TRUE(GR_Surface_SetTarget(0, surface));

    EXPECT_THROW(DrawRoom(), ZqTSLException);

    // The Post Draw event ran before the stack was found unbalanced and the GUI event did not
    // follow. One line in the trace places the check between the two.
    EXPECT_EQ(s_trace.size(), 1u);
    EXPECT_EQ(s_trace.front().substr(0, 4), "post");
}
// A layer script given as any number kind: -1 runs nothing, another
// number runs that script as the layer-script instance.
TEST_F(RoomDrawTest, LayerScriptsOfEveryNumberKindNameTheirScript)
{
    GameDataWriter w;
    RoomDesc room;
    room.name = "r";
    room.layers = {Layer("near", 3, 2, 0)};
    WriteRooms(w, {room});
    Load(w);
    // Minus one has different bits as a real than as an integer, so the kind must be looked at
    // before the value is compared. The last case proves that the test can see a script run.
    const struct
    {
        uint32_t kind;
        int64_t value;
        bool runs;
    } cases[] = {
        {VALUE_INT32, -1, false},
        {VALUE_INT64, -1, false},
        {VALUE_REAL, -1, false},
        {VALUE_INT32, 3, true},
    };
    CLayer* layer = Layer_FindByName(m_room.get(), "near");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RValue script{};
        script.kind = c.kind;
        // The number goes into the member that belongs to its kind; the rest of the value stays
        // zero.
        if (c.kind == VALUE_REAL)
            script.real = static_cast<double>(c.value);
        else if (c.kind == VALUE_INT32)
            script.v32 = static_cast<int32_t>(c.value);
        else
            script.v64 = c.value;
        layer->beginScript = script;
        // Freed before each pass, so an instance found afterwards was made by this case and not by
        // the one before.
        Layer_FreeScriptInstance();

        Room_DrawLayers(CullingRect{0.0f, 0.0f, 64.0f, 64.0f});

        EXPECT_EQ(Layer_ScriptInstance() != nullptr, c.runs);
    }
    // Leaves the layer with the value that runs no script, so clearing up the room does not meet
    // the 3 of the last case.
    RValue_FromReal(&layer->beginScript, -1.0);
}

// Sequence elements drawn into a target with a stencil buffer, as clip
// masks and clipped texts need.
class SequenceDrawTest : public RoomDrawTest
{
protected:
    void SetUp() override
    {
        RoomDrawTest::SetUp();
        Sequence_FreeAll();
        Font_Init();
        Text_ResetState();
        // The inherited target is exchanged for one with a depth and stencil buffer, so that the
        // inherited ReadTarget works unchanged. The plain one is kept here for TearDown to give
        // back.
        m_plainTarget = target;
        target = Graphics::CreateTexture(64, 64, 1, TEXCREATE_RENDER_TARGET | TEXCREATE_DEPTH_BUFFER,
                                         kTextureFormatRGBA8);
        Graphics_SetTarget(0, target);
        // Comes last, as the room must be loaded while the new target and the emptied sequence
        // table are in place.
        LoadSequenceRoom();
    }

    void TearDown() override
    {
        // The order matters: queued drawing still goes to the stencil target, the device is then
        // turned back to the plain target, and only after that is the texture freed. The base
        // class needs its own pointer back before its TearDown runs.
        Graphics::Flush();
        Graphics_SetTarget(0, m_plainTarget);
        Graphics::FreeTexture(target);
        target = m_plainTarget;
        Sequence_FreeAll();
        Text_Shutdown();
        Font_Shutdown();
        RoomDrawTest::TearDown();
    }

    // The pixels of the sequence's element placed at (10, 10) and drawn
    // alone on black with a cleared stencil; the stencil is left as the
    // drawing left it.
    std::vector<uint8_t> Drawn(CSequence* sequence)
    {
        // A fresh element is made for each call and deleted at the end, so a test can change the
        // sequence and draw it again without anything carried over from the first time.
        CLayer* layer = Layer_FindByName(m_room.get(), "seq");
        CLayerSequenceElement* element = Layer_NewSequenceElement();
        element->sequenceIndex = sequence->index;
        element->x = element->y = 10.0f;
        Layer_AddElement(m_room.get(), layer, element, true);
        // The update puts the tracks' values in place for the drawing that follows. The layer is
        // drawn by a direct call, so the rest of the room's pass adds no pixels.
        SequenceManager::UpdateElement(element, false);
        Graphics::Clear(kBlack, 1.0f, 0, CLEAR_COLOUR | CLEAR_DEPTH_STENCIL);
        Layer_DrawSequenceElement(CullingRect{0.0f, 0.0f, 64.0f, 64.0f}, layer, element);
        // Read back before the element is deleted, while the target holds this drawing alone.
        std::vector<uint8_t> pixels = ReadTarget();
        Layer_DeleteElement(m_room.get(), element->id, false, false);
        return pixels;
    }

    // A graphic track showing the sprite over the sequence's length.
    static CSequenceBaseTrack* Graphic(const CSprite* sprite, float length)
    {
        // The key covers the whole length, so the sprite shows wherever the head stands. The
        // caller hands the returned track to a sequence or to another track.
        CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_GRAPHIC);
        auto* key = new CGraphicTrackKey();
        key->spriteIndex = sprite->index;
        seqbuild::AddKey(track, 0.0f, length, key);
        return track;
    }

    static int32_t Lit(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1)
    {
        // Counts the pixels that are not black in a box whose right and lower edges are left out,
        // so (19, 19, 20, 20) is a single pixel. The alpha byte is masked off because black is
        // opaque and would count as lit.
        int32_t lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                lit += (Pixel(pixels, x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
        return lit;
    }

    TextureRecord* m_plainTarget = nullptr;
};

// Checks the picture, the render state left behind and the stencil contents, since a mask that
// leaked any of them would spoil whatever is drawn next.
TEST_F(SequenceDrawTest, AClipMaskShowsItsSubjectOnlyWhereItsMaskDraws)
{
    CSprite* mask = AddSprite(8, 8, 0, 0, {WholeEntry(SolidPage(8, 8, kWhite), 8, 8)});
    CSprite* subject = AddSprite(16, 16, 0, 0, {WholeEntry(SolidPage(16, 16, kRed), 16, 16)});
    CSequence* sequence = seqbuild::NewSequence(10.0f);
    CSequenceBaseTrack* clip = SequenceTrack_Create(SEQUENCE_TRACK_CLIPMASK);
    CSequenceBaseTrack* maskPart = SequenceTrack_Create(SEQUENCE_TRACK_CLIPMASK_MASK);
    CSequenceBaseTrack* subjectPart = SequenceTrack_Create(SEQUENCE_TRACK_CLIPMASK_SUBJECT);
    maskPart->AddSubTrack(Graphic(mask, 10.0f));
    subjectPart->AddSubTrack(Graphic(subject, 10.0f));
    // The subject goes in before the mask, so the parts have to be told apart by their track type.
    // Drawn in list order, the subject would come before any mask was marked.
    clip->AddSubTrack(subjectPart);
    clip->AddSubTrack(maskPart);
    sequence->AddTrack(clip);

    const std::vector<uint8_t> pixels = Drawn(sequence);
    // The subject covers (10, 10) to (26, 26); the mask the first 8 x 8.
    EXPECT_EQ(Pixel(pixels, 11, 11), kRed);
    // The mask ends at 10 + 8 = 18, so 17 is its last pixel and must still show. (19, 19) and (24,
    // 12) lie inside the subject but outside the mask and must stay black.
    EXPECT_EQ(Pixel(pixels, 17, 17), kRed);
    EXPECT_EQ(Lit(pixels, 19, 19, 20, 20), 0);
    EXPECT_EQ(Lit(pixels, 24, 12, 25, 13), 0);
    // Stencil test off, all four colour channels writable and no saved state left on the stack:
    // what later drawing expects.
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_STENCILENABLE), 0u);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_COLORWRITEENABLE), 0xFu);
    EXPECT_EQ(RenderStateManager::StackDepth(), 0);

    // The mask drawn a second time took its marks away again.
    std::vector<uint8_t> after = GraphicsTest_DrawFresh(gpu, target, [] {
        RenderStateManager::SetRenderState(RS_STENCILENABLE, 1);
        RenderStateManager::SetRenderState(RS_STENCILFUNC, 3);
        RenderStateManager::SetRenderState(RS_STENCILREF, 0);
        GR_Draw_Set_Colour(0xFFFFFF);
        GR_Draw_Rectangle(0, 0, 64, 64, false);
        Graphics::Flush();
        RenderStateManager::SetRenderState(RS_STENCILENABLE, 0);
    });
    EXPECT_EQ(Pixel(after, 12, 12), kWhite);

    // Without its subject part a clip mask draws nothing.
    clip->subTracks = maskPart;
    // The part is cut out by hand: head, next link and lastSubTrack must agree, or the list would
    // still reach the subject or end at the wrong node.
    maskPart->next = nullptr;
    clip->lastSubTrack = maskPart;
    EXPECT_EQ(Lit(Drawn(sequence), 0, 0, 64, 64), 0);
}

// Three drawings of one sequence: a text too large for its frame with wrapping, which is clipped;
// the same text without wrapping, which is not; and a text that overflows by less than the slack,
// which is not clipped either.
TEST_F(SequenceDrawTest, AWrappedTextIsClippedToItsFrameOnlyWhenItOverflows)
{
    CSequence* sequence = seqbuild::NewSequence(10.0f);
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_TEXT);
    auto* key = new CTextTrackKey();
    // Ten glyphs of 9 pixels make 90 pixels with no space to break at, far more than the frame's
    // width of 12.
    key->text = VM_StrDup("MMMMMMMMMM");
    key->wrap = true;
    seqbuild::AddKey(track, 0.0f, 10.0f, key);
    // Parameter gives both channels the same value, so the frame starts as 12 x 12. Channel 0 is
    // the width and channel 1 the height, which is then set to 40.
    CSequenceBaseTrack* frame = seqbuild::Parameter(PARAM_FRAME_SIZE, 12.0f, 10.0f);
    // A frame 12 wide and 40 high: the built-in font's glyphs are 9 x 17,
    // drawn a line's height below the line's top.
    static_cast<CRealTrackKey*>(frame->GetKeyframeStore()->At(0)->Key(1))->value = 40.0f;
    track->AddSubTrack(frame);
    sequence->AddTrack(track);

    // The frame spans (10, 10) to (23, 51) in the room.
    std::vector<uint8_t> pixels = Drawn(sequence);
    EXPECT_GT(Lit(pixels, 10, 10, 23, 51), 0);
    // Nothing may show right of the frame. Without the clip the row would run on to the target's
    // edge, as the next drawing shows.
    EXPECT_EQ(Lit(pixels, 24, 0, 64, 64), 0);
    EXPECT_EQ(RenderStateManager::GetRenderState(RS_STENCILENABLE), 0u);

    key->wrap = false;
    pixels = Drawn(sequence);
    EXPECT_GT(Lit(pixels, 24, 0, 64, 64), 0);

    // One glyph in a frame 8 x 16 fits within the two pixels' slack: it is
    // not clipped, so it shows below the frame where it is drawn.
    key->wrap = true;
    // The key holds its text as an allocated copy, so the old one is freed before a new copy takes
    // its place.
    MemoryManager::Free(key->text);
    key->text = VM_StrDup("M");
    auto* size = frame->GetKeyframeStore()->At(0);
    static_cast<CRealTrackKey*>(size->Key(0))->value = 8.0f;
    static_cast<CRealTrackKey*>(size->Key(1))->value = 16.0f;
    // The values were written straight into the keys, so the track and the keyframe are told of
    // the change; otherwise values worked out for the old size could still be used.
    frame->MarkChanged();
    size->MarkChanged();
    pixels = Drawn(sequence);
    // A glyph of 9 x 17 passes the 8 x 16 frame by one pixel each way. The frame ends at y = 10 +
    // 16 = 26 while the glyph is drawn from about 10 + 17 = 27, so pixels below 28 can exist only
    // if no clip was set.
    EXPECT_GT(Lit(pixels, 10, 28, 20, 45), 0);
}

// The position in the sprite's frames goes to a whole frame towards zero
// before it wraps round the frames.
TEST_F(SequenceDrawTest, AGraphicTrackShowsTheWholeFrameOfItsPositionWrapped)
{
    CSprite* sprite = AddSprite(8, 8, 0, 0,
                                {WholeEntry(SolidPage(8, 8, kRed), 8, 8), WholeEntry(SolidPage(8, 8, kGreen), 8, 8),
                                 WholeEntry(SolidPage(8, 8, kBlue), 8, 8)});
    // Together with the image speed of 1 below, this makes playbackSpeed itself the frame
    // position, so a case can set any position, even a negative one.
    sprite->playbackSpeedType = 1;
    CSequence* sequence = seqbuild::NewSequence(10.0f);
    CSequenceBaseTrack* track = Graphic(sprite, 10.0f);
    // An image speed of 1 puts the position at the sprite's speed.
    track->AddSubTrack(seqbuild::Parameter(PARAM_IMAGE_SPEED, 1.0f, 10.0f));
    sequence->AddTrack(track);
    // Cutting towards zero comes first: -0.5 becomes 0, red, and -3.5 becomes -3, which wraps to
    // 0, red as well. Rounding down would give -1 and -4, both wrapping to frame 2, blue. The case
    // -1.0 does reach blue, and 3.0 wraps to the first frame.
    const struct
    {
        float position;
        uint32_t shown;
    } cases[] = {{-0.5f, kRed}, {-1.0f, kBlue}, {1.5f, kGreen}, {3.0f, kRed}, {-3.5f, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        sprite->playbackSpeed = c.position;
        EXPECT_EQ(Pixel(Drawn(sequence), 12, 12), c.shown);
    }
}

// The system a particle track makes belongs to the track: it is persistent,
// so a room's end leaves it to the sequence instance that made it, and the
// step's passes neither update nor draw it.
TEST_F(SequenceDrawTest, AParticleTrackSystemOutlivesTheRoomEndAndIsLeftToItsTrack)
{
    ParticleAssetFile file;
    GameDataWriter w;
    ParticleEmitterDesc emitter;
    emitter.name = "spark";
    emitter.number = 1;
    WriteParticleEmitters(w, {emitter});
    ParticleSystemDesc sparks;
    sparks.name = "sparks";
    sparks.emitters = {0};
    WriteParticleSystems(w, {sparks});
    ASSERT_TRUE(file.Load(w));
    CSequence* sequence = seqbuild::NewSequence(10.0f);
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_PARTICLE);
    auto* key = new CParticleTrackKey();
    key->particleSystemIndex = 0;
    seqbuild::AddKey(track, 0.0f, 10.0f, key);
    sequence->AddTrack(track);
    // The element is built by hand instead of through Drawn, which would delete it before the
    // system could be looked at.
    CLayer* layer = Layer_FindByName(m_room.get(), "seq");
    CLayerSequenceElement* element = Layer_NewSequenceElement();
    element->sequenceIndex = sequence->index;
    Layer_AddElement(m_room.get(), layer, element, true);
    SequenceManager::UpdateElement(element, false);
    Layer_DrawSequenceElement(CullingRect{0.0f, 0.0f, 64.0f, 64.0f}, layer, element);

    int32_t highest = -1, allocated = 0;
    // Exactly one system exists, so highest must be the slot the track made.
    ASSERT_EQ(ParticleSystem_CountSlots(&highest, &allocated), 1);
    const CParticleSystem& made = *ParticleSystem_Get(highest);
    EXPECT_FALSE(made.automaticUpdate);
    EXPECT_FALSE(made.automaticDraw);
    ParticleSystem_RoomEnd();
    EXPECT_TRUE(ParticleSystem_Exists(highest));
    // A new system must get another slot, which shows that the old one is still held and not
    // merely reported as existing.
    EXPECT_NE(ParticleSystem_Create(-1, true), highest);
    // The element goes first, so its sequence instance can let go of the system before the
    // particle data is reset.
    Layer_DeleteElement(m_room.get(), element->id, false, false);
    Particle_Reset();
}

// The same sprite is drawn twice at scale 2, first plain and then with nine-slice data, so the
// difference between the two pictures comes from the slices alone.
TEST_F(SequenceDrawTest, ANineSliceSpriteKeepsItsBordersWhenTheTrackScalesIt)
{
    // Green borders two pixels wide round a red centre.
    const int page = Page(8, 8, [](int x, int y) { return x < 2 || x >= 6 || y < 2 || y >= 6 ? kGreen : kRed; });
    CSprite* sprite = AddSprite(8, 8, 0, 0, {WholeEntry(page, 8, 8)});
    CSequence* sequence = seqbuild::NewSequence(10.0f);
    CSequenceBaseTrack* track = Graphic(sprite, 10.0f);
    track->AddSubTrack(seqbuild::Parameter(PARAM_SCALE, 2.0f, 10.0f));
    sequence->AddTrack(track);

    // Stretched, the border covers four pixels on each side.
    std::vector<uint8_t> pixels = Drawn(sequence);
    // The sprite covers 10 to 26. Stretched borders end at 14 and begin again at 22, so 13 and 25
    // are both green.
    EXPECT_EQ(Pixel(pixels, 13, 13), kGreen);
    EXPECT_EQ(Pixel(pixels, 25, 25), kGreen);

    AttachNineSlice(sprite, {2, 2, 2, 2, 1, 0, 0, 0, 0, 0});
    pixels = Drawn(sequence);
    // 16 x 16 at (10, 10) with borders of two pixels.
    EXPECT_EQ(Pixel(pixels, 11, 11), kGreen);
    // With borders kept at two pixels the centre runs from 12 to 24. Both 13 and 22 would be green
    // in the stretched picture, so red here tells the two ways of drawing apart.
    EXPECT_EQ(Pixel(pixels, 13, 13), kRed);
    EXPECT_EQ(Pixel(pixels, 22, 22), kRed);
    EXPECT_EQ(Pixel(pixels, 24, 24), kGreen);
    EXPECT_EQ(Lit(pixels, 26, 26, 27, 27), 0);
}

} // namespace

TEST_F(RoomDrawTest, SequenceElementsDrawTheirSpritesWhereTheirNodesAndTheElementPlaceThem)
{
    // The base fixture's TearDown does not free sequences, so the tests that use them without
    // SequenceDrawTest clear the table at the start and again at the end.
    Sequence_FreeAll();
    CSprite* red = AddSprite(8, 8, 0, 0, {WholeEntry(SolidPage(8, 8, kRed), 8, 8)});
    LoadSequenceRoom();
    CSequence* sequence = seqbuild::NewSequence(10.0f);
    CSequenceBaseTrack* graphic = SequenceTrack_Create(SEQUENCE_TRACK_GRAPHIC);
    auto* key = new CGraphicTrackKey();
    key->spriteIndex = red->index;
    seqbuild::AddKey(graphic, 0.0f, 10.0f, key);
    // One value serves both axes, so the track's position is (20, 20). With the element at (10, 0)
    // the sprite covers x 30 to 38 and y 20 to 28.
    graphic->AddSubTrack(seqbuild::Parameter(PARAM_POSITION, 20.0f, 10.0f));
    sequence->AddTrack(graphic);
    CLayerSequenceElement* element = Layer_NewSequenceElement();
    element->sequenceIndex = sequence->index;
    element->x = 10.0f;
    Layer_AddElement(m_room.get(), Layer_FindByName(m_room.get(), "seq"), element, true);
    SequenceManager::UpdateElement(element, false);

    DrawRoom();
    std::vector<uint8_t> pixels = ReadTarget();
    // The track's position (20, 20) after the element's (10, 0).
    EXPECT_EQ(Pixel(pixels, 31, 21), kRed);
    EXPECT_EQ(Pixel(pixels, 37, 27), kRed);
    // One pixel on each side of the sprite, so neither a shift nor a larger scale would pass.
    EXPECT_NE(Pixel(pixels, 29, 21), kRed);
    EXPECT_NE(Pixel(pixels, 38, 21), kRed);

    // Moved by a script: drawn at its new place without a step between.
    element->x = 0.0f;
    // The flag tells the drawing that the element has changed. The tracks are then placed anew
    // from x = 0, which puts the sprite at 20 to 28, and the flag is cleared, so the work is done
    // once for each change.
    element->changeFlags = 0x4000;
    DrawRoom();
    pixels = ReadTarget();
    EXPECT_EQ(Pixel(pixels, 21, 21), kRed);
    EXPECT_NE(Pixel(pixels, 31, 21), kRed);
    EXPECT_EQ(element->changeFlags, 0u);
    Sequence_FreeAll();
}

TEST_F(RoomDrawTest, InstancesASequenceMadeAreDrawnByItWhereItPlacedThem)
{
    Sequence_FreeAll();
    CSprite* red = AddSprite(8, 8, 0, 0, {WholeEntry(SolidPage(8, 8, kRed), 8, 8)});
    ObjectDesc front;
    front.name = "front";
    front.spriteField = static_cast<uint32_t>(red->index);
    LoadSequenceRoom({front});
    CSequence* sequence = seqbuild::NewSequence(10.0f);
    // The track makes an instance of object 0 from its key at 0. The update below creates and
    // places it before the room is drawn.
    CSequenceBaseTrack* track = seqbuild::InstanceTrack(0, {0.0f}, 10.0f);
    track->AddSubTrack(seqbuild::Parameter(PARAM_POSITION, 20.0f, 10.0f));
    sequence->AddTrack(track);
    CLayerSequenceElement* element = Layer_NewSequenceElement();
    element->sequenceIndex = sequence->index;
    element->x = 10.0f;
    Layer_AddElement(m_room.get(), Layer_FindByName(m_room.get(), "seq"), element, true);
    SequenceManager::UpdateElement(element, false);

    DrawRoom();
    const std::vector<uint8_t> pixels = ReadTarget();
    // The place is the same (30, 20) as for a graphic track: element plus position. The instance
    // was not placed by the test, so red here means the sequence moved it.
    EXPECT_EQ(Pixel(pixels, 31, 21), kRed);
    EXPECT_EQ(Pixel(pixels, 37, 27), kRed);
    EXPECT_NE(Pixel(pixels, 29, 21), kRed);
    EXPECT_NE(Pixel(pixels, 38, 27), kRed);
    Sequence_FreeAll();
}

// While a sequence plays, it draws the instances it made. Once it pauses or ends, the instance
// must still be drawn, but not both by the sequence and by the ordinary pass, so exactly one line
// is expected.
TEST_F(RoomDrawTest, AnInstanceLetGoByAPausedOrFinishedSequenceIsDrawnOnce)
{
    Sequence_FreeAll();
    ObjectDesc tracer;
    tracer.name = "tracer";
    tracer.Event(EVENT_DRAW, EVENT_DRAW_NORMAL, 0);
    LoadSequenceRoom({tracer});
    struct Case
    {
        const char* what;
        void (*letGo)(CLayerSequenceElement*);
    };
    const Case cases[] = {
        {"paused", [](CLayerSequenceElement* e) { SequenceManager::GetInstance(e->instanceId)->Pause(); }},
        {"finished",
         [](CLayerSequenceElement* e) {
             // The head is put at the sequence's length of 10 and the update then finds the end.
             SequenceManager::GetInstance(e->instanceId)->headPosition = 10.0f;
             SequenceManager::UpdateElement(e, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSequence* sequence = seqbuild::NewSequence(10.0f);
        // The track's key lasts 11, longer than the sequence, so it still covers the head at 10
        // and the instance is not dropped because its key ran out.
        sequence->AddTrack(seqbuild::InstanceTrack(0, {0.0f}, 11.0f));
        CLayerSequenceElement* element = Layer_NewSequenceElement();
        element->sequenceIndex = sequence->index;
        Layer_AddElement(m_room.get(), Layer_FindByName(m_room.get(), "seq"), element, true);
        SequenceManager::UpdateElement(element, false);
        c.letGo(element);
        // Emptied after the instance has been let go, so the count covers this one pass.
        s_trace.clear();
        DrawRoom();
        ASSERT_EQ(s_trace.size(), 1u);
        EXPECT_EQ(s_trace[0].rfind("draw ", 0), 0u);
        // Removed before the next case, whose count of one must not include anything from this
        // one.
        Layer_DeleteElement(m_room.get(), element->id, false, false);
    }
    Sequence_FreeAll();
}

// A particle track plays each of its keys with a system of its own: a key
// that follows another of the same asset starts a fresh system (its
// particles counted from none again), while a key that stays keeps it.
TEST_F(SequenceDrawTest, AParticleTrackMakesASystemForEachKeyItReaches)
{
    Particle_Reset();
    gamedata::GameDataWriter w;
    gamedata::ParticleEmitterDesc emitter;
    emitter.number = 1;
    // One particle is made in a step, and a life of 1000 steps lets none die during the test, so
    // the count equals the steps the system has lived.
    emitter.lifeMin = emitter.lifeMax = 1000.0f;
    gamedata::WriteParticleEmitters(w, {emitter});
    gamedata::WriteParticleSystems(w, {gamedata::ParticleSystemDesc{"spray", 0, 0, 0, {0}}});
    ParticleAssetFile assets;
    ASSERT_TRUE(assets.Load(w)) << assets.Damage();
    CSequence* sequence = seqbuild::NewSequence(20.0f);
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_PARTICLE);
    // Two keys of the same asset lie end to end, 0 to 10 and 10 to 20, so the asset does not
    // change where the second one begins.
    for (float at : {0.0f, 10.0f}) {
        auto* key = new CParticleTrackKey();
        key->particleSystemIndex = 0;
        seqbuild::AddKey(track, at, 10.0f, key);
    }
    sequence->AddTrack(track);
    CLayer* layer = Layer_FindByName(m_room.get(), "seq");
    CLayerSequenceElement* element = Layer_NewSequenceElement();
    element->sequenceIndex = sequence->index;
    Layer_AddElement(m_room.get(), layer, element, true);
    // The instance exists as soon as the element has been added, before the first update, so the
    // head can be set through it.
    CSequenceInstance* instance = SequenceManager::GetInstance(element->instanceId);
    // The particles of the track's system after a step (which steps it) and
    // a draw (which makes it) at the head; -1 without a system.
    auto particlesAt = [&](float head) {
        instance->headPosition = head;
        SequenceManager::UpdateElement(element, false);
        Layer_DrawSequenceElement(CullingRect{0.0f, 0.0f, 64.0f, 64.0f}, layer, element);
        // The table is looked up by the track's id, so one entry stands for whichever system the
        // track has at the moment. No entry and an entry of -1 both mean none.
        const int32_t* system = instance->particleSystems.FindValue(track->id);
        return system != nullptr && *system != -1 ? ParticleSystem_ParticleCount(*system) : -1;
    };
    std::vector<int32_t> counts;
    for (float head : {1.0f, 2.0f, 3.0f, 11.0f, 12.0f})
        counts.push_back(particlesAt(head));
    // At head 1 the update finds no system and the draw makes one, so the count is 0; heads 2 and
    // 3 step it to 1 and 2. Head 11 lies in the second key, whose new system starts at 0 again,
    // and head 12 steps that one. A system kept across the keys would have gone on to 3 and 4.
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2, 0, 1}));
    Layer_DeleteElement(m_room.get(), element->id, false, false);
    Particle_Reset();
}
