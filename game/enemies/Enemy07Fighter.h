// What the family 07 fighters share: the ground decisions of Thessa, which
// Shogra's own ground step runs before its rush and hide, and the frame
// offsets both draw with.
#pragma once

#include "game/enemies/EnemyFighter.h"

namespace Enemy07Fighter {

// The decisions of the ground states; attack is what "stand" throws at a
// target in reach. True when the walker jumped: the step ends there.
bool Decide(GameFunction& f, const GameString& attack);

EnemyFighter::FrameOffset OffsetOf(double frame);

} // namespace Enemy07Fighter
