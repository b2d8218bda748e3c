// The demo game for tests of the shell's screens: globals and variables by
// name, the one instance of an object, key presses as a player makes them,
// the texts a frame draws, and saves in a folder of the test's own.
#pragma once

#include "tests/game/DemoRoom.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A text as the screens draw it: where, what, in which colour and font.
struct DrawnText
{
    float x, y;
    std::string text;
    uint32_t colour;
    int32_t font;
};

inline std::vector<DrawnText>& DrawnTexts()
{
    static std::vector<DrawnText> texts;
    return texts;
}

inline void NoteDrawnText(const TestTextDraw& draw)
{
    DrawnTexts().push_back({draw.x, draw.y, draw.text, draw.colour, draw.font});
}

// The texts of the frames stepped, in the order drawn.
inline std::vector<DrawnText> TextsOfFrames(TestGame& game, int32_t frames = 1)
{
    DrawnTexts().clear();
    TestHooks_SetTextDrawObserver(NoteDrawnText);
    const bool stepped = game.Step(frames);
    TestHooks_SetTextDrawObserver(nullptr);
    EXPECT_TRUE(stepped);
    return DrawnTexts();
}

// The first text drawn at (x, y), or null.
inline const DrawnText* TextAt(const std::vector<DrawnText>& texts, float x, float y)
{
    for (const DrawnText& t : texts)
        if (t.x == x && t.y == y)
            return &t;
    return nullptr;
}

class ShellRoomTest : public DemoRoomTest
{
protected:
    static double Global(const char* name, int index = -1)
    {
        return TestGame::Real(TestGame::kGlobal, name, index).value_or(-12345);
    }
    static void SetGlobal(const char* name, double v, int index = -1)
    {
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, name, v, index)) << name;
    }
    static double Var(int32_t id, const char* name, int index = -1)
    {
        return TestGame::Real(id, name, index).value_or(-12345);
    }
    static CInstance* Only(const char* object)
    {
        const std::vector<int32_t> ids = TestGame::Find(object);
        EXPECT_EQ(ids.size(), 1u) << object;
        return ids.empty() ? nullptr : Instance_FindById(ids.front());
    }
    // Keys go down for a frame and up again; then one frame more.
    void Tap(std::vector<int32_t> keys)
    {
        for (int32_t key : keys)
            ASSERT_TRUE(m_game.PressKey(key));
        ASSERT_TRUE(m_game.Step());
        for (int32_t key : keys)
            ASSERT_TRUE(m_game.ReleaseKey(key));
        ASSERT_TRUE(m_game.Step());
    }
    // Frames until the room changes (at most limit); the count run.
    int32_t StepsUntilRoomChanges(int32_t limit)
    {
        const int32_t room = m_game.Room();
        for (int32_t n = 1; n <= limit; ++n) {
            if (!m_game.Step())
                return -1;
            if (m_game.Room() != room)
                return n;
        }
        return -1;
    }

    ScopedTempDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME", m_data.Path().c_str()};
};
