// Shared set-up of the game data loader tests: a writer-made image loaded
// through the pre-pass and the chunk walk with the debug console captured.
#pragma once

#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/gamedata/GameData_Reader.h"
#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"
#include "runner/options/Option_Main.h"
#include "runner/gamedata/Runner_Form.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/registry/Script_Main.h"
#include "tools/gamedata/GameDataSamples.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

// A test name made of a case's text: every character that is not a letter
// or digit becomes '_'.
inline std::string CaseTestName(std::string text)
{
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return text;
}

class GameDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedDebugConsole = g_pDebugConsole;
        Console_EnableDebugOutput();
        // Loading starts the collector's thread unless collection is off;
        // these tests look at tables, not at collection.
        m_savedGcEnabled = g_RunnerSettings.gcEnabled;
        g_RunnerSettings.gcEnabled = 0;
    }

    void TearDown() override
    {
        GameData_Unload();
        // Each load makes its own global object and root container; the next
        // test starts without them, and without the shared objects that the
        // root container held, as a relaunched run does.
        Variable_Global_Release();
        GC_Shutdown();
        g_RunnerSettings.gcEnabled = m_savedGcEnabled;
        Script_Free();
        Options_Reset();
        GameData_ClearDamage();
        g_fInAWindow = 0;
        g_HeaderModeValue = 3;
        g_ConsoleSettings.headerFormat2 = false;
        g_pDebugConsole = m_savedDebugConsole;
    }

    static gamedata::GameDataWriter SmallGame() { return gamedata::SampleGame(); }

    // Loads an image: pre-pass and chunk walk. Output holds the captured stdout.
    bool Load(std::vector<uint8_t> image)
    {
        m_image = std::move(image);
        ::testing::internal::CaptureStdout();
        bool ok = false;
        try {
            ok = GameData_ReadHeader(m_image.data(), static_cast<uint32_t>(m_image.size())) &&
                 GameData_ProcessChunks(m_image.data(), static_cast<uint32_t>(m_image.size()));
        } catch (const ZqTSLException&) {
            m_output = ::testing::internal::GetCapturedStdout();
            throw;
        }
        m_output = ::testing::internal::GetCapturedStdout();
        return ok;
    }

    static uint32_t Count(const std::string& text, const std::string& what)
    {
        uint32_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    tagIConsole* m_savedDebugConsole = nullptr;
    uint8_t m_savedGcEnabled = 1;
    std::vector<uint8_t> m_image;
    std::string m_output;
};
