/*
 * Parses atlas text line by line into pages and regions, then turns pixel rectangles into texture
 * coordinates. SkelAtlas_Read walks the text with two flags, for an open page and an open region,
 * and hands indented lines to Reader, which fills the newest entry. The create callback runs after
 * the whole text has parsed, and the coordinates are computed after that because they divide by
 * the page size it leaves. The callbacks are shared state, so set them before the first read; an
 * atlas goes back through SkelAtlas_Release so that its pages are disposed.
 */
#include "graphics/sprites/skelkit/SkelAtlas.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
// One pair serves all atlases; a null callback skips its step.
SkelAtlasCreatePage s_create = nullptr;
SkelAtlasDisposePage s_dispose = nullptr;

constexpr size_t kMaxPages = 256;
constexpr size_t kMaxRegions = 65536;
constexpr int32_t kMaxCoordinate = 1 << 16;

// A carriage return is cut from the back alone, which lets lines ending in CRLF read like plain
// ones.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "a,b" with two integers in [0, kMaxCoordinate].
bool ReadPair(std::string_view value, int32_t& a, int32_t& b)
{
    // strtol needs a terminated string, and a view into the atlas text has no terminator of its
    // own.
    const std::string text(value);
    char* end = nullptr;
    const long first = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != ',')
        return false;
    const char* second = end + 1;
    const long next = std::strtol(second, &end, 10);
    // Only blanks may follow the second number, so "64,32x" is refused. Numbers too big for long
    // come back as LONG_MAX or LONG_MIN and fall to the range check. The outputs stay untouched on
    // failure.
    if (end == second || *Trim(end).data() != '\0' || first < 0 || next < 0 || first > kMaxCoordinate ||
        next > kMaxCoordinate)
        return false;
    a = static_cast<int32_t>(first);
    b = static_cast<int32_t>(next);
    return true;
}

// Returns false so that a caller can report and give up in one statement.
bool Fail(std::string& error, int line, const char* what)
{
    char text[128];
    std::snprintf(text, sizeof text, "atlas line %d: %s", line, what);
    error = text;
    return false;
}

struct Reader
{
    SkelAtlas& atlas;
    const char* folder;
    std::string& error;
    int line = 0;

    // Splits at the first colon; without one the outputs are left as they were.
    bool Key(std::string_view entry, std::string_view& key, std::string_view& value)
    {
        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos)
            return false;
        key = Trim(entry.substr(0, colon));
        value = Trim(entry.substr(colon + 1));
        return true;
    }

    bool PageField(SkelAtlasPage& page, std::string_view entry)
    {
        std::string_view key, value;
        if (!Key(entry, key, value) || key != "size" || !ReadPair(value, page.width, page.height))
            return Fail(error, line, "a page takes only \"size: w,h\"");
        return true;
    }

    bool RegionField(SkelAtlasRegion& region, std::string_view entry)
    {
        std::string_view key, value;
        if (!Key(entry, key, value))
            return Fail(error, line, "a region field needs \"key: value\"");
        // A known key with a bad pair falls through to the same error as an unknown key.
        if (key == "xy" && ReadPair(value, region.x, region.y))
            return true;
        if (key == "size" && ReadPair(value, region.width, region.height))
            return true;
        return Fail(error, line, "a region takes \"xy: x,y\" and \"size: w,h\"");
    }
};
} // namespace

void SkelAtlas_SetPageCallbacks(SkelAtlasCreatePage create, SkelAtlasDisposePage dispose)
{
    s_create = create;
    s_dispose = dispose;
}

// Linear search, first match wins. The pointer leads into the regions vector, so it lasts as long
// as the atlas does and its regions are not changed.
const SkelAtlasRegion* SkelAtlas::FindRegion(const char* name) const
{
    for (const SkelAtlasRegion& r : regions)
        if (r.name == name)
            return &r;
    return nullptr;
}

// Pages start at an unindented line after a blank line (or at the top);
// regions are unindented names inside a page; indented lines are fields of
// the page or region above them.
std::unique_ptr<SkelAtlas> SkelAtlas_Read(const char* text, size_t length, const char* folder, void* rendererObject,
                                          std::string& error)
{
    auto atlas = std::make_unique<SkelAtlas>();
    atlas->rendererObject = rendererObject;
    Reader r{*atlas, folder ? folder : "", error};
    std::string_view rest(text ? text : "", text ? length : 0);
    bool inPage = false;
    bool inRegion = false;
    while (!rest.empty())
    {
        const size_t eol = rest.find('\n');
        std::string_view raw = rest.substr(0, eol);
        // The npos test matters: npos + 1 wraps to 0, and the last line would be read again
        // without end.
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        ++r.line;
        // A zero byte would end the C string inside ReadPair early and hide whatever follows it.
        if (raw.find('\0') != std::string_view::npos)
        {
            Fail(error, r.line, "zero byte in the text");
            return nullptr;
        }
        const std::string_view entry = Trim(raw);
        if (entry.empty())
        {
            // A blank line closes the page too, so the next unindented line names a new page
            // instead of a region.
            inPage = inRegion = false;
            continue;
        }
        const bool indented = raw.front() == ' ' || raw.front() == '\t';
        bool ok = true;
        // The region is tested first because inPage stays true inside it; a page's own fields
        // therefore come before its first region.
        if (indented && inRegion)
            ok = r.RegionField(atlas->regions.back(), entry);
        else if (indented && inPage)
            ok = r.PageField(atlas->pages.back(), entry);
        else if (indented)
            ok = Fail(error, r.line, "a field outside a page");
        else if (!inPage)
        {
            if (atlas->pages.size() >= kMaxPages)
                ok = Fail(error, r.line, "too many pages");
            else
                atlas->pages.push_back({std::string(entry), 0, 0, nullptr});
            inPage = true;
        }
        else
        {
            if (atlas->regions.size() >= kMaxRegions)
                ok = Fail(error, r.line, "too many regions");
            else
                atlas->regions.push_back({std::string(entry), static_cast<int32_t>(atlas->pages.size() - 1)});
            inRegion = true;
        }
        if (!ok)
            return nullptr;
    }
    if (atlas->pages.empty())
    {
        error = "atlas has no pages";
        return nullptr;
    }
    // No page is created for malformed text, so the failed returns above have nothing to dispose.
    // Folder and name are joined as they stand, so the folder brings its own trailing separator.
    for (SkelAtlasPage& page : atlas->pages)
        if (s_create != nullptr)
            s_create(page, (std::string(r.folder) + page.name).c_str(), rendererObject);
    for (SkelAtlasRegion& region : atlas->regions)
    {
        const SkelAtlasPage& page = atlas->pages[region.page];
        // A page without a size divides by 1 instead of 0. With a width of 256, a region at x 64
        // that is 32 wide gets u = 0.25 and u2 = 96 / 256 = 0.375.
        const float w = page.width > 0 ? static_cast<float>(page.width) : 1.0f;
        const float h = page.height > 0 ? static_cast<float>(page.height) : 1.0f;
        region.u = region.x / w;
        region.v = region.y / h;
        region.u2 = (region.x + region.width) / w;
        region.v2 = (region.y + region.height) / h;
    }
    return atlas;
}

void SkelAtlas_Release(std::unique_ptr<SkelAtlas>& atlas)
{
    if (!atlas)
        return;
    // Dispose runs while the pages still exist; resetting the pointer alone would skip it.
    if (s_dispose != nullptr)
        for (SkelAtlasPage& page : atlas->pages)
            s_dispose(page);
    atlas.reset();
}
