#include "graphics/textures/TexturePageEntryRegistry.h"

#include <unordered_map>

namespace
{
// Entry address -> holder count. Filled when assets are made, only looked up
// while frames are drawn. Never destroyed: assets with static storage may
// release their entries while the program exits.
std::unordered_map<uintptr_t, uint32_t>& Live()
{
    static auto* live = new std::unordered_map<uintptr_t, uint32_t>;
    return *live;
}
} // namespace

void TexturePageEntry_Register(const TexturePageEntry* entry)
{
    if (entry != nullptr)
        ++Live()[reinterpret_cast<uintptr_t>(entry)];
}

void TexturePageEntry_Unregister(const TexturePageEntry* entry)
{
    const auto found = Live().find(reinterpret_cast<uintptr_t>(entry));
    if (found != Live().end() && --found->second == 0)
        Live().erase(found);
}

const TexturePageEntry* TexturePageEntry_FromValue(int64_t value)
{
    const auto address = static_cast<uintptr_t>(value);
    return Live().contains(address) ? reinterpret_cast<const TexturePageEntry*>(address) : nullptr;
}
