/*
 * Writes the built-in lives, health, score and caption variables by name, then checks what is
 * stored and which events follow. One object carries a handler for each of two type 7 events, and
 * those handlers bump file-level counters that SetUp zeroes last. Set and Get look the name up
 * again on each call and pass no instance.
 */
#include "runtime/code/ArrayAccess.h"
#include "runtime/registry/GameState.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include "tests/runner/EventTestWorld.h"
#include "tests/support/ValueTestSupport.h"

namespace {

int s_noMoreLives = 0;
int s_noMoreHealth = 0;

void CountNoMoreLives(ZqObjectBase*, ZqObjectBase*)
{
    ++s_noMoreLives;
}

void CountNoMoreHealth(ZqObjectBase*, ZqObjectBase*)
{
    ++s_noMoreHealth;
}

class GameStateVariables : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        Variable_BuiltIn_Init();
        const int32_t hero = AddObject();
        AddEvent(hero, 7, 6, CountNoMoreLives);
        AddEvent(hero, 7, 9, CountNoMoreHealth);
        PrepareEvents();
        AddInstance(hero);
        s_noMoreLives = 0;
        s_noMoreHealth = 0;
    }
    void TearDown() override
    {
        Variable_BuiltIn_Free();
        EventTestWorld::TearDown();
    }

    static bool Set(const char* name, const TestValue& value)
    {
        return Variable_BuiltIn_Set(nullptr, Variable_BuiltIn_Find(name), ARRAY_INDEX_WHOLE_VALUE, value.get());
    }
    static TestValue Get(const char* name)
    {
        TestValue out;
        Variable_BuiltIn_Get(nullptr, Variable_BuiltIn_Find(name), ARRAY_INDEX_WHOLE_VALUE, out.get());
        return out;
    }
};

TEST_F(GameStateVariables, LosingTheLastLifeRaisesNoMoreLivesOnce)
{
    EXPECT_EQ(Get("lives")->real, -1.0);
    Set("lives", Num(1));
    // The count is 1 after the writes 1 and 0, and stays 1 after -1: a write that starts from zero
    // raises nothing more.
    Set("lives", Num(0));
    EXPECT_EQ(s_noMoreLives, 1);
    Set("lives", Num(-1));
    EXPECT_EQ(s_noMoreLives, 1);
    EXPECT_EQ(Get("lives")->real, -1.0);
}

TEST_F(GameStateVariables, HealthFallingToZeroRaisesNoMoreHealth)
{
    Set("health", Num(10));
    Set("health", Num(0));
    EXPECT_EQ(s_noMoreHealth, 1);
    // Health is stored as given, without a clamp at zero.
    Set("health", Num(-5));
    EXPECT_EQ(s_noMoreHealth, 1);
    EXPECT_EQ(Get("health")->real, -5.0);
}

TEST_F(GameStateVariables, ScoreRoundsAndShowScoreRemembersItWasSet)
{
    // 41.6 is kept as 42. Reading show_score leaves showScoreSet at 0; writing 0.4 rounds to 0 and
    // sets it.
    Set("score", Num(41.6));
    EXPECT_EQ(Get("score")->real, 42.0);
    EXPECT_EQ(Get("show_score")->real, 1.0);
    EXPECT_EQ(g_GameState.showScoreSet, 0);
    Set("show_score", Num(0.4));
    EXPECT_EQ(Get("show_score")->real, 0.0);
    EXPECT_EQ(g_GameState.showScoreSet, 1);
}

TEST_F(GameStateVariables, CaptionsShareTheAssignedStringAndIgnoreOtherValues)
{
    EXPECT_STREQ(RValue_GetStringText(Get("caption_lives").get()), "Lives: ");
    {
        // The local value is gone before the read below, so the variable must hold the string
        // itself.
        TestValue caption = Str("Hearts: ");
        Set("caption_lives", caption);
    }
    EXPECT_STREQ(RValue_GetStringText(Get("caption_lives").get()), "Hearts: ");
    Set("caption_lives", Num(3));
    EXPECT_STREQ(RValue_GetStringText(Get("caption_lives").get()), "Hearts: ");
}

} // namespace
