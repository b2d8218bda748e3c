// Kesh's standing life, sounds and hitboxes: what his handlers and the rows
// of his one-statement handlers (GameCode_Entries.def) name.
#pragma once

#include "game/heroes/Heroes_Code.h"
#include "game/player/HeroHitbox.h"
#include "game/player/HeroStates.h"

#include <cstdint>

namespace kesh {

// The standing collision mask and the landing, take-off and knock-down
// sounds; Kesh loses no weapon when knocked down.
inline constexpr HeroLife kLife{122, 17, 22, 10, -1};

// The three entries differ only in the second number: -20, -15, -10. kFlurryHigh, kFlurryMid and
// kFlurryLow repeat them in that order, with 2 for 0 in the eighth number and the last flag set.
// They are separate copies, so a change here does not reach them.
inline constexpr HeroHitbox kJabs[] = {
    {11, -20, 36, 2, SND_hit, 0, 1, 0, 1, false},
    {11, -15, 36, 2, SND_hit, 0, 1, 0, 1, false},
    {11, -10, 36, 2, SND_hit, 0, 1, 0, 1, false},
};
inline constexpr HeroHitbox kPunch2Hit{11, -15, 36, 4, SND_hit, 0, 1, 0, 1, false};
inline constexpr HeroHitbox kPunch3Hit{12, -20, 92, 12, SND_hit, 1, 1, 0, 1, false};
inline constexpr HeroHitbox kUppercut{10, -19, 43, 16, 44, 1, 1, 0, 1, false};
inline constexpr HeroHitbox kAirkickHit{11, -9, 36, 4, SND_hit, 2, 1, 0, 1, false};
inline constexpr HeroHitbox kAirkick2Hit{4, -6, 36, 3, SND_hit, 0, 1, 0, 0, false};
inline constexpr HeroHitbox kAirkick3aHit{11, -10, 12, 16, SND_hit, 1, 1, 0, 1, false};
inline constexpr HeroHitbox kAirpunchHit{11, -17, 92, 12, SND_hit, 1, 1, 0, 1, false};
// kKick2Hit copies the second entry with 10 for 12 in the fourth number and 7 for 1 in the sixth.
// kFlurryKick and kFlurryKick2 start with the same three numbers as the first and second entry.
inline constexpr HeroHitbox kKickHits[] = {
    {14, -15, 92, 8, SND_hit, 0, 1, 0, 1, false},
    {12, -22, 142, 12, SND_hit, 1, 1, 0, 1, false},
};
inline constexpr HeroHitbox kKick2Hit{12, -22, 142, 10, SND_hit, 7, 1, 0, 1, false};
// The first number is 0 here and 4 to 14 in the other rows, so this hit does not lean to the side
// Kesh faces.
inline constexpr HeroHitbox kSpin{0, -10, 49, 6, SND_hit, 3, 2, 0, 0, true};
inline constexpr HeroHitbox kFlurryHigh{11, -20, 36, 2, SND_hit, 0, 1, 2, 1, true};
inline constexpr HeroHitbox kFlurryMid{11, -15, 36, 2, SND_hit, 0, 1, 2, 1, true};
inline constexpr HeroHitbox kFlurryLow{11, -10, 36, 2, SND_hit, 0, 1, 2, 1, true};
inline constexpr HeroHitbox kFlurryKick{14, -15, 92, 6, SND_hit, 0, 1, 2, 1, true};
inline constexpr HeroHitbox kFlurryKick2{12, -22, 142, 8, SND_hit, 0, 1, 2, 1, true};
inline constexpr HeroHitbox kFlurryFinal{12, -22, 142, 16, SND_hit, 6, 1, 2, 1, true};
inline constexpr HeroHitbox kDashKick{11, -10, 12, 22, SND_hit, 7, 1, 2, 1, true};

} // namespace kesh
