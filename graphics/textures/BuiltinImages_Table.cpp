/*
 * Draws the built-in images with arithmetic into one static buffer, laid out as a directory
 * followed by the images. BuildTable reserves the entries in order; each shape is a function that
 * gives the alpha for a position, which DrawShape samples once per pixel. The font image comes
 * from coverage data, and the pointer is encoded as a PNG and padded to a fixed size. The first
 * call of BuiltinImages_Table triggers the work, and later calls return the same buffer.
 */
#include "graphics/textures/BuiltinImages_Table.h"

#include "base/memory/MemoryManager.h"
#include "graphics/debug/DebugFontData.h"
#include "graphics/textures/ImagePNGWrite.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr int32_t kImageCount = 17;
constexpr int32_t kRawHeaderBytes = 16;
constexpr int32_t kShapeSide = 64;
// 16 + 64 * 64 * 4 = 16400 bytes.
constexpr int32_t kShapeBytes = kRawHeaderBytes + kShapeSide * kShapeSide * 4;
constexpr int32_t kShapeCount = 15; // images 0 to 14
constexpr int32_t kFontWidth = kDebugFontWidth;
constexpr int32_t kFontHeight = kDebugFontHeight;
constexpr int32_t kFontBytes = kRawHeaderBytes + kFontWidth * kFontHeight * 4;
constexpr int32_t kPointerBytes = 3018;
constexpr int32_t kDirectoryBytes = 4 + kImageCount * 8;
// With the 256 x 128 font this is 140 + 15 * 16400 + 131088 + 3018 = 380246 bytes. BuildTable
// fills exactly this much, so a changed image size or count must be changed here too.
constexpr int32_t kTableBytes = kDirectoryBytes + kShapeCount * kShapeBytes + kFontBytes + kPointerBytes;

constexpr float kPi = std::numbers::pi_v<float>;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

void WriteInt32(uint8_t* at, int32_t value) { std::memcpy(at, &value, sizeof value); }

// "RAW ", width, height, 0.
uint8_t* WriteRawHeader(uint8_t* at, int32_t width, int32_t height)
{
    std::memcpy(at, "RAW ", 4);
    WriteInt32(at + 4, width);
    WriteInt32(at + 8, height);
    WriteInt32(at + 12, 0);
    return at + kRawHeaderBytes;
}

void PutPixel(uint8_t* pixel, uint8_t grey, float alpha)
{
    pixel[0] = pixel[1] = pixel[2] = grey;
    // Rounds to the nearest step, so an alpha of 0.5 gives 128; the clamp keeps the result within
    // a byte.
    pixel[3] = static_cast<uint8_t>(std::lround(Clamp01(alpha) * 255.0f));
}

// A white shape whose alpha the function gives for each pixel centre,
// measured from the image's centre.
template <typename AlphaAt>
void DrawShape(uint8_t* pixels, AlphaAt alphaAt)
{
    // The centre is 32, so the samples run from -31.5 for pixel 0 to 31.5 for pixel 63, and none
    // falls exactly on 0.
    constexpr float kCentre = kShapeSide / 2.0f;
    for (int32_t y = 0; y < kShapeSide; ++y) {
        for (int32_t x = 0; x < kShapeSide; ++x)
            PutPixel(pixels + (y * kShapeSide + x) * 4, 255, alphaAt(x + 0.5f - kCentre, y + 0.5f - kCentre));
    }
}

float Radius(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }
float Angle(float dx, float dy) { return std::atan2(dy, dx); }

// Projects the point onto the segment and clamps the position t to its ends. For the point (3, 4)
// and the segment (0, 0) to (10, 0), t is 0.3, the nearest point is (3, 0) and the distance is 4.
// The two ends must differ, since the squared length is the divisor.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float ex = bx - ax;
    const float ey = by - ay;
    const float t = Clamp01(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey));
    return Radius(px - ax - t * ex, py - ay - t * ey);
}

struct Point
{
    float x;
    float y;
};

// Even-odd inside test and the distance to the nearest edge.
bool InsidePolygon(const Point* points, size_t count, float x, float y, float& edgeDistance)
{
    bool inside = false;
    edgeDistance = 1e9f;
    // j trails i by one and starts at the last point, so the edge that closes the polygon is
    // included.
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // An edge counts only when its ends lie on different sides of the row y. That also rules
        // out horizontal edges before the division by b.y - a.y. Each crossing to the right of the
        // point flips the result, so an odd number means inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        edgeDistance = std::min(edgeDistance, SegmentDistance(x, y, a.x, a.y, b.x, b.y));
    }
    return inside;
}

