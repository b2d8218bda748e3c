// A string table for assembled code run outside a game data file: string
// operands are interned here and published as the runtime's string table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BytecodeStrings
{
public:
    ~BytecodeStrings();
    // The index of the text, added (and the table published) when new.
    uint32_t Intern(std::string_view text);

private:
    void Publish();

    std::vector<std::string> m_texts;
    std::vector<uint8_t> m_image;
    std::vector<uint8_t> m_offsets;
};
