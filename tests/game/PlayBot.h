// A player of the demo game on the keyboard, for scripted play-throughs:
// each frame it reads where its hero, the enemies, the pickups, the
// projectiles and the camera are and holds the keys for the next frame as a
// player would: it walks to the nearest enemy (the boss first), lines up on
// its depth line and punches (Tarren casts his fireball at one lined up
// far ahead while nobody is near); now and then it walks into the enemy to grab
// and throw it, or jumps at one a little too far away and kicks in the air;
// it uses its skill when enemies crowd it and its power when the gauge is
// full; it walks up beside an enemy's depth line and lines up only when
// close (on its line an enemy throws, springs or jumps at a hero coming),
// jumps at no enemy that meets a jump with a blow, steps off the depth
// line of a projectile or a rushing enemy coming at it and makes room from
// a guard that a grabbing run follows, picks up
// its own weapon, food when hurt and, when low, keeps away from the
// enemies; and it walks on to the right when nobody is left to fight. It
// only reads the game's state; everything it does goes through the keys.
#pragma once

#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "runner/run/TestGame.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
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
    bool boss = false;
    bool miss = false; // hits pass through it now
    int32_t id = -1;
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
        Keys keys;
        const double camera = m_camera();
        if (hero->anim == "catch") {
            Throw(*hero, keys);
        } else {
            m_holdSince = -1;
            if (!Forestall(*hero, keys) && !Dodge(*hero, keys) && !Collect(*hero, camera, keys) &&
                !Tactics(*hero, camera, keys))
                Fight(*hero, camera, keys);
        }
        Press(m_keys.left, keys.xd < 0);
        Press(m_keys.right, keys.xd > 0);
        Press(m_keys.up, keys.yd < 0);
        Press(m_keys.down, keys.yd > 0);
        Press(m_keys.punch, keys.punch);
        Press(m_keys.jump, keys.jump);
        Press(m_keys.skill, keys.skill);
        Press(m_keys.power, keys.power);
        return m_ok;
    }

    virtual ~PlayBot() = default;

    // Lets go of every key.
    void Release()
    {
        for (int32_t key : {m_keys.up, m_keys.down, m_keys.left, m_keys.right, m_keys.punch, m_keys.jump, m_keys.skill,
                            m_keys.power})
            Press(key, false);
    }

