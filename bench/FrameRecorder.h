// The draw list of one frame as the back end hands it to the device, and
// the same list written as a game for the peer engine (bench/LovePeer.h).
// Installed around one frame, the recorder keeps each batch (its target,
// texture, primitive, blending, shader and vertices taken to the target's
// pixels through the matrices and viewport of the moment), each clear and
// each straight copy of a target into another. Written out, the textures
// become PNG files and the list a main.lua that draws it, every frame, into
// canvases of the targets' sizes (the screen texture is the peer's screen)
// with one mesh of all the vertices, one draw per batch, and prints its
// frames per second.
#pragma once

#include "base/memory/MemoryManager.h"
#include "graphics/backend/BatchVertices.h"
#include "graphics/backend/DrawObserver.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/Viewport.h"
#include "graphics/textures/ImagePNGWrite.h"
#include "host/gpu/GpuReadBack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class FrameRecorder
{
public:
    // The peer's vertex: position in the target's pixels, texture
    // coordinate, colour bytes (its "VertexPosition", "VertexTexCoord" and
    // "VertexColor" as floats, floats and bytes).
    struct Vertex
    {
        float x, y, u, v;
        uint32_t colour;
    };
    enum class Kind
    {
        Batch,
        Clear,
        Copy
    };
    // A target or a texture: -1 the screen, else an index into Surfaces().
    struct Op
    {
        Kind kind;
        int target = -1;
        int texture = -1; // the batch's texture or the copy's source; -2 none
        const char* mode = "triangles";
        uint32_t first = 0, count = 0;
        const char* blend = "alpha";
        const char* alpha = "alphamultiply";
        bool flash = false;
        uint32_t colour = 0;
    };
    struct Surface
    {
        const TextureRecord* record;
        uint32_t width, height;
        bool target = false;
        bool linear = false;
    };

    void Start()
    {
        s_recording = this;
        m_ops.clear();
        m_vertices.clear();
        m_surfaces.clear();
        m_unreplayed = 0;
        HookTable<DrawObserver>::Install({&OnBatch, &OnClear, &OnCopy});
    }
    void Stop()
    {
        HookTable<DrawObserver>::Install({});
        s_recording = nullptr;
    }

    const std::vector<Op>& Ops() const { return m_ops; }
    const std::vector<Surface>& Surfaces() const { return m_surfaces; }
    size_t Vertices() const { return m_vertices.size(); }
    // Batches the peer cannot draw the same way (lines, points, other
    // vertex formats, blend factors without a peer mode): left out.
    int Unreplayed() const { return m_unreplayed; }

    // Writes the textures and the vertices into the folder and returns the
    // main.lua that draws the list `frames` times after `warm` frames.
    std::string WriteGame(const std::filesystem::path& folder, int warm, int frames) const
    {
        std::ostringstream lua;
        lua << "local warm, frames = " << warm << ", " << frames << "\n";
        lua << "local surfaces = {\n";
        for (size_t i = 0; i < m_surfaces.size(); ++i) {
            const Surface& s = m_surfaces[i];
            if (!s.target && !WritePng(folder / ("t" + std::to_string(i) + ".png"), s))
                return {};
            lua << "  {" << (s.target ? "true" : "false") << ", " << s.width << ", " << s.height << ", \""
                << (s.linear ? "linear" : "nearest") << "\"},\n";
        }
        lua << "}\nlocal ops = {\n";
        for (const Op& op : m_ops)
            WriteOp(lua, op);
        lua << "}\n";
        std::ofstream(folder / "frame.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_vertices.data()),
                   static_cast<std::streamsize>(m_vertices.size() * sizeof(Vertex)));
        lua << "local vertexCount = " << m_vertices.size() << "\n" << kPlayer;
        return lua.str();
    }

private:
    static inline FrameRecorder* s_recording = nullptr;

    static void OnBatch(int primitive, const TextureRecord* texture, uint32_t formatId, const uint8_t* vertices,
                        int count)
    {
        s_recording->Batch(primitive, texture, formatId, vertices, count);
    }
    static void OnClear(uint32_t colour, uint32_t flags) { s_recording->Clear(colour, flags); }
    static void OnCopy(const TextureRecord* source, const TextureRecord* target) { s_recording->Copy(source, target); }

    int SurfaceOf(const TextureRecord* record, bool target)
    {
        if (record == nullptr || record == g_GraphicsDisplay.screenTexture)
            return -1;
        for (size_t i = 0; i < m_surfaces.size(); ++i)
            if (m_surfaces[i].record == record) {
                m_surfaces[i].target |= target;
                return static_cast<int>(i);
            }
        const GpuTexture2D* gpu = record->part != nullptr ? record->part->texture : nullptr;
        const bool linear = RenderStateManager::GetSamplerState(0, SS_MAGFILTER) == 2;
        m_surfaces.push_back({record, gpu ? gpu->desc.width : static_cast<uint32_t>(record->width),
                              gpu ? gpu->desc.height : static_cast<uint32_t>(record->height), target, linear});
        return static_cast<int>(m_surfaces.size() - 1);
    }

    static TextureRecord* Target() { return Graphics_GetTarget(Graphics_GetTargetLevel(), 0); }

    void Batch(int primitive, const TextureRecord* texture, uint32_t formatId, const uint8_t* vertices, int count)
    {
        const char* mode = primitive == PRIM_TRIANGLELIST    ? "triangles"
                           : primitive == PRIM_TRIANGLESTRIP ? "strip"
                           : primitive == PRIM_TRIANGLEFAN   ? "fan"
                                                             : nullptr;
        Op op{Kind::Batch};
        if (mode == nullptr || (formatId != 16 && formatId != 24) || !Blend(op)) {
            ++m_unreplayed;
            return;
        }
        op.mode = mode;
        op.target = SurfaceOf(Target(), true);
        op.texture = formatId == 24 && texture != nullptr ? SurfaceOf(texture, false) : -2;
        op.flash = Shader_IsUserShaderCurrent();
        op.first = static_cast<uint32_t>(m_vertices.size());
        op.count = static_cast<uint32_t>(count);
        float m[16];
        Graphics::GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, m);
        int port[4];
        Graphics_GetViewport(port);
        for (int i = 0; i < count; ++i) {
            float x, y, z, u = 0, v = 0;
            uint32_t colour;
            if (formatId == 24) {
                BatchVertex24 in;
                std::memcpy(&in, vertices + static_cast<size_t>(i) * sizeof in, sizeof in);
                x = in.x, y = in.y, z = in.z, u = in.u, v = in.v, colour = in.colour;
            } else {
                BatchVertex16 in;
                std::memcpy(&in, vertices + static_cast<size_t>(i) * sizeof in, sizeof in);
                x = in.x, y = in.y, z = in.z, colour = in.colour;
            }
            const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
            const float cx = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
            const float cy = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
            m_vertices.push_back({static_cast<float>(port[0]) + (cx + 1.0f) * 0.5f * static_cast<float>(port[2]),
                                  static_cast<float>(port[1]) + (1.0f - cy) * 0.5f * static_cast<float>(port[3]), u, v,
                                  colour});
        }
        m_ops.push_back(op);
    }

    // The peer's blend mode for the device's blending; false when it has none.
    static bool Blend(Op& op)
    {
        constexpr uint32_t kOne = 2, kSourceAlpha = 5, kInverseSourceAlpha = 6;
        if (RenderStateManager::GetRenderState(RS_ALPHABLENDENABLE) == 0) {
            op.blend = "replace", op.alpha = "alphamultiply";
            return true;
        }
        const uint32_t source = RenderStateManager::GetRenderState(RS_SRCBLEND);
        const uint32_t dest = RenderStateManager::GetRenderState(RS_DESTBLEND);
        op.alpha = source == kOne ? "premultiplied" : "alphamultiply";
        if ((source == kSourceAlpha || source == kOne) && dest == kInverseSourceAlpha)
            op.blend = "alpha";
        else if ((source == kSourceAlpha || source == kOne) && dest == kOne)
            op.blend = "add";
        else
            return false;
        return true;
    }

    void Clear(uint32_t colour, uint32_t flags)
    {
        // A clear of part of the target is drawn as a batch, recorded as one.
        TextureRecord* target = Target();
        int port[4];
        Graphics_GetViewport(port);
        const int width = target ? target->width : g_GraphicsDisplay.backBufferWidth;
        const int height = target ? target->height : g_GraphicsDisplay.backBufferHeight;
        if (!(flags & CLEAR_COLOUR) || port[0] != 0 || port[1] != 0 || port[2] != width || port[3] != height)
            return;
        Op op{Kind::Clear};
        op.target = SurfaceOf(target, true);
        op.colour = colour;
        m_ops.push_back(op);
    }

    void Copy(const TextureRecord* source, const TextureRecord* target)
    {
        Op op{Kind::Copy};
        op.texture = SurfaceOf(source, true);
        op.target = SurfaceOf(target, true);
        m_ops.push_back(op);
    }

    static bool WritePng(const std::filesystem::path& file, const Surface& s)
    {
        GpuTexture2D* texture = s.record->part != nullptr ? s.record->part->texture : nullptr;
        if (texture == nullptr)
            return false;
        uint32_t pitch = 0;
        const std::vector<uint8_t> rows =
            Gpu_ReadTexture(g_GraphicsDisplay.device, g_GraphicsDisplay.context, texture, &pitch);
        if (rows.empty())
            return false;
        std::vector<uint8_t> tight(static_cast<size_t>(s.width) * s.height * 4);
        for (uint32_t row = 0; row < s.height; ++row)
            std::memcpy(tight.data() + static_cast<size_t>(row) * s.width * 4,
                        rows.data() + static_cast<size_t>(row) * pitch, static_cast<size_t>(s.width) * 4);
        uint64_t size = 0;
        uint8_t* png = PNG_Encode(tight.data(), static_cast<int>(s.width), static_cast<int>(s.height), &size);
        if (png == nullptr)
            return false;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png), static_cast<std::streamsize>(size));
        MemoryManager::Free(png);
        return true;
    }

    static void WriteOp(std::ostringstream& lua, const Op& op)
    {
        switch (op.kind) {
        case Kind::Batch:
            lua << "  {\"draw\", " << op.target << ", " << op.texture << ", \"" << op.mode << "\", " << op.first + 1
                << ", " << op.count << ", \"" << op.blend << "\", \"" << op.alpha << "\", "
                << (op.flash ? "true" : "false") << "},\n";
            break;
        case Kind::Clear:
            lua << "  {\"clear\", " << op.target << ", " << (op.colour & 0xFF) / 255.0 << ", "
                << ((op.colour >> 8) & 0xFF) / 255.0 << ", " << ((op.colour >> 16) & 0xFF) / 255.0 << ", "
                << (op.colour >> 24) / 255.0 << "},\n";
            break;
        case Kind::Copy: lua << "  {\"copy\", " << op.target << ", " << op.texture << "},\n"; break;
        }
    }

    // Surfaces and ops are indexed from 0 in the list, -1 being the screen;
    // the flash shader draws what the sprite covers in white, keeping alpha.
    static constexpr const char* kPlayer = R"(
