/*
 * Turns plain descriptions of a game's parts into the chunks of its data file, each writer adding
 * one chunk to the GameDataWriter and filling it. Many lists share a pattern: OffsetTable reserves
 * the slots, and PointHere aims slot i at the record about to be written. Code has to come before
 * variables and functions, since their writers patch the bytecode through the CodeChunk that
 * WriteCode returns. In the same way WriteEmbeddedImages needs the positions that
 * WriteTexturePageEntries returns. The layout flag changes both records and chain encoding, so the
 * code, variable and function writers must be given the same one.
 */
#include "tools/gamedata/GameDataChunks.h"

#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePNGWrite.h"

namespace gamedata {

namespace {

// The sum of the fields WriteHeader puts down before the room order; from version 14 on the order
// starts right behind them.
constexpr uint32_t kHeaderFixedSize = 0x80;

// An absent text still takes its four bytes, as a 0, so the fields behind it keep their positions.
void OptionalString(ChunkBuilder& c, const std::optional<std::string>& text)
{
    if (text)
        c.StringOffset(*text);
    else
        c.U32(0);
}

// Gives the place of the room count, with the rooms right after it. Version 9 yields 0x64, version
// 11 yields 0x70, and 14 or later 0x80. The table holds versions 10 to 13 only, so the checks
// around it keep the index in range.
uint32_t RoomOrderOffset(uint8_t version)
{
    if (version < 8)
        return 0x2C;
    if (version < 10)
        return 0x64;
    static constexpr uint32_t kByVersion[] = {0x68, 0x70, 0x78, 0x7C};
    return version < 14 ? kByVersion[version - 10] : kHeaderFixedSize;
}

// Puts a u32 at a chunk position, growing the chunk when it ends before it.
void PutAt(ChunkBuilder& c, uint32_t position, uint32_t value)
{
    // With the chunk ending at 0x80 and position 0x80, four zeros are added for the patch to land
    // on; a position inside the fixed part adds none.
    if (c.Position() < position + 4)
        c.Zeros(position + 4 - c.Position());
    c.PatchU32(position, value);
}

// Writes the chain distances of a list of occurrences into their chain words
// and returns the chunk position of the first occurrence.
uint32_t WriteChain(CodeChunk& code, const std::vector<Occurrence>& occurrences, uint32_t wordOffset,
                    uint32_t distanceMask)
{
    std::vector<uint32_t> at;
    // Occurrence offsets count from the start of their entry's bytecode. Turned into chunk
    // positions, they let a chain run on from one entry into another. An entry index out of range
    // throws here.
    for (const Occurrence& o : occurrences)
        at.push_back(code.bytecodeAt.at(o.entry) + o.offset);
    for (size_t i = 0; i < at.size(); ++i) {
        // The last occurrence gets 0. Occurrences at 100, 112 and 140 get 12, 28 and 0. The list
        // should ascend, as the difference is unsigned.
        uint32_t distance = i + 1 < at.size() ? at[i + 1] - at[i] : 0;
        uint32_t word = code.chunk->ReadU32(at[i] + wordOffset);
        // Bits outside the mask keep what the bytecode held: 0x80000000 with distance 12 and mask
        // 0x1FFFFFFF becomes 0x8000000C.
        code.chunk->PatchU32(at[i] + wordOffset, (word & ~distanceMask) | (distance & distanceMask));
    }
    return at.empty() ? 0 : at.front();
}

// Writes a three-word record and, on the way, links the occurrences inside the code chunk. A name
// without occurrences gets 0 in place of the offset.
void Reference(ChunkBuilder& c, CodeChunk& code, const std::string& name, const std::vector<Occurrence>& occurrences,
               uint32_t wordOffset, uint32_t distanceMask)
{
    c.StringOffset(name).U32(static_cast<uint32_t>(occurrences.size()));
    uint32_t first = WriteChain(code, occurrences, wordOffset, distanceMask);
    if (occurrences.empty())
        c.U32(0);
    else
        c.ChunkOffset(*code.chunk, first);
}

// The pairs follow the count directly, with no offset table; an empty list is a single 0.
void WriteConstants(ChunkBuilder& c, const std::vector<std::pair<std::string, std::string>>& constants)
{
    c.U32(static_cast<uint32_t>(constants.size()));
    for (const auto& [name, value] : constants)
        c.StringOffset(name).StringOffset(value);
}

} // namespace

// Writes a count and a zeroed table of count offsets; returns the table's
// position. PointHere makes entry i point at the chunk's current position.
uint32_t OffsetTable(ChunkBuilder& c, size_t count)
{
    c.U32(static_cast<uint32_t>(count));
    uint32_t table = c.Position();
    c.Zeros(4 * count);
    return table;
}

// Call it before writing the record's first byte, as it takes the position of that moment. A slot
// it is not called for stays 0, which marks an absent entry.
void PointHere(ChunkBuilder& c, uint32_t table, size_t i)
{
    c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
}

ChunkBuilder& WriteHeader(GameDataWriter& w, const HeaderDesc& h, std::string_view tag)
{
    ChunkBuilder& c = w.AddChunk(tag);
    c.U8(h.markerByte).U8(h.version).U16(0).U32(0);
    OptionalString(c, h.configName);
    c.S32(h.lastInstanceId).S32(h.lastTileId).S32(h.gameId).Zeros(16);
    OptionalString(c, h.projectName);
    c.S32(h.majorVersion).Zeros(12);
    c.S32(h.windowWidth).S32(h.windowHeight).U32(h.displayFlags).F32(h.gameSpeed).Zeros(16).Zeros(8);
    OptionalString(c, h.displayName);
    c.Zeros(8).U64(h.optionFlags).U32(0).U32(0);
    // Older versions keep the room order inside the fixed part, over fields
    // they do not have.
    uint32_t at = RoomOrderOffset(h.version);
    // Comes after the fixed fields, which would otherwise be written over it. For version 11 with
    // two rooms, the count goes to 0x70 and the rooms to 0x74 and 0x78, replacing the option flags
    // and the word behind them.
    PutAt(c, at, static_cast<uint32_t>(h.roomOrder.size()));
    for (size_t i = 0; i < h.roomOrder.size(); ++i)
        PutAt(c, at + 4 + 4 * static_cast<uint32_t>(i), h.roomOrder[i]);
    return c;
}

// The current layout writes all records first and all bytecode after them; the older one puts each
// bytecode right behind its name and size. Either way bytecodeAt ends up in entry order, which
// WriteChain relies on.
CodeChunk WriteCode(GameDataWriter& w, const std::vector<CodeEntryDesc>& entries, bool currentLayout)
{
    CodeChunk code;
    ChunkBuilder& c = w.AddChunk("CODE");
    code.chunk = &c;
    uint32_t table = OffsetTable(c, entries.size());
    std::vector<uint32_t> entryAt;
    for (const CodeEntryDesc& e : entries) {
        entryAt.push_back(c.Position());
        c.StringOffset(e.name).U32(static_cast<uint32_t>(e.bytecode.size()));
        if (currentLayout) {
            // The argument count has the low 13 bits and the flags the top three: 2 arguments with
            // flags 4 give 0x8002.
            c.U16(e.localsCount).U16(static_cast<uint16_t>((e.argumentCount & 0x1FFF) | (e.flags << 13)));
            c.S32(0).U32(0); // bytecode address, patched below; owns its bytecode
        } else {
            code.bytecodeAt.push_back(c.Position());
            c.Bytes(e.bytecode.data(), e.bytecode.size());
        }
    }
    if (currentLayout) {
        for (size_t i = 0; i < entries.size(); ++i) {
            code.bytecodeAt.push_back(c.Position());
            // The address counts from its own field, 12 bytes into the 20-byte record. With two
            // entries the first bytecode starts 40 bytes after the first record, so its field
            // holds 40 - 12 = 28.
            c.PatchU32(entryAt[i] + 12, c.Position() - (entryAt[i] + 12));
            c.Bytes(entries[i].bytecode.data(), entries[i].bytecode.size());
        }
    }
    for (size_t i = 0; i < entries.size(); ++i)
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, entryAt[i]);
    return code;
}

