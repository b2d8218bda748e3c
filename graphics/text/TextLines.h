// Text decoded into lines: one buffer of 32-bit code points with a 0 after
// each line, and one record per line (the paragraph layout fills the
// placement fields). A list keeps its memory between uses so that drawing
// text every frame does not allocate.
#pragma once

#include <cstdint>

class CFontVr;

struct TextLayoutLine
{
    uint32_t* text; // first code point, inside the list's buffer; ends at a 0
    float x, y;     // offset from the frame's left and top (paragraph layout)
    float wordGap;  // extra advance after each space when justified
    float width;
    uint8_t lastLine; // ends its paragraph
    int32_t wordCount;
};

struct TStringList
{
    TextLayoutLine* lines = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    uint32_t* buffer = nullptr;
    int32_t length = 0; // code points in the buffer, without the final 0
    int32_t bufferCapacity = 0;

    TStringList() = default;
    ~TStringList() { Release(); }
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    // Forgets every line and the text (memory is kept).
    void Clear() { count = length = 0; }
    void Release();
    // Decodes UTF-8 text into the buffer, 0-terminated.
    void Decode(const char* text);
    TextLayoutLine& Append(uint32_t* text);
};

// U+0000, U+0009-U+000D, U+0020, U+0085, U+1680, U+180E, U+2000-U+2006,
// U+2008-U+200D, U+2028, U+2029, U+205F and U+3000.
bool Text_IsWhitespace(uint32_t c);

// Splits text into lines at CR, LF and the two-character breaks CR LF and
// LF CR, wrapping at width pixels of the font (no wrapping when width is
// negative). A line that cannot fit stops the splitting with a message on the
// output console.
void Text_SplitLines(const char* text, int32_t width, TStringList& list, CFontVr* font);
