// A skin made by script (skeleton_skin_create): a script object that owns
// the kit skin it combines. While a skeleton instance shows it, it stays a
// collector root.
#pragma once

#include "graphics/sprites/skelkit/SkelData.h"
#include "runtime/code/ZqObjectBase.h"

#include <cstdint>
#include <memory>

constexpr int32_t OBJECT_KIND_SKELETON_SKIN = 23;

class CSkeletonSkin : public ZqObjectBase
{
public:
    explicit CSkeletonSkin(std::unique_ptr<SkelSkin> skin);
    ~CSkeletonSkin() override = default;

    void Free(bool flag) override;
    void DetachWeakRefs() override;
    void AddUse();
    void DropUse();

    std::unique_ptr<SkelSkin> skin;
    uint8_t owned = 1;
    int32_t useCount = 0;
};
