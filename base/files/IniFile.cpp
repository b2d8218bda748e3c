/*
 * Parses ini text into sections of key/value entries, looks them up and edits them in memory, and
 * turns them back into text. Parse moves one shared position through the text: ReadSectionHeader
 * appends a section, and ReadPair appends entries to the section added last. New elements go to
 * the back of each vector and searches start there, so the latest of equal names wins. Edits
 * change memory and set the dirty flag; the save file changes when Serialise runs.
 */
#include "base/files/IniFile.h"

#include "base/files/LoadSave_ReadFile.h"
#include "base/files/LoadSave_WriteSaveFile.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

namespace
{
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsCommentStart(char c) { return c == '#' || c == ';'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Searches from the back, where the newest element stands. The result points into the vector, so
// it holds only until elements are added or erased.
template <typename List, typename Match>
auto FirstInList(List& list, Match match) -> decltype(&list.back())
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (match(*it))
            return &*it;
    return nullptr;
}
} // namespace

IniFile::IniFile(const char* fileName) : m_fileName(fileName != nullptr ? fileName : ""), m_named(true)
{
    Parse();
}

bool IniFile::LoadFromString(const char* text)
{
    m_text = text != nullptr ? text : "";
    m_haveText = true;
    return Parse();
}

bool IniFile::Parse()
{
    if (!m_haveText)
    {
        const char* name = m_fileName.c_str();
        int32_t size = 0;
        uint8_t* data = LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, &size)
                                                      : LoadSave_ReadBundleFile(name, &size);
        if (data == nullptr)
            return false;
        m_text.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        MemoryManager::Free(data);
    }
    m_position = m_text.size() >= 3 && std::memcmp(m_text.data(), "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    m_line = 0;
    // A pair needs a section to go into, so nothing is stored before the first header. ReadPair
    // returns false at a '[', which makes the loop try the next header; a header without its ']'
    // ends the parse.
    if (ReadSectionHeader())
        while (!AtEnd())
            if (!ReadPair() && (AtEnd() || At() != '[' || !ReadSectionHeader()))
                break;
    m_text.clear();
    m_text.shrink_to_fit();
    m_haveText = false;
    return true;
}

// Line feeds passed here are counted in m_line, which ReadPair compares to tell whether a value
// stands on its key's own line.
void IniFile::SkipBlanksAndComments()
{
    while (!AtEnd() && (IsBlank(At()) || IsCommentStart(At())))
    {
        if (IsCommentStart(At()))
        {
            // Up to the line end, which the blank rule then consumes.
            while (!AtEnd() && !IsLineEnd(At()))
                ++m_position;
            continue;
        }
        if (At() == '\n')
            ++m_line;
        ++m_position;
    }
}

bool IniFile::ReadSectionHeader()
{
    SkipBlanksAndComments();
    while (!AtEnd() && At() != '[')
        ++m_position;
    if (AtEnd())
        return false;
    const size_t start = ++m_position;
    while (!AtEnd() && At() != ']')
        ++m_position;
    if (AtEnd())
        return false;
    m_sections.push_back(IniSection{m_text.substr(start, m_position - start), {}});
    ++m_position;
    return true;
}

bool IniFile::ReadPair()
{
    SkipBlanksAndComments();
    if (AtEnd() || At() == '[')
        return false;
    const size_t keyStart = m_position;
    const size_t equals = m_text.find('=', m_position);
    if (equals == std::string::npos)
    {
        m_position = m_text.size();
        return false;
    }
    size_t keyEnd = equals;
    // Blanks and comment signs just before the '=' are cut from the key: "speed ; = 5" gives
    // "speed".
    while (keyEnd > keyStart && (IsBlank(m_text[keyEnd - 1]) || IsCommentStart(m_text[keyEnd - 1])))
        --keyEnd;
    m_position = equals + 1;
    // Noted before the skip, which may run on into later lines. With "a=" on one line and "b=2" on
    // the next, the count rises by one, a gets no entry, and the position already stands at b for
    // the next call.
    const int line = m_line;
    SkipBlanksAndComments();
    // Nothing on the key's own line: the pair makes no entry.
    if (m_line != line || AtEnd())
        return true;
    std::string value;
    const char quote = At();
    // A quoted value keeps its blanks, '#' and ';' and ends at the same quote sign or at the line
    // end; text after the closing quote is skipped. "x = 'a;b' c" gives "a;b".
    if (quote == '"' || quote == '\'')
    {
        const size_t start = ++m_position;
        while (!AtEnd() && At() != quote && !IsLineEnd(At()))
            ++m_position;
        value = m_text.substr(start, m_position - start);
        if (!AtEnd() && At() == quote)
            while (!AtEnd() && !IsLineEnd(At()))
                ++m_position;
    }
    else
    {
        const size_t start = m_position;
        while (!AtEnd() && !IsCommentStart(At()) && !IsLineEnd(At()))
            ++m_position;
        size_t end = m_position;
        // The value stopped at a comment sign or line end, so "x = a b ; c" still has a trailing
        // space to cut, leaving "a b".
        while (end > start && (m_text[end - 1] == ' ' || m_text[end - 1] == '\t'))
            --end;
        value = m_text.substr(start, end - start);
    }
    m_sections.back().keys.push_back(IniEntry{m_text.substr(keyStart, keyEnd - keyStart), std::move(value)});
    return true;
}

