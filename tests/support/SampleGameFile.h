// A small game file that loads, for tests that start the runner on a game.
#pragma once

#include "tests/support/ScopedTempDir.h"
#include "tools/gamedata/GameDataSamples.h"

#include <gtest/gtest.h>

#include <string>

// Writes the sample game as "game.win" into the folder; returns its path.
inline std::string WriteSampleGame(const ScopedTempDir& dir)
{
    const std::string path = dir / "game.win";
    EXPECT_TRUE(gamedata::SampleGame().WriteFile(path));
    return path;
}