float StarAlpha(float dx, float dy)
{
    // The corners are computed once, on the first pixel, and reused for the rest.
    static const auto kStar = [] {
        std::array<Point, 10> points{};
        for (int i = 0; i < 10; ++i) {
            const float radius = i % 2 == 0 ? 30.0f : 12.0f;
            // Starts at -90 degrees, which points up because y grows downwards, and steps by 36
            // degrees. Even corners are the tips at radius 30, odd ones the notches at radius 12.
            const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
            points[static_cast<size_t>(i)] = {radius * std::cos(angle), radius * std::sin(angle)};
        }
        return points;
    }();
    float edge = 0;
    const bool inside = InsidePolygon(kStar.data(), kStar.size(), dx, dy, edge);
    // The edge distance has no sign, so the inside test supplies it. Alpha is 0.5 on the outline
    // and reaches 1 half a pixel inside and 0 half a pixel outside, which smooths the edge.
    return inside ? Clamp01(0.5f + edge) : Clamp01(0.5f - edge);
}

struct Segment
{
    Point a;
    Point b;
};

float SnowflakeAlpha(float dx, float dy)
{
    // Six arms with two twigs on each side, leaning outwards, worked out once
    // rather than for every pixel.
    static const auto kStrokes = [] {
        // Five strokes per arm: the arm itself and two twigs at each of two places. The array size
        // must follow any change to the loops below.
        std::array<Segment, 6 * 5> strokes{};
        size_t next = 0;
        for (int arm = 0; arm < 6; ++arm) {
            const float angle = static_cast<float>(arm) * kPi / 3;
            const float ux = std::cos(angle);
            const float uy = std::sin(angle);
            strokes[next++] = {{0, 0}, {28 * ux, 28 * uy}};
            for (float along : {12.0f, 20.0f}) {
                const float bx = along * ux;
                const float by = along * uy;
                for (float side : {-1.0f, 1.0f}) {
                    const float twig = angle + side * kPi / 4;
                    strokes[next++] = {{bx, by}, {bx + 7 * std::cos(twig), by + 7 * std::sin(twig)}};
                }
            }
        }
        return strokes;
    }();
    float nearest = 1e9f;
    for (const Segment& stroke : kStrokes)
        nearest = std::min(nearest, SegmentDistance(dx, dy, stroke.a.x, stroke.a.y, stroke.b.x, stroke.b.y));
    // Full alpha up to 1 pixel from a stroke's middle, falling to 0 at 2 pixels.
    return Clamp01(2.0f - nearest);
}

struct Speck
{
    Point at;
    float size;
    float strength;
};

// Faint specks at fixed pseudo-random places (drawn once, not per pixel).
float CloudAlpha(float dx, float dy)
{
    static const auto kSpecks = [] {
        // The fixed seed gives the same cloud on every run. The specks also depend on the order of
        // the next() calls, so adding, dropping or swapping one moves everything after it.
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 16) & 0x7fff) / 32767.0f;
        };
        std::array<Speck, 48> specks{};
        for (Speck& speck : specks) {
            const float angle = next() * 2 * kPi;
            // The square root spreads the specks evenly over the disk's area; a plain random
            // radius would crowd them at the centre.
            const float reach = std::sqrt(next()) * 26.0f;
            speck.size = 1.0f + next() * 2.5f;
            speck.strength = 0.2f + next() * 0.3f;
            speck.at = {reach * std::cos(angle), reach * std::sin(angle)};
        }
        return specks;
    }();
    float alpha = 0;
    // The strongest speck wins instead of a sum, so overlaps never rise above the largest
    // strength, 0.5.
    for (const Speck& speck : kSpecks)
        alpha = std::max(alpha, speck.strength * Clamp01(speck.size - Radius(dx - speck.at.x, dy - speck.at.y)));
    return alpha;
}

