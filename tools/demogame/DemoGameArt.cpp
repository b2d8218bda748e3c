#include "tools/demogame/DemoGameArt.h"

#include "tools/demogame/DemoScreenArt.h"

#include "game/Module/GameAssets.h"
#include "tools/gamedata/GameDataAudio.h"
#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace gamedata;

// Every sprite: 32 x 48 pixels standing on its origin at the bottom middle,
// four drawn images repeated over 64 frames (the animation tables index
// frames up to there).
constexpr int kWidth = 32;
constexpr int kHeight = 48;
constexpr int kImages = 4;
constexpr int kFrames = 64;
constexpr int kPageWidth = 1024;
constexpr int kPerRow = kPageWidth / kWidth;
constexpr int kRows = (DEMO_SPRITE_COUNT * kImages + kPerRow - 1) / kPerRow;
constexpr int kPageHeight = kRows * kHeight;

// The HUD's sprites: the bar frame, the hero and enemy portraits (a frame
// per hero and per enemy head), the weapon icon and the defeat mark.
constexpr int32_t kBarFrame = 33;
constexpr int32_t kHeroPortraits = 62;
constexpr int32_t kEnemyPortraits = 78;
constexpr int32_t kWeaponIcon = 101;
constexpr int32_t kDefeatMark = 146;

bool IsHudSprite(int32_t s)
{
    return s == kBarFrame || s == kHeroPortraits || s == kEnemyPortraits || s == kWeaponIcon || s == kDefeatMark;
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

struct Rgb
{
    uint8_t r, g, b;
};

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

// Shape of sprite s, image k, at pixel (x, y): a figure with a head, a
// diamond, a disc or a triangle, moved up a little from image to image.
bool Inside(int32_t s, int k, int x, int y)
{
    const Look look = LookOf(s);
    if (x < 0 || y < 0 || x >= look.width || y >= look.height)
        return false;
    if (s == kDefeatMark)
        return std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1;
    if (IsHudSprite(s))
        return true;
    const double cx = kWidth / 2.0 - 0.5;
    const int lift = k;
    y += lift;
    switch (s % 4) {
    case 0: {
        const double hx = x - cx, hy = y - 10.0;
        return (hx * hx + hy * hy <= 36.0) || (x >= 8 && x < 24 && y >= 17 && y < kHeight);
    }
    case 1: return std::fabs(x - cx) / 14.0 + std::fabs(y - 28.0) / 19.0 <= 1.0;
    case 2: {
        const double dx = x - cx, dy = y - 30.0;
        return dx * dx + dy * dy <= 14.0 * 14.0;
    }
    default: return y >= 14 && y < kHeight && std::fabs(x - cx) <= (y - 14) * 14.0 / 34.0;
    }
}

// The bar frame is a white outline round black; portraits take a colour
// per image, so that heroes and enemy heads look apart.
Rgb FillColour(int32_t s, int k)
{
    if (s == kBarFrame)
        return {0, 0, 0};
    if (s == kDefeatMark)
        return {230, 30, 30};
    return Colour(s == kHeroPortraits || s == kEnemyPortraits ? s + 2 * k : s, 1.0);
}

Rgb EdgeColour(int32_t s, int k)
{
    if (s == kBarFrame)
        return {255, 255, 255};
    if (s == kDefeatMark)
        return {120, 0, 0};
    return Colour(s == kHeroPortraits || s == kEnemyPortraits ? s + 2 * k : s, 0.45);
}

// The rivals' sprites and the heroes' whose figure and fill they copy; the
// outline stays their own, bright, so a rival reads apart from its hero.
struct RivalLook
{
    int32_t sprite, hero;
};
constexpr RivalLook kRivalLooks[] = {{5, 116}, {20, 63}, {115, 111}};

int32_t FigureOf(int32_t s)
{
    for (const RivalLook& r : kRivalLooks)
        if (r.sprite == s)
            return r.hero;
    return s;
}

Rgb OutlineColour(int32_t s, int k)
{
    return FigureOf(s) != s ? Colour(s, 1.0) : EdgeColour(s, k);
}

std::vector<uint8_t> DrawPage()
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kPageWidth) * kPageHeight * 4, 0);
    for (int32_t s = 0; s < DEMO_SPRITE_COUNT; ++s)
        for (int k = 0; k < kImages; ++k) {
            const int cell = s * kImages + k;
            const int ox = (cell % kPerRow) * kWidth, oy = (cell / kPerRow) * kHeight;
            const int32_t figure = FigureOf(s);
            const Rgb fill = FillColour(figure, k), edge = OutlineColour(s, k);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    if (!Inside(figure, k, x, y))
                        continue;
                    const bool border = !Inside(figure, k, x - 1, y) || !Inside(figure, k, x + 1, y) ||
                                        !Inside(figure, k, x, y - 1) || !Inside(figure, k, x, y + 1);
                    const Rgb c = border ? edge : fill;
                    uint8_t* p = &rgba[(static_cast<size_t>(oy + y) * kPageWidth + ox + x) * 4];
                    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
                }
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

