#include "tools/demogame/DemoGameArt.h"

#include "tools/demogame/DemoScreenArt.h"

#include "game/Module/GameAssets.h"
#include "tools/gamedata/GameDataAudio.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataSprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace gamedata;

// Every sprite: 32 x 48 pixels standing on its origin at the bottom middle.
// The bodies of heroes, rivals and enemies have an image per frame with the
// frame's number on it; other sprites four images repeated over their
// frames (the animation tables index frames up to 63).
constexpr int kWidth = 32;
constexpr int kHeight = 48;
constexpr int kImages = 4;
constexpr int kFrames = 64;
constexpr int kPageWidth = 1024;
constexpr int kPerRow = kPageWidth / kWidth;
// Rows of cells on one texture page, so that no page grows past 3072 pixels.
constexpr int kRowsPerPage = 64;
constexpr int kCellsPerPage = kPerRow * kRowsPerPage;

// The HUD's sprites: the bar frame, the hero and enemy portraits (a frame
// per hero and per enemy head), the weapon icon and the defeat mark.
constexpr int32_t kBarFrame = 33;
constexpr int32_t kHeroPortraits = 62;
constexpr int32_t kEnemyPortraits = 78;
constexpr int32_t kWeaponIcon = 101;
constexpr int32_t kDefeatMark = 146;
// Portraits have an image of their own for each head.
constexpr int kPortraitHeads = 32;
// The objects whose own index is one of the HUD's sprites show these.
constexpr int32_t kHudStandIns[] = {kBarFrame, kHeroPortraits, kEnemyPortraits, kWeaponIcon};
constexpr int32_t kFirstHudStandIn = 157;

bool IsHudSprite(int32_t s)
{
    return s == kBarFrame || s == kHeroPortraits || s == kEnemyPortraits || s == kWeaponIcon || s == kDefeatMark;
}

bool IsPortrait(int32_t s)
{
    return s == kHeroPortraits || s == kEnemyPortraits;
}

// Size and origin of a sprite: the figures stand on their foot, the HUD's
// sprites hang from their top left.
struct Look
{
    int width, height, originX, originY;
};

Look LookOf(int32_t s)
{
    switch (s) {
    case kBarFrame: return {kWidth, 6, 0, 0}; // stretched over the whole bar
    case kHeroPortraits:
    case kEnemyPortraits:
    case kDefeatMark: return {16, 16, 0, 0};
    case kWeaponIcon: return {5, 7, 0, 0};
    default: return {kWidth, kHeight, kWidth / 2, kHeight - 1};
    }
}


// The hit masks of the heroes' attacks whose reach is not a figure's: the
// weapon's and the charge's reach the full width ahead, the spin's both
// sides, the uppercut's above the head. Collisions test the box.
struct HitMaskBox
{
    int32_t sprite;
    int left, right, top, bottom;
};
constexpr HitMaskBox kHitMaskBoxes[] = {
    {12, 0, kWidth - 1, 16, kHeight - 1},
    {49, 0, kWidth - 1, 8, kHeight - 1},
    {83, 8, kWidth - 9, 0, kHeight - 1},
    {92, 0, kWidth - 1, 16, kHeight - 1},
};

using Rgb = DemoRgb;

// Well-spread hues by the golden ratio.
Rgb Colour(int32_t i, double lightness)
{
    const double h = std::fmod(i * 0.618033988749895, 1.0) * 6.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
    }
    auto c = [&](double v) { return static_cast<uint8_t>(std::lround(40 + v * 215 * lightness)); };
    return {c(r), c(g), c(b)};
}

Rgb Scaled(Rgb c, double f)
{
    auto v = [&](uint8_t x) { return static_cast<uint8_t>(std::clamp(std::lround(x * f), 0L, 255L)); };
    return {v(c.r), v(c.g), v(c.b)};
}

// What a sprite shows, by the object that shows it.
enum class Role
{
    Other,      // shapes by index
    Hero,       // an upright figure, kind = the hero (0 Tarren, 1 Kesh, 2 Brulo)
    Rival,      // the hero's figure and colour with a dark outline
    Enemy,      // a shape and colour per family (kind), a shade per variant
    Projectile, // a small bright ball
    Pickup,     // a box with its kind's digit
    Dropped,    // a low crate with its kind's digit
    Effect,     // a burst growing image by image
};

