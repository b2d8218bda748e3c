/*
 * Parses ini text once, in the constructor, into a list of sections with their entries, and
 * answers look-ups from that list. One read position moves forward through the text, shared by the
 * header and pair readers, and a line counter shows whether a value stands on its key's line. Text
 * before the first section header is skipped.
 */
#include "runner/Option/Option_IniText.h"

#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsCommentStart(char c)
{
    return c == '#' || c == ';';
}

} // namespace

IniText::IniText(const char* text, uint32_t length) : m_text(text), m_length(length)
{
    // Steps over a UTF-8 byte order mark; the length is tested first so that a shorter text is not
    // read past its end.
    if (m_length >= 3 && std::memcmp(m_text, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
    if (!ReadSectionHeader())
        return;
    // Reads pairs until one fails, then expects a new header at that spot; the end of the text or
    // a header without "]" ends the parse and keeps what was read so far.
    while (!AtEnd()) {
        if (ReadPair())
            continue;
        if (AtEnd() || At() != '[' || !ReadSectionHeader())
            break;
    }
}

// Searches backwards so that later duplicates win. The returned pointer belongs to this object and
// must not outlive it.
const char* IniText::Find(const char* section, const char* key) const
{
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
        if (s->name != section)
            continue;
        for (auto e = s->entries.rbegin(); e != s->entries.rend(); ++e)
            if (e->key == key)
                return e->value.c_str();
        // Earlier sections of the same name are not searched: a key missing from the last one
        // counts as missing.
        return nullptr;
    }
    return nullptr;
}

void IniText::SkipBlanksAndComments()
{
    while (!AtEnd() && (IsBlank(At()) || IsCommentStart(At()))) {
        if (IsCommentStart(At())) {
            while (!AtEnd() && At() != '\r' && At() != '\n')
                ++m_pos;
            continue;
        }
        if (At() == '\n')
            ++m_line;
        ++m_pos;
    }
}

bool IniText::ReadSectionHeader()
{
    SkipBlanksAndComments();
    while (!AtEnd() && At() != '[')
        ++m_pos;
    if (AtEnd())
        return false;
    uint32_t start = ++m_pos;
    while (!AtEnd() && At() != ']')
        ++m_pos;
    if (AtEnd())
        return false;
    m_sections.push_back(Section{std::string(m_text + start, m_pos - start), {}});
    ++m_pos;
    return true;
}

bool IniText::ReadPair()
{
    SkipBlanksAndComments();
    if (AtEnd() || At() == '[')
        return false;
    uint32_t keyStart = m_pos;
    while (!AtEnd() && At() != '=')
        ++m_pos;
    if (AtEnd()) // no "=": the rest of the text holds no pair
        return false;
    uint32_t keyEnd = m_pos;
    // Trims blanks and comment signs from the key's end, so "width  =5" gives the key "width".
    while (keyEnd > keyStart && (IsBlank(m_text[keyEnd - 1]) || IsCommentStart(m_text[keyEnd - 1])))
        --keyEnd;
    ++m_pos;
    // Skipping blanks can run into the next line. For "a=" followed by "b=2", the counter has
    // changed, a gets no entry, and the position already stands at b.
    int line = m_line;
    SkipBlanksAndComments();
    if (m_line != line || AtEnd())
        return true; // the key has no value on its line: no entry
    std::string value;
    char quote = At();
    // A quoted value keeps its spaces and comment signs and ends at the same quote or at the
    // line's end. Text after the closing quote is dropped: "a;b" x gives a;b.
    if (quote == '"' || quote == '\'') {
        uint32_t start = ++m_pos;
        while (!AtEnd() && At() != quote && At() != '\r' && At() != '\n')
            ++m_pos;
        value.assign(m_text + start, m_pos - start);
        if (!AtEnd() && At() == quote)
            while (!AtEnd() && At() != '\r' && At() != '\n')
                ++m_pos;
    } else {
        uint32_t start = m_pos;
        // An unquoted value stops at a comment sign and loses its trailing spaces: 5 ; note gives
        // 5.
        while (!AtEnd() && !IsCommentStart(At()) && At() != '\r' && At() != '\n')
            ++m_pos;
        uint32_t end = m_pos;
        while (end > start && (m_text[end - 1] == ' ' || m_text[end - 1] == '\t'))
            --end;
        value.assign(m_text + start, end - start);
    }
    if (!m_sections.empty())
        m_sections.back().entries.push_back(Entry{std::string(m_text + keyStart, keyEnd - keyStart), value});
    return true;
}
