// Writers of the runner's own chunks. Each appends one chunk to a
// GameDataWriter; README.md beside this file documents the layouts and the
// choices the loader and these writers share.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gamedata {

// Writes a count and a zeroed table of count offsets; returns the table's
// position. PointHere makes entry i point at the chunk's current position.
uint32_t OffsetTable(ChunkBuilder& c, size_t count);
void PointHere(ChunkBuilder& c, uint32_t table, size_t i);

// "GEN8".
struct HeaderDesc
{
    uint8_t markerByte = 1;
    uint8_t version = 15;
    std::optional<std::string> configName;
    int32_t lastInstanceId = 100000;
    int32_t lastTileId = 10000000;
    int32_t gameId = 0;
    std::optional<std::string> projectName = "Game";
    int32_t majorVersion = 2;
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    uint32_t displayFlags = 0;
    float gameSpeed = 60.0f; // frames per second, at 0x48
    std::optional<std::string> displayName;
    uint64_t optionFlags = 0;
    std::vector<uint32_t> roomOrder;
};
ChunkBuilder& WriteHeader(GameDataWriter& w, const HeaderDesc& h, std::string_view tag = "GEN8");

// "CODE". Occurrences of variables and functions are named by entry and the
// byte offset of the instruction inside that entry's bytecode.
struct CodeEntryDesc
{
    std::string name;
    std::vector<uint8_t> bytecode;
    uint16_t localsCount = 0;
    uint16_t argumentCount = 0; // 13 bits
    uint16_t flags = 0;         // 3 bits
};
struct CodeChunk
{
    ChunkBuilder* chunk = nullptr;
    std::vector<uint32_t> bytecodeAt; // chunk position of each entry's bytecode
};
CodeChunk WriteCode(GameDataWriter& w, const std::vector<CodeEntryDesc>& entries, bool currentLayout = true);

struct Occurrence
{
    size_t entry = 0;
    uint32_t offset = 0; // byte offset of the instruction in the entry's bytecode
};

// "VARI". The chain distances are written into the code chunk's bytecode.
struct VariableDesc
{
    std::string name;
    int32_t kind = -1;
    int32_t id = 0;
    std::vector<Occurrence> occurrences;
};
struct VariablesDesc
{
    uint32_t globalCount = 0;
    uint32_t instanceCount = 0;
    uint32_t localCount = 0;
    std::vector<VariableDesc> variables;
};
ChunkBuilder& WriteVariables(GameDataWriter& w, CodeChunk& code, const VariablesDesc& v, bool currentLayout = true);

// "FUNC" with its code locals (current layout only).
struct FunctionDesc
{
    std::string name;
    std::vector<Occurrence> occurrences;
};
struct FunctionLocalsDesc
{
    std::optional<std::string> name;
    std::vector<std::string> locals;
};
ChunkBuilder& WriteFunctions(GameDataWriter& w, CodeChunk& code, const std::vector<FunctionDesc>& functions,
                             const std::vector<FunctionLocalsDesc>& locals, bool currentLayout = true);

// "SCPT": a script without a name leaves an empty slot.
struct ScriptDesc
{
    std::optional<std::string> name;
    int32_t codeIndex = 0;
};
ChunkBuilder& WriteScripts(GameDataWriter& w, const std::vector<ScriptDesc>& scripts);

// "GLOB" and "VREN".
ChunkBuilder& WriteCodeList(GameDataWriter& w, std::string_view tag, const std::vector<int32_t>& codeIndices);

// "FEAT": a missing name is written as offset 0.
ChunkBuilder& WriteFeatures(GameDataWriter& w, const std::vector<std::optional<std::string>>& names);

// "OPTN", current layout.
struct OptionsDesc
{
    uint32_t layout = 2;
    uint32_t flags = 0;
    int32_t scaleValue = 100;
    uint32_t windowColour = 0xFFFFFF;
    int32_t valueF = 0;
    int32_t valueM = 0;
    std::optional<std::string> textQ;
    int32_t valueS = 0;
    std::vector<std::pair<std::string, std::string>> constants;
};
ChunkBuilder& WriteOptions(GameDataWriter& w, const OptionsDesc& o);

// "OPTN", older layout: the u32 words from 0x00 to 0x88 by byte offset.
struct OldOptionsDesc
{
    std::array<uint32_t, 0x8C / 4> words{};
    std::optional<std::string> textQ; // written at 0x68
    std::vector<std::pair<std::string, std::string>> constants;
    void Set(uint32_t offset, uint32_t value) { words.at(offset / 4) = value; }
};
ChunkBuilder& WriteOldOptions(GameDataWriter& w, const OldOptionsDesc& o);

// "TXTR" page records pointing at image data kept in the same chunk.
struct TexturePageDesc
{
    uint32_t flags = 0;
    uint32_t mipLevels = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t group = 0;
    std::vector<uint8_t> data; // empty: an external page (data offset 0)
};
ChunkBuilder& WriteTexturePages(GameDataWriter& w, const std::vector<TexturePageDesc>& pages);

// "TPAG": entries follow the offset table; a missing entry has offset 0.
struct TexturePageEntryDesc
{
    int16_t x = 0, y = 0, w = 0, h = 0;
    int16_t xOffset = 0, yOffset = 0, cropWidth = 0, cropHeight = 0;
    int16_t ow = 0, oh = 0;
    int16_t page = 0; // TXTR index
};
struct TexturePageEntries
{
    ChunkBuilder* chunk = nullptr;
    std::vector<uint32_t> entryAt; // chunk position of each entry (0 for none)
};
TexturePageEntries WriteTexturePageEntries(GameDataWriter& w,
                                           const std::vector<std::optional<TexturePageEntryDesc>>& entries);

// "TGIN", version 1. A list that is absent is written as offset 0.
struct TextureGroupDesc
{
    std::optional<std::string> name, directory, extension;
    int32_t loadType = 0;
    std::vector<int32_t> pages, sprites, fonts, tilesets;
};
ChunkBuilder& WriteTextureGroups(GameDataWriter& w, const std::vector<TextureGroupDesc>& groups,
                                 int32_t version = 1);

// "EMBI", version 1: names with the index of their entry in `entries`.
ChunkBuilder& WriteEmbeddedImages(GameDataWriter& w, const TexturePageEntries& entries,
                                  const std::vector<std::pair<std::string, size_t>>& images, uint32_t version = 1);

// A page holding the given RGBA pixels as PNG data.
TexturePageDesc TexturePageFromPixels(const std::vector<uint8_t>& rgba, int width, int height);

// Debug side file chunk "DBGI": code index -> record index map, then the
// records, each written in the chunk.
ChunkBuilder& WriteDebugInfo(GameDataWriter& w, const std::vector<int32_t>& map,
                             const std::vector<std::vector<uint8_t>>& records);

// Debug side file chunk "SCPT": the source text of each code entry, by code
// index, zero-terminated in the chunk.
ChunkBuilder& WriteDebugSources(GameDataWriter& w, const std::vector<std::string>& texts);

} // namespace gamedata
