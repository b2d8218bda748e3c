// Reading a vector blob. The blob comes from game data files and from files
// added at run time, so every count is checked against the bytes left
// before anything is allocated, and every index against what it indexes:
// a blob that points past itself is refused whole.
#include "graphics/sprites/VectorData.h"

#include "base/files/Support_Stream.h"
#include "base/files/ZDecompressStream.h"
#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImageGIF.h"
#include "graphics/textures/ImageJPEG.h"
#include "graphics/textures/ImagePNG.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace
{

// Masks wider or taller than this are refused: their decoded size would
// not be bounded by the blob.
constexpr int32_t kMaxMaskSide = 16384;
// Caps all masks of a blob together, not each one: a 16384 by 16384 mask takes 2048 * 16384 bytes,
// 32 MiB, so two of them just fit and a third is refused.
constexpr uint64_t kMaxMaskBytes = 64ull << 20;
// Keeps the low 31 bits of a negative header word, because there the sign bit only says that a
// version word follows.
constexpr int32_t kHeaderTablesMask = 0x7FFFFFFF;

// A refusal, carried to the entry point.
struct BlobError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A forward-only cursor over memory it does not own. Each read goes through Need before it touches
// the data, so m_at never passes m_length and stays a multiple of 4. A failed check throws
// BlobError, which unwinds the whole parse, so callers need no error returns.
class BlobReader
{
public:
    BlobReader(const uint8_t* data, uint32_t length) : m_data(data), m_length(length) {}

    uint32_t Word(const char* what)
    {
        Need(4, what);
        uint32_t value;
        // Copied rather than read through a cast pointer, since the caller's buffer may have any
        // alignment. The value comes out in the host's byte order.
        std::memcpy(&value, m_data + m_at, 4);
        m_at += 4;
        return value;
    }
    int32_t Int(const char* what) { return static_cast<int32_t>(Word(what)); }
    float Float(const char* what)
    {
        // The float has the same bits as the word, with no check of the value, so NaN and infinity
        // pass through to the caller.
        const uint32_t bits = Word(what);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // A count of records of at least recordBytes each that must fit in what
    // is left.
    uint32_t Count(uint64_t recordBytes, const char* what)
    {
        // Read as signed so that a count with the top bit set is refused as negative. The product
        // is taken in 64 bits and cannot wrap. With 24 bytes left and 12-byte records, 2 passes
        // and 3 throws. It is a lower bound only: later reads still make their own checks.
        const int32_t count = Int(what);
        if (count < 0 || static_cast<uint64_t>(count) * recordBytes > Left())
            throw BlobError(std::string("count of ") + what + " runs past the data");
        return static_cast<uint32_t>(count);
    }
    // count words, each a short (its low 16 bits), a float or a whole word.
    template <typename T>
    void Words(std::vector<T>& out, uint64_t count, const char* what)
    {
        // Checked before the resize, so memory is only allocated for words that are really there.
        // The count is in words, not records: callers multiply by the words per record first.
        Need(count * 4, what);
        out.resize(static_cast<size_t>(count));
        for (size_t i = 0; i < out.size(); ++i)
        {
            if constexpr (std::is_same_v<T, float>)
                out[i] = Float(what);
            else if constexpr (sizeof(T) == 2)
                out[i] = static_cast<T>(Word(what) & 0xFFFFu);
            else
                out[i] = static_cast<T>(Word(what));
        }
    }
    // A block of bytes padded to a multiple of 4.
    const uint8_t* Bytes(uint64_t length, const char* what)
    {
        // Widened to 64 bits so that adding 3 cannot wrap. A length of 5 moves the cursor by 8,
        // and the padding must be present even for the last block. The returned pointer aims into
        // the blob and lives only as long as it does.
        const uint64_t padded = (length + 3) & ~uint64_t(3);
        Need(padded, what);
        const uint8_t* at = m_data + m_at;
        m_at += static_cast<uint32_t>(padded);
        return at;
    }
    // Cannot go below zero, because m_at only grows after Need has passed.
    uint64_t Left() const { return m_length - m_at; }

private:
    void Need(uint64_t bytes, const char* what) const
    {
        // Compares with what is left instead of adding to m_at, where a large size could wrap
        // round and pass.
        if (bytes > Left())
            throw BlobError(std::string(what) + " runs past the data");
    }

    const uint8_t* m_data;
    uint32_t m_length;
    uint32_t m_at = 0;
};

// x' = a·x + b·y + c, y' = d·x + e·y + f as a row-vector 4 x 4.
VectorMatrix ReadMatrix(BlobReader& r)
{
    float f[6];
    for (float& v : f)
        v = r.Float("matrix");
    // Zeroed first, since only the eight elements that differ from zero are set below. The
    // translation goes in elements 12 and 13, the last row, to suit row vectors.
    VectorMatrix m{};
    m[0] = f[0];
    m[1] = f[3];
    m[4] = f[1];
    m[5] = f[4];
    m[10] = 1.0f;
    m[12] = f[2];
    m[13] = f[5];
    m[15] = 1.0f;
    return m;
}

// Words that are not kept must still be consumed, or everything after them would be read out of
// place.
void Skip(BlobReader& r, int words)
{
    for (int i = 0; i < words; ++i)
        r.Word("fill style");
}

// Returns null for an unknown kind, having consumed only the kind word. ReadGroup still stores the
// null, so later styles keep their index, and users of the fills must test for it.
std::unique_ptr<VectorFillStyle> ReadFill(BlobReader& r, int32_t version)
{
    const int32_t kind = r.Int("fill style");
    auto style = std::make_unique<VectorFillStyle>();
    style->kind = kind;
    switch (kind)
    {
    case VECTOR_FILL_SOLID: style->colour = r.Word("solid fill"); return style;
    case VECTOR_FILL_GRADIENT:
    {
        style->gradientKind = r.Int("gradient fill");
        // The extra word exists only from version 8 on. Reading it for an older blob would shift
        // the matrix and the records by one word.
        style->entryIndex = version >= 8 ? r.Int("gradient fill") : -1;
        style->matrix = ReadMatrix(r);
        Skip(r, 3);
        // Each record is two words, hence 8 bytes, which lets the resize below trust the count.
        const uint32_t count = r.Count(8, "gradient records");
        style->records.resize(count);
        for (VectorGradientRecord& record : style->records)
        {
            record.ratio = r.Int("gradient record");
            record.colour = r.Word("gradient record");
        }
        return style;
    }
    case VECTOR_FILL_BITMAP:
        style->bitmapFillKind = r.Int("bitmap fill");
        style->bitmapId = r.Int("bitmap fill");
        style->matrix = ReadMatrix(r);
        Skip(r, 3);
        return style;
    default: return nullptr;
    }
}

// A limit of 0 refuses any index but accepts an empty list. The indices are tested after Words has
// cut them to 16 bits, so the values tested are the ones stored.
void CheckIndices(const std::vector<uint16_t>& indices, size_t limit, const char* what)
{
    for (uint16_t index : indices)
        if (index >= limit)
            throw BlobError(std::string(what) + " index past the vertices");
}

// Needs the group's fills and line colours already read, as the style indices are checked against
// them. All the counts come first in the blob and then the arrays in the same order, so both runs
// must be changed together.
VectorSubshape ReadSubshape(BlobReader& r, int32_t version, const VectorStyleGroup& group)
{
    VectorSubshape s;
    s.tag = r.Int("subshape");
    s.fillStyle = r.Int("subshape");
    s.lineStyle = r.Int("subshape");
    // Compared as signed numbers, so a negative style passes here and stays in the subshape. Code
    // that indexes with it must test for that first.
    if (s.fillStyle >= static_cast<int32_t>(group.fills.size()))
        throw BlobError("subshape fill style past the group's styles");
    if (s.lineStyle >= static_cast<int32_t>(group.lineColours.size()))
        throw BlobError("subshape line style past the group's colours");
    const uint32_t vertices = r.Count(8, "vertices");
    const uint32_t pairs = r.Count(8, "pairs");
    const uint32_t triangles = r.Count(12, "triangles");
    const uint32_t lineVertices = r.Count(8, "line vertices");
    const uint32_t lineTriangles = r.Count(12, "line triangles");
    // An older blob does not hold these counts, and none is read for it. The zero makes the
    // matching Words call below read nothing and leave its array empty.
    const uint32_t fillEdges = version >= 5 ? r.Count(8, "fill fringe edges") : 0;
    const uint32_t fillOffsets = version >= 5 ? r.Count(8, "fill fringe offsets") : 0;
    const uint32_t lineEdges = version >= 6 ? r.Count(8, "line fringe edges") : 0;
    const uint32_t lineOffsets = version >= 6 ? r.Count(8, "line fringe offsets") : 0;
    // Each count above was checked on its own against the same remaining bytes, so together they
    // may still ask for too much. Words checks again as each array uses up its share.
    r.Words(s.vertices, uint64_t(vertices) * 2, "vertices");
    r.Words(s.pairs, uint64_t(pairs) * 2, "pairs");
    r.Words(s.triangles, uint64_t(triangles) * 3, "triangles");
    r.Words(s.lineVertices, uint64_t(lineVertices) * 2, "line vertices");
    r.Words(s.lineTriangles, uint64_t(lineTriangles) * 3, "line triangles");
    r.Words(s.fillFringeEdges, uint64_t(fillEdges) * 2, "fill fringe edges");
    r.Words(s.fillFringeOffsets, uint64_t(fillOffsets) * 2, "fill fringe offsets");
    r.Words(s.lineFringeEdges, uint64_t(lineEdges) * 2, "line fringe edges");
    r.Words(s.lineFringeOffsets, uint64_t(lineOffsets) * 2, "line fringe offsets");
    CheckIndices(s.triangles, vertices, "triangle");
    CheckIndices(s.lineTriangles, lineVertices, "line triangle");
    // A fringe edge index picks both a vertex and an offset, so it must be below the smaller
    // count. With 10 vertices and 8 offsets, index 8 is refused.
    CheckIndices(s.fillFringeEdges, std::min(vertices, fillOffsets), "fill fringe edge");
    CheckIndices(s.lineFringeEdges, std::min(lineVertices, lineOffsets), "line fringe edge");
    return s;
}

// The three counts come before any content, which is why Parse's reader of items can take 12 bytes
// as the least size of a group.
VectorStyleGroup ReadGroup(BlobReader& r, int32_t version)
{
    VectorStyleGroup group;
    const uint32_t fills = r.Count(4, "fill styles");
    const uint32_t lines = r.Count(4, "line styles");
    const uint32_t subshapes = r.Count(4, "subshapes");
    // Fills and line colours must be complete before the first subshape, because ReadSubshape
    // measures its style indices against these vectors.
    for (uint32_t i = 0; i < fills; ++i)
        group.fills.push_back(ReadFill(r, version));
    r.Words(group.lineColours, lines, "line colours");
    for (uint32_t i = 0; i < subshapes; ++i)
        group.subshapes.push_back(ReadSubshape(r, version, group));
    return group;
}

// Pixels of memory order red, green, blue, alpha from blue, green, red,
// alpha ones.
void SwapRedBlue(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

using Pixels = std::vector<uint8_t>;

// A decoder's result copied out (the decoders own or share their buffers).
template <typename Decode, typename Release>
bool Decoded(VectorItem& item, Pixels& out, Decode decode, Release release)
{
    // Start at -1 so that a decoder which leaves the size unset counts as failed.
    int w = -1, h = -1;
    uint8_t* pixels = decode(&w, &h);
    if (pixels == nullptr || w <= 0 || h <= 0)
    {
        // Called on failure too, with a pointer that may be null, so each release passed in must
        // cope with that.
        release(pixels);
        return false;
    }
    // The copy has to come before the release, which may free the buffer. The item's size is set
    // only after both, so a failed decode leaves it as it was.
    out.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    release(pixels);
    item.width = w;
    item.height = h;
    return true;
}

bool DecodeJpeg(VectorItem& item, Pixels& out, const uint8_t* data, size_t length)
{
    return Decoded(item, out, [&](int* w, int* h) { return JPEG_Decode(data, uint32_t(length), w, h); },
                   [](uint8_t* p) { MemoryManager::Free(p); });
}

// Block 2 inflates to one alpha byte per pixel; a plane cut short leaves
// the alpha of the pixels past it as the JPEG gave it.
bool ApplyAlphaPlane(Pixels& pixels, const uint8_t* zdata, uint32_t zlength)
{
    CStream input;
    // The inflater is handed the compressed length as a word followed by the compressed bytes,
    // with the stream rewound to its start.
    input.WriteInt32(static_cast<int32_t>(zlength));
    input.WriteBytes(zdata, zlength);
    input.Seek(0, 0);
    const std::unique_ptr<CStream> alpha(ZDecompressStream(&input));
    if (alpha == nullptr)
        return false;
    Pixels bytes(static_cast<size_t>(alpha->Size()));
    alpha->ReadBytes(bytes.data(), alpha->Size());
    // The smaller of the two counts bounds the loop: a short plane stops early, and surplus alpha
    // bytes are ignored.
    const size_t count = std::min(pixels.size() / 4, bytes.size());
    for (size_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = bytes[i];
    return true;
}

// Index bytes (rows padded to 4) through a palette of blue, green, red,
// alpha entries.
bool DecodePalette(VectorItem& item, Pixels& out, const uint8_t* indices, uint32_t indexBytes,
                   const uint8_t* palette, uint32_t paletteBytes, int32_t w, int32_t h)
{
    // A row of 5 pixels takes 8 index bytes, so a 5 by 2 image needs 16, not 10. A negative width
    // gives a meaningless stride, but the sign tests below come first and stop it being used.
    const uint64_t stride = (uint64_t(w) + 3) & ~uint64_t(3);
    const uint32_t entries = paletteBytes / 4;
    if (w <= 0 || h <= 0 || stride * uint64_t(h) > indexBytes || entries == 0)
        return false;
    out.resize(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
        {
            const uint8_t index = indices[uint64_t(y) * stride + uint64_t(x)];
            // An index past the palette takes its last entry instead of reading beyond it. This
            // relies on entries being at least 1, as checked above.
            const uint8_t* entry = palette + 4 * std::min<uint32_t>(index, entries - 1);
            uint8_t* p = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = entry[2], p[1] = entry[1], p[2] = entry[0], p[3] = entry[3];
        }
    item.width = w;
    item.height = h;
    return true;
}

bool DecodeRaw(VectorItem& item, Pixels& out, const uint8_t* data, uint32_t bytes, int32_t w, int32_t h)
{
    // The sign tests come before the product, which for two positive 32-bit sides still fits in 64
    // bits. Rows need no padding, as four bytes per pixel already end on a multiple of 4.
    if (w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) * 4 > bytes)
        return false;
    out.assign(data, data + size_t(w) * size_t(h) * 4);
    SwapRedBlue(out.data(), size_t(w) * size_t(h));
    item.width = w;
    item.height = h;
    return true;
}

// The bitmap blocks of versions below 8 decoded by kind; false (no texture)
// when they do not decode.
bool DecodeBitmap(VectorItem& item, Pixels& out, int32_t kind, int32_t w, int32_t h, const uint8_t* const blocks[3],
                  const uint32_t sizes[3], const std::vector<uint8_t>& tables)
{
    switch (kind)
    {
    case 0:
    {
        // The blob's shared tables go in front of the image's own bytes, since the decoder takes a
        // single buffer. Neither source is changed, so the tables serve the next item too.
        std::vector<uint8_t> joined(tables);
        joined.insert(joined.end(), blocks[0], blocks[0] + sizes[0]);
        return DecodeJpeg(item, out, joined.data(), joined.size());
    }
    case 1: return DecodeJpeg(item, out, blocks[0], sizes[0]);
    case 2:
        // The alpha plane is applied only after the JPEG has decoded, because it writes into the
        // pixels already in out.
        return DecodeJpeg(item, out, blocks[0], sizes[0]) && ApplyAlphaPlane(out, blocks[1], sizes[1]);
    case 3:
        // The release ignores the pointer and frees the decoder itself, whose buffer the pixels
        // are in; Decoded has copied them by then.
        return Decoded(item, out, [&](int* pw, int* ph) { return PNG_DecodeShared(blocks[0], sizes[0], pw, ph, false); },
                       [](uint8_t*) { PNG_FreeDecoder(); });
    case 4:
        return Decoded(item, out,
                       [&](int* pw, int* ph) { return GIF_Decode(blocks[0], sizes[0], pw, ph, false, false); },
                       [](uint8_t* p) { MemoryManager::Free(p); });
    case 5:
    case 8: return DecodePalette(item, out, blocks[0], sizes[0], blocks[2], sizes[2], w, h);
    case 6:
    case 7:
    case 9: return DecodeRaw(item, out, blocks[0], sizes[0], w, h);
    default: return false;
    }
}

// Carries what the header says to the item readers. The version stays 4 when the header has no
// version word.
struct ReadState
{
    int32_t version = 4;
    std::vector<uint8_t> tables;
};

void ReadBitmapItem(BlobReader& r, ReadState& state, VectorItem& item)
{
    const int32_t kind = r.Int("bitmap item");
    const int32_t w = r.Int("bitmap item");
    const int32_t h = r.Int("bitmap item");
    // From version 8 on the item holds an entry index in place of the sizes and blocks. Kind,
    // width and height are still read, to keep the cursor in step.
    if (state.version >= 8)
    {
        item.entryIndex = r.Int("bitmap item");
        return;
    }
    uint32_t sizes[3];
    // Summed in 64 bits, since three 32-bit sizes could wrap and pass the check with a small
    // total.
    uint64_t total = 0;
    for (uint32_t& size : sizes)
    {
        size = r.Word("bitmap item");
        total += size;
    }
    const uint8_t* start = r.Bytes(total, "bitmap blocks");
    // The blocks lie end to end and only their sum is padded. Once Bytes has accepted the total,
    // each pointer and its size stay inside it.
    const uint8_t* blocks[3] = {start, start + sizes[0], start + sizes[0] + sizes[1]};
    // Undecodable pixels do not refuse the blob. The item stays in the list, so item indices still
    // hold, and empty pixels mark it as having no texture.
    if (!DecodeBitmap(item, item.pixels, kind, w, h, blocks, sizes, state.tables))
        item.pixels.clear();
}

// An item of another type gives up only its type and id words, and is still returned so that the
// positions of later items do not move.
VectorItem ReadItem(BlobReader& r, ReadState& state)
{
    VectorItem item;
    const int32_t type = r.Int("item");
    item.id = r.Int("item");
    if (type == VECTOR_ITEM_SHAPE)
    {
        item.kind = VECTOR_ITEM_SHAPE;
        for (float& b : item.bounds)
            b = r.Float("shape bounds");
        const uint32_t groups = r.Count(12, "style groups");
        for (uint32_t i = 0; i < groups; ++i)
            item.groups.push_back(ReadGroup(r, state.version));
    }
    else if (type == VECTOR_ITEM_BITMAP)
    {
        item.kind = VECTOR_ITEM_BITMAP;
        ReadBitmapItem(r, state, item);
    }
    return item;
}

// All 25 words are consumed, though only the first 22 are used: 4 of placement, 8 of colour, 4 of
// bounds and 6 of matrix.
constexpr uint32_t kEntryWords = 25;

VectorDisplayEntry ReadEntry(BlobReader& r, size_t itemCount)
{
    uint32_t w[kEntryWords];
    for (uint32_t& word : w)
        word = r.Word("display entry");
    VectorDisplayEntry e;
    e.placesShape = static_cast<int32_t>(w[0]);
    e.item = static_cast<int32_t>(w[1]);
    e.depth = static_cast<int32_t>(w[2]);
    e.clipDepth = static_cast<int32_t>(w[3]);
    // The item index is tested only when the entry places a shape; otherwise it is kept unchecked
    // and must not be used as an index.
    if (e.placesShape != 0 && (e.item < 0 || static_cast<size_t>(e.item) >= itemCount))
        throw BlobError("display entry item past the items");
    // Blue, green, red, alpha in the blob; red first here.
    const int order[4] = {2, 1, 0, 3};
    for (int c = 0; c < 4; ++c)
    {
        // For c = 0, red, order gives 2, so multiply comes from word 6 and add from word 10.
        e.multiply[c] = static_cast<int32_t>(w[4 + order[c]]);
        e.add[c] = static_cast<int32_t>(w[8 + order[c]]);
        e.fringeAdd[c] = e.add[c];
    }
    for (int i = 0; i < 4; ++i)
    {
        float v;
        std::memcpy(&v, &w[12 + i], 4);
        e.bounds[i] = v * kVectorScale;
    }
    float f[6];
    std::memcpy(f, &w[16], sizeof f);
    // The same layout as ReadMatrix builds. Unlike the bounds, the translation is not multiplied
    // by kVectorScale.
    e.matrix = VectorMatrix{f[0], f[3], 0, 0, f[1], f[4], 0, 0, 0, 0, 1, 0, f[2], f[5], 0, 1};
    return e;
}

VectorFrame ReadFrame(BlobReader& r, size_t itemCount)
{
    VectorFrame frame;
    // Stands before the frame's bounds in the blob, so those 16 bytes are counted as left too.
    // Each entry's own reads catch a shortfall.
    const uint32_t entries = r.Count(kEntryWords * 4, "display entries");
    for (float& b : frame.bounds)
        b = r.Float("frame bounds") * kVectorScale;
    frame.entries.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i)
        frame.entries.push_back(ReadEntry(r, itemCount));
    return frame;
}

// Runs of one byte each: bit 7 the pixel, bits 0-6 the length minus 1,
// running on over row ends; what the runs leave out stays clear.
std::vector<uint8_t> DecodeMask(const uint8_t* runs, uint32_t length, int32_t w, int32_t h)
{
    // Rows start on whole bytes: a width of 10 takes 2 bytes per row. ReadMasks has already
    // checked that both sides are positive, which the divisions below depend on.
    const size_t stride = (size_t(w) + 7) / 8;
    std::vector<uint8_t> mask(stride * size_t(h));
    const uint64_t total = uint64_t(w) * uint64_t(h);
    uint64_t pixel = 0;
    for (uint32_t i = 0; i < length && pixel < total; ++i)
    {
        const bool set = (runs[i] & 0x80) != 0;
        // Cut to the pixel total, so a last run that is too long cannot write past the mask. The
        // byte 0x84 sets 5 pixels, and 0x04 skips 5.
        const uint64_t end = std::min<uint64_t>(total, pixel + (runs[i] & 0x7F) + 1);
        for (; pixel < end; ++pixel)
            if (set)
            {
                const uint64_t y = pixel / uint64_t(w), x = pixel % uint64_t(w);
                // The leftmost pixel is the top bit. At width 10, pixel 13 is x = 3 in row 1,
                // which sets 0x10 in byte 2.
                mask[y * stride + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
            }
    }
    return mask;
}

void ReadMasks(BlobReader& r, VectorData& data, uint32_t count, bool decode)
{
    // The size matters only when masks are decoded, so a blob with odd mask sides still reads when
    // decoding is off or there are no masks.
    if (decode && count > 0)
    {
        if (data.maskWidth <= 0 || data.maskHeight <= 0 || data.maskWidth > kMaxMaskSide ||
            data.maskHeight > kMaxMaskSide ||
            uint64_t(count) * ((uint64_t(data.maskWidth) + 7) / 8) * uint64_t(data.maskHeight) > kMaxMaskBytes)
            throw BlobError("mask size out of range");
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t length = r.Count(1, "mask bytes");
        // Run even without decoding, so a blob cut short within its masks is refused either way.
        const uint8_t* runs = r.Bytes(length, "mask bytes");
        if (decode)
            data.masks.push_back(DecodeMask(runs, length, data.maskWidth, data.maskHeight));
    }
}

void ResolveBitmapFills(VectorData& data)
{
    for (VectorItem& item : data.items)
        for (VectorStyleGroup& group : item.groups)
            for (auto& fill : group.fills)
            {
                if (fill == nullptr || fill->kind != VECTOR_FILL_BITMAP)
                    continue;
                const size_t self = size_t(&item - data.items.data());
                // Only items before the one holding the fill are searched, and the first with the
                // id wins. When none matches, bitmapItem keeps its initial value.
                for (size_t i = 0; i < self; ++i)
                    if (data.items[i].id == fill->bitmapId)
                    {
                        fill->bitmapItem = static_cast<int32_t>(i);
                        break;
                    }
            }
}

void Parse(BlobReader& r, VectorData& data, ReadState& state, bool decodeMasks)
{
    const int32_t header = r.Int("header");
    uint32_t tablesLength = static_cast<uint32_t>(header);
    // A header of 0x80000240 means 576 bytes of tables with a version word next, while 0x240 means
    // the same tables and the default version.
    if (header < 0)
    {
        tablesLength = static_cast<uint32_t>(header & kHeaderTablesMask);
        state.version = r.Int("version");
    }
    data.version = state.version;
    const uint8_t* tables = r.Bytes(tablesLength, "JPEG tables");
    state.tables.assign(tables, tables + tablesLength);

    // The least item is its type and id, 8 bytes.
    const uint32_t items = r.Count(8, "items");
    data.items.reserve(items);
    for (uint32_t i = 0; i < items; ++i)
        data.items.push_back(ReadItem(r, state));

    data.timelineWord = r.Int("timeline");
    // A frame is at least its entry count and four bounds, 20 bytes. The frames themselves come
    // only after the mask header below.
    const uint32_t frames = r.Count(20, "frames");
    for (float& b : data.bounds)
        b = r.Float("timeline bounds") * kVectorScale;
    const uint32_t masks = r.Count(4, "masks");
    data.maskCount = static_cast<int32_t>(masks);
    data.maskWidth = r.Int("mask width");
    data.maskHeight = r.Int("mask height");
    data.frames.reserve(frames);
    // Items must all be read by now, as each entry's item index is checked against their number.
    for (uint32_t i = 0; i < frames; ++i)
        data.frames.push_back(ReadFrame(r, data.items.size()));
    ReadMasks(r, data, masks, decodeMasks);
    // Done last, when the items vector has stopped growing and addresses within it hold still.
    ResolveBitmapFills(data);
}

} // namespace

// Expects the records in ascending order of ratio. An empty list gives 0, and a t outside the
// records takes the colour of the nearer end.
uint32_t VectorGradient_ColourAt(const VectorFillStyle& style, int32_t t)
{
    const std::vector<VectorGradientRecord>& records = style.records;
    if (records.empty())
        return 0;
    t = std::clamp(t, 0, 255);
    if (t <= records.front().ratio)
        return records.front().colour;
    for (size_t i = 1; i < records.size(); ++i)
    {
        const int32_t a = records[i - 1].ratio, b = records[i].ratio;
        // Two records of equal ratio make a hard step: with ratios 0, 100, 100, 255, t = 100 gives
        // the second record's colour and 101 blends from the third.
        if (t <= a || t > b)
            continue;
        // t = b gives e = 256: exactly the record's colour.
        const uint32_t e = a == b ? 0u : static_cast<uint32_t>(((t - a) << 8) / (b - a));
        uint32_t colour = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            const uint32_t c0 = (records[i - 1].colour >> shift) & 0xFF, c1 = (records[i].colour >> shift) & 0xFF;
            // Blends each byte by itself, so none carries into the next. From 0 at ratio 0 to 255
            // at ratio 255, t = 128 gives e = 128 and the byte 127.
            colour |= (((c1 * e + c0 * (256 - e)) >> 8) & 0xFF) << shift;
        }
        return colour;
    }
    return records.back().colour;
}

// Returns the whole result or null with error set; on success error is left as it was. The result
// holds copies, so the blob need only last for the call.
std::unique_ptr<VectorData> VectorData_Read(const uint8_t* blob, uint32_t length, bool decodeMasks,
                                           std::string& error)
{
    if (blob == nullptr || length == 0)
    {
        error = "no vector data";
        return nullptr;
    }
    auto data = std::make_unique<VectorData>();
    BlobReader reader(blob, length);
    ReadState state;
    try
    {
        Parse(reader, *data, state, decodeMasks);
    }
    catch (const BlobError& e)
    {
        // Only refusals become a null return. Other exceptions, such as std::bad_alloc, go on to
        // the caller, and the half-filled data is freed in both cases.
        error = e.what();
        return nullptr;
    }
    return data;
}