struct RoleOf
{
    Role role = Role::Other;
    int kind = 0;
    int variant = 0;
};

bool HasPrefix(const std::string& s, const char* p)
{
    return s.rfind(p, 0) == 0;
}

RoleOf ObjectRole(const std::string& name)
{
    static const char* const kHeroes[] = {"o_tarren", "o_kesh", "o_brulo"};
    for (int h = 0; h < 3; ++h)
        if (name == kHeroes[h])
            return {Role::Hero, h};
    const auto digit = [&](size_t at) { return at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])); };
    if (HasPrefix(name, "o_enemy") && digit(7) && digit(8) && name.find("_shadow") == std::string::npos) {
        const int family = (name[7] - '0') * 10 + (name[8] - '0');
        const int variant = name.size() > 9 ? name[9] - 'a' : 0;
        if (family >= 10)
            return {Role::Rival, family - 10};
        return {Role::Enemy, family, variant};
    }
    if (name == "o_bagwork0")
        return {Role::Enemy, 10};
    if (HasPrefix(name, "o_blt_") || HasPrefix(name, "o_bullet_"))
        return {Role::Projectile};
    if (HasPrefix(name, "o_item0") && digit(7))
        return {name.size() > 8 ? Role::Dropped : Role::Pickup, name[7] - '0'};
    if (HasPrefix(name, "o_eft") || HasPrefix(name, "o_debris"))
        return {Role::Effect};
    return {};
}

// The role of sprite s: that of the object showing it as its own (an
// afterimage showing another object's sprite does not count).
RoleOf SpriteRole(int32_t s)
{
    for (int32_t o = 0; o < GAME_OBJECT_COUNT; ++o) {
        const std::string name = g_GameObjects[o].name;
        if (DemoArt_ObjectSprite(o) == s && name.find("_shadow") == std::string::npos)
            return ObjectRole(name);
    }
    return {};
}

bool IsBody(Role r)
{
    return r == Role::Hero || r == Role::Rival || r == Role::Enemy;
}

// Marks and the bright edges of projectiles and effects: near white, so
// that only a flash draws pure white.
constexpr Rgb kMarkColour = {246, 246, 246};

// 3 x 5 digits, a row per 3 bits from the top.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Whether (x, y) is on the number n written with its top left at (left,
// top), each digit pixel scale x scale, a pixel between digits.
bool OnNumber(int n, int left, int top, int scale, int x, int y)
{
    const std::string text = std::to_string(n);
    const int width = static_cast<int>(text.size()) * (3 * scale + scale) - scale;
    if (x < left || y < top || x >= left + width || y >= top + 5 * scale)
        return false;
    const int cell = 4 * scale;
    const int d = (x - left) / cell, dx = (x - left) % cell / scale, dy = (y - top) / scale;
    return dx < 3 && ((kDigits[text[static_cast<size_t>(d)] - '0'][dy] >> (2 - dx)) & 1) != 0;
}

int NumberWidth(int n, int scale)
{
    return static_cast<int>(std::to_string(n).size()) * 4 * scale - scale;
}

constexpr double kCx = kWidth / 2.0 - 0.5;

bool InDisc(double x, double y, double cx, double cy, double r)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The figures of the other sprites: a figure with a head, a diamond, a disc
// or a triangle, moved up a pixel from image to image.
bool InsideOther(int32_t s, int k, int x, int y)
{
    y += k;
    switch (s % 4) {
    case 0: return InDisc(x, y, kCx, 10, 6) || (x >= 8 && x < 24 && y >= 17 && y < kHeight);
    case 1: return std::fabs(x - kCx) / 14.0 + std::fabs(y - 28.0) / 19.0 <= 1.0;
    case 2: return InDisc(x, y, kCx, 30, 14);
    default: return y >= 14 && y < kHeight && std::fabs(x - kCx) <= (y - 14) * 14.0 / 34.0;
    }
}

