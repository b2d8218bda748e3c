// Enemies of the enemy parent in the demo game's running first room, with
// stand-ins for what other objects' code gives them: heroes (player number,
// position, state, combo), a stage director that records its HUD calls and
// counts its user event 0, and hero hitboxes and projectiles carrying the
// hit record that their own Create and the heroes' attacks would fill in.
#pragma once

#include "game/Module/GameAssets.h"
#include "game/Module/GameLayer.h"
#include "game/enemies/Enemies_Code.h"
#include "tests/game/DemoRoom.h"
#include "world/builtins/Builtins_Event.h"

#include <string>
#include <vector>

// A call of the director's set_e_bar or update_bar.
struct EnemyBarCall
{
    std::string method;
    double player; // -1 for update_bar
    int32_t enemy;
    double count;
};

// A projectile's impact (its user event 0) with the impact point that the
// enemy gave it.
struct EnemyImpact
{
    int32_t bullet;
    double ex;
    double ed;
};

class EnemyTest : public DemoRoomTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An enemy as a family's Create and the director's spawn leave it: the
    // parent's fields, its shared states, health, and "stand".
    CInstance* Enemy(double x, double by, double hp = 40);
    // A hero in play with its player number, health and a state machine
    // holding "stand" and "punch" (in which it is).
    CInstance* Hero(int32_t n, double x, double by);
    // A hero hitbox over (x, by) with the hit record of a strike.
    CInstance* Hitbox(CInstance* owner, double x, double by, double kind, double ap = 5, double dis = 6,
                      double xd = 1, bool pow = false, double sfx = 12);
    // A hero projectile flying the way image_xscale says.
    CInstance* Bullet(CInstance* owner, double x, double by, double kind, double xscale = 1, double ap = 5,
                      bool pow = false, double sfx = 12);

    // An attack object with the hit record every hitbox and projectile has.
    CInstance* Attack(int32_t object, CInstance* owner, double x, double by, double kind, double ap, double dis,
                      bool pow, double sfx);

    // The collision events as the runner raises them, a script error
    // failing the test.
    void MeleeHit(CInstance* enemy, CInstance* hitbox);
    void BulletHit(CInstance* enemy, CInstance* bullet);
    // One Step event of the enemy.
    void Step(CInstance* enemy);
    void UserEvent(CInstance* c, int32_t n);
    void Switch(CInstance* c, const char* state);
    double CallMethod(TSLScriptFunction method, CInstance* self, std::initializer_list<double> numbers);

    // The frame drawn after one more frame of the game, as RGBA.
    std::vector<uint8_t> Picture();

    static std::string Anim(CInstance* c);
    static bool Exists(CInstance* c);
    static void Set(CInstance* c, const VariableSlotRecord& slot, double value) { GameCall_SetVarReal(c, slot, value); }

    // What the stand-ins saw since the test began.
    static const std::vector<EnemyBarCall>& Bars();
    static int DirectorEvents();
    static const std::vector<EnemyImpact>& Impacts();

    CInstance* m_director = nullptr;
};