const IniSection* IniFile::FindSection(const char* section) const
{
    if (section == nullptr)
        return nullptr;
    return FirstInList(m_sections, [section](const IniSection& s) { return s.name == section; });
}

IniSection* IniFile::FindSectionMutable(const char* section)
{
    return const_cast<IniSection*>(FindSection(section));
}

const IniEntry* IniFile::Find(const char* section, const char* key) const
{
    const IniSection* s = FindSection(section);
    if (s == nullptr || key == nullptr)
        return nullptr;
    return FirstInList(s->keys, [key](const IniEntry& e) { return e.key == key; });
}

bool IniFile::Write(const char* section, const char* key, const char* value)
{
    // Set before the command test, so a flush writes a named ini even when nothing changed since
    // the last save.
    m_dirty = true;
    if (section != nullptr && std::strcmp(section, "SYSTEM_COMMAND") == 0)
    {
        if (key != nullptr && value != nullptr && std::strcmp(key, "INI_FILE_FLUSH") == 0 &&
            std::strcmp(value, "NOW") == 0)
            Serialise();
        return true;
    }
    if (section == nullptr || key == nullptr)
        return false;
    auto* entry = const_cast<IniEntry*>(Find(section, key));
    if (entry == nullptr)
    {
        IniSection* s = FindSectionMutable(section);
        if (s == nullptr)
        {
            m_sections.push_back(IniSection{section, {}});
            s = &m_sections.back();
        }
        s->keys.push_back(IniEntry{key, {}});
        // Taken only after the push, which may move the vector's elements.
        entry = &s->keys.back();
    }
    entry->value = value != nullptr ? value : "";
    return true;
}

bool IniFile::DeleteKey(const char* section, const char* key)
{
    IniSection* s = FindSectionMutable(section);
    const IniEntry* entry = Find(section, key);
    if (s == nullptr || entry == nullptr)
        return false;
    // Find returned a pointer into this same vector, so the distance from its start is the index
    // to erase. An older duplicate of the key is found from then on.
    s->keys.erase(s->keys.begin() + (entry - s->keys.data()));
    m_dirty = true;
    return true;
}

bool IniFile::DeleteSection(const char* section)
{
    const IniSection* s = FindSection(section);
    if (s == nullptr)
        return false;
    m_sections.erase(m_sections.begin() + (s - m_sections.data()));
    m_dirty = true;
    return true;
}

std::string IniFile::Serialise()
{
    size_t length = 0;
    for (const IniSection& s : m_sections)
    {
        // Four characters for the brackets, CR and LF; a pair adds five for '=', two quotes, CR
        // and LF. Key "a" with value "12" takes 8.
        length += s.name.size() + 4;
        for (const IniEntry& e : s.keys)
            length += e.key.size() + e.value.size() + 5;
    }
    std::string text;
    text.reserve(length);
    // Back to front puts the newest first: sections parsed as A, B are written as B, A.
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s)
    {
        text.append("[").append(s->name).append("]\r\n");
        for (auto e = s->keys.rbegin(); e != s->keys.rend(); ++e)
            text.append(e->key).append("=\"").append(e->value).append("\"\r\n");
    }
    if (m_dirty && m_named)
    {
        LoadSave_WriteSaveFileOrWarn(m_fileName.c_str(), text.data(), static_cast<int32_t>(text.size()));
        m_dirty = false;
    }
    return text;
}
