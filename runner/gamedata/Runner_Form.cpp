#include "runner/gamedata/Runner_Form.h"

#include "animation/particles/ParticleAssets.h"
#include "animation/particles/ParticleDraw.h"
#include "animation/particles/Particles.h"
#include "animation/curves/AnimCurve_Load.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/timelines/TimeLine_Load.h"
#include "animation/timelines/TimeLine_Table.h"
#include "audio/Audio_LoadChunks.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/Graphics_LoadChunks.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/backend/Shaders.h"
#include "graphics/text/FontTable.h"
#include "graphics/textures/Texture_LoadChunks.h"
#include "graphics/textures/TexturePages.h"
#include "runner/startup/LoadSave_PickGameFile.h"
#include "platform/extension/Extension_Load.h"
#include "platform/extension/Extension_LoadChunks.h"
#include "base/support/Common.h"
#include "base/console/Console.h"
#include "base/console/MessageBox.h"
#include "host/paths/HostPaths.h"
#include "runner/startup/CommandLineUsage.h"
#include "base/options/RunnerSettings.h"
#include "runner/registration/Code_FunctionReferences.h"
#include "runner/registration/Code_Registration.h"
#include "runner/options/Option_File.h"
#include "runner/options/Option_Main.h"
#include "base/options/Options.h"
#include "runtime/registry/GameData_Code.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_File.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "base/gamedata/GameData_Header.h"
#include "base/gamedata/GameData_Reader.h"
#include "runtime/registry/GameData_Strings.h"
#include "runner/gamedata/GameData_Textures.h"
#include "runtime/registry/GameData_Variables.h"
#include "runtime/registry/GameModule.h"
#include "runner/scripts/Script_Binding.h"
#include "runtime/registry/Script_Main.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/files/SaveArea.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/Code_Variable_Load.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_Thread.h"
#include "runtime/objects/GCObjectContainer.h"
#include "base/memory/MemoryManager.h"
#include "world/objects/Object_LoadChunks.h"
#include "world/tags/Language.h"
#include "world/tags/TagManager.h"
#include "world/paths/Path_Main.h"
#include "world/physics/CPhysicsFixture.h"
#include "world/physics/CPhysicsJoint.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The image the chunk readers of the current pass check against, and the
// same block writable (the loader's own copy) for in-place rewrites.
GameDataImage s_image;
uint8_t* s_writableImage = nullptr;

constexpr double kBytesToMegabytes = 1.0 / 1048576.0;
constexpr int kMessageSize = 1024;

[[noreturn]] void EndProcess(const char* message)
{
    if (message != nullptr)
        ShowFailure(message);
    std::exit(1);
}

bool Skip(const ChunkReader&)
{
    return true;
}

bool ReadAudioGroups(const ChunkReader& chunk)
{
    return g_Options.audioOption ? AudioGroup_Load(chunk) : true;
}

bool ReadEmbeddedImages(const ChunkReader& chunk)
{
    bool ok = EmbeddedImage_LoadChunk(chunk);
    Particle_BindShapeImages();
    return ok;
}

bool ReadTexturePages(const ChunkReader& chunk)
{
    return TXTR_Check(chunk) && TXTR_Load(chunk);
}

bool ReadTexturePageEntries(const ChunkReader& chunk)
{
    return TPAG_Check(chunk) && TPAG_Load(chunk);
}

// Current-layout bytecode needs no preparation; older bytecode is renumbered.
bool PrepareBytecode(const ChunkReader&)
{
    return g_fCurrentLayout || Code_RemapOldBytecode(s_writableImage, s_image.size);
}

bool ReadFunctions(const ChunkReader& chunk)
{
    if (!FUNC_Load(chunk))
        return false;
    // Every call in the bytecode gets the id of the function it names; a
    // name nothing registers fails the load.
    if (!FUNC_ResolveIds(s_writableImage, s_image.size))
        return false;
    FunctionLocals_Load(g_Functions, s_image.base);
    return true;
}

bool ReadNineSlice(const ChunkReader&)
{
    g_pMainConsole->Output("Nine-slice resource type not handled yet\n");
    return true;
}

// The header, then the room table's ids and order that it gives.
bool ReadGameHeader(const ChunkReader& chunk)
{
    if (!GEN8_Load(chunk))
        return false;
    const GameHeader& h = g_GameHeader;
    Room_SetLastInstanceId(h.lastInstanceId);
    Room_SetLastTileId(h.lastTileId);
    Room_SetOrder(h.roomOrder, h.roomOrderCount);
    return true;
}

