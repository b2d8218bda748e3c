// The stat variants: enemies that fight exactly like their family's fighter
// under another name and with other numbers. Each variant's Create runs its
// parent's whole Create and then its row of one table.
#pragma once

#include "game/enemies/Enemies_Code.h"

// The Create of the variant object.
void EnemyStatVariant_Create(GameFunction& f, int32_t object);