void DrawParticleShape(uint8_t* pixels, int32_t image)
{
    switch (image) {
    case 0: // opaque square
        return DrawShape(pixels, [](float, float) { return 1.0f; });
    case 1: // dot
        return DrawShape(pixels, [](float dx, float dy) { return Clamp01(4.0f - Radius(dx, dy)); });
    case 2: // disk with a soft edge
        // Opaque up to radius 26, then a straight fall to 0 at radius 30.
        return DrawShape(pixels, [](float dx, float dy) { return Clamp01((30.0f - Radius(dx, dy)) / 4.0f); });
    case 3: // square with a margin
        return DrawShape(pixels, [](float dx, float dy) { return std::max(std::abs(dx), std::abs(dy)) < 24 ? 1.0f : 0.0f; });
    case 4: // horizontal line
        return DrawShape(pixels, [](float, float dy) { return Clamp01((3.0f - std::abs(dy)) / 1.5f); });
    case 5:
        return DrawShape(pixels, StarAlpha);
    case 6: // circle outline
        // The line runs along radius 28: opaque from 27 to 29 and gone at 26 and 30.
        return DrawShape(pixels, [](float dx, float dy) { return Clamp01(2.0f - std::abs(Radius(dx, dy) - 28.0f)); });
    case 7: // ring fading inwards
        return DrawShape(pixels, [](float dx, float dy) {
            const float r = Radius(dx, dy);
            // Alpha climbs from 0 at radius 16 to 1 at 31, passing 0.5 at 23.5, and is cut off
            // beyond that.
            return r > 31.0f ? 0.0f : Clamp01((r - 16.0f) / 15.0f);
        });
    case 8: // sphere
        return DrawShape(pixels, [](float dx, float dy) { return Clamp01(1.0f - Radius(dx, dy) / 31.0f); });
    case 9: // flare: bright core, soft halo
        return DrawShape(pixels, [](float dx, float dy) {
            const float r = Radius(dx, dy);
            // The core is full up to radius 4. The last factor takes the halo down to 0 between
            // radius 30 and 31, before it could be cut by the image's border.
            return std::max(Clamp01(5.0f - r), 0.7f * std::exp(-r / 8.0f) * Clamp01(31.0f - r));
        });
    case 10: // spark: a small burst of uneven rays
        return DrawShape(pixels, [](float dx, float dy) {
            const float a = Angle(dx, dy);
            // The absolute value of sin(4.5a) peaks nine times per turn, and the sixth power
            // narrows the peaks into rays. The reach lies between 5 and 21 pixels.
            const float reach = 5.0f + 16.0f * std::pow(std::abs(std::sin(4.5f * a)), 6.0f) * (0.7f + 0.3f * std::sin(3 * a + 1));
            return Clamp01(reach - Radius(dx, dy));
        });
    case 11: // explosion: a large uneven blob
        return DrawShape(pixels, [](float dx, float dy) {
            const float a = Angle(dx, dy);
            // The angle is multiplied by whole numbers only, so the outline meets itself where
            // atan2 jumps from pi to -pi. The reach stays within 16 to 32 pixels.
            const float reach = 24.0f + 4.0f * std::sin(3 * a) + 2.5f * std::sin(7 * a + 1) + 1.5f * std::sin(11 * a + 2);
            return Clamp01((reach - Radius(dx, dy)) / 2.0f);
        });
    case 12:
        return DrawShape(pixels, CloudAlpha);
    case 13: // smoke: a soft uneven blob
        return DrawShape(pixels, [](float dx, float dy) {
            const float a = Angle(dx, dy);
            const float reach = 24.0f + 3.0f * std::sin(2 * a + 0.5f) + 2.0f * std::sin(5 * a + 1);
            // Dividing by the reach makes alpha fall evenly from the centre to the outline, unlike
            // the explosion, which is solid with a narrow edge.
            return Clamp01(1.0f - Radius(dx, dy) / reach);
        });
    default:
        return DrawShape(pixels, SnowflakeAlpha);
    }
}

// The debug font: white, its coverage in the alpha.
void DrawFont(uint8_t* pixels)
{
    for (int32_t i = 0; i < kFontWidth * kFontHeight; ++i)
        PutPixel(pixels + i * 4, 255, g_DebugFontCoverage[i] / 255.0f);
}

// An arrow pointer, white with a dark edge.
void DrawPointer(uint8_t* pixels)
{
    // These corners are in image pixels from the top left, not from the centre as in the shapes.
    static constexpr Point kArrow[] = {{6, 4}, {6, 50}, {17, 39}, {25, 58}, {33, 55}, {25, 36}, {40, 36}};
    for (int32_t y = 0; y < kShapeSide; ++y) {
        for (int32_t x = 0; x < kShapeSide; ++x) {
            float edge = 0;
            const bool inside = InsidePolygon(kArrow, std::size(kArrow), x + 0.5f, y + 0.5f, edge);
            uint8_t* pixel = pixels + (y * kShapeSide + x) * 4;
            if (inside)
                PutPixel(pixel, edge < 2.0f ? 0 : 255, 1.0f);
            else
                PutPixel(pixel, 0, 0.0f);
        }
    }
}

