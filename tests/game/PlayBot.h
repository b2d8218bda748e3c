// A player of the demo game on the keyboard, for scripted play-throughs:
// each frame it reads where its hero, the enemies and the camera are and
// holds the keys for the next frame as a player would: it walks to the
// nearest enemy (the boss first), lines up on its depth line and punches,
// uses its skill when enemies crowd it and its power when the gauge is
// full, and walks on to the right when nobody is left to fight. It only
// reads the game's state; everything it does goes through the keys.
#pragma once

#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "runner/Run/TestGame.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The default keys of a player: up, down, left, right, punch, jump, skill,
// power.
struct PlayerKeys
{
    int32_t up, down, left, right, punch, jump, skill, power;
};

constexpr PlayerKeys kPlayer1Keys = {'W', 'S', 'A', 'D', 'J', 'K', 'L', 'I'};
constexpr PlayerKeys kPlayer2Keys = {HostVk::Up,          HostVk::Down,        HostVk::Left,        HostVk::Right,
                                     HostVk::Numpad0 + 1, HostVk::Numpad0 + 2, HostVk::Numpad0 + 3, HostVk::Numpad0 + 5};

// What the bot sees of a character.
struct BotBody
{
    double x = 0, by = 0, facing = 1, hp = 0;
    std::string anim;
};

class PlayBot
{
public:
    // camera: the view's left edge in the room; scrollEnd: how far right
    // it may go now.
    PlayBot(TestGame& game, int32_t n, const PlayerKeys& keys, std::function<double()> camera,
            std::function<double()> scrollEnd)
        : m_game(game), m_n(n), m_keys(keys), m_camera(std::move(camera)), m_scrollEnd(std::move(scrollEnd))
    {
    }

    // Holds the keys for the next frame; false when a key could not be sent.
    bool Act()
    {
        ++m_ticks;
        // A room start lets go of the keys held: they go down again.
        if (m_game.Room() != m_room) {
            m_room = m_game.Room();
            for (auto& [key, held] : m_held)
                if (held) {
                    m_ok = m_game.ReleaseKey(key) && m_ok;
                    held = false;
                }
        }
        const std::optional<BotBody> hero = Hero();
        if (!hero) {
            Release();
            return m_ok;
        }
        const double camera = m_camera();
        const std::optional<BotBody> target = NearestEnemy(*hero, camera);
        int32_t xd = 0, yd = 0;
        bool punch = false, skill = false, power = false;
        if (!target) {
            // On to the right while the camera may follow; on a held screen,
            // to the middle to wait for the next enemies.
            if (m_scrollEnd() > camera)
                xd = 1;
            else if (std::fabs(hero->x - (camera + kWaitX)) > kSlack * 4)
                xd = hero->x < camera + kWaitX ? 1 : -1;
        } else {
            const double ex = target->x - hero->x, ey = target->by - hero->by;
            const bool lined = std::fabs(ey) <= kDepthReach;
            const bool close = std::fabs(ex) <= kPunchReach && std::fabs(ex) >= kTooClose;
            const int32_t toward = ex >= 0 ? 1 : -1;
            if (lined && close) {
                if (hero->facing * toward < 0)
                    xd = toward; // turn first
                else
                    punch = m_ticks % kPunchRelease != 0;
            } else {
                // A place on the hero's side of the enemy, at punching range.
                const double side = ex >= 0 ? -1 : 1;
                const double dx = target->x + side * kStandOff - hero->x;
                if (std::fabs(dx) > kSlack)
                    xd = dx > 0 ? 1 : -1;
                if (!lined || std::fabs(ey) > 1)
                    yd = ey > 0 ? 1 : (ey < 0 ? -1 : 0);
            }
            const double mp = Global("mp"), sp = Global("sp");
            skill = Crowd(*hero) >= 2 && mp >= kSkillCost && m_ticks % kPressEvery == 0;
            power = sp >= kFullGauge && std::fabs(ex) < kPowerReach && m_ticks % kPressEvery == kPressEvery / 2;
        }
        Hold(m_keys.left, xd < 0);
        Hold(m_keys.right, xd > 0);
        Hold(m_keys.up, yd < 0);
        Hold(m_keys.down, yd > 0);
        Hold(m_keys.punch, punch);
        Hold(m_keys.skill, skill);
        Hold(m_keys.power, power);
        return m_ok;
    }

