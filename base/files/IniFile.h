// Ini files: sections of key/value pairs in a small line-oriented text
// format with "#" and ";" comments and optional quoting. The whole file is
// held in memory; saving rebuilds the text and writes it into the save area.
//
// Sections and keys are kept in list order: the newest first. Parsing adds
// each one at the front, so the list runs opposite to the file, lookups find
// the last of equal names in the file, and saving writes the list order.
#pragma once

#include <string>
#include <vector>

struct IniEntry
{
    std::string key;
    std::string value;
};

struct IniSection
{
    std::string name;
    std::vector<IniEntry> keys; // front of the list at the back
};

class IniFile
{
public:
    // An ini for the file name: read from the save area when the file is
    // there, else from the bundle, and parsed; a missing file leaves it empty.
    explicit IniFile(const char* fileName);
    // An unnamed ini, filled by LoadFromString; never written to disk.
    IniFile() = default;

    // Parses a copy of the text.
    bool LoadFromString(const char* text);
    // Reads the file when no text is held, then parses; false when there is
    // nothing to read.
    bool Parse();

    const IniEntry* Find(const char* section, const char* key) const;
    const IniSection* FindSection(const char* section) const;
    // Sets or adds a value and marks the ini dirty. In section
    // "SYSTEM_COMMAND" nothing is stored; key "INI_FILE_FLUSH" with value
    // "NOW" saves at once.
    bool Write(const char* section, const char* key, const char* value);
    bool DeleteKey(const char* section, const char* key);
    bool DeleteSection(const char* section);
    // The file text; when dirty and named it is also written into the save
    // area and the ini is clean again.
    std::string Serialise();

    const std::vector<IniSection>& Sections() const { return m_sections; }

private:
    void SkipBlanksAndComments();
    bool ReadSectionHeader();
    // False when no pair stands at the position (end, "[" or no "=" ahead).
    bool ReadPair();
    bool AtEnd() const { return m_position >= m_text.size(); }
    char At() const { return m_text[m_position]; }
    IniSection* FindSectionMutable(const char* section);

    std::string m_fileName; // empty for an ini made from a string
    bool m_named = false;
    std::string m_text; // the raw text while parsing
    bool m_haveText = false;
    size_t m_position = 0;
    int m_line = 0;
    std::vector<IniSection> m_sections; // front of the list at the back
    bool m_dirty = false;
};
