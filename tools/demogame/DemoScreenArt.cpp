#include "tools/demogame/DemoScreenArt.h"

#include "game/Module/GameAssets.h"
#include "tools/pixelfont/PixelGlyphs.h"

#include <string_view>

namespace {

using Rgb = DemoRgb;

// The screens' sprites: the object pictures, then the ones the screens draw
// by index.
constexpr int32_t kLogo = DEMO_SCREEN_SPRITE_FIRST;
constexpr int32_t kTitle = DEMO_SCREEN_SPRITE_FIRST + 1;
constexpr int32_t kSelect = DEMO_SCREEN_SPRITE_FIRST + 2;
constexpr int32_t kBetween = DEMO_SCREEN_SPRITE_FIRST + 3;
constexpr int32_t kOver = DEMO_SCREEN_SPRITE_FIRST + 4;
constexpr int32_t kEnd = DEMO_SCREEN_SPRITE_FIRST + 5;
// Figures for the objects whose own index the screens draw by.
constexpr int32_t kFirstStandIn = DEMO_SCREEN_SPRITE_FIRST + 6;
constexpr int32_t kStagePictures = 28;
constexpr int32_t kPlusBadge = 81;
constexpr int32_t kFrameP1 = 99;
constexpr int32_t kMarker = 100;
constexpr int32_t kFrameP2 = 102;
constexpr int32_t kRoutePicture = 131;
// The GO prompt shows its object's own sprite.
constexpr int32_t kGoPrompt = OBJ_o_go;
constexpr int32_t kByIndex[] = {kStagePictures, kPlusBadge, kMarker, kFrameP2};
static_assert(kFirstStandIn + std::size(kByIndex) == DEMO_SCREEN_SPRITE_FIRST + DEMO_SCREEN_SPRITE_COUNT);

// One frame being drawn.
class Canvas
{
public:
    Canvas(int width, int height) : m_width(width), m_height(height), m_rgba(static_cast<size_t>(width) * height * 4, 0) {}

    void Fill(int x0, int y0, int w, int h, Rgb c)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                Put(x, y, c);
    }
    void Outline(int x0, int y0, int w, int h, int thick, Rgb c)
    {
        Fill(x0, y0, w, thick, c);
        Fill(x0, y0 + h - thick, w, thick, c);
        Fill(x0, y0, thick, h, c);
        Fill(x0 + w - thick, y0, thick, h, c);
    }
    // The pixel font's letters in cells of six columns, scale pixels each,
    // centred on cx when centred.
    void Text(std::string_view text, int x, int y, int scale, Rgb c, bool centred = true)
    {
        const int width = static_cast<int>(text.size()) * 6 * scale - scale;
        int left = centred ? x - width / 2 : x;
        for (char ch : text) {
            if (const PixelGlyph* g = PixelGlyph_Find(static_cast<unsigned char>(ch)))
                for (int row = 0; row < PIXEL_GLYPH_ROWS; ++row)
                    for (int col = 0; col < PIXEL_GLYPH_COLUMNS; ++col)
                        if (g->rows[static_cast<size_t>(row)] & (16 >> col))
                            Fill(left + col * scale, y + row * scale, scale, scale, c);
            left += 6 * scale;
        }
    }
    std::vector<uint8_t> Take() { return std::move(m_rgba); }

private:
    void Put(int x, int y, Rgb c)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }

    int m_width, m_height;
    std::vector<uint8_t> m_rgba;
};

constexpr Rgb kNight{16, 20, 48};
constexpr Rgb kGold{250, 200, 40};
constexpr Rgb kDimGold{120, 96, 30};
constexpr Rgb kWhite{240, 240, 240};
constexpr Rgb kGrey{90, 90, 110};
constexpr Rgb kRed{220, 40, 40};
constexpr Rgb kBlue{60, 140, 250};
constexpr Rgb kBlack{0, 0, 0};

DemoScreenSprite Sprite(int32_t index, int w, int h, int ox, int oy)
{
    return {index, w, h, ox, oy, {}};
}

// Shown at 30 % from the top middle: the studio's name in a gold frame.
DemoScreenSprite Logo()
{
    DemoScreenSprite s = Sprite(kLogo, 640, 240, 320, 0);
    Canvas c(s.width, s.height);
    c.Fill(0, 0, 640, 240, kNight);
    c.Outline(0, 0, 640, 240, 12, kGold);
    c.Text("BRAWLMARK", 320, 50, 10, kGold);
    c.Text("GAMES", 320, 150, 6, kWhite);
    s.frames.push_back(c.Take());
    return s;
}

// The title banner: dim while it rises, lit once it has arrived.
DemoScreenSprite Title()
{
    DemoScreenSprite s = Sprite(kTitle, 320, 64, 0, 0);
    for (const Rgb ink : {kDimGold, kGold}) {
        Canvas c(s.width, s.height);
        c.Text("BRAWLMARK", 160, 16, 4, ink);
        c.Fill(40, 50, 240, 3, ink);
        s.frames.push_back(c.Take());
    }
    return s;
}

