// The table of animation curves by curve index, and the lookups by index
// and name that the asset builtins use.
#pragma once

#include <cstdint>

class CAnimCurve;

namespace AnimCurveManager
{
// A new curve in the first free slot, its index set, held by the root
// container until it leaves the table.
CAnimCurve* CreateCurve();
// The curve at index; null outside the table or for an empty slot.
CAnimCurve* GetCurve(int32_t index);
bool ContainsCurve(const CAnimCurve* curve);
// Empties the curve's slot and hands it to the collector; nothing when the
// table does not hold it.
void RemoveCurve(CAnimCurve* curve);
// Empties the table (game end).
void FreeAll();
int32_t Count();
} // namespace AnimCurveManager

bool AnimCurve_Exists(int32_t index);
// The index of the first curve (in slot order) whose name equals the text
// exactly; -1 when none. Curves without a name are skipped.
int32_t AnimCurve_FindIndexByName(const char* name);
// The curve's name; null for a bad index, an empty slot or no name.
const char* AnimCurve_GetName(int32_t index);