struct ChunkHandler
{
    uint32_t tag;
    bool (*read)(const ChunkReader&);
};

// Every tag the runner knows, with its reader in the main walk.
constexpr ChunkHandler kChunkHandlers[] = {
    {GameData_Tag("GEN8"), ReadGameHeader},
    {GameData_Tag("OPTN"), OPTN_Load},
    {GameData_Tag("LANG"), Language_LoadChunk},
    {GameData_Tag("EXTN"), Skip}, // read by the pre-pass
    {GameData_Tag("SOND"), Audio_Load},
    {GameData_Tag("AGRP"), ReadAudioGroups},
    {GameData_Tag("SPRT"), Sprite_LoadChunk},
    {GameData_Tag("BGND"), Background_LoadChunk},
    {GameData_Tag("PATH"), Path_Load},
    {GameData_Tag("SCPT"), SCPT_Load},
    {GameData_Tag("GLOB"), GLOB_Load},
    {GameData_Tag("VREN"), VREN_Load},
    {GameData_Tag("SHDR"), Shader_LoadChunk},
    {GameData_Tag("FONT"), Font_LoadChunk},
    {GameData_Tag("TMLN"), TimeLine_LoadChunk},
    {GameData_Tag("OBJT"), Object_LoadChunk},
    {GameData_Tag("ROOM"), Room_LoadChunk},
    {GameData_Tag("DAFL"), Skip},
    {GameData_Tag("EMBI"), ReadEmbeddedImages},
    {GameData_Tag("TPAG"), ReadTexturePageEntries},
    {GameData_Tag("TXTR"), ReadTexturePages},
    {GameData_Tag("CODE"), PrepareBytecode}, // entries read by the pre-pass
    {GameData_Tag("VARI"), Skip}, // read by the pre-pass
    {GameData_Tag("FUNC"), ReadFunctions},
    {GameData_Tag("STRG"), Skip}, // read by the pre-pass
    {GameData_Tag("AUDO"), Audio_WAVs},
    {GameData_Tag("HELP"), Skip},
    {GameData_Tag("RASP"), Skip},
    {GameData_Tag("PSPS"), Skip},
    {GameData_Tag("STAT"), Skip},
    {GameData_Tag("TGIN"), TextureGroup_LoadChunk},
    {GameData_Tag("TAGS"), TagManager_LoadChunk},
    {GameData_Tag("FEDS"), Effects_LoadChunk},
    {GameData_Tag("ACRV"), AnimCurve_LoadChunk},
    {GameData_Tag("SEQN"), Sequence_LoadChunk},
    {GameData_Tag("PSEM"), ParticleEmitter_LoadAssets},
    {GameData_Tag("PSYS"), ParticleSystem_LoadAssets},
    {GameData_Tag("FEAT"), FEAT_Load},
    {GameData_Tag("NINE"), ReadNineSlice},
};

const ChunkHandler* FindHandler(uint32_t tag)
{
    for (const ChunkHandler& h : kChunkHandlers)
        if (h.tag == tag)
            return &h;
    return nullptr;
}

// Whether the last pre-pass met a header chunk.
bool s_headerRead = false;

bool ReadHeaderChunk(const ChunkReader& chunk)
{
    s_headerRead = true;
    g_pDebugConsole->Output("Get Header Information\n");
    if (!Header_ReadPrePass(chunk))
        return false;
    g_pDebugConsole->Output("InitTSLFunctions\n");
    InitTSLFunctions();
    return true;
}

bool ReadExtensions(const ChunkReader& chunk)
{
    if (!Extension_LoadChunk(chunk))
        return false;
    Extension_Load();
    return true;
}

bool ReadVariables(const ChunkReader& chunk)
{
    if (VARI_Load(chunk))
        return Code_Variable_LoadChunk(s_writableImage, s_image.size);
    // A chunk too short for its counts leaves no names of the game loaded
    // before: the tables are as in a process that has loaded none, so load
    // errors are still reported as such rather than thrown.
    if (!GameData_IsDamaged())
        Code_Variable_Free();
    return false;
}