DemoScreenSprite PlusBadge()
{
    DemoScreenSprite s = Sprite(kPlusBadge, 56, 22, 0, 0);
    Canvas c(s.width, s.height);
    c.Fill(0, 0, 56, 22, kRed);
    c.Outline(0, 0, 56, 22, 2, kWhite);
    c.Text("PLUS", 28, 4, 2, kWhite);
    s.frames.push_back(c.Take());
    return s;
}

// Three rows, one a hero, each with a portrait box the selection frames
// land on (at 54, 52 + 57 r).
DemoScreenSprite Select()
{
    DemoScreenSprite s = Sprite(kSelect, 320, 240, 0, 0);
    Canvas c(s.width, s.height);
    c.Fill(0, 0, 320, 240, kNight);
    c.Text("SELECT YOUR FIGHTER", 160, 16, 2, kGold);
    const char* initials[] = {"T", "K", "B"};
    for (int r = 0; r < 3; ++r) {
        const int y = 52 + 57 * r;
        c.Fill(8, y - 4, 304, 52, kGrey);
        c.Fill(58, y + 4, 40, 40, DEMO_HERO_COLOURS[r]);
        c.Text(initials[r], 78, y + 10, 4, kWhite);
    }
    s.frames.push_back(c.Take());
    return s;
}

// A selection frame round the portrait box: frame 0 dim, frame 1 lit.
DemoScreenSprite SelectionFrame(int32_t index, const char* label, Rgb lit)
{
    DemoScreenSprite s = Sprite(index, 48, 48, 0, 0);
    const Rgb dim{static_cast<uint8_t>(lit.r / 3), static_cast<uint8_t>(lit.g / 3), static_cast<uint8_t>(lit.b / 3)};
    for (const Rgb ink : {dim, lit}) {
        Canvas c(s.width, s.height);
        c.Outline(0, 0, 48, 48, 3, ink);
        c.Fill(0, 0, 20, 11, ink);
        c.Text(label, 10, 2, 1, kNight);
        s.frames.push_back(c.Take());
    }
    return s;
}

// The stages' places, where the between-stage screen puts its marker.
constexpr int kStagePlaces[][2] = {{43, 44}, {67, 52}, {115, 20}, {139, 44}, {147, 76}};

// The road from stage to stage, dotted, with a gold spot at each stage.
DemoScreenSprite Between()
{
    DemoScreenSprite s = Sprite(kBetween, 320, 240, 0, 0);
    Canvas c(s.width, s.height);
    c.Fill(0, 0, 320, 240, kNight);
    c.Text("NEXT STAGE", 160, 4, 2, kGold);
    for (int i = 0; i + 1 < 5; ++i)
        for (int t = 0; t <= 8; ++t) {
            const int x = kStagePlaces[i][0] + (kStagePlaces[i + 1][0] - kStagePlaces[i][0]) * t / 8;
            const int y = kStagePlaces[i][1] + (kStagePlaces[i + 1][1] - kStagePlaces[i][1]) * t / 8;
            c.Fill(x - 1, y - 1, 2, 2, kGrey);
        }
    for (const auto& p : kStagePlaces)
        c.Fill(p[0] - 3, p[1] - 3, 6, 6, kGold);
    s.frames.push_back(c.Take());
    return s;
}

// A frame round the end of the road, open in the middle.
DemoScreenSprite Route()
{
    DemoScreenSprite s = Sprite(kRoutePicture, 104, 140, 0, 0);
    Canvas c(s.width, s.height);
    c.Outline(0, 0, 104, 140, 2, kWhite);
    c.Fill(0, 118, 104, 22, {40, 70, 40});
    c.Text("ROUTE", 52, 122, 2, kWhite);
    s.frames.push_back(c.Take());
    return s;
}

// One picture per stage, each named.
DemoScreenSprite StagePictures()
{
    DemoScreenSprite s = Sprite(kStagePictures, 88, 64, 0, 0);
    const Rgb skies[] = {{200, 120, 60}, {60, 90, 160}, {90, 60, 120}, {40, 120, 120}, {120, 40, 40}};
    for (int i = 0; i < 5; ++i) {
        Canvas c(s.width, s.height);
        c.Fill(0, 0, 88, 64, skies[i]);
        c.Fill(0, 44, 88, 20, kGrey);
        c.Outline(0, 0, 88, 64, 2, kWhite);
        c.Text("STAGE", 44, 10, 2, kWhite);
        c.Text(std::string_view("12345").substr(static_cast<size_t>(i), 1), 44, 30, 2, kGold);
        s.frames.push_back(c.Take());
    }
    return s;
}

