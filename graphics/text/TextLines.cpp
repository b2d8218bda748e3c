/*
 * Decodes UTF-8 into a reusable buffer of code points and splits it into lines at breaks or at a
 * width. The splitter overwrites break and space characters with zeros, so the lines are
 * zero-terminated pieces of that buffer and decoding again invalidates them. Decode must therefore
 * finish before the first Append. Both arrays grow on demand and are kept until Release.
 */
#include "graphics/text/TextLines.h"

#include "base/console/Console.h"
#include "base/encoding/Utf8.h"
#include "base/memory/MemoryManager.h"
#include "graphics/text/Font.h"
#include "runtime/code/StackTrace.h"

#include <string>

namespace
{
constexpr const char* kSourcePath = "graphics/text/TextLines.cpp";
constexpr int32_t kNoWrap = 10000000;

bool IsBreak(uint32_t c)
{
    return c == 13 || c == 10;
}

// The second half of a CR LF or LF CR pair.
bool CompletesBreak(uint32_t previous, uint32_t c)
{
    return (previous == 10 && c == 13) || (previous == 13 && c == 10);
}

// Names run from the head of the stack outwards, as in "a <- b", with "?" for a frame without a
// name.
std::string CallStackText()
{
    std::string text;
    for (const StackTraceFrame* frame = g_pStackTraceHead; frame; frame = frame->next)
    {
        text += frame->name ? frame->name : "?";
        text += frame->next ? " <- " : "";
    }
    return text.empty() ? "(none)" : text;
}

// Where a wrapped line that reaches p (exclusive) ends: at the last space
// after s, or, for a word longer than the width, at the next whitespace.
int32_t BackToWordEnd(const uint32_t* buffer, int32_t s, int32_t p, int32_t n)
{
    // With "hello world", s = 0 and p = 8, the search goes back to the space at 5. It stops before
    // s, so a space at the line's start cannot make an empty line.
    if (p == n || Text_IsWhitespace(buffer[p]))
        return p;
    for (int32_t q = p - 1; q > s; --q)
        if (buffer[q] == ' ')
            return q;
    while (p < n && !Text_IsWhitespace(buffer[p]))
        ++p;
    return p;
}
} // namespace

void TStringList::Release()
{
    MemoryManager::Free(lines);
    MemoryManager::Free(buffer);
    lines = nullptr;
    buffer = nullptr;
    // Zero capacities make the next Decode and Append allocate again, so the list can be reused.
    count = capacity = length = bufferCapacity = 0;
}

void TStringList::Decode(const char* text)
{
    const int32_t n = Utf8_Length(text);
    // One more than the length, for the closing zero; even an empty text gets a buffer.
    if (n + 1 > bufferCapacity)
    {
        bufferCapacity = n + 1;
        MemoryManager::ReAllocInto(&buffer, sizeof(uint32_t) * static_cast<uint64_t>(bufferCapacity), kSourcePath, __LINE__);
    }
    int32_t i = 0;
    for (const char* p = text; *p != '\0' && i < n;)
        buffer[i++] = Utf8_GetChar(p);
    length = i;
    buffer[i] = 0;
}

TextLayoutLine& TStringList::Append(uint32_t* text)
{
    if (count == capacity)
    {
        // Grows 8, 16, 32 and so on. Growing may move the array, so references from earlier calls
        // stop being valid.
        capacity = capacity ? capacity * 2 : 8;
        MemoryManager::ReAllocInto(&lines, sizeof(TextLayoutLine) * static_cast<uint64_t>(capacity), kSourcePath, __LINE__);
    }
    TextLayoutLine& line = lines[count++];
    // Slots are reused after a Clear, so every field is set again.
    line = TextLayoutLine{text, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0};
    return line;
}

// Zero counts as whitespace, so a terminator also ends a word. The no-break spaces 0xA0 and 0x2007
// are not included.
bool Text_IsWhitespace(uint32_t c)
{
    return c == 0 || (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0x1680 || c == 0x180E ||
           (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200D) || c == 0x2028 || c == 0x2029 ||
           c == 0x205F || c == 0x3000;
}

void Text_SplitLines(const char* text, int32_t width, TStringList& list, CFontVr* font)
{
    list.Clear();
    if (!text)
        return;
    list.Decode(text);
    const int32_t n = list.length;
    if (n == 0)
        return;
    uint32_t* b = list.buffer;
    const bool wrap = width >= 0;
    const int32_t w = wrap ? width : kNoWrap;
    // Remembers the last break so that CR LF makes one line and LF LF two. The first character
    // cannot complete a pair with itself, so this start value is harmless.
    uint32_t lastBreak = b[0];
    int32_t s = 0, p = 0;
    while (s < n)
    {
        bool made = false;
        if (!wrap)
        {
            const int32_t start = p;
            while (p < n && !IsBreak(b[p]))
                ++p;
            if (!(p == start && p < n && CompletesBreak(lastBreak, b[p])))
            {
                lastBreak = b[p];
                // At the end of the text this rewrites the closing zero, so the index stays inside
                // the buffer.
                b[p] = 0;
                list.Append(b + s);
                made = true;
            }
        }
        else
        {
            // These spaces add nothing to sum, but the line still begins at s and keeps them.
            while (p < n && b[p] == ' ')
                ++p;
            const int32_t start = p;
            int32_t sum = 0;
            while (p < n && sum < w && !IsBreak(b[p]))
                sum += font->GetGlyphShift(b[p++]);
            const bool pairEnd = p == start && p < n && CompletesBreak(lastBreak, b[p]);
            if (!pairEnd)
            {
                // The loop stops once sum reaches the width, so only the last glyph can overflow.
                // With w = 100, glyphs of 30 stop at 120 and give one back, while glyphs of 25
                // stop at exactly 100 and all stay.
                if (sum > w)
                    --p;
                if (p < n && IsBreak(b[p]))
                {
                    lastBreak = b[p];
                    b[p] = 0;
                    list.Append(b + s);
                    made = true;
                }
                else if (p == s)
                {
                    // Not even one glyph fits, so p could never advance; the lines made so far are
                    // kept.
                    g_pMainConsole->Output("string \"%s\" with width %d - unable to fit\ncallstack - %s\n", text, w,
                                           CallStackText().c_str());
                    return;
                }
                else
                {
                    p = BackToWordEnd(b, s, p, n);
                    int32_t end = p;
                    while (end > s && Text_IsWhitespace(b[end - 1]))
                        --end;
                    // The zero at end trims trailing whitespace and the one at p replaces the
                    // separator. For "one two" with glyphs of 10 and w = 50, p goes back from 5 to
                    // 3 and the next line starts at 4.
                    b[end] = 0;
                    b[p] = 0;
                    if (p != s)
                    {
                        list.Append(b + s);
                        made = true;
                    }
                }
            }
        }
        // Steps over the zeroed character. A break at the very end therefore adds no empty line
        // after it.
        if (made)
            s = p = p + 1;
        else
        {
            // The second half of a break pair is passed without making a line.
            ++s;
            ++p;
        }
    }
}