bool ReadPrePassChunk(const ChunkReader& chunk)
{
    uint32_t tag = chunk.Tag();
    if (tag == GameData_Tag("STRG")) {
        g_pDebugConsole->Output("ID_STRG\n");
        return STRG_Load(chunk);
    }
    if (tag == GameData_Tag("CODE")) {
        g_pDebugConsole->Output("Code_Load()\n");
        return Code_Load(chunk);
    }
    if (tag == GameData_Tag("VARI")) {
        g_pDebugConsole->Output("VARI_Load()\n");
        return ReadVariables(chunk);
    }
    if (tag == GameData_Tag("GEN7") || tag == GameData_Tag("GEN8") || tag == GameData_Tag("GENL"))
        return ReadHeaderChunk(chunk);
    if (tag == GameData_Tag("EXTN"))
        return ReadExtensions(chunk);
    return true;
}

// The user's words for a container whose length does not match the file.
void NoteContainerProblem(const uint8_t* image, uint32_t size, uint32_t form)
{
    if (image == nullptr || size == 0)
        GameData_NoteProblem(LoadProblem::NotGameData, "the file is empty");
    else if (!Container_HasFormTag(image, size))
        GameData_NoteProblem(LoadProblem::NotGameData, "game data files begin with \"FORM\"; this one does not");
    else
        GameData_NoteProblem(LoadProblem::Damaged, "it holds " + std::to_string(size) + " bytes where its header gives " +
                                                       std::to_string(uint64_t{form} + CONTAINER_HEADER_SIZE));
}

void ReportTruncated(const ChunkCursor& cursor)
{
    GameData_ReportDamage(cursor.Tag(), "chunk at offset %u runs past the end of the file", cursor.Offset());
}

void FreePreviousAssets()
{
    Sprite_FreeAll();
    Background_FreeAll();
    Path_FreeAll();
    Script_Init();
    Font_Init();
    TimeLine_Init();
    Sequence_FreeAll();
    Object_FreeAll();
    Room_FreeAll();
    PhysicsFixture_FreeAll();
    PhysicsJoint_FreeAll();
    TagManager_Free();
    Language_Free();
    Options_Reset();
    if (g_fFormat2) {
        CameraManager_Reset();
        RoomRender_Reset();
    }
}

// Dispatches one chunk; false when the tag is unknown.
bool DispatchChunk(const ChunkReader& chunk)
{
    const ChunkHandler* handler = FindHandler(chunk.Tag());
    if (handler == nullptr) {
        const TagText tag = GameData_TagText(chunk.Tag());
        g_pMainConsole->Output("unknown Chunk %s:%d\n", tag.text, static_cast<int>(chunk.Tag()));
        GameData_NoteProblem(LoadProblem::Unknown,
                             std::string("it holds a part this runner does not know (chunk \"") + tag.text + "\")");
        return false;
    }
    handler->read(chunk);
    return true;
}

// A new global object on every load, holding the new root container; the
// collector keeps both alive from then on.
void CreateGlobalObject()
{
    ZqObjectBase* global = Variable_Global_CreateObject(static_cast<int32_t>(g_Variables.globalCount),
                                                        static_cast<int32_t>(g_Variables.instanceCount));
    g_pGCRootContainer = new GCObjectContainer();
    global->SetMemberObject("ObjectContainer", g_pGCRootContainer, 0);
    if (g_RunnerSettings.gcEnabled) {
        GC_AddRoot(global);
        GC_StartThread();
    }
}

// Walks the chunks after the pre-pass; false when a chunk is unknown.
bool WalkChunks(uint8_t* image, uint32_t size)
{
    bool result = true;
    ChunkCursor cursor(image, size);
    for (ChunkStep step = cursor.Next(); step != ChunkStep::End; step = cursor.Next()) {
        if (step == ChunkStep::Truncated) {
            ReportTruncated(cursor);
            return false;
        }
        g_pDebugConsole->Output("Process Chunk: %s   %u  (%4.2fMB)\n", GameData_TagText(cursor.Tag()).text,
                                cursor.Length(), cursor.Length() * kBytesToMegabytes);
        if (cursor.Length() == 0)
            continue;
        if (!DispatchChunk(ChunkReader(s_image, cursor.Tag(), cursor.Data(), cursor.Length())))
            result = false;
        if (GameData_IsDamaged())
            return false;
    }
    return result;
}