// An upright figure: head, shoulders, body and two legs.
bool InsideHero(int x, int y)
{
    const bool head = InDisc(x, y, kCx, 7, 5.5);
    const bool body = x >= 8 && x < 24 && y >= 14 && y < 32;
    const bool arms = (x >= 4 && x < 8 && y >= 15 && y < 29) || (x >= 24 && x < 28 && y >= 15 && y < 29);
    const bool legs = y >= 32 && ((x >= 8 && x < 14) || (x >= 18 && x < 24));
    return head || body || arms || legs;
}

// A silhouette per enemy family (10: the sandbag).
bool InsideEnemy(int family, int x, int y)
{
    const double dx = std::fabs(x - kCx);
    switch (family) {
    case 0: return dx / 13.0 + std::fabs(y - 28.0) / 19.5 <= 1.0;                 // diamond
    case 1: return InDisc(x, y, kCx, 33, 14);                                      // ball
    case 2: return y >= 8 && dx <= (y - 8) * 15.0 / 39.0;                           // peak
    case 3: return x >= 2 && x < 30 && y >= 18;                                     // wide block
    case 4: return y >= 10 && dx <= 13 && dx + std::fabs(y - 29.0) <= 24;          // octagon
    case 5: return std::pow(dx / 9.0, 2) + std::pow((y - 27.0) / 20.5, 2) <= 1.0;  // tall egg
    case 6: return (y >= 6 && y < 30 && dx <= (30 - y) * 15.0 / 24.0) || (dx <= 3 && y >= 30); // funnel
    case 7: return (dx <= 4 && y >= 6) || (y >= 16 && y < 26);                    // cross
    case 8: return y >= 16 && dx <= 7 + (y - 16) * 8.0 / 31.0;                       // mound
    case 9: return InDisc(x, y, kCx, 14, 8) || InDisc(x, y, kCx, 35, 12);          // two balls
    default: return dx <= 8 && y >= 4 && !(dx > 6 && (y < 6 || y > 45));            // sandbag
    }
}

// A burst: eight rays and a core, larger image by image.
bool InsideBurst(int k, int x, int y)
{
    const double r = 5 + 3 * k, cy = 30;
    const double dx = x - kCx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d <= r * 0.45)
        return true;
    if (d > r)
        return false;
    const double a = std::atan2(dy, dx) * 4 / 3.14159265358979;
    return std::fabs(a - std::round(a)) < 0.18;
}

// The shape of a sprite's image at pixel (x, y).
bool Inside(int32_t s, const RoleOf& role, int k, int x, int y)
{
    const Look look = LookOf(s);
    if (x < 0 || y < 0 || x >= look.width || y >= look.height)
        return false;
    if (s == kDefeatMark)
        return std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1;
    if (IsPortrait(s))
        return InDisc(x, y, 7.5, 7.5, 7.5);
    if (IsHudSprite(s))
        return true;
    switch (role.role) {
    case Role::Hero:
    case Role::Rival: return InsideHero(x, y);
    case Role::Enemy: return InsideEnemy(role.kind, x, y);
    case Role::Projectile: return InDisc(x, y, kCx, 40 - k % 2, 5);
    case Role::Pickup: return x >= 7 && x < 25 && y >= 30;
    case Role::Dropped: return x >= 5 && x < 27 && y >= 38;
    case Role::Effect: return InsideBurst(k, x, y);
    case Role::Other: break;
    }
    return InsideOther(s, k, x, y);
}

// The bar frame is a white outline round black; portraits take a colour
// per head, so that heroes and enemy heads look apart.
Rgb FillColour(int32_t s, const RoleOf& role, int k)
{
    if (s == kBarFrame)
        return {0, 0, 0};
    if (s == kDefeatMark)
        return {230, 30, 30};
    if (s == kHeroPortraits)
        return k < 3 ? DEMO_HERO_COLOURS[k] : Colour(s + k, 1.0);
    if (s == kEnemyPortraits)
        return Colour(3 + k, 0.9);
    switch (role.role) {
    case Role::Hero:
    case Role::Rival: return DEMO_HERO_COLOURS[role.kind];
    case Role::Enemy: return Scaled(Colour(role.kind * 2 + 5, 0.85), 1.0 - 0.13 * role.variant);
    case Role::Projectile: return Colour(s, 1.0);
    case Role::Pickup:
    case Role::Dropped: return Colour(role.kind + 11, 0.8);
    case Role::Effect: return Scaled(Colour(s, 0.6), 1.3);
    case Role::Other: break;
    }
    return Colour(s, 1.0);
}

