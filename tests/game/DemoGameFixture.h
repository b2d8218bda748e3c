// The demo game started for real on a fresh data file, its first room
// entered after one unpaced frame; shut down again after each test.
#pragma once

#include "game/Module/GameCall.h"
#include "runner/Forgeloom/RunnerSettings.h"
#include "runner/Forgeloom/Startup.h"
#include "runner/Run/Run_Frame.h"
#include "runner/Run/TestHooks.h"
#include "runner/Win32/ForgeloomM/ProcessState.h"
#include "runtime/Code/MethodCall.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/Variable_Global.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/Code/ZqTSLException.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/demogame/DemoGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <vector>

// The game's font files, which the build puts beside the runner, copied
// beside a game data file in folder.
inline void DemoGameFixture_CopyFonts(const std::filesystem::path& folder)
{
    for (const char* name : {"dat1", "dat2"})
        std::filesystem::copy_file(std::filesystem::path(BM_BINARY_DIR) / name, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

class DemoGameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_RunnerSettings.gameFile = (m_dir.Path() / "data.win").string();
        ASSERT_TRUE(DemoGame_Write(g_RunnerSettings.gameFile));
        DemoGameFixture_CopyFonts(m_dir.Path());
        g_RunnerProcess.running = 0;
        ASSERT_TRUE(InitRunner());
        Runner_Startup();
        ASSERT_EQ(g_RunnerProcess.running, 1);
        TestHooks_SetUnpacedFrames(true);
        if (m_runFirstFrame)
            Run_PacedFrame();
        m_global = Variable_GlobalObject();
        ASSERT_NE(m_global, nullptr);
    }
    void TearDown() override
    {
        TestHooks_SetUnpacedFrames(false);
        Runner_Shutdown();
        Runner_FreeAll();
    }

    // Calls the global function through its method value, as code calling
    // it by name does (the method runs as the global struct it is bound to);
    // a runtime error fails the test.
    void CallInto(RValue* result, const VariableSlotRecord& function, std::vector<RValue*> args)
    {
        try {
            CallMethodValue(m_global, m_global, result, static_cast<int>(args.size()),
                            m_global->GetVarSlot(function.id), args.data());
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }

    // As CallInto with number arguments and a number result (-12345 when the
    // result is no number).
    double Call(const VariableSlotRecord& function, std::initializer_list<double> numbers)
    {
        std::vector<RValue> values;
        for (double n : numbers)
            values.push_back(GameCall_Real(n));
        std::vector<RValue*> args;
        for (RValue& v : values)
            args.push_back(&v);
        ScopedValue result;
        CallInto(&result.value, function, args);
        return RValue_GetKind(&result.value) == VALUE_REAL ? result.value.real : -12345.0;
    }

    ScopedTempDir m_dir;
    ZqObjectBase* m_global = nullptr;
    // False: SetUp ends after the start-up, before the first frame.
    bool m_runFirstFrame = true;
};