// Reads the file chosen by RunnerLoadGame into g_GameData.
void ReadGameFile(const char* name)
{
    g_pDebugConsole->Output("Reading File %s\n", name);
    if (g_GameData.image != nullptr)
        return;
    uint32_t size;
    uint8_t* image = Container_ReadFile(name, size);
    if (image == nullptr) {
        g_pSecondMainConsole->Output("FAILED to load File %s\n", name);
        return;
    }
    g_pDebugConsole->Output("Loaded File %s(%d)\n", name, static_cast<int>(size));
    g_GameData.image = image;
    g_GameData.size = size;
    g_GameData.end = image + size;
}

const char* KindOfSpecialFile(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::fifo: return "a named pipe";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "no regular file";
    }
}

// Why the file cannot be game data, told from its kind and size alone; empty
// when it may be read. Missing, folders and unreadable files are told after
// the read fails.
std::string RefusalBeforeReading(const char* name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_type type = fs::status(name, error).type();
    if (error || type == fs::file_type::not_found || type == fs::file_type::directory)
        return {};
    if (type != fs::file_type::regular)
        return std::string("it is ") + KindOfSpecialFile(type) + ", not a file";
    const uintmax_t size = fs::file_size(name, error);
    if (error || size <= CONTAINER_MAX_SIZE)
        return {};
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(CONTAINER_MAX_SIZE) +
           " a game data file can hold";
}

// A pipe or a device would block the start-up in its open or never end, and
// a file too large for the format would be read whole only to fail: both
// are refused before anything is read.
void RefuseFileThatCannotBeGameData(const char* name)
{
    const std::string refusal = RefusalBeforeReading(name);
    if (refusal.empty())
        return;
    GameData_NoteProblem(LoadProblem::NotGameData, refusal);
    EndProcess(GameData_LoadFailureText(name).c_str());
}

// Without a game file the user is asked for one; when no file is chosen the
// user learns how to name one and the runner ends.
void PickGameFile()
{
    char* chosen = PickGameFileDialog();
    if (chosen == nullptr) {
        ShowFailure("No game data file: none was given with -game and there is no data.win beside the runner.");
        CommandLine_PrintUsage(stderr);
        EndProcess(nullptr);
    }
    g_GameData.path = chosen;
    g_RunnerSettings.gameFile = chosen;
    MemoryManager::Free(chosen);
}

// A file the program folder does not hold is noted and kept as given: the
// save area, the other place to look, is named by the header's project and
// so is unknown before the file is read. Asked only once the name is known
// to be no pipe, whose open would wait for a writer.
void NoteWhereTheGameFileIs(const char* name)
{
    if (!LoadSave_FileExists(name))
        g_pDebugConsole->Output("not in bundle\n");
    g_pDebugConsole->Output("RunnerLoadGame() - %s\n", name);
}

} // namespace

void RunnerLoadGame(const char* gameFile)
{
    g_GameData.path = gameFile != nullptr ? gameFile : "";
    g_pDebugConsole->Output("RunnerLoadGame: %s\n", g_GameData.path.c_str());
    if (g_GameData.path.empty())
        PickGameFile();
    const char* name = g_GameData.path.c_str();
    RefuseFileThatCannotBeGameData(name);
    NoteWhereTheGameFileIs(name);
    WorkingDirectory_Init(name);
    GameModule_Load();
    Options_ReadFile(name);
    DebugFile_Load(name);
    ReadGameFile(name);
    if (g_GameData.image == nullptr) {
        std::string reason = HostPaths_ReadProblem(name);
        if (reason.empty())
            reason = "the file could not be read whole";
        char message[kMessageSize];
        std::error_code error;
        const bool missing = std::filesystem::status(name, error).type() == std::filesystem::file_type::not_found ||
                             error == std::errc::not_a_directory;
        if (missing)
            std::snprintf(message, sizeof message,
                          "Unable to find game!!: %s (%s). Check the file name given with -game.", name,
                          reason.c_str());
        else
            std::snprintf(message, sizeof message,
                          "The game data file cannot be read: %s (%s). Give -game a game data file that you may "
                          "read.",
                          name, reason.c_str());
        EndProcess(message);
    }
    if (Container_HasFormTag(g_GameData.image, g_GameData.size))
        g_pDebugConsole->Output("IFF wad found\n");
}