Rgb OutlineColour(int32_t s, const RoleOf& role, int k)
{
    if (s == kBarFrame)
        return {255, 255, 255};
    if (s == kDefeatMark)
        return {120, 0, 0};
    if (role.role == Role::Rival)
        return {12, 12, 12};
    if (role.role == Role::Projectile || role.role == Role::Effect)
        return kMarkColour;
    return Scaled(FillColour(s, role, k), 0.45);
}

// The number drawn on an image: the frame on bodies, the kind on pickups,
// the head on portraits; -1 for none. Its place and scale follow.
struct Mark
{
    int number = -1, left = 0, top = 0, scale = 1;
};

Mark MarkOf(int32_t s, const RoleOf& role, int k)
{
    if (IsPortrait(s))
        return {k, 15 - NumberWidth(k, 1), 11, 1};
    switch (role.role) {
    case Role::Hero:
    case Role::Rival:
    case Role::Enemy: return {k, (kWidth - NumberWidth(k, 2)) / 2, 19, 2};
    case Role::Pickup: return {role.kind, (kWidth - NumberWidth(role.kind, 2)) / 2, 34, 2};
    case Role::Dropped: return {role.kind, (kWidth - NumberWidth(role.kind, 1)) / 2, 41, 1};
    default: return {};
    }
}

// Images of sprite s drawn on the page; its frames cycle through them.
int ImagesOf(int32_t s, const RoleOf& role)
{
    if (IsPortrait(s))
        return kPortraitHeads;
    return IsBody(role.role) ? kFrames : kImages;
}

// One image, RGBA at its look's size: the shape with an outline, its mark
// in near white outlined in black.
std::vector<uint8_t> DrawImage(int32_t s, const RoleOf& role, int k)
{
    const Look look = LookOf(s);
    const Rgb fill = FillColour(s, role, k), edge = OutlineColour(s, role, k);
    const Mark mark = MarkOf(s, role, k);
    const int thick = role.role == Role::Rival ? 2 : 1;
    // The shape and the mark as grids first, each pixel tested once.
    const int w = look.width, h = look.height;
    std::vector<uint8_t> shape(static_cast<size_t>(w) * h), marked(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            shape[static_cast<size_t>(y) * w + x] = Inside(s, role, k, x, y);
            marked[static_cast<size_t>(y) * w + x] =
                mark.number >= 0 && OnNumber(mark.number, mark.left, mark.top, mark.scale, x, y);
        }
    const auto at = [&](const std::vector<uint8_t>& grid, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && grid[static_cast<size_t>(y) * w + x] != 0;
    };
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = false, around = false;
            for (int d = 1; d <= thick; ++d)
                border = border || !at(shape, x - d, y) || !at(shape, x + d, y) || !at(shape, x, y - d) ||
                         !at(shape, x, y + d);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    around = around || at(marked, x + dx, y + dy);
            Rgb c;
            if (at(marked, x, y))
                c = kMarkColour;
            else if (around)
                c = {0, 0, 0};
            else if (at(shape, x, y))
                c = border ? edge : fill;
            else
                continue;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    return rgba;
}

// The sprites that the attacks give their hitboxes: each has a box of its
// own, a reach in front of the origin and a height above it by the index.
constexpr int32_t kHitboxSprites[] = {12, 16, 23, 36, 41, 43, 49, 82, 83, 92, 103, 129, 130, 142};
// Effects animate once, so their sprites are short: the hit spark, the
// glide, the fireball burst, the debris and the ground blast.
constexpr struct
{
    int32_t sprite, frames;
} kShortSprites[] = {{93, 4}, {98, 4}, {124, 4}, {6, 4}, {26, 4}, {119, 6}};

bool IsHitboxSprite(int32_t s)
{
    for (int32_t h : kHitboxSprites)
        if (h == s)
            return true;
    return false;
}

int FrameCount(int32_t s)
{
    for (const auto& k : kShortSprites)
        if (k.sprite == s)
            return k.frames;
    return kFrames;
}

} // namespace

