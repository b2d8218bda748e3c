// A writer-made game whose object events run native functions from a code
// table, with its first room started; teardown frees the rooms, objects,
// code and builtins that it made.
#pragma once

#include "runtime/code/CodeTable.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Run_NewRoom.h"
#include "tests/runner/GameDataFixture.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_LoadChunks.h"

class WriterRoomTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        g_NewRoom = ROOM_CHANGE_NONE;
    }

    void TearDown() override
    {
        Room_FreeAll();
        ObjectLists_Free();
        Background_FreeAll();
        Object_FreeAll();
        Code_FreeAll();
        Function_Clear();
        g_pGameModule = nullptr;
        g_NewRoom = ROOM_CHANGE_NONE;
        GameDataTest::TearDown();
    }

    // A header for one room (index 0) with instance ids up to 100010, and
    // the string table.
    static gamedata::GameDataWriter OneRoomGame()
    {
        gamedata::GameDataWriter w;
        gamedata::HeaderDesc h;
        h.roomOrder = {0};
        h.lastInstanceId = 100010;
        gamedata::WriteHeader(w, h);
        w.AddStringTable();
        return w;
    }

    // Event code index i runs table[i].
    void UseCode(CodeTableEntry* table, int32_t count)
    {
        m_module.codeTable = table;
        m_module.codeCount = count;
        g_pGameModule = &m_module;
    }

    void LoadAndStartFirstRoom(const gamedata::GameDataWriter& w)
    {
        ASSERT_TRUE(Load(w.Build())) << m_output;
        Room_StartRoom(0, true);
    }

    GameModuleDescriptor m_module;
};
