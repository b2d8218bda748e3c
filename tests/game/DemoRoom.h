// A test that runs the demo game file for real: start-up, one unpaced frame
// into its first room, then calls of the game's native functions on
// instances of that room.
#pragma once

#include "game/Module/GameCall.h"
#include "runner/Forgeloom/RunnerSettings.h"
#include "runner/Forgeloom/Startup.h"
#include "runner/Run/Run_Frame.h"
#include "runner/Run/TestHooks.h"
#include "runner/Win32/ForgeloomM/ProcessState.h"
#include "runtime/Code/MethodCall.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/ValueConversion.h"
#include "runtime/Code/Variable_Global.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/Code/ZqTSLException.h"
#include "runtime/Object/CInstance.h"
#include "runtime/Object/InstanceTable.h"
#include "tests/support/ScopedTempDir.h"
#include "tools/demogame/DemoGame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

class DemoRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_RunnerSettings.gameFile = (m_dir.Path() / "data.win").string();
        ASSERT_TRUE(DemoGame_Write(g_RunnerSettings.gameFile));
        g_RunnerProcess.running = 0;
        ASSERT_TRUE(InitRunner());
        Runner_Startup();
        ASSERT_EQ(g_RunnerProcess.running, 1);
        TestHooks_SetUnpacedFrames(true);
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
    // it by name does (the method runs as the global struct it is bound to).
    double Call(const VariableSlotRecord& function, std::initializer_list<double> numbers)
    {
        std::vector<RValue> values;
        for (double n : numbers)
            values.push_back(GameCall_Real(n));
        std::vector<RValue*> args;
        for (RValue& v : values)
            args.push_back(&v);
        ScopedValue result;
        try {
            CallMethodValue(m_global, m_global, &result.value, static_cast<int>(args.size()),
                            m_global->GetVarSlot(function.id), args.data());
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
        return RValue_GetKind(&result.value) == VALUE_REAL ? result.value.real : -12345.0;
    }

    // Calls a native script function directly with self as self and other,
    // as the game's own functions call each other.
    void Run(TSLScriptFunction function, ZqObjectBase* self, std::initializer_list<const RValue*> args, RValue* result)
    {
        std::vector<RValue*> argv;
        for (const RValue* a : args)
            argv.push_back(const_cast<RValue*>(a));
        try {
            function(self, self, result, static_cast<int>(argv.size()), argv.data());
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
    }
    double RunNumber(TSLScriptFunction function, ZqObjectBase* self, std::initializer_list<double> numbers)
    {
        std::vector<RValue> values;
        for (double n : numbers)
            values.push_back(GameCall_Real(n));
        std::vector<RValue*> argv;
        for (RValue& v : values)
            argv.push_back(&v);
        ScopedValue result;
        try {
            function(self, self, &result.value, static_cast<int>(argv.size()), argv.data());
        } catch (const ZqTSLException& e) {
            ADD_FAILURE() << e.Message();
        }
        return RValue_GetKind(&result.value) == VALUE_UNDEFINED ? -12345.0 : RValue_ToReal(&result.value);
    }

    ScopedTempDir m_dir;
    ZqObjectBase* m_global = nullptr;
};
