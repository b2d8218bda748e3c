// The demo game's busy fight, run through the runner's own start-up and
// frames in this process: Tarren alone through the title and the character
// select into the first stage room, with a crowd of enemies made around him
// (kept at BusyFight::kEnemies, and the hero's health kept full, so that the
// fight stays busy).
#pragma once

#include "game/Module/GameAssets.h"
#include "game/Module/GameCode_FillDescriptor.h"
#include "host/window/HostKeys.h"
#include "runner/run/TestGame.h"
#include "runner/scripts/Script_Binding.h"
#include "tools/demogame/DemoGame.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

inline double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

class BusyFight
{
public:
    static constexpr int kEnemies = 20;
    static constexpr double kFullHp = 125;
    // The enemies of the first stages, spread over the crowd.
    static constexpr int32_t kCrowd[] = {OBJ_o_enemy00a, OBJ_o_enemy01a, OBJ_o_enemy02a, OBJ_o_enemy03a};

    bool Open(std::string& why)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bmfight-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return Fail(why, "cannot make a temporary folder");
        m_folder = pattern;
        const std::string file = (m_folder / "data.win").string();
        if (!DemoGame_Write(file))
            return Fail(why, "cannot write the demo game's data file");
        std::error_code ignored;
        for (const char* name : {"dat1", "dat2"})
            std::filesystem::copy_file(std::filesystem::path(BM_BINARY_DIR) / name, m_folder / name,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        Script_SetGameDescriptor(GameCode_FillDescriptor);
        if (!m_game.Start(file, 0))
            return Fail(why, "the runner did not start the demo game: " + m_game.StopReason());
        // The boot logo, the title's prompt and menu, the story, the
        // character select and the between-stage screen.
        m_game.DiscardPixels(true);
        if (!UntilRoom(ROOM_r_title, 400) || !m_game.Step(45) || !Tap(HostVk::Return) || !m_game.Step(45) ||
            !Tap(HostVk::Return) || !Tap(HostVk::Return) || !UntilRoom(ROOM_r_select, 120) || !m_game.Step(5) ||
            !Tap(HostVk::Return) || !UntilRoom(ROOM_r_stage0a, 400))
            return Fail(why, "the run did not reach the first stage room: " + m_game.StopReason());
        m_game.DiscardPixels(false);
        return KeepBusy() && m_game.Step(60) ? true : Fail(why, "the fight ended: " + m_game.StopReason());
    }

    // Tops the crowd up around the hero and fills his health.
    bool KeepBusy()
    {
        const std::vector<int32_t> heroes = TestGame::Find(OBJ_o_player);
        if (heroes.empty())
            return false;
        const double x = TestGame::Real(heroes.front(), "x").value_or(480);
        const double y = TestGame::Real(heroes.front(), "y").value_or(500);
        TestGame::Set(TestGame::kGlobal, "hp", kFullHp, 0);
        for (size_t n = TestGame::Find(OBJ_o_enemy).size(); n < kEnemies; ++n) {
            const double dx = static_cast<double>(n % 5) * 60.0 - 120.0, dy = static_cast<double>(n / 5) * 12.0 - 24.0;
            TestGame::Create(kCrowd[n % std::size(kCrowd)], x + dx + (dx >= 0 ? 80.0 : -80.0), y + dy);
        }
        return true;
    }

    bool Step() { return m_game.Step(); }
    int32_t Enemies() const { return static_cast<int32_t>(TestGame::Find(OBJ_o_enemy).size()); }

    ~BusyFight()
    {
        m_game.Stop();
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }

private:
    static bool Fail(std::string& why, const std::string& what)
    {
        why = what;
        return false;
    }
    bool Tap(int32_t key) { return m_game.PressKey(key) && m_game.Step() && m_game.ReleaseKey(key) && m_game.Step(); }
    bool UntilRoom(int32_t room, int32_t limit)
    {
        for (int32_t n = 0; n < limit && m_game.Room() != room; ++n)
            if (!m_game.Step())
                return false;
        return m_game.Room() == room;
    }

    std::filesystem::path m_folder;
    TestGame m_game;
};
