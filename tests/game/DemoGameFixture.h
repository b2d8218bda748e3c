// A demo game data file loaded through the runner's loader with the game
// module, as the runner loads it at start-up.
#pragma once

#include "runner/scripts/Script_Binding.h"
#include "runtime/registry/Code_Function.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "tests/runner/GameDataFixture.h"
#include "tools/demogame/DemoGame.h"

#include <vector>

class DemoGameTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        Variable_Global_Release();
        Variable_BuiltIn_Init();
        GameModule_Load();
        std::vector<uint8_t> image = Image();
        ASSERT_FALSE(image.empty()) << "no data file to load";
        ASSERT_TRUE(Load(std::move(image))) << m_output;
    }
    void TearDown() override
    {
        GameDataTest::TearDown();
        Function_Clear();
    }
    // The file to load: the one the demo tool writes in memory.
    virtual std::vector<uint8_t> Image() { return DemoGame_Build(); }
};