namespace {

// The screens' pictures on a page of their own, in rows left to right; the
// entry of each frame and the page's pixels.
struct ScreenPage
{
    std::vector<uint8_t> rgba;
    int height = 0;
    std::vector<std::vector<TexturePageEntryDesc>> entries; // by screen sprite, per frame
};

ScreenPage PackScreens(const std::vector<DemoScreenSprite>& screens, int16_t pageIndex)
{
    ScreenPage page;
    int x = 0, y = 0, rowHeight = 0;
    for (const DemoScreenSprite& s : screens) {
        page.entries.emplace_back();
        for (size_t f = 0; f < s.frames.size(); ++f) {
            if (x + s.width > kPageWidth)
                x = 0, y += rowHeight, rowHeight = 0;
            TexturePageEntryDesc e;
            e.x = static_cast<int16_t>(x), e.y = static_cast<int16_t>(y);
            e.w = e.cropWidth = e.ow = static_cast<int16_t>(s.width);
            e.h = e.cropHeight = e.oh = static_cast<int16_t>(s.height);
            e.page = pageIndex;
            page.entries.back().push_back(e);
            x += s.width;
            rowHeight = std::max(rowHeight, s.height);
        }
    }
    page.height = y + rowHeight;
    page.rgba.assign(static_cast<size_t>(kPageWidth) * page.height * 4, 0);
    for (size_t i = 0; i < screens.size(); ++i)
        for (size_t f = 0; f < screens[i].frames.size(); ++f) {
            const TexturePageEntryDesc& e = page.entries[i][f];
            for (int row = 0; row < screens[i].height; ++row)
                std::copy_n(&screens[i].frames[f][static_cast<size_t>(row) * screens[i].width * 4], screens[i].width * 4,
                            &page.rgba[(static_cast<size_t>(e.y + row) * kPageWidth + e.x) * 4]);
        }
    return page;
}

// The game's objects count image_speed in images a step: its sprites play
// one image per game frame at image_speed 1.
SpriteDesc StepPacedSprite()
{
    SpriteDesc d;
    d.extended = true;
    d.version = 1;
    d.playbackSpeed = 1.0f;
    d.playbackSpeedType = 1;
    return d;
}

SpriteDesc ScreenSpriteDesc(const DemoScreenSprite& s, int32_t firstEntry)
{
    SpriteDesc d = StepPacedSprite();
    d.name = "spr_" + std::to_string(s.sprite);
    d.width = s.width;
    d.height = s.height;
    d.bboxRight = s.width - 1;
    d.bboxBottom = s.height - 1;
    d.originX = s.originX;
    d.originY = s.originY;
    for (size_t f = 0; f < s.frames.size(); ++f) {
        d.frames.push_back(firstEntry + static_cast<int32_t>(f));
        d.masks.push_back(MaskFromAlpha(s.frames[f], s.width, s.height));
    }
    return d;
}

} // namespace

