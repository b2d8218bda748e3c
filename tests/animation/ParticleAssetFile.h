// Reads the particle asset chunks ("PSEM", "PSYS") of a writer-made game
// data image, as the loader hands them over, with the main console (where
// damage is reported) captured.
#pragma once

#include "animation/particles/ParticleAssets.h"
#include "base/console/Console.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Reader.h"
#include "tests/support/CapturingConsole.h"
#include "tools/gamedata/GameDataParticles.h"

#include <string>
#include <vector>

class ParticleAssetFile
{
public:
    ~ParticleAssetFile() { GameData_ClearDamage(); }

    // False when a reader refuses its chunk.
    bool Load(const gamedata::GameDataWriter& writer)
    {
        GameData_ClearDamage();
        ConsoleCapture capture(g_pMainConsole);
        m_image = writer.Build();
        const GameDataImage view{m_image.data(), static_cast<uint32_t>(m_image.size())};
        ChunkCursor cursor(m_image.data(), static_cast<uint32_t>(m_image.size()));
        bool ok = true;
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk && ok; step = cursor.Next()) {
            const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
            if (cursor.Tag() == GameData_Tag("PSEM"))
                ok = ParticleEmitter_LoadAssets(chunk);
            else if (cursor.Tag() == GameData_Tag("PSYS"))
                ok = ParticleSystem_LoadAssets(chunk);
        }
        m_damage = capture.Text();
        return ok;
    }

    const std::string& Damage() const { return m_damage; }

private:
    std::vector<uint8_t> m_image;
    std::string m_damage;
};
