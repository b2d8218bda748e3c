// Read-only view of ini text, with the options file's parse rules: sections
// in brackets, key=value pairs, "#" and ";" comments, optional quotes. A
// look-up takes the last section of a name and, in it, the last key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IniText
{
public:
    IniText(const char* text, uint32_t length);
    // The value, or null when the section or the key is missing.
    const char* Find(const char* section, const char* key) const;

private:
    struct Entry
    {
        std::string key;
        std::string value;
    };
    struct Section
    {
        std::string name;
        std::vector<Entry> entries;
    };

    void SkipBlanksAndComments();
    bool ReadSectionHeader();
    bool ReadPair();
    bool AtEnd() const { return m_pos >= m_length; }
    char At() const { return m_text[m_pos]; }

    const char* m_text;
    uint32_t m_length;
    uint32_t m_pos = 0;
    int m_line = 0;
    std::vector<Section> m_sections;
};
