/*
 * Runs a whole game from a plan and gathers what it produced, with the dump and picture hooks it
 * uses on the way. TestHooks_RunGame starts a TestGame whose frame callback appends variable lines
 * and saves PNG files on the frames the plan names; the script runs first, then plain frames fill
 * up to the planned count. Pictures come from the application surface, or from the back buffer
 * when there is none, and none is saved while pixels are discarded.
 */
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuReadBack.h"
#include "world/rooms/Run_Room.h"
#include "runner/run/TestGame.h"
#include "base/test/TestHooks.h"
#include "runner/run/TestScript.h"
#include "base/memory/MemoryManager.h"
#include "runtime/objects/CInstance.h"

#include <algorithm>
#include <cstdio>

namespace {

bool s_pixelsDiscarded = false;

bool Listed(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The back buffer as last presented, as RGBA rows top first (it holds
// B, G, R, A); null when it cannot be read.
uint8_t* ReadBackBuffer(int32_t* width, int32_t* height)
{
    GpuTexture2D* backBuffer = g_GraphicsDisplay.backBuffer;
    if (backBuffer == nullptr || g_GraphicsDisplay.device == nullptr)
        return nullptr;
    uint32_t rowPitch = 0;
    const std::vector<uint8_t> bgra =
        Gpu_ReadTexture(g_GraphicsDisplay.device, g_GraphicsDisplay.context, backBuffer, &rowPitch);
    if (bgra.empty())
        return nullptr;
    *width = static_cast<int32_t>(backBuffer->desc.width);
    *height = static_cast<int32_t>(backBuffer->desc.height);
    // The caller owns this block and gives it back with MemoryManager::Free.
    auto* pixels = static_cast<uint8_t*>(
        MemoryManager::Alloc(static_cast<uint64_t>(*width) * *height * 4, __FILE__, __LINE__, true));
    for (int32_t y = 0; y < *height; ++y) {
        // Rows of the read-back may be padded, so the source steps by rowPitch while the packed
        // output steps by width * 4.
        const uint8_t* row = bgra.data() + static_cast<size_t>(y) * rowPitch;
        uint8_t* out = pixels + static_cast<size_t>(y) * *width * 4;
        for (int32_t x = 0; x < *width; ++x) {
            // Bytes 10, 20, 30, 40 become 30, 20, 10, 255: red and blue change places and the
            // picture is made opaque.
            out[4 * x] = row[4 * x + 2];
            out[4 * x + 1] = row[4 * x + 1];
            out[4 * x + 2] = row[4 * x];
            out[4 * x + 3] = 0xFF;
        }
    }
    return pixels;
}

// The drawn frame: the application surface, or the presented picture where
// the game draws without one.
uint8_t* ReadFramePixels(int32_t* width, int32_t* height)
{
    const int32_t id = GR_Surface_GetApplicationSurface();
    TextureRecord* texture = GR_Surface_GetTextureRecord(id);
    if (texture == nullptr)
        return ReadBackBuffer(width, height);
    // A surface in another format gives no picture; the back buffer is not tried in its place.
    if (texture->format != kTextureFormatRGBA8)
        return nullptr;
    *width = GR_Surface_GetWidth(id);
    *height = GR_Surface_GetHeight(id);
    return GR_Surface_Read(texture, 0, 0, *width, *height);
}

} // namespace

std::string TestHooks_DumpVariables(int32_t frame, const std::vector<int32_t>& objects,
                                    const std::vector<std::string>& variables)
{
    std::string dump;
    const RunRoomAccess& room = Run_Room();
    if (!room.hasRoom())
        return dump;
    for (CInstance* instance = room.activeHead(); instance != nullptr; instance = room.activeNext(instance)) {
        // The object index must match exactly: instances of a descendant appear only when the
        // descendant is listed too.
        if (!Listed(objects, instance->m_objectIndex))
            continue;
        std::string line = std::to_string(frame) + " " + std::to_string(instance->m_id) + " " +
                           std::to_string(instance->m_objectIndex);
        // A variable that cannot be read still gets its column, as "name=?", so the lines keep the
        // same fields.
        for (const std::string& name : variables)
            line += " " + name + "=" + TestGame::Text(instance->m_id, name).value_or("?");
        dump += line + "\n";
    }
    return dump;
}

void TestHooks_SetPixelsDiscarded(bool on)
{
    // Kept even without a context, because TestHooks_SaveApplicationSurface refuses by this flag.
    s_pixelsDiscarded = on;
    if (g_GraphicsDisplay.context != nullptr)
        g_GraphicsDisplay.context->SetDiscardPixels(on);
}

bool TestHooks_SaveApplicationSurface(const std::string& path)
{
    if (s_pixelsDiscarded)
        return false;
    int32_t width = 0, height = 0;
    uint8_t* pixels = ReadFramePixels(&width, &height);
    if (pixels == nullptr)
        return false;
    uint64_t size = 0;
    uint8_t* png = PNG_Encode(pixels, width, height, &size);
    MemoryManager::Free(pixels);
    if (png == nullptr)
        return false;
    // Tests name their own files, outside the game's save area.
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(png, 1, size, file) == size;
    // Buffered bytes may fail only at the close, so its result counts as well; fclose stands first
    // so that it runs after a failed write too.
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    MemoryManager::Free(png);
    return written;
}

TestRunResult TestHooks_RunGame(const TestRunPlan& plan)
{
    TestRunResult result;
    TestGame game;
    game.OnFrame([&](int32_t frame) {
        // Step counts from 1 and the start-up makes no callback, so a plan entry for frame 0
        // matches nothing.
        result.framesRun = frame;
        if (Listed(plan.dumpFrames, frame))
            result.dump += TestHooks_DumpVariables(frame, plan.dumpObjects, plan.dumpVariables);
        for (const TestRunPicture& picture : plan.pictures) {
            const std::string png = picture.prefix + std::to_string(frame) + ".png";
            if (picture.frame == frame && TestHooks_SaveApplicationSurface(png))
                result.pngFiles.push_back(png);
        }
    });
    result.started = game.Start(plan.gameFile, plan.seed);
    if (!result.started)
        return result;
    // A script that used 40 of 100 planned frames is followed by 60 more; one that fails, or
    // already reached the count, gets none.
    if (TestScript_Run(game, plan.script, result.dump, result.error) && game.Frame() < plan.frames)
        game.Step(plan.frames - game.Frame());
    // Read before the game's destructor stops it, since a stopped game reports room -1.
    result.room = game.Room();
    return result;
}