// Must run after WriteCode, whose bytecode it changes. Neither layout stores the number of
// records; the three leading words of the current one are taken from the description as given.
ChunkBuilder& WriteVariables(GameDataWriter& w, CodeChunk& code, const VariablesDesc& v, bool currentLayout)
{
    ChunkBuilder& c = w.AddChunk("VARI");
    if (currentLayout)
        c.U32(v.globalCount).U32(v.instanceCount).U32(v.localCount);
    for (const VariableDesc& var : v.variables) {
        if (currentLayout) {
            c.StringOffset(var.name).S32(var.kind).S32(var.id).U32(static_cast<uint32_t>(var.occurrences.size()));
            // The chain word is the second word of the occurrence. Its top four bits survive here,
            // while the older layout spares only the top three.
            uint32_t first = WriteChain(code, var.occurrences, 4, 0x0FFFFFFF);
            if (var.occurrences.empty())
                c.U32(0);
            else
                c.ChunkOffset(*code.chunk, first);
        } else {
            Reference(c, code, var.name, var.occurrences, 4, 0x1FFFFFFF);
        }
    }
    return c;
}

ChunkBuilder& WriteFunctions(GameDataWriter& w, CodeChunk& code, const std::vector<FunctionDesc>& functions,
                             const std::vector<FunctionLocalsDesc>& locals, bool currentLayout)
{
    ChunkBuilder& c = w.AddChunk("FUNC");
    if (currentLayout)
        c.U32(static_cast<uint32_t>(functions.size()));
    for (const FunctionDesc& f : functions) {
        // In the current layout an occurrence is the chain word itself and the distance fills it
        // whole; in the older one the chain word comes 4 bytes later and keeps its top three bits.
        if (currentLayout)
            Reference(c, code, f.name, f.occurrences, 0, 0xFFFFFFFF);
        else
            Reference(c, code, f.name, f.occurrences, 4, 0x1FFFFFFF);
    }
    if (!currentLayout)
        return c;
    c.U32(static_cast<uint32_t>(locals.size()));
    for (const FunctionLocalsDesc& l : locals) {
        c.U32(static_cast<uint32_t>(l.locals.size()));
        OptionalString(c, l.name);
        for (size_t i = 0; i < l.locals.size(); ++i)
            c.U32(static_cast<uint32_t>(i)).StringOffset(l.locals[i]);
    }
    return c;
}

