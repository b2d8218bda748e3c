// Tarren's standing life, sounds and hitboxes, and the blows his handlers
// share: what his attack handlers and the rows of his one-statement
// handlers (GameCode_Entries.def) name.
#pragma once

#include "game/heroes/Heroes_Code.h"
#include "game/player/HeroHitbox.h"
#include "game/player/HeroStates.h"

#include <cstdint>

namespace tarren {

// The standing collision mask, the landing, take-off and knock-down sounds
// and the weapon a knocked-down hero loses.
inline constexpr HeroLife kLife{122, 17, 22, 10, OBJ_o_item00a};

inline constexpr HeroHitbox kJab{11, -15, 36, 3, SND_hit, 0, 1, 0, 1, false};
inline constexpr HeroHitbox kJab2{11, -15, 36, 5, SND_hit, 0, 1, 0, 1, false};
inline constexpr HeroHitbox kUppercut{7, -25, 83, 14, SND_heavy_hit, 1, 1, 0, 1, false};
inline constexpr HeroHitbox kRisingUppercut{7, -25, 83, 18, SND_heavy_hit, 1, 1, 0, 1, false};
inline constexpr HeroHitbox kCharge{13, -14, 92, 12, SND_heavy_hit, 6, 1, 0, 1, false};
inline constexpr HeroHitbox kRushBox{7, -10, 92, 8, SND_hit, 1, 1, 0, 1, false};
inline constexpr HeroHitbox kClub{16, -15, 12, 8, SND_crunch, 0, 1, 0, 1, true};
inline constexpr HeroHitbox kClubSwing{16, -13, 12, 14, SND_crunch, 3, 1, 0, 1, true};
inline constexpr HeroHitbox kAirkickBox{12, -10, 36, 4, SND_hit, 2, 1, 0, 1, false};
inline constexpr HeroHitbox kAirkick2Box{2, -7, 36, 3, SND_hit, 0, 1, 0, 0, false};
inline constexpr HeroHitbox kDive{12, -10, 36, 8, SND_hit, 5, 1, 0, 1, false};
inline constexpr HeroHitbox kRisingKick{12, -10, 36, 8, SND_hit, 4, 1, 0, 1, false};
inline constexpr HeroHitbox kCycloneBox{0, -10, 49, 6, SND_hit, 3, 2, 0, 0, true};
inline constexpr HeroHitbox kSkillFinisher{12, -10, 36, 20, SND_heavy_hit, 6, 1, 2, 1, true};
inline constexpr HeroHitbox kSkillJab{11, -15, 36, 3, SND_hit, 0, 1, 2, 1, true};
inline constexpr HeroHitbox kSkillUppercut{7, -25, 83, 14, SND_heavy_hit, 1, 1, 2, 1, true};

// The first two punches: the jab at frame 1; at frame 2 a jab that counted
// no hit ends the combo.
void Jab(GameFunction& f, const GameValue& i, const HeroHitbox& hitbox);

} // namespace tarren
