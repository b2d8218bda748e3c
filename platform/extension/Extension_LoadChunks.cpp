/*
 * Builds the package array from nested records that refer to each other by image offset. A package
 * leads to its files and options, and a file leads to its functions. RecordReader checks that a
 * range lies in the image before numbers are read from it. The first damaged record makes every
 * caller up the chain return false, leaving whatever was read so far in the array.
 */
#include "platform/extension/Extension_LoadChunks.h"

#include "platform/extension/Extension_Packages.h"

namespace {

// Four text offsets and two list offsets of 4 bytes each make 24.
constexpr uint32_t kPackageRecordSize = 24;
// Three text offsets, the kind and the function count; that many function offsets follow directly.
constexpr uint32_t kFileRecordFixedSize = 20;
// Name, id, kind, result kind, external name and argument count; the argument kinds follow
// directly.
constexpr uint32_t kFunctionRecordFixedSize = 24;
constexpr uint32_t kOptionRecordSize = 12;

// Checked reads of records that image offsets point at.
class RecordReader
{
public:
    explicit RecordReader(const ChunkReader& chunk) : m_chunk(chunk) {}

    bool Record(uint32_t offset, uint32_t size, const char* what) const
    {
        return m_chunk.ImageRecord(offset, size, what);
    }
    // Returns the bare number with no way to signal failure, so the range must have passed Record
    // first.
    uint32_t U32(uint32_t offset) const { return m_chunk.Image().ReadU32(offset); }
    bool Text(uint32_t offset, ExtensionText& out, const char* what) const
    {
        const char* text = nullptr;
        if (!m_chunk.StringAtImageOffset(U32(offset), text, what, true))
            return false;
        // A null text is stored as an absent value, which keeps it distinct from an empty string.
        out = text != nullptr ? ExtensionText(text) : std::nullopt;
        return true;
    }
    // A count and that many offsets; an offset of 0 reads as an empty list.
    bool List(uint32_t offset, uint32_t& count, const char* what) const
    {
        // Cleared first, so that offset 0 succeeds with a count of 0.
        count = 0;
        if (offset == 0)
            return true;
        if (!Record(offset, 4, what))
            return false;
        count = U32(offset);
        // The byte size is capped instead of wrapping. A count of 0x40000001 would otherwise wrap
        // to 4 bytes and pass the check.
        return Record(offset + 4, static_cast<uint64_t>(count) * 4 > UINT32_MAX ? UINT32_MAX : count * 4, what);
    }

private:
    const ChunkReader& m_chunk;
};

bool ReadFunction(const RecordReader& r, uint32_t at, CExtensionFunction& f)
{
    if (!r.Record(at, kFunctionRecordFixedSize, "extension function"))
        return false;
    if (!r.Text(at, f.name, "extension function name"))
        return false;
    f.id = static_cast<int32_t>(r.U32(at + 4));
    f.kind = static_cast<int32_t>(r.U32(at + 8));
    f.resultKind = static_cast<int32_t>(r.U32(at + 12));
    if (!r.Text(at + 16, f.externalName, "extension function external name"))
        return false;
    const uint32_t count = r.U32(at + 20);
    f.argumentCount = static_cast<int32_t>(count);
    // All the declared kinds must lie in the image, even those beyond the limit that the loop
    // below does not store.
    if (!r.Record(at + kFunctionRecordFixedSize, count > UINT32_MAX / 4 ? UINT32_MAX : count * 4,
                  "extension function argument kinds"))
        return false;
    // Kinds past kExtensionMaxArguments are dropped, while argumentCount keeps the full number
    // from the record.
    for (uint32_t i = 0; i < count && i < kExtensionMaxArguments; ++i)
        f.argumentKinds[i] = static_cast<int32_t>(r.U32(at + kFunctionRecordFixedSize + i * 4));
    return true;
}

bool ReadFile(const RecordReader& r, uint32_t at, CExtensionFile& file)
{
    if (!r.Record(at, kFileRecordFixedSize, "extension file"))
        return false;
    if (!r.Text(at, file.fileName, "extension file name") ||
        !r.Text(at + 4, file.finalFunction, "extension finalization function") ||
        !r.Text(at + 8, file.initFunction, "extension initialization function"))
        return false;
    file.kind = static_cast<int32_t>(r.U32(at + 12));
    const uint32_t count = r.U32(at + 16);
    if (!r.Record(at + kFileRecordFixedSize, count > UINT32_MAX / 4 ? UINT32_MAX : count * 4,
                  "extension function list"))
        return false;
    // Sized only after the offset list has passed its check, so a damaged count cannot ask for an
    // arbitrary amount of memory.
    file.functions.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // A function is created even for offset 0. Other code follows these pointers without a
        // null test, unlike the package, file and option slots, which may be empty.
        file.functions[i] = std::make_unique<CExtensionFunction>();
        const uint32_t offset = r.U32(at + kFileRecordFixedSize + i * 4);
        if (offset != 0 && !ReadFunction(r, offset, *file.functions[i]))
            return false;
    }
    return true;
}