ChunkBuilder& WriteScripts(GameDataWriter& w, const std::vector<ScriptDesc>& scripts)
{
    ChunkBuilder& c = w.AddChunk("SCPT");
    uint32_t table = OffsetTable(c, scripts.size());
    for (size_t i = 0; i < scripts.size(); ++i) {
        // A script without a name leaves a 0 slot, so the scripts after it keep their indices.
        if (!scripts[i].name)
            continue;
        PointHere(c, table, i);
        c.StringOffset(*scripts[i].name).S32(scripts[i].codeIndex);
    }
    return c;
}

ChunkBuilder& WriteCodeList(GameDataWriter& w, std::string_view tag, const std::vector<int32_t>& codeIndices)
{
    ChunkBuilder& c = w.AddChunk(tag);
    c.U32(static_cast<uint32_t>(codeIndices.size()));
    for (int32_t index : codeIndices)
        c.S32(index);
    return c;
}

ChunkBuilder& WriteFeatures(GameDataWriter& w, const std::vector<std::optional<std::string>>& names)
{
    ChunkBuilder& c = w.AddChunk("FEAT");
    c.U32(static_cast<uint32_t>(names.size()));
    for (const auto& name : names)
        OptionalString(c, name);
    return c;
}

ChunkBuilder& WriteOptions(GameDataWriter& w, const OptionsDesc& o)
{
    ChunkBuilder& c = w.AddChunk("OPTN");
    c.S32(-1).U32(o.layout).U32(o.flags).U32(0).S32(o.scaleValue).U32(o.windowColour).Zeros(12);
    c.S32(o.valueF).S32(o.valueM).Zeros(8);
    OptionalString(c, o.textQ);
    c.S32(o.valueS);
    WriteConstants(c, o.constants);
    return c;
}

ChunkBuilder& WriteOldOptions(GameDataWriter& w, const OldOptionsDesc& o)
{
    ChunkBuilder& c = w.AddChunk("OPTN");
    for (size_t i = 0; i < o.words.size(); ++i) {
        // Word 26 (26 * 4 = 0x68) is a string offset, so textQ takes its place and o.words[26] is
        // not used.
        if (i * 4 == 0x68)
            OptionalString(c, o.textQ);
        else
            c.U32(o.words[i]);
    }
    WriteConstants(c, o.constants);
    return c;
}

ChunkBuilder& WriteTexturePages(GameDataWriter& w, const std::vector<TexturePageDesc>& pages)
{
    ChunkBuilder& c = w.AddChunk("TXTR");
    uint32_t table = OffsetTable(c, pages.size());
    std::vector<uint32_t> dataOffsetAt;
    for (size_t i = 0; i < pages.size(); ++i) {
        const TexturePageDesc& p = pages[i];
        PointHere(c, table, i);
        c.U32(p.flags).U32(p.mipLevels).U32(static_cast<uint32_t>(p.data.size())).U32(p.width).U32(p.height).U32(p.group);
        // The data goes behind all the records, so its position is unknown here; the field's place
        // is kept for the second loop.
        dataOffsetAt.push_back(c.Position());
        c.U32(0);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        // A page without data keeps the 0 written in its record.
        if (pages[i].data.empty())
            continue;
        c.ChunkOffsetAt(dataOffsetAt[i], c, c.Position());
        c.Bytes(pages[i].data.data(), pages[i].data.size());
    }
    return c;
}