// The look's rectangle at the top left of the cell.
std::vector<uint8_t> CellPixels(const std::vector<uint8_t>& page, int cell, const Look& look)
{
    const int ox = (cell % kPerRow) * kWidth, oy = (cell / kPerRow) * kHeight;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(look.width) * look.height * 4);
    for (int y = 0; y < look.height; ++y) {
        const uint8_t* row = &page[(static_cast<size_t>(oy + y) * kPageWidth + ox) * 4];
        out.insert(out.end(), row, row + look.width * 4);
    }
    return out;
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

ScreenPage PackScreens(const std::vector<DemoScreenSprite>& screens)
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
            e.page = 1;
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

SpriteDesc ScreenSpriteDesc(const DemoScreenSprite& s, int32_t firstEntry)
{
    SpriteDesc d;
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

void DemoArt_WriteSprites(GameDataWriter& w)
{
    const std::vector<uint8_t> page = DrawPage();
    const std::vector<DemoScreenSprite> screens = DemoScreenArt_Draw();
    const ScreenPage screenPage = PackScreens(screens);
    WriteTexturePages(w, {TexturePageFromPixels(page, kPageWidth, kPageHeight),
                          TexturePageFromPixels(screenPage.rgba, kPageWidth, screenPage.height)});
    std::vector<std::optional<TexturePageEntryDesc>> entries;
    for (int cell = 0; cell < DEMO_SPRITE_COUNT * kImages; ++cell) {
        const Look look = LookOf(cell / kImages);
        TexturePageEntryDesc e;
        e.x = static_cast<int16_t>((cell % kPerRow) * kWidth);
        e.y = static_cast<int16_t>((cell / kPerRow) * kHeight);
        e.w = e.cropWidth = e.ow = static_cast<int16_t>(look.width);
        e.h = e.cropHeight = e.oh = static_cast<int16_t>(look.height);
        entries.push_back(e);
    }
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
    for (int32_t s = 0; s < DEMO_SPRITE_COUNT; ++s) {
        if (sprites[static_cast<size_t>(s)])
            continue;
        const Look look = LookOf(s);
        const bool figure = !IsHudSprite(s);
        SpriteDesc d;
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
        std::vector<std::vector<uint8_t>> imageMasks;
        for (int k = 0; k < kImages; ++k)
            imageMasks.push_back(MaskFromAlpha(CellPixels(page, s * kImages + k, look), look.width, look.height));
        // The GO prompt runs through its four images once a cycle, so that
        // its cycles end at a pace a run can see.
        const int frames = s == DemoArt_ObjectSprite(OBJ_o_go) ? kImages : FrameCount(s);
        for (int f = 0; f < frames; ++f) {
            d.frames.push_back(s * kImages + f % kImages);
            d.masks.push_back(imageMasks[f % kImages]);
        }
        sprites[static_cast<size_t>(s)] = d;
    }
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
    // The HUD's sprites are no figures: those objects show the next one.
    const int32_t sprite = object % DEMO_SPRITE_COUNT;
    return IsHudSprite(sprite) ? sprite + 1 : sprite;
}

uint32_t DemoArt_RoomColour(int32_t room)
{
    const Rgb c = Colour(room + 7, 0.25);
    return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16;
}
