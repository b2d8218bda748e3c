/*
 * Defines the one global record of the loaded game file.
 */
#include "base/gamedata/GameData_File.h"

GameDataFile g_GameData;
