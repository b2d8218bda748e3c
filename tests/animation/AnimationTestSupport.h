// Loading the sequence, curve and timeline chunks of a written game data
// image the way the loader hands them over, with the console captured and
// the tables emptied before and after.
#pragma once

#include "animation/curves/AnimCurve_Load.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/timelines/TimeLine_Load.h"
#include "animation/timelines/TimeLine_Table.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Reader.h"
#include "tests/support/CapturingConsole.h"
#include "tools/gamedata/GameDataSequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class AnimationChunksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sequence_FreeAll();
        TimeLine_Init();
        GameData_ClearDamage();
    }

    void TearDown() override
    {
        Sequence_FreeAll();
        TimeLine_Init();
        GameData_ClearDamage();
    }

    // Reads the ACRV, SEQN and TMLN chunks in file order; false when a
    // reader refused its chunk. The image stays alive for the test.
    bool Load(const gamedata::GameDataWriter& w)
    {
        m_image = w.Build();
        return LoadImage();
    }

    bool LoadImage()
    {
        ConsoleCapture capture(g_pMainConsole);
        const GameDataImage view{m_image.data(), static_cast<uint32_t>(m_image.size())};
        bool ok = true;
        ChunkCursor cursor(m_image.data(), static_cast<uint32_t>(m_image.size()));
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk && ok; step = cursor.Next())
        {
            const ChunkReader chunk(view, cursor.Tag(), cursor.Data(), cursor.Length());
            if (cursor.Tag() == GameData_Tag("ACRV"))
                ok = AnimCurve_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("SEQN"))
                ok = Sequence_LoadChunk(chunk);
            else if (cursor.Tag() == GameData_Tag("TMLN"))
                ok = TimeLine_LoadChunk(chunk);
        }
        m_output = capture.Text();
        return ok && !GameData_IsDamaged();
    }

    std::vector<uint8_t> m_image;
    std::string m_output;
};
