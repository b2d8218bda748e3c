/*
 * Sends each call to the one slot table inside Curves(), which is built on first use. The lookups
 * by index and name read that same table, so a removed curve is gone for them too.
 */
#include "animation/curves/AnimCurveManager.h"

#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/SlotTable.h"

#include <cstring>

namespace
{
SlotTable<CAnimCurve>& Curves()
{
    static SlotTable<CAnimCurve> table;
    return table;
}
} // namespace

CAnimCurve* AnimCurveManager::CreateCurve()
{
    auto* curve = new CAnimCurve();
    // The curve must exist before Add can give it a slot, so its index is filled in afterwards.
    curve->index = Curves().Add(curve);
    return curve;
}

CAnimCurve* AnimCurveManager::GetCurve(int32_t index)
{
    return Curves().Get(index);
}

bool AnimCurveManager::ContainsCurve(const CAnimCurve* curve)
{
    return Curves().Contains(curve);
}

void AnimCurveManager::RemoveCurve(CAnimCurve* curve)
{
    Curves().Remove(curve);
}

void AnimCurveManager::FreeAll()
{
    Curves().Clear();
}

int32_t AnimCurveManager::Count()
{
    return Curves().Count();
}

bool AnimCurve_Exists(int32_t index)
{
    return Curves().Get(index) != nullptr;
}

int32_t AnimCurve_FindIndexByName(const char* name)
{
    if (name == nullptr)
        return -1;
    // Runs over the capacity and skips empty slots, so a curve behind a gap is still found.
    for (int32_t i = 0; i < Curves().Capacity(); ++i)
    {
        const CAnimCurve* curve = Curves().Get(i);
        if (curve != nullptr && curve->name != nullptr && std::strcmp(curve->name, name) == 0)
            return curve->index;
    }
    return -1;
}

const char* AnimCurve_GetName(int32_t index)
{
    const CAnimCurve* curve = Curves().Get(index);
    return curve != nullptr ? curve->name : nullptr;
}