namespace {

// The figures' pages: each drawn image in a cell of its own, cells in rows
// page after page.
struct FigurePages
{
    std::vector<std::vector<uint8_t>> rgba; // a page each, kPageWidth wide
    std::vector<int> heights;
    std::vector<std::optional<TexturePageEntryDesc>> entries;
    std::vector<int32_t> firstEntry; // by sprite
    std::vector<std::vector<std::vector<uint8_t>>> images; // by sprite
};

FigurePages DrawFigures()
{
    FigurePages pages;
    int cell = 0;
    for (int32_t s = 0; s < DEMO_SPRITE_COUNT; ++s) {
        pages.firstEntry.push_back(static_cast<int32_t>(pages.entries.size()));
        pages.images.emplace_back();
        if (DemoScreenArt_IsScreenSprite(s))
            continue;
        const RoleOf role = SpriteRole(s);
        const Look look = LookOf(s);
        for (int k = 0; k < ImagesOf(s, role); ++k, ++cell) {
            const int page = cell / kCellsPerPage, at = cell % kCellsPerPage;
            if (static_cast<size_t>(page) >= pages.rgba.size()) {
                pages.rgba.emplace_back();
                pages.heights.push_back(0);
            }
            TexturePageEntryDesc e;
            e.x = static_cast<int16_t>((at % kPerRow) * kWidth);
            e.y = static_cast<int16_t>((at / kPerRow) * kHeight);
            e.w = e.cropWidth = e.ow = static_cast<int16_t>(look.width);
            e.h = e.cropHeight = e.oh = static_cast<int16_t>(look.height);
            e.page = static_cast<int16_t>(page);
            pages.entries.push_back(e);
            pages.heights[static_cast<size_t>(page)] = e.y + kHeight;
            pages.images.back().push_back(DrawImage(s, role, k));
        }
    }
    for (size_t p = 0; p < pages.rgba.size(); ++p)
        pages.rgba[p].assign(static_cast<size_t>(kPageWidth) * pages.heights[p] * 4, 0);
    for (int32_t s = 0; s < DEMO_SPRITE_COUNT; ++s)
        for (size_t k = 0; k < pages.images[static_cast<size_t>(s)].size(); ++k) {
            const TexturePageEntryDesc& e = *pages.entries[static_cast<size_t>(pages.firstEntry[static_cast<size_t>(s)]) + k];
            const std::vector<uint8_t>& image = pages.images[static_cast<size_t>(s)][k];
            for (int row = 0; row < e.h; ++row)
                std::copy_n(&image[static_cast<size_t>(row) * e.w * 4], e.w * 4,
                            &pages.rgba[static_cast<size_t>(e.page)][(static_cast<size_t>(e.y + row) * kPageWidth + e.x) * 4]);
        }
    return pages;
}

SpriteDesc FigureSpriteDesc(int32_t s, const FigurePages& pages)
{
    const Look look = LookOf(s);
    const bool figure = !IsHudSprite(s);
    SpriteDesc d = StepPacedSprite();
    d.name = "spr_" + std::to_string(s);
    d.width = look.width;
    d.height = look.height;
    d.bboxLeft = figure ? 8 : 0;
    d.bboxRight = figure ? kWidth - 9 : look.width - 1;
    d.bboxTop = figure ? 8 : 0;
    d.bboxBottom = look.height - 1;
    d.originX = look.originX;
    d.originY = look.originY;
    if (IsHitboxSprite(s)) {
        // From just behind the origin to a reach of 10 to 22 pixels in
        // front, 12 to 26 pixels high.
        d.bboxLeft = kWidth / 2 - 2;
        d.bboxRight = std::min(kWidth - 1, kWidth / 2 + 10 + (s * 5) % 13);
        d.bboxTop = kHeight - 12 - (s * 7) % 15;
    }
    for (const HitMaskBox& box : kHitMaskBoxes)
        if (box.sprite == s) {
            d.bboxLeft = box.left, d.bboxRight = box.right;
            d.bboxTop = box.top, d.bboxBottom = box.bottom;
        }
    const std::vector<std::vector<uint8_t>>& images = pages.images[static_cast<size_t>(s)];
    const int count = static_cast<int>(images.size());
    // Portraits have a frame per head.
    const int frames = IsPortrait(s) ? count : FrameCount(s);
    for (int f = 0; f < frames; ++f) {
        d.frames.push_back(pages.firstEntry[static_cast<size_t>(s)] + f % count);
        d.masks.push_back(MaskFromAlpha(images[static_cast<size_t>(f % count)], look.width, look.height));
    }
    return d;
}

} // namespace

void DemoArt_WriteSprites(GameDataWriter& w)
{
    FigurePages figures = DrawFigures();
    const std::vector<DemoScreenSprite> screens = DemoScreenArt_Draw();
    const ScreenPage screenPage = PackScreens(screens, static_cast<int16_t>(figures.rgba.size()));
    std::vector<TexturePageDesc> pages;
    for (size_t p = 0; p < figures.rgba.size(); ++p)
        pages.push_back(TexturePageFromPixels(figures.rgba[p], kPageWidth, figures.heights[p]));
    pages.push_back(TexturePageFromPixels(screenPage.rgba, kPageWidth, screenPage.height));
    WriteTexturePages(w, pages);
    std::vector<std::optional<TexturePageEntryDesc>> entries = figures.entries;
    std::vector<int32_t> screenEntry(DEMO_SPRITE_COUNT, -1);
    for (size_t i = 0; i < screens.size(); ++i) {
        screenEntry[static_cast<size_t>(screens[i].sprite)] = static_cast<int32_t>(entries.size());
        for (const TexturePageEntryDesc& e : screenPage.entries[i])
            entries.push_back(e);
    }
    const TexturePageEntries written = WriteTexturePageEntries(w, entries);
    std::vector<std::optional<SpriteDesc>> sprites(DEMO_SPRITE_COUNT);
    for (const DemoScreenSprite& s : screens)
        sprites[static_cast<size_t>(s.sprite)] = ScreenSpriteDesc(s, screenEntry[static_cast<size_t>(s.sprite)]);
    for (int32_t s = 0; s < DEMO_SPRITE_COUNT; ++s)
        if (!sprites[static_cast<size_t>(s)])
            sprites[static_cast<size_t>(s)] = FigureSpriteDesc(s, figures);
    WriteSprites(w, written, sprites);
}

