// The stat variants: enemies that fight exactly like their family's fighter
// under another name and with other numbers. Each variant's Create runs its
// parent's whole Create and then its row of one table.
#pragma once

#include "game/enemies/Enemies_Code.h"

// The Create of the variant object (its code-table entry given).
void EnemyStatVariant_Create(int32_t code, ZqObjectBase* self, ZqObjectBase* other, int32_t object);