protected:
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
    static constexpr double kBossHp = 125; // more hit points than any other enemy
    static constexpr double kBossFirst = 150;
    static constexpr int32_t kPunchRelease = 12; // the punch key goes up once in so many frames
    // A grab: every so many frames of a fight the bot walks into its enemy
    // for a while instead of punching; held, it knees it and then throws.
    static constexpr int32_t kGrabEvery = 600, kGrabFor = 90;
    static constexpr double kGrabReach = 6;
    static constexpr int32_t kKneesBeforeThrow = 40;
    // A jump kick at an enemy lined up a little beyond a jab.
    static constexpr double kJumpFrom = 45, kJumpTo = 70;
    static constexpr int32_t kJumpEvery = 240;
    // A projectile on the hero's depth line, coming at it within this.
    static constexpr double kDodgeX = 90, kDodgeDepth = 10, kDodgeStep = 18, kDodgeFrames = 18;
    static constexpr double kVolleyDepth = 16;
    // An enemy this fast on x rushes; its hitbox reaches a little beyond
    // the depth reach of a blow (6).
    static constexpr double kRushSpeed = 2, kRushX = 140, kRushDepth = 10;
    static constexpr double kRunRoom = 60; // from a family-08 guard, before its run
    // Low health, in the hit points of a full bar (125).
    static constexpr double kLowHp = 40;
    static constexpr double kHungryHp = 90; // food in view is worth the walk below this
    static constexpr double kKeepAway = 90; // how far a low hero keeps from enemies
    static constexpr int32_t kRetreatEvery = 400, kRetreatFor = 200; // frames it may keep away in so many
    static constexpr double kPickupDepth = 2; // the hero's foot inside a pickup's mask
    static constexpr double kPickupHeight = 16;   // the depth lines a pickup's mask covers above its y
    static constexpr int32_t kPickupTries = 1200; // frames the bot goes for one pickup before it gives it up

    // The keys wanted for the next frame.
    struct Keys
    {
        int32_t xd = 0, yd = 0;
        bool punch = false, jump = false, skill = false, power = false;
    };

    // A mode's own way of fighting, tried before the common one; true when
    // it chose the keys.
    virtual bool Tactics(const BotBody& /*hero*/, double /*camera*/, Keys& /*keys*/) { return false; }
    // A mode's answer to what the enemies do, tried before the dodges and
    // the pickups; true when it chose the keys.
    virtual bool Forestall(const BotBody& /*hero*/, Keys& /*keys*/) { return false; }
    // Tarren may stand still for a cast.
    virtual bool MayCast() const { return true; }
    // The enemy to walk up to and fight, of those worth it (NearestEnemy).
    virtual std::optional<BotBody> Target(const BotBody& hero, double camera) const
    {
        return NearestEnemy(hero, camera);
    }
    // How far off a projectile coming at the hero is stepped away from.
    virtual double DodgeReach(double speed) const { return std::max(kDodgeX, kDodgeFrames * speed); }

    // The hero holds an enemy: knees first, then the throw, away from the
    // enemy held.
    virtual void Throw(const BotBody& hero, Keys& keys)
    {
        if (m_holdSince < 0)
            m_holdSince = m_ticks;
        const int64_t held = m_ticks - m_holdSince;
        keys.punch = held % 8 < 4;
        if (held >= kKneesBeforeThrow)
            keys.xd = hero.facing > 0 ? -1 : 1;
    }

    // Off the depth line of a projectile or a rushing enemy coming at the
    // hero, or of an enemy crouching for a rush.
    bool Dodge(const BotBody& hero, Keys& keys)
    {
        for (int32_t id : TestGame::Find(OBJ_o_bullet_e)) {
            const BotBody b = Body(id);
            // A fast one is seen further off.
            const double within = DodgeReach(TestGame::Real(id, "spd").value_or(0));
            if (Coming(hero, b, b.facing, within) && std::fabs(b.by - hero.by) <= kDodgeDepth)
                return StepOff(hero, b.by, kDodgeStep, keys);
        }
        return DodgeRushes(hero, keys);
    }

    // Off the line of a rushing enemy, a crouching one about to rush, or a
    // volley; the guard that leads to a run is given room on x.
    virtual bool DodgeRushes(const BotBody& hero, Keys& keys)
    {
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp <= 0)
                continue;
            const double xspd = TestGame::Real(id, "xspd").value_or(0);
            if (Rushing(e) && Coming(hero, e, xspd, kRushX)) {
                const double line = LineWhenHere(hero, e, xspd, TestGame::Real(id, "yspd").value_or(0));
                if (std::fabs(line - hero.by) <= kRushDepth)
                    return StepOff(hero, line, kRushDepth + kSlack, keys);
            }
            // The family-08 guard leads to a run at the hero: room on x
            // first, to step aside once it comes.
            if (e.anim == "stand2" && IsA(TestGame::ObjectOf(id), OBJ_o_enemy08a) &&
                std::fabs(e.x - hero.x) < kRunRoom) {
                keys.xd = e.x > hero.x ? -1 : 1;
                return true;
            }
            if (e.anim == "run" && IsA(TestGame::ObjectOf(id), OBJ_o_enemy07c) && std::fabs(e.x - hero.x) < kRushX &&
                std::fabs(e.by - hero.by) <= kRushDepth)
                return StepOff(hero, e.by, kRushDepth + kSlack, keys);
            // The family-09 volley from the view's edge: shots along its
            // depth line, with a shuffle up or down between them.
            if ((e.anim == "punch3" || e.anim == "walk4") && IsA(TestGame::ObjectOf(id), OBJ_o_enemy09a) &&
                std::fabs(e.by - hero.by) <= kVolleyDepth)
                return StepOff(hero, e.by, kVolleyDepth + kSlack, keys);
        }
        return false;
    }

    // The depth line a rushing enemy will be on when it reaches the hero's
    // x: it bounces off the floor's edges.
    static double LineWhenHere(const BotBody& hero, const BotBody& e, double xspd, double yspd)
    {
        const double top = Floor("min_y", kFloorTop), bottom = Floor("max_y", kFloorBottom);
        double line = e.by + yspd * std::fabs(hero.x - e.x) / std::fabs(xspd);
        for (int i = 0; i < 4 && (line < top || line > bottom); ++i)
            line = line < top ? 2 * top - line : 2 * bottom - line;
        return std::clamp(line, top, bottom);
    }

    // An enemy charging along the floor with its blow out, or the
    // family-08 run that grabs the hero it meets.
    static bool Rushing(const BotBody& e)
    {
        if (e.anim == "run" && IsA(TestGame::ObjectOf(e.id), OBJ_o_enemy08a))
            return true;
        return std::fabs(TestGame::Real(e.id, "xspd").value_or(0)) >= kRushSpeed && !Reacting(e.anim) &&
               HitboxOut(e.id);
    }

    static bool HitboxOut(int32_t id)
    {
        ScopedValue v;
        if (!TestGame::Get(id, "hitbox", &v.value) || RValue_GetKind(&v.value) == VALUE_UNDEFINED)
            return false;
        const int32_t box = RValue_ToInt32(&v.value);
        return box >= TestGame::kFirstInstance && TestGame::ObjectOf(box) >= 0;
    }

    // One moving this way, this near.
    static bool Coming(const BotBody& hero, const BotBody& mover, double way, double within)
    {
        const double dx = hero.x - mover.x;
        return (dx >= 0) == (way >= 0) && std::fabs(dx) <= within;
    }

    // Towards the middle of the floor, away from the depth line given.
    static bool StepOff(const BotBody& hero, double line, double step, Keys& keys)
    {
        const double top = Floor("min_y", kFloorTop), bottom = Floor("max_y", kFloorBottom);
        const double away = hero.by > line ? 1 : (hero.by < line ? -1 : (hero.by < (top + bottom) / 2 ? 1 : -1));
        const double goal = line + away * step;
        keys.yd = goal > hero.by ? 1 : -1;
        if (goal < top || goal > bottom)
            keys.yd = -keys.yd;
        return true;
    }

    // The states an enemy is thrown, held or knocked about in.
    static bool Reacting(const std::string& anim)
    {
        for (const char* state : {"diaup", "bethrow", "becatch", "churt", "hurt", "lie", "die"})
            if (anim.rfind(state, 0) == 0)
                return true;
        return false;
    }

    // Enemies that meet a hero in the air with a blow of their own: the
    // family-06 fighters' leap kick, the family-08 uppercut.
    static bool CatchesJumps(const BotBody& e)
    {
        const int32_t object = TestGame::ObjectOf(e.id);
        return IsA(object, OBJ_o_enemy06a) || IsA(object, OBJ_o_enemy08a);
    }

    static bool IsA(int32_t object, int32_t ancestor)
    {
        for (; object >= 0; object = g_GameObjects[object].parent)
            if (object == ancestor)
                return true;
        return false;
    }

    // The hero's own weapon lying in view, or food when low; a low hero
    // with no food in sight keeps away from the enemies.
    bool Collect(const BotBody& hero, double camera, Keys& keys)
    {
        const bool low = Global("hp") < kLowHp, hungry = Global("hp") < kHungryHp;
        std::optional<BotBody> best;
        double bestDistance = std::numeric_limits<double>::max();
        for (int32_t id : TestGame::Find(OBJ_o_item)) {
            const int32_t object = TestGame::ObjectOf(id);
            const bool food = object == OBJ_o_item03 || object == OBJ_o_item04 || object == OBJ_o_item05 ||
                              object == OBJ_o_item06;
            const bool life = object == OBJ_o_item07 || object == OBJ_o_item08;
            const bool weapon = object == WeaponOf(m_heroObject) && Global("wpn") == 0;
            if (!(life || weapon || (food && hungry)))
                continue;
            BotBody item = Body(id);
            item.by = TestGame::Real(id, "y").value_or(0); // a pickup lies on its y
            if (item.x < camera || item.x > camera + kViewWidth || !Reachable(item.by) || m_missed.count(id) != 0)
                continue;
            const double d = std::fabs(item.x - hero.x) + std::fabs(item.by - hero.by);
            if (d < bestDistance) {
                bestDistance = d;
                best = item;
            }
        }
        if (best) {
            // A pickup the hero could not take for a long while (a wall
            // keeps its foot a fraction off the one line it covers) is
            // left where it lies.
            if (best->id != m_pickup) {
                m_pickup = best->id;
                m_pickupSince = m_ticks;
            } else if (m_ticks - m_pickupSince > kPickupTries) {
                m_missed.insert(best->id);
            }
            // The hero's foot on the pickup, on the depth lines both the
            // pickup and the floor hold (one line where it lies on the
            // floor's edge).
            const double lo = std::max(best->by - kPickupHeight, Floor("min_y", kFloorTop));
            const double hi = std::min(best->by, Floor("max_y", kFloorBottom));
            const double goal = std::clamp(best->by - kPickupDepth, lo, hi);
            const double dx = best->x - hero.x, dy = goal - hero.by;
            if (std::fabs(dx) > 1)
                keys.xd = dx > 0 ? 1 : -1;
            if (std::fabs(dy) > 1 || hero.by < lo || hero.by > hi)
                keys.yd = dy > 0 ? 1 : -1;
            keys.punch = keys.xd == 0 && keys.yd == 0 && m_ticks % 2 == 0;
            return true;
        }
        // Low, with no food in sight: away from the nearest enemy that
        // fights, for a while, as the magic for a special comes back.
        if (!low || Global("mp") >= kSkillCost || m_ticks % kRetreatEvery >= kRetreatFor)
            return false;
        const std::optional<BotBody> enemy = NearestFighter(hero);
        if (!enemy || std::fabs(enemy->x - hero.x) > kKeepAway)
            return false;
        const int32_t away = enemy->x > hero.x ? -1 : 1;
        if (hero.x + away * kKeepAway < camera || hero.x + away * kKeepAway > camera + kViewWidth)
            return false; // cornered: fight on
        keys.xd = away;
        keys.yd = enemy->by > hero.by ? -1 : 1;
        if (hero.by + keys.yd < Floor("min_y", kFloorTop) || hero.by + keys.yd > Floor("max_y", kFloorBottom))
            keys.yd = 0;
        return true;
    }

    // A pickup lying at y covers the depth lines from y - kPickupHeight to
    // y; the floor band must meet them.
    static bool Reachable(double y)
    {
        return y >= Floor("min_y", kFloorTop) && y - kPickupHeight <= Floor("max_y", kFloorBottom);
    }

    // A fighting enemy this near the hero, on any depth line near its own.
    static bool FighterWithin(const BotBody& hero, double reach)
    {
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp > 0 && e.anim.rfind("wait", 0) != 0 && std::fabs(e.x - hero.x) < reach &&
                std::fabs(e.by - hero.by) < kCrowdDepth)
                return true;
        }
        return false;
    }

    // The nearest enemy that fights: not waiting, down or out of reach.
    static std::optional<BotBody> NearestFighter(const BotBody& hero)
    {
        std::optional<BotBody> best;
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp <= 0 || e.anim.rfind("wait", 0) == 0 || TestGame::Real(id, "miss").value_or(0))
                continue;
            if (!best || std::fabs(e.x - hero.x) < std::fabs(best->x - hero.x))
                best = e;
        }
        return best;
    }

    void Fight(const BotBody& hero, double camera, Keys& keys)
    {
        const std::optional<BotBody> target = Target(hero, camera);
        if (!target) {
            // On to the right while the camera may follow; on a held screen,
            // to the middle to wait for the next enemies.
            if (m_scrollEnd() > camera)
                keys.xd = 1;
            else if (std::fabs(hero.x - (camera + kWaitX)) > kSlack * 4)
                keys.xd = hero.x < camera + kWaitX ? 1 : -1;
            return;
        }
        const double ex = target->x - hero.x, ey = target->by - hero.by;
        const bool lined = std::fabs(ey) <= kDepthReach;
        const int32_t toward = ex >= 0 ? 1 : -1;
        if (m_casting) {
            // The cast: punch held, then forward pressed during the jab.
            const int64_t since = m_ticks - m_castAt;
            keys.punch = since < 6;
            keys.xd = since >= 1 && since < 6 ? m_castDir : 0;
            if (since > 6 && hero.anim != "punch" && hero.anim != "flarecast")
                m_casting = false;
            return;
        }
        // A cast that did not hurt its target waits a while before the next.
        if (m_castTarget >= 0 && m_ticks > m_castAt + kCastLands) {
            if (TestGame::Real(m_castTarget, "hp").value_or(0) >= m_castTargetHp)
                m_castAfter = m_ticks + kCastWait;
            m_castTarget = -1;
        }
        if (m_heroObject == OBJ_o_tarren && MayCast() && lined && std::fabs(ex) >= kCastFrom &&
            std::fabs(ex) <= kCastTo && m_ticks >= m_castAfter && !target->miss && target->anim.rfind("wait", 0) != 0 &&
            hero.facing * toward > 0 && (hero.anim == "stand" || hero.anim == "walk") &&
            !FighterWithin(hero, kCastSafe)) {
            m_castAt = m_ticks;
            m_casting = true;
            m_castDir = toward;
            m_castTarget = target->id;
            m_castTargetHp = target->hp;
            keys.punch = true;
            return;
        }
        const bool grabbing = m_ticks % kGrabEvery < kGrabFor && !target->boss;
        const bool close = std::fabs(ex) <= kPunchReach && std::fabs(ex) >= kTooClose;
        if (grabbing && lined && std::fabs(ex) <= kPunchReach) {
            // Walk into it, facing it: the grab takes it.
            keys.xd = toward;
            if (std::fabs(ey) > 1)
                keys.yd = ey > 0 ? 1 : -1;
        } else if (lined && close) {
            if (hero.facing * toward < 0)
                keys.xd = toward; // turn first
            else
                keys.punch = m_ticks % kPunchRelease != 0;
        } else if (lined && std::fabs(ex) >= kJumpFrom && std::fabs(ex) <= kJumpTo && hero.facing * toward > 0 &&
                   !CatchesJumps(*target) && m_ticks % kJumpEvery < 2 &&
                   (hero.anim == "stand" || hero.anim == "walk")) {
            keys.jump = true;
            keys.xd = toward;
            m_kickAt = m_ticks + kKickAfter;
        } else {
            // A place on the hero's side of the enemy, at punching range.
            const double reach = grabbing ? kGrabReach : kStandOff;
            double side = ex >= 0 ? -1 : 1;
            // Pressed against the view's edge, the hero stands on the
            // enemy's other side.
            if (target->x + side * reach < camera + kEdge || target->x + side * reach > camera + kViewWidth - kEdge)
                side = -side;
            const double dx = target->x + side * reach - hero.x;
            if (std::fabs(dx) > kSlack)
                keys.xd = dx > 0 ? 1 : -1;
            // Far off, a depth line beside the enemy's: on its own line it
            // would throw, spring or jump at the hero coming.
            const double goal =
                std::fabs(ex) > kLineUpX && !CastReady(hero) ? BesideLine(hero, target->by) : target->by;
            const double gy = goal - hero.by;
            if (std::fabs(gy) > (goal == target->by && !lined ? 0 : 1))
                keys.yd = gy > 0 ? 1 : -1;
        }
        // The kick of a jump, near its top.
        if (m_kickAt >= 0 && m_ticks >= m_kickAt) {
            keys.punch = true;
            keys.xd = toward;
            if (m_ticks > m_kickAt + 2)
                m_kickAt = -1;
        }
        const double mp = Global("mp"), sp = Global("sp");
        keys.skill = Crowd(hero) >= 2 && mp >= kSkillCost && m_ticks % kPressEvery == 0;
        keys.power = sp >= kFullGauge && std::fabs(ex) < kPowerReach && m_ticks % kPressEvery == kPressEvery / 2;
    }

    // Beyond this on x the hero keeps off the enemy's depth line by so much.
    static constexpr double kLineUpX = 40, kOffLine = 11;

    // The depth line kOffLine from the line given, on the hero's side when
    // the floor holds it.
    static double BesideLine(const BotBody& hero, double line)
    {
        const double top = Floor("min_y", kFloorTop), bottom = Floor("max_y", kFloorBottom);
        double side = hero.by > line ? 1 : (hero.by < line ? -1 : (line < (top + bottom) / 2 ? 1 : -1));
        if (line + side * kOffLine < top || line + side * kOffLine > bottom)
            side = -side;
        return line + side * kOffLine;
    }

    // Tarren may cast now at one lined up far ahead.
    bool CastReady(const BotBody& hero) const
    {
        return m_heroObject == OBJ_o_tarren && m_ticks >= m_castAfter && !FighterWithin(hero, kCastSafe);
    }

    static constexpr int32_t kKickAfter = 14; // frames from the take-off to the kick
    static constexpr double kCastFrom = 50, kCastTo = 220, kCastSafe = 45;
    static constexpr int32_t kCastLands = 120, kCastWait = 300;
    static constexpr double kViewWidth = 320;
    static constexpr double kEdge = 8;                           // the camera keeps a hero this far inside the view
    static constexpr double kFloorTop = 150, kFloorBottom = 196; // the depth band where no director gives one

    // A bound of the room's depth band, as its director holds it.
    static double Floor(const char* bound, double otherwise)
    {
        return TestGame::Real(OBJ_o_stage, bound).value_or(otherwise);
    }

    // The weapon pickup only this hero can take.
    static int32_t WeaponOf(int32_t heroObject)
    {
        return heroObject == OBJ_o_tarren ? OBJ_o_item00 : heroObject == OBJ_o_kesh ? OBJ_o_item01 : OBJ_o_item02;
    }

    std::optional<BotBody> Hero()
    {
        for (int32_t id : TestGame::Find(OBJ_o_player))
            if (TestGame::Real(id, "n").value_or(-1) == m_n) {
                m_heroObject = TestGame::ObjectOf(id);
                return Body(id);
            }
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
        b.boss = TestGame::Real(id, "maxhp").value_or(0) > kBossHp;
        b.miss = TestGame::Real(id, "miss").value_or(0) != 0;
        b.id = id;
        return b;
    }

    double Global(const char* name) const
    {
        return TestGame::Real(TestGame::kGlobal, name, m_n).value_or(0);
    }

    // Enemies worth walking to: alive, shown or asleep in the view, nearest
    // by a distance that weighs the depth line twice, plus what `extra`
    // adds for each.
    static std::optional<BotBody> NearestEnemy(const BotBody& hero, double camera,
                                               const std::function<double(const BotBody&)>& extra = {})
    {
        std::optional<BotBody> best;
        double bestDistance = std::numeric_limits<double>::max();
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp <= 0 || e.anim == "die" || e.anim == "wait" || Rushing(e))
                continue;
            if (!TestGame::Real(id, "visible").value_or(0))
                continue;
            if (e.x < camera - 8 || e.x > camera + 328)
                continue;
            // One that cannot be hit now (down, rising, asleep) counts as
            // further away, a boss as nearer: his fall ends the fight.
            const double d = std::fabs(e.x - hero.x) + 2 * std::fabs(e.by - hero.by) +
                             (TestGame::Real(id, "miss").value_or(0) ? kUnhittable : 0) -
                             (TestGame::Real(id, "maxhp").value_or(0) > kBossHp ? kBossFirst : 0) +
                             (extra ? extra(e) : 0);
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

    void Press(int32_t key, bool down)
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
    int64_t m_holdSince = -1; // the tick the hold began, while the hero holds an enemy
    int64_t m_kickAt = -1;    // the tick of the coming jump kick
    int64_t m_castAt = -1;    // the tick the last cast began
    bool m_casting = false;
    int64_t m_castAfter = 0; // no cast before this tick
    int32_t m_castDir = 1;
    int32_t m_castTarget = -1; // the enemy of the last cast, until it is seen whether it was hurt
    double m_castTargetHp = 0;
    int32_t m_pickup = -1; // the pickup gone for, since the tick below
    int64_t m_pickupSince = 0;
    std::set<int32_t> m_missed; // pickups given up
    int32_t m_heroObject = -1;
    int32_t m_room = -1;
    bool m_ok = true;
};