namespace {

// The music tracks, each a low tone a second longer than its loop end (or
// ten seconds when it has no loop points), at a low rate so that the file
// stays small.
struct MusicTrack
{
    int32_t sound;
    double seconds;
};
constexpr MusicTrack kMusicTracks[] = {
    {2, 44.31}, {7, 10}, {8, 43.9}, {11, 13.76}, {12, 49.41}, {13, 15.39},
    {19, 22.57}, {24, 10}, {27, 47.12}, {29, 49.26}, {38, 36.91},
};
constexpr uint32_t kMusicRate = 1000;

const MusicTrack* FindMusic(int32_t sound)
{
    for (const MusicTrack& m : kMusicTracks)
        if (m.sound == sound)
            return &m;
    return nullptr;
}

} // namespace

void DemoArt_WriteSounds(GameDataWriter& w)
{
    std::vector<std::optional<SoundDesc>> sounds;
    std::vector<std::vector<uint8_t>> waves;
    for (int32_t i = 0; i < DEMO_SOUND_COUNT; ++i) {
        SoundDesc d;
        d.name = "snd_" + std::to_string(i);
        d.audioIndex = i;
        sounds.push_back(d);
        // Even sounds are short tones rising with the index, odd ones bursts
        // of noise of their own seed.
        if (const MusicTrack* music = FindMusic(i))
            waves.push_back(WaveTone(110.0 + 5.0 * i, music->seconds, 0.2, kMusicRate));
        else if (i % 2 == 0)
            waves.push_back(WaveTone(220.0 * std::pow(2.0, i / 24.0), 0.15, 0.3));
        else
            waves.push_back(WaveNoise(0.12, 0.25, static_cast<uint32_t>(i)));
    }
    WriteSounds(w, sounds);
    WriteAudio(w, waves);
}

bool DemoArt_ObjectVisible(int32_t object)
{
    const std::string name = g_GameObjects[object].name;
    return name != "o_hitbox_p" && name != "o_hitbox_e";
}

int32_t DemoArt_ObjectSprite(int32_t object)
{
    const std::string name = g_GameObjects[object].name;
    // Invisible helpers and screens draw nothing of their own.
    for (const char* none : {"o_view", "o_input", "o_audio", "o_game", "o_block", "o_spare"})
        if (name.rfind(none, 0) == 0)
            return -1;
    if (const int32_t screen = DemoScreenArt_ObjectSprite(object); screen >= 0)
        return screen;
    // Shogra's afterimages show her own figure.
    if (object == OBJ_o_enemy07_shadow)
        return DemoArt_ObjectSprite(OBJ_o_enemy07c);
    // The HUD's sprites are no figures: those objects show figures of their
    // own after the screens'.
    for (size_t i = 0; i < std::size(kHudStandIns); ++i)
        if (kHudStandIns[i] == object)
            return kFirstHudStandIn + static_cast<int32_t>(i);
    return object;
}

int DemoArt_ImageCount(int32_t sprite)
{
    return DemoScreenArt_IsScreenSprite(sprite) ? 0 : ImagesOf(sprite, SpriteRole(sprite));
}

std::vector<uint8_t> DemoArt_Image(int32_t sprite, int image, int& width, int& height)
{
    const Look look = LookOf(sprite);
    width = look.width;
    height = look.height;
    return DrawImage(sprite, SpriteRole(sprite), image);
}

uint32_t DemoArt_RoomColour(int32_t room)
{
    const Rgb c = Colour(room + 7, 0.25);
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16;
}