    // Lets go of every key.
    void Release()
    {
        for (int32_t key : {m_keys.up, m_keys.down, m_keys.left, m_keys.right, m_keys.punch, m_keys.jump, m_keys.skill,
                            m_keys.power})
            Hold(key, false);
    }

private:
    static constexpr double kDepthReach = 3;  // lined up on the depth line
    static constexpr double kPunchReach = 30; // a jab lands within this
    static constexpr double kTooClose = 6;    // too close to face the enemy
    static constexpr double kStandOff = 20;   // where to stand when walking up
    static constexpr double kSlack = 3;
    static constexpr double kWaitX = 200; // where to wait on a held screen
    static constexpr double kSkillCost = 25; // power points enough for any hero's special
    static constexpr double kFullGauge = 60;
    static constexpr double kPowerReach = 80;
    static constexpr double kCrowdX = 50, kCrowdDepth = 12; // a skill's reach
    static constexpr int32_t kPressEvery = 30; // frames between skill or power presses
    static constexpr double kUnhittable = 200; // added to the distance of one that cannot be hit
    static constexpr double kBossHp = 125; // more hit points than any other enemy of the round
    static constexpr double kBossFirst = 150;
    static constexpr int32_t kPunchRelease = 12; // the punch key goes up once in so many frames

    std::optional<BotBody> Hero() const
    {
        for (int32_t id : TestGame::Find(OBJ_o_player))
            if (TestGame::Real(id, "n").value_or(-1) == m_n)
                return Body(id);
        return std::nullopt;
    }

    static BotBody Body(int32_t id)
    {
        BotBody b;
        b.x = TestGame::Real(id, "x").value_or(0);
        b.by = TestGame::Real(id, "by").value_or(0);
        b.facing = TestGame::Real(id, "image_xscale").value_or(1);
        b.hp = TestGame::Real(id, "hp").value_or(0);
        b.anim = TestGame::Text(id, "anim").value_or("");
        return b;
    }

    double Global(const char* name) const
    {
        return TestGame::Real(TestGame::kGlobal, name, m_n).value_or(0);
    }

    // Enemies worth walking to: alive, shown or asleep in the view, nearest
    // by a distance that weighs the depth line twice.
    static std::optional<BotBody> NearestEnemy(const BotBody& hero, double camera)
    {
        std::optional<BotBody> best;
        double bestDistance = std::numeric_limits<double>::max();
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp <= 0 || e.anim == "die" || e.anim == "wait")
                continue;
            if (!TestGame::Real(id, "visible").value_or(0))
                continue;
            if (e.x < camera - 8 || e.x > camera + 328)
                continue;
            // One that cannot be hit now (down, rising, asleep) counts as
            // further away, a boss as nearer: his fall ends the fight.
            const double d = std::fabs(e.x - hero.x) + 2 * std::fabs(e.by - hero.by) +
                             (TestGame::Real(id, "miss").value_or(0) ? kUnhittable : 0) -
                             (TestGame::Real(id, "maxhp").value_or(0) > kBossHp ? kBossFirst : 0);
            if (d < bestDistance) {
                bestDistance = d;
                best = e;
            }
        }
        return best;
    }

    // Fighting enemies within reach of a skill.
    static int32_t Crowd(const BotBody& hero)
    {
        int32_t n = 0;
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp > 0 && std::fabs(e.x - hero.x) < kCrowdX && std::fabs(e.by - hero.by) < kCrowdDepth)
                ++n;
        }
        return n;
    }

    void Hold(int32_t key, bool down)
    {
        bool& held = m_held[key];
        if (held == down)
            return;
        held = down;
        m_ok = (down ? m_game.PressKey(key) : m_game.ReleaseKey(key)) && m_ok;
    }

    TestGame& m_game;
    int32_t m_n;
    PlayerKeys m_keys;
    std::function<double()> m_camera;
    std::function<double()> m_scrollEnd;
    std::map<int32_t, bool> m_held;
    int64_t m_ticks = 0;
    int32_t m_room = -1;
    bool m_ok = true;
};
