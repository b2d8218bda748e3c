// The main window's creation as the start-up trace tells it.
#include "base/console/Console.h"
#include "base/window/MainWindowState.h"
#include "host/window/HostWindow.h"
#include "platform/window/MainWindow.h"

#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Creates the main window while the debug console is captured, and checks that the trace names the
// rectangle adjustment, the class registration and the window creation in that order.
TEST(WindowCreate, TracesEachStepBeforeItRuns)
{
    ASSERT_TRUE(HostVideo_Init()) << HostVideo_LastError();
    std::string trace;
    {
        // The capture ends with this block, so only output from the creation gets into the trace.
        ConsoleCapture debug(g_pDebugConsole);
        Window_Create(320, 240);
        trace = debug.Text();
    }
    ASSERT_NE(g_MainWindow.handle, nullptr) << HostVideo_LastError();
    Window_Destroy(g_MainWindow.handle);
    // Drops the destroyed window's handle, so that no later test finds it.
    g_MainWindow = MainWindowState{};
    const size_t adjust = trace.find("AdjustWindowRectEx\n");
    const size_t registerClass = trace.find("RegisterClassEx\n");
    const size_t create = trace.find("CreateWindowEx\n");
    ASSERT_NE(adjust, std::string::npos) << trace;
    ASSERT_NE(registerClass, std::string::npos) << trace;
    EXPECT_LT(adjust, registerClass) << trace;
    EXPECT_LT(registerClass, create) << trace;
}

} // namespace