local images, mesh, flash, drawn, start = {}, nil, nil, 0, nil
-- An error ends the run, printing no number.
function love.errorhandler(message) io.stderr:write(tostring(message), "\n") end
local function surface(i) if i < 0 then return nil end return images[i + 1] end
function love.load()
  for i, s in ipairs(surfaces) do
    if s[1] then images[i] = love.graphics.newCanvas(s[2], s[3])
    else images[i] = love.graphics.newImage("t" .. (i - 1) .. ".png") end
    images[i]:setFilter(s[4], s[4])
  end
  local format = {{"VertexPosition", "float", 2}, {"VertexTexCoord", "float", 2}, {"VertexColor", "byte", 4}}
  mesh = love.graphics.newMesh(format, vertexCount, "triangles", "static")
  mesh:setVertices(love.filesystem.newFileData("frame.bin"))
  flash = love.graphics.newShader("vec4 effect(vec4 c, Image t, vec2 uv, vec2 p) { return vec4(1.0, 1.0, 1.0, Texel(t, uv).a * c.a); }")
end
local function frame()
  for _, op in ipairs(ops) do
    love.graphics.setCanvas(surface(op[2]))
    if op[1] == "draw" then
      mesh:setTexture(surface(op[3]))
      mesh:setDrawMode(op[4])
      mesh:setDrawRange(op[5], op[6])
      love.graphics.setBlendMode(op[7], op[8])
      love.graphics.setShader(op[9] and flash or nil)
      love.graphics.draw(mesh)
    elseif op[1] == "clear" then
      love.graphics.clear(op[3], op[4], op[5], op[6])
    else
      love.graphics.setBlendMode("replace", "premultiplied")
      love.graphics.setShader()
      love.graphics.draw(surface(op[3]))
    end
  end
  love.graphics.setCanvas()
end
function love.run()
  love.load()
  return function()
    love.event.pump()
    for name in love.event.poll() do if name == "quit" then return 0 end end
    frame()
    love.graphics.present()
    drawn = drawn + 1
    if drawn == warm then start = love.timer.getTime() end
    if drawn == warm + frames then
      io.write(string.format("%.4f\n", frames / (love.timer.getTime() - start)))
      io.flush()
      return 0
    end
  end
end
)";

    std::vector<Op> m_ops;
    std::vector<Vertex> m_vertices;
    std::vector<Surface> m_surfaces;
    int m_unreplayed = 0;
};