bool ReadOption(const RecordReader& r, uint32_t at, CExtensionOption& option)
{
    if (!r.Record(at, kOptionRecordSize, "extension option"))
        return false;
    if (!r.Text(at, option.name, "extension option name") || !r.Text(at + 4, option.value, "extension option value"))
        return false;
    option.kind = static_cast<int32_t>(r.U32(at + 8));
    return true;
}

// The records of an offset list, each read into a new entry; offsets of 0
// leave empty slots.
template <typename Record, typename Read>
bool ReadList(const RecordReader& r, uint32_t list, const char* what, std::vector<std::unique_ptr<Record>>& out,
              Read read)
{
    uint32_t count = 0;
    if (!r.List(list, count, what))
        return false;
    out.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // The offsets start after the 4-byte count, so entry 2 is at list + 12.
        const uint32_t offset = r.U32(list + 4 + i * 4);
        if (offset == 0)
            continue;
        // The entry is stored before it is read, so a partly read record is still owned by the
        // list.
        out[i] = std::make_unique<Record>();
        if (!read(r, offset, *out[i]))
            return false;
    }
    return true;
}

bool ReadPackage(const RecordReader& r, uint32_t at, CExtensionPackage& package)
{
    if (!r.Record(at, kPackageRecordSize, "extension package"))
        return false;
    if (!r.Text(at, package.folderName, "extension folder name") || !r.Text(at + 4, package.name, "extension name") ||
        !r.Text(at + 8, package.version, "extension version") || !r.Text(at + 12, package.spareText, "extension text"))
        return false;
    // Options are read only if the file list succeeded.
    return ReadList(r, r.U32(at + 16), "extension file list", package.files, ReadFile) &&
           ReadList(r, r.U32(at + 20), "extension option list", package.options, ReadOption);
}

} // namespace

bool Extension_LoadChunk(const ChunkReader& chunk)
{
    // Old packages and tables go first, so nothing from an earlier load remains even when this
    // chunk turns out to be damaged.
    Extension_Reset();
    uint32_t count = 0;
    // The count is at 0 and the package offsets follow from 4, so the third package's offset is at
    // 12.
    if (!chunk.U32(0, count, "extension count") || !chunk.Table(4, count, 4, "extension packages"))
        return false;
    auto& packages = Extension_Packages();
    packages.resize(count);
    const RecordReader reader(chunk);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        // The result needs no test because Table has already checked the whole offset array.
        chunk.U32(4 + i * 4, offset, "extension package offset");
        if (offset == 0)
            continue;
        // An offset of 0 leaves an empty slot, so later packages keep their index.
        packages[i] = std::make_unique<CExtensionPackage>();
        if (!ReadPackage(reader, offset, *packages[i]))
            return false;
    }
    return true;
}
