// The save area one test runs with: the one a game of the given project name
// has, or none (a null name, as before any game is loaded). A game loaded by
// an earlier test in the same process leaves its save area cached; the
// cache is forgotten on entry and again on exit.
#pragma once

#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"

class ScopedSaveArea
{
public:
    explicit ScopedSaveArea(const char* projectName) : m_savedProject(g_GameHeader.projectName)
    {
        g_GameHeader.projectName = projectName;
        SaveArea_Reset();
    }
    ~ScopedSaveArea()
    {
        g_GameHeader.projectName = m_savedProject;
        SaveArea_Reset();
    }
    ScopedSaveArea(const ScopedSaveArea&) = delete;
    ScopedSaveArea& operator=(const ScopedSaveArea&) = delete;

private:
    const char* m_savedProject;
};