bool GameData_ReadHeader(uint8_t* image, uint32_t size)
{
    GameData_ClearDamage();
    s_headerRead = false;
    s_image = GameDataImage{image, size};
    s_writableImage = image;
    SetWADRange(image, size);
    uint32_t form = Container_FormLength(image, size);
    if (image == nullptr || static_cast<uint64_t>(form) + CONTAINER_HEADER_SIZE != size) {
        NoteContainerProblem(image, size, form);
        // Reported once as a load failure naming the file, not as a script error.
        GameData_ReportDamage(0, "Error attempting to load wad file with unexpected size %d szFORM %d",
                              static_cast<int>(size), static_cast<int>(form));
        return false;
    }
    ChunkCursor cursor(image, size);
    for (ChunkStep step = cursor.Next(); step != ChunkStep::End; step = cursor.Next()) {
        if (step == ChunkStep::Truncated) {
            ReportTruncated(cursor);
            return false;
        }
        if (cursor.Length() == 0)
            continue;
        ReadPrePassChunk(ChunkReader(s_image, cursor.Tag(), cursor.Data(), cursor.Length()));
        if (GameData_IsDamaged())
            return false;
    }
    return true;
}

bool GameData_RequireHeader()
{
    if (s_headerRead)
        return true;
    // Without it no builtin is registered: the load would fail later on the
    // first function the code names, which tells the user nothing.
    GameData_ReportDamage(0, "it has no header chunk \"GEN8\"");
    return false;
}

bool GameData_RequireFirstRoom()
{
    if (Room_Exists(Room_First()))
        return true;
    // Without a room to enter, the window would stay empty until it is closed.
    GameData_ReportDamage(0, "it has no room to start in: its room order is empty or names a room the file does "
                             "not hold");
    return false;
}

bool LoadGameData()
{
    g_pDebugConsole->Output("LoadGameData()\n");
    return GameData_ProcessChunks(g_GameData.image, g_GameData.size);
}

bool GameData_ProcessChunks(uint8_t* image, uint32_t size)
{
    g_pDebugConsole->Output("initialise everything! %p, %u\n", static_cast<void*>(image), size);
    FreePreviousAssets();
    if (image == nullptr)
        return false;
    // A damaged pre-pass leaves tables half read: nothing may build on them.
    if (GameData_IsDamaged())
        return false;
    // A size that does not match the form length was reported by the pre-pass;
    // the load fails instead of going on with no chunk read.
    if (static_cast<uint64_t>(Container_FormLength(image, size)) + CONTAINER_HEADER_SIZE != size)
        return false;
    s_image = GameDataImage{image, size};
    s_writableImage = image;
    if (!GameModule_MatchData(g_CodeTable))
        return false;
    GameModule_BindGlobals(g_pGameModule);
    // Everything made while loading belongs to the oldest generation.
    GC_SetCurrentGeneration(4);
    CreateGlobalObject();
    bool result = WalkChunks(image, size);
    if (result || !GameData_IsDamaged()) {
        Texture_CreateFallback();
        Font_FindSDFShader();
        if (!GameModule_BindIds(g_pGameModule))
            result = false;
    }
    GC_SetCurrentGeneration(0);
    return result && !GameData_IsDamaged();
}

void GameData_Unload()
{
    GameModule_Free();
    // Particle types and systems made from the file's assets, and the shape
    // images it replaced, go with it.
    Particle_Reset();
    // Rooms, backgrounds, sprites, texture pages and shaders point into the
    // image that is freed below. Sprites go before the pages, whose slots
    // their run-time frames hold.
    Room_FreeAll();
    TagManager_Free();
    Language_Free();
    Background_FreeAll();
    Path_FreeAll();
    Sprite_FreeAll();
    Texture_FreeAll();
    Shader_FreeAll();
    EffectsManager::ForgetDescriptions();
    // Code objects may hold bytecode inside the image.
    Code_FreeAll();
    Code_Free();
    Variables_Free();
    Functions_Free();
    Features_Free();
    g_Strings = StringTable{};
    g_GlobalInitCode = CodeIndexList{};
    g_GameEndCode = CodeIndexList{};
    DebugFile_Free();
    // The header's texts (the project name that names the save area among
    // them) point into the image; the save area named after it goes too, so
    // that the next game's files are not written into this one's folder.
    g_GameHeader = GameHeader{};
    SaveArea_Reset();
    MemoryManager::Free(g_GameData.image);
    g_GameData = GameDataFile{};
    s_image = GameDataImage{};
    s_writableImage = nullptr;
    Code_ForgetRemap();
    SetWADRange(nullptr, 0);
}
