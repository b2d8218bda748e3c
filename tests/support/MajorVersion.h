// Declares the game data header's major version, as a loaded game would set
// it, for the life of the scope.
#pragma once

#include "base/gamedata/GameData_Header.h"

#include <cstdint>

class MajorVersion
{
public:
    explicit MajorVersion(int32_t major) : m_keepMajor(g_GameHeader.majorVersion), m_keepFormat2(g_fFormat2)
    {
        g_GameHeader.majorVersion = major;
        g_fFormat2 = major >= 2;
    }
    ~MajorVersion()
    {
        g_GameHeader.majorVersion = m_keepMajor;
        g_fFormat2 = m_keepFormat2;
    }
    MajorVersion(const MajorVersion&) = delete;
    MajorVersion& operator=(const MajorVersion&) = delete;

private:
    int32_t m_keepMajor;
    bool m_keepFormat2;
};