// entryAt runs parallel to entries, with 0 for a missing one, so that WriteEmbeddedImages can look
// positions up by entry index. An image should therefore name an entry that is present.
TexturePageEntries WriteTexturePageEntries(GameDataWriter& w,
                                           const std::vector<std::optional<TexturePageEntryDesc>>& entries)
{
    TexturePageEntries out{&w.AddChunk("TPAG"), {}};
    ChunkBuilder& c = *out.chunk;
    uint32_t table = OffsetTable(c, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) {
            out.entryAt.push_back(0);
            continue;
        }
        const TexturePageEntryDesc& e = *entries[i];
        PointHere(c, table, i);
        out.entryAt.push_back(c.Position());
        // Eleven 16-bit fields, 22 bytes in this fixed order; the cast keeps the bits of negative
        // values, so -1 is written as 0xFFFF.
        for (int16_t v : {e.x, e.y, e.w, e.h, e.xOffset, e.yOffset, e.cropWidth, e.cropHeight, e.ow, e.oh, e.page})
            c.U16(static_cast<uint16_t>(v));
    }
    return out;
}

ChunkBuilder& WriteTextureGroups(GameDataWriter& w, const std::vector<TextureGroupDesc>& groups, int32_t version)
{
    ChunkBuilder& c = w.AddChunk("TGIN");
    c.S32(version);
    uint32_t table = OffsetTable(c, groups.size());
    std::vector<uint32_t> listsAt;
    for (size_t i = 0; i < groups.size(); ++i) {
        const TextureGroupDesc& g = groups[i];
        PointHere(c, table, i);
        OptionalString(c, g.name);
        OptionalString(c, g.directory);
        OptionalString(c, g.extension);
        c.S32(g.loadType);
        listsAt.push_back(c.Position());
        // Room for the four list offsets, filled in once all group records are down.
        c.Zeros(16);
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        const TextureGroupDesc& g = groups[i];
        // The order here decides which of the four slots a list belongs to. An empty list still
        // gets an offset, pointing at a count of 0.
        const std::vector<int32_t>* lists[] = {&g.pages, &g.sprites, &g.fonts, &g.tilesets};
        for (uint32_t l = 0; l < 4; ++l) {
            c.ChunkOffsetAt(listsAt[i] + 4 * l, c, c.Position());
            c.U32(static_cast<uint32_t>(lists[l]->size()));
            for (int32_t v : *lists[l])
                c.S32(v);
        }
    }
    return c;
}

ChunkBuilder& WriteEmbeddedImages(GameDataWriter& w, const TexturePageEntries& entries,
                                  const std::vector<std::pair<std::string, size_t>>& images, uint32_t version)
{
    ChunkBuilder& c = w.AddChunk("EMBI");
    c.U32(version).U32(static_cast<uint32_t>(images.size()));
    for (const auto& [name, entry] : images) {
        c.StringOffset(name);
        c.ChunkOffset(*entries.chunk, entries.entryAt.at(entry));
    }
    return c;
}

// The pixels must fill width * height * 4 bytes. If encoding yields nothing, the page keeps its
// size but has no data, and WriteTexturePages then leaves its data offset at 0.
TexturePageDesc TexturePageFromPixels(const std::vector<uint8_t>& rgba, int width, int height)
{
    TexturePageDesc page;
    page.width = static_cast<uint32_t>(width);
    page.height = static_cast<uint32_t>(height);
    uint64_t size = 0;
    uint8_t* png = PNG_Encode(rgba.data(), width, height, &size);
    if (png != nullptr)
        page.data.assign(png, png + size);
    // The page holds its own copy by now, so the encoder's buffer can be released.
    MemoryManager::Free(png);
    return page;
}

// The map and the records have separate counts: the map's values follow its count directly, while
// the records are reached through an offset table.
ChunkBuilder& WriteDebugInfo(GameDataWriter& w, const std::vector<int32_t>& map,
                             const std::vector<std::vector<uint8_t>>& records)
{
    ChunkBuilder& c = w.AddChunk("DBGI");
    c.U32(static_cast<uint32_t>(map.size()));
    for (int32_t index : map)
        c.S32(index);
    uint32_t table = OffsetTable(c, records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        PointHere(c, table, i);
        c.Bytes(records[i].data(), records[i].size());
    }
    return c;
}

// Shares its tag with WriteScripts, but the records here are the texts themselves instead of a
// name and a code index.
ChunkBuilder& WriteDebugSources(GameDataWriter& w, const std::vector<std::string>& texts)
{
    ChunkBuilder& c = w.AddChunk("SCPT");
    uint32_t table = OffsetTable(c, texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        PointHere(c, table, i);
        // The extra byte is the terminating zero, so a text of 5 characters takes 6 bytes and an
        // empty one takes 1.
        c.Bytes(texts[i].c_str(), texts[i].size() + 1);
    }
    return c;
}

} // namespace gamedata
