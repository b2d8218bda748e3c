/*
 * Serialises extension packages into one chunk as a tree of records reached through offset tables.
 * WriteExtensions walks the packages, each package writes its files and each file its functions,
 * so a child's bytes land inside its parent's span. At every level the table is reserved first and
 * a slot is filled just before its record is appended; a slot with no value keeps its zero.
 */
#include "tools/gamedata/GameDataExtensions.h"

#include "base/encoding/Base64.h"
#include "tools/gamedata/GameDataChunks.h"

namespace gamedata {

namespace {

// The buffer is the padded length plus one spare character, dropped after encoding: 4 bytes of
// text give (4 + 2) / 3 * 4 + 1 = 9, which leaves 8 characters.
std::string Base64(const std::string& text)
{
    std::string out((text.size() + 2) / 3 * 4 + 1, '\0');
    Base64_Encode(text.data(), static_cast<int32_t>(text.size()), out.data(), static_cast<int32_t>(out.size()));
    out.pop_back();
    return out;
}

void OptionalText(ChunkBuilder& c, const std::optional<std::string>& text)
{
    if (text)
        c.StringOffset(*text);
    else
        c.U32(0);
}

void WriteFunction(ChunkBuilder& c, const ExtensionFunctionDesc& f)
{
    c.StringOffset(f.name).S32(f.id).S32(f.kind).S32(f.resultKind).StringOffset(f.externalName);
    c.U32(static_cast<uint32_t>(f.argumentKinds.size()));
    for (const int32_t kind : f.argumentKinds)
        c.S32(kind);
}

void WriteFile(ChunkBuilder& c, const ExtensionFileDesc& file)
{
    c.StringOffset(file.fileName);
    OptionalText(c, file.finalFunction);
    OptionalText(c, file.initFunction);
    c.S32(file.kind);
    const uint32_t table = OffsetTable(c, file.functions.size());
    for (size_t i = 0; i < file.functions.size(); ++i)
        if (file.functions[i]) {
            PointHere(c, table, i);
            WriteFunction(c, *file.functions[i]);
        }
}

void WritePackage(ChunkBuilder& c, const ExtensionDesc& p)
{
    c.StringOffset(p.folderName).StringOffset(p.name).StringOffset(p.version).StringOffset(p.spareText);
    const uint32_t lists = c.Position();
    c.Zeros(8);
    // The file list starts right behind these two slots, so its offset is known now. Where the
    // option list starts depends on how much room the files take, so the second slot waits until
    // they are written.
    c.ChunkOffsetAt(lists, c, c.Position());
    const uint32_t files = OffsetTable(c, p.files.size());
    for (size_t i = 0; i < p.files.size(); ++i)
        if (p.files[i]) {
            PointHere(c, files, i);
            WriteFile(c, *p.files[i]);
        }
    c.ChunkOffsetAt(lists + 4, c, c.Position());
    const uint32_t options = OffsetTable(c, p.options.size());
    for (size_t i = 0; i < p.options.size(); ++i)
        if (p.options[i]) {
            PointHere(c, options, i);
            c.StringOffset(p.options[i]->name).StringOffset(Base64(p.options[i]->value)).S32(p.options[i]->kind);
        }
}

} // namespace

ChunkBuilder& WriteExtensions(GameDataWriter& w, const std::vector<std::optional<ExtensionDesc>>& packages)
{
    ChunkBuilder& c = w.AddChunk("EXTN");
    const uint32_t table = OffsetTable(c, packages.size());
    for (size_t i = 0; i < packages.size(); ++i)
        if (packages[i]) {
            PointHere(c, table, i);
            WritePackage(c, *packages[i]);
        }
    return c;
}

} // namespace gamedata