// Writes one PNG chunk and moves `at` past it. The length field counts the data alone, while the
// checksum covers type and data; the 12 extra bytes are length, type and checksum. The byte swaps
// assume a little-endian machine, as PNG stores numbers big-endian.
void PutChunk(uint8_t*& at, const char* type, const uint8_t* data, uint32_t length)
{
    const uint32_t bigEndianLength = __builtin_bswap32(length);
    std::memcpy(at, &bigEndianLength, 4);
    std::memcpy(at + 4, type, 4);
    if (length > 0)
        std::memcpy(at + 8, data, length);
    const uint32_t crc = __builtin_bswap32(static_cast<uint32_t>(crc32(0, at + 4, length + 4)));
    std::memcpy(at + 8 + length, &crc, 4);
    at += 12 + length;
}

// The pointer as a PNG file of exactly the table's size: the encoder's
// image with a comment chunk that fills the difference before its end.
void WritePointerPng(uint8_t* out)
{
    uint8_t pixels[kShapeSide * kShapeSide * 4];
    DrawPointer(pixels);
    uint64_t size = 0;
    uint8_t* png = PNG_Encode(pixels, kShapeSide, kShapeSide, &size);
    constexpr uint32_t kEndChunkBytes = 12;
    constexpr char kKeyword[] = "Comment"; // with its terminator
    // Cuts off the encoder's closing IEND chunk, which has no data and so takes 12 bytes; it is
    // written again after the comment.
    const uint32_t body = static_cast<uint32_t>(size) - kEndChunkBytes;
    // The second 12 is the comment chunk's own framing. An encoded size of 1000 gives a body of
    // 988 and a comment of 2006, and 988 + 12 + 2006 + 12 = 3018. The comment must hold at least
    // the 8 keyword bytes, so the encoded size may be at most 2998.
    const uint32_t comment = kPointerBytes - body - kEndChunkBytes - 12;
    std::memcpy(out, png, body);
    MemoryManager::Free(png);
    uint8_t text[kPointerBytes];
    // The terminator is copied too, as tEXt needs a zero byte between keyword and text.
    std::memcpy(text, kKeyword, sizeof kKeyword);
    std::memset(text + sizeof kKeyword, ' ', comment - sizeof kKeyword);
    uint8_t* at = out + body;
    PutChunk(at, "tEXt", text, comment);
    PutChunk(at, "IEND", nullptr, 0);
}

alignas(8) uint8_t s_table[kTableBytes];

void BuildTable()
{
    WriteInt32(s_table, kImageCount);
    int32_t offset = kDirectoryBytes;
    // Fills the directory pair of an entry, returns where its image goes and moves the offset on.
    // Image 0 starts at 140, image 1 at 16540. The returned space must be filled completely, as
    // the next image follows directly.
    const auto addEntry = [&offset](int32_t index, int32_t size) {
        WriteInt32(s_table + 4 + 8 * index, size);
        WriteInt32(s_table + 8 + 8 * index, offset);
        uint8_t* at = s_table + offset;
        offset += size;
        return at;
    };
    for (int32_t image = 0; image < kShapeCount; ++image)
        DrawParticleShape(WriteRawHeader(addEntry(image, kShapeBytes), kShapeSide, kShapeSide), image);
    DrawFont(WriteRawHeader(addEntry(15, kFontBytes), kFontWidth, kFontHeight));
    WritePointerPng(addEntry(16, kPointerBytes));
}

} // namespace

const uint8_t* BuiltinImages_Table()
{
    // Initialising a local static runs BuildTable exactly once, even when several threads make the
    // first call together.
    static const bool s_built = (BuildTable(), true);
    (void)s_built;
    return s_table;
}

bool BuiltinImages_DebugGlyph(int32_t code, DebugFontGlyph* glyph)
{
    if (code < kDebugFontFirstCode || code > kDebugFontLastCode)
        return false;
    // The boxes start at the first code, so with 32 as the first code, code 65 reads row 33.
    const uint8_t* box = g_DebugFontGlyphs[code - kDebugFontFirstCode];
    *glyph = {box[0], box[1], box[2], box[3]};
    return true;
}
