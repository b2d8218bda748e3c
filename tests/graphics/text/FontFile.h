// Reads the font chunk of a writer-made game data image into the font table
// for the bytecode version the test picks, as a game of the header's major
// version 2 (which picks the default font); the table, the versions and the
// text state are put back when the scope ends.
#pragma once

#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "base/gamedata/GameData_Reader.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontTable.h"
#include "graphics/text/TextState.h"
#include "tests/support/MajorVersion.h"
#include "tools/gamedata/GameDataFonts.h"

#include <string>
#include <vector>

class FontFile
{
public:
    explicit FontFile(uint8_t version = 17) : m_keepVersion(g_GameHeader.version)
    {
        g_GameHeader.version = version;
        Font_Init();
    }
    ~FontFile()
    {
        Text_Shutdown();
        Font_Shutdown();
        GameData_ClearDamage();
        g_GameHeader.version = m_keepVersion;
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // Reads the image's FONT chunk; false when the reader refuses it.
    bool Load(const gamedata::GameDataWriter& writer)
    {
        image = writer.Build();
        return LoadImage();
    }

    bool LoadImage()
    {
        const GameDataImage view{image.data(), static_cast<uint32_t>(image.size())};
        ChunkCursor cursor(image.data(), static_cast<uint32_t>(image.size()));
        bool ok = true;
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next())
            if (cursor.Tag() == GameData_Tag("FONT"))
                ok = Font_LoadChunk(ChunkReader(view, cursor.Tag(), cursor.Data(), cursor.Length())) && ok;
        return ok;
    }

    std::vector<uint8_t> image;

private:
    MajorVersion m_major{2};
    uint8_t m_keepVersion;
};

// Code points of ASCII text, 0-terminated.
inline std::vector<uint32_t> Codes(const std::string& text)
{
    std::vector<uint32_t> codes(text.begin(), text.end());
    codes.push_back(0);
    return codes;
}

inline std::string Narrow(const uint32_t* codes)
{
    std::string text;
    for (; *codes != 0; ++codes)
        text += static_cast<char>(*codes);
    return text;
}

// A font of the lower-case letters (advance 10, image 8 x 10), the space
// (advance 5) and U+25AF (advance 8); line height 10.
inline gamedata::FontDesc LetterFont(const char* name = "fnt_letters")
{
    gamedata::FontDesc f;
    f.name = name;
    f.faceName = "Letters";
    for (uint16_t c = 'a'; c <= 'z'; ++c)
        f.glyphs.push_back({c, static_cast<int16_t>((c - 'a') * 10 + 1), 1, 8, 10, 10, 1, {}});
    f.glyphs.push_back({' ', 0, 0, 0, 0, 5, 0, {}});
    f.glyphs.push_back({0x25AF, 1, 12, 6, 10, 8, 1, {}});
    return f;
}