// The marker pulses over four frames, from its centre.
DemoScreenSprite Marker()
{
    DemoScreenSprite s = Sprite(kMarker, 14, 14, 7, 7);
    for (int k = 0; k < 4; ++k) {
        Canvas c(s.width, s.height);
        const int r = 3 + (k < 2 ? k : 4 - k);
        c.Fill(7 - r, 7 - r, 2 * r, 2 * r, kRed);
        c.Outline(7 - r, 7 - r, 2 * r, 2 * r, 1, kWhite);
        s.frames.push_back(c.Take());
    }
    return s;
}

// "GO" over an arrow pointing on, hanging from its top middle, so that the
// prompt stands clear below the HUD's band; the arrow moves on two pixels
// image by image. Letters and arrow have a black edge over any floor.
DemoScreenSprite GoPrompt()
{
    constexpr int kW = 48, kH = 36, kArrowTop = 25;
    DemoScreenSprite s = Sprite(kGoPrompt, kW, kH, kW / 2, 0);
    const auto arrow = [](Canvas& c, int left, int grow, Rgb ink) {
        c.Fill(left - grow, kArrowTop + 4 - grow, 18 + 2 * grow, 3 + 2 * grow, ink);
        for (int d = 0; d <= 5; ++d)
            c.Fill(left + 18 + d - grow, kArrowTop + d - grow, 1 + 2 * grow, 11 - 2 * d + 2 * grow, ink);
    };
    for (int k = 0; k < 4; ++k) {
        Canvas c(kW, kH);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                c.Text("GO", kW / 2 + dx, 1 + dy, 3, kBlack);
        c.Text("GO", kW / 2, 1, 3, kGold);
        arrow(c, 8 + 2 * k, 1, kBlack);
        arrow(c, 8 + 2 * k, 0, kGold);
        s.frames.push_back(c.Take());
    }
    return s;
}

DemoScreenSprite Over()
{
    DemoScreenSprite s = Sprite(kOver, 320, 240, 0, 0);
    Canvas c(s.width, s.height);
    c.Fill(0, 0, 320, 240, {40, 8, 8});
    c.Text("GAME OVER", 160, 36, 4, kRed);
    c.Text("CONTINUE?", 160, 84, 2, kWhite);
    s.frames.push_back(c.Take());
    return s;
}

// A sunset over the road home, under the closing texts.
DemoScreenSprite End()
{
    DemoScreenSprite s = Sprite(kEnd, 320, 240, 0, 0);
    Canvas c(s.width, s.height);
    const Rgb bands[] = {{30, 20, 60}, {90, 40, 90}, {200, 80, 60}, {240, 160, 60}};
    for (int b = 0; b < 4; ++b)
        c.Fill(0, 28 * b, 320, 28, bands[b]);
    c.Fill(110, 60, 100, 52, kGold);
    c.Fill(0, 112, 320, 128, kNight);
    s.frames.push_back(c.Take());
    return s;
}

} // namespace

std::vector<DemoScreenSprite> DemoScreenArt_Draw()
{
    return {Logo(),  Title(),  Select(), Between(), Over(), End(), PlusBadge(), SelectionFrame(kFrameP1, "1P", kGold),
            SelectionFrame(kFrameP2, "2P", kBlue), Marker(), Route(), StagePictures(), GoPrompt()};
}

DemoScreenSprite DemoScreenArt_Icon()
{
    // The boot logo's gold on night, its initials over a bar in Tarren's
    // colour.
    constexpr int kSide = 32;
    DemoScreenSprite s = Sprite(-1, kSide, kSide, 0, 0);
    Canvas c(kSide, kSide);
    c.Fill(0, 0, kSide, kSide, kNight);
    c.Outline(0, 0, kSide, kSide, 2, kGold);
    c.Text("BM", kSide / 2, 6, 2, kGold);
    c.Fill(5, 23, kSide - 10, 4, DEMO_HERO_COLOURS[0]);
    s.frames.push_back(c.Take());
    return s;
}

bool DemoScreenArt_IsScreenSprite(int32_t sprite)
{
    for (int32_t s : {kStagePictures, kPlusBadge, kFrameP1, kMarker, kFrameP2, kRoutePicture, kGoPrompt})
        if (s == sprite)
            return true;
    return sprite >= kLogo && sprite <= kEnd;
}

int32_t DemoScreenArt_ObjectSprite(int32_t object)
{
    const struct
    {
        int32_t object, sprite;
    } screens[] = {{OBJ_o_logo, kLogo},   {OBJ_o_title, kTitle}, {OBJ_o_select, kSelect},
                   {OBJ_o_cutscene, kBetween}, {OBJ_o_over, kOver}, {OBJ_o_end, kEnd}};
    for (const auto& s : screens)
        if (s.object == object)
            return s.sprite;
    for (size_t i = 0; i < std::size(kByIndex); ++i)
        if (kByIndex[i] == object)
            return kFirstStandIn + static_cast<int32_t>(i);
    return -1;
}
