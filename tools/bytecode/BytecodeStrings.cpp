/*
 * Keeps each distinct text once and rebuilds the whole table when a new one comes. g_Strings
 * points into this object's vectors, so addresses taken from it may not outlast the next new text.
 */
#include "tools/bytecode/BytecodeStrings.h"

#include "runtime/registry/GameData_Strings.h"

#include <cstring>

BytecodeStrings::~BytecodeStrings()
{
    // Withdraws the table only if it is still this object's.
    if (g_Strings.image == m_image.data())
        g_Strings = {};
}

uint32_t BytecodeStrings::Intern(std::string_view text)
{
    for (uint32_t i = 0; i < m_texts.size(); ++i)
        if (m_texts[i] == text)
            return i;
    m_texts.emplace_back(text);
    Publish();
    return static_cast<uint32_t>(m_texts.size() - 1);
}

// The table's layout: u32 offsets, each at a u32 length, the text and a zero.
void BytecodeStrings::Publish()
{
    m_image.clear();
    m_offsets.clear();
    for (const std::string& text : m_texts)
    {
        // With "ab" and "c" the offsets are 0 and 4 + 2 + 1 = 7.
        const auto at = static_cast<uint32_t>(m_image.size());
        m_offsets.resize(m_offsets.size() + 4);
        std::memcpy(&m_offsets[m_offsets.size() - 4], &at, 4);
        const auto length = static_cast<uint32_t>(text.size());
        m_image.resize(at + 4 + length + 1);
        std::memcpy(&m_image[at], &length, 4);
        std::memcpy(&m_image[at + 4], text.c_str(), length + 1);
    }
    // Set after the loop, since resizing can move the buffers.
    g_Strings.count = static_cast<uint32_t>(m_texts.size());
    g_Strings.offsets = m_offsets.data();
    g_Strings.image = m_image.data();
}
