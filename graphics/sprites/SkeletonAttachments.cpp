// Skins, attachments (with custom ones cut from sprite frames) and slot
// colours of a skeleton instance.
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/SkeletonSkin.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cmath>

// A null name gives -1, which the slot getters and setters take to mean that there is no such
// slot.
int32_t CSkeletonInstance::SlotIndex(const char* slot) const
{
    return slot != nullptr ? data.FindSlot(slot) : -1;
}

// Merges the named skins in list order into one new skin. Unknown names are logged and left out,
// so the result may be empty. The new object owns the merged skin, and the instance doesn't use it
// until it is passed to SetSkin.
CSkeletonSkin* CSkeletonInstance::CreateSkin(const char* name, const std::vector<std::string>& skins) const
{
    auto skin = std::make_unique<SkelSkin>();
    skin->name = name;
    for (const std::string& n : skins)
    {
        if (const SkelSkin* found = data.FindSkin(n.c_str()))
            skin->AddSkin(*found);
        else
            g_pMainConsole->Output("Skin %s not found in skeleton\n", n.c_str());
    }
    return new CSkeletonSkin(std::move(skin));
}

void CSkeletonInstance::DropSkinObject()
{
    if (skinObject == nullptr)
        return;
    // The skeleton borrows its pointer from the skin object, so it is cleared before the object's
    // use is given up. A skin set by name has no skin object and is left alone by this method.
    skeleton.skin = nullptr;
    skinObject->DropUse();
    skinObject = nullptr;
}

void CSkeletonInstance::SetSkin(CSkeletonSkin* object)
{
    // Setting the current skin object again must stop here, or its use would be dropped before
    // being taken again.
    if (object == nullptr || (object->skin != nullptr && object->skin.get() == skeleton.skin))
        return;
    // This has to come before skinObject is overwritten, since it releases whatever that member
    // holds.
    DropSkinObject();
    skinObject = object;
    object->AddUse();
    skeleton.SetSkin(object->skin.get());
}

void CSkeletonInstance::SetSkinByName(const char* name)
{
    // Dropping the skin object first also clears the skeleton's skin, so the name test below can't
    // mistake a merged skin for one of the same name in the skeleton data.
    DropSkinObject();
    // A null name asks for the default skin. If there is none, or if a given name is unknown, the
    // skeleton keeps whatever skin is left after the drop.
    if (name == nullptr)
    {
        if (data.defaultSkin == nullptr)
            return;
        name = data.defaultSkin->name.c_str();
    }
    if (skeleton.skin != nullptr && skeleton.skin->name == name)
        return;
    if (const SkelSkin* skin = data.FindSkin(name))
        skeleton.SetSkin(skin);
}

// The text belongs to the skin, so the pointer must not be kept beyond the skin's life.
const char* CSkeletonInstance::GetSkinName() const
{
    return skeleton.skin != nullptr ? skeleton.skin->name.c_str() : "";
}

// The name must not be null, because it is compared with a std::string; FindCustomAttachment makes
// that check for its callers. The result stays valid until the entry is replaced or removed.
SkeletonCustomAttachment* CSkeletonInstance::FindCustom(const char* name) const
{
    for (const auto& c : custom)
        if (c->attachment->name == name)
            return c.get();
    return nullptr;
}

const SkelAttachment* CSkeletonInstance::FindCustomAttachment(const char* name) const
{
    const SkeletonCustomAttachment* c = name != nullptr ? FindCustom(name) : nullptr;
    return c != nullptr ? c->attachment.get() : nullptr;
}

// Looks in the current skin, then in every skin of the skeleton data in order, then among the
// custom attachments, and takes the first match. customOnly goes straight to the last step. A null
// attachment empties the slot, and a name found nowhere leaves it as it was.
void CSkeletonInstance::SetAttachment(const char* slot, const char* attachment, bool customOnly)
{
    if (skeleton.skin == nullptr)
    {
        g_pMainConsole->Output("Skeleton instance has no skin set so cannot set attachment \"%s\" on slot \"%s\"\n",
                               attachment ? attachment : "", slot ? slot : "");
        return;
    }
    const int32_t index = SlotIndex(slot);
    if (index < 0)
        return;
    SkelSlot& s = skeleton.slots[static_cast<size_t>(index)];
    if (attachment == nullptr)
    {
        s.attachment = nullptr;
        return;
    }
    if (!customOnly)
    {
        if (const SkelAttachment* a = skeleton.skin->Find(index, attachment))
        {
            s.attachment = a;
            return;
        }
        for (const SkelSkin& skin : data.skins)
            if (const SkelAttachment* a = skin.Find(index, attachment))
            {
                s.attachment = a;
                return;
            }
    }
    if (const SkelAttachment* a = FindCustomAttachment(attachment))
        s.attachment = a;
}

// Unlike SetAttachment this needs no current skin and gives that skin no precedence. A miss
// returns null, whereas GetAttachmentName returns an empty string for an empty slot.
const char* CSkeletonInstance::FindAttachment(const char* slot, const char* attachment, bool customOnly) const
{
    if (!customOnly)
    {
        const int32_t index = SlotIndex(slot);
        for (const SkelSkin& skin : data.skins)
            if (const SkelAttachment* a = skin.Find(index, attachment))
                return a->name.c_str();
    }
    const SkelAttachment* a = FindCustomAttachment(attachment);
    return a != nullptr ? a->name.c_str() : nullptr;
}

const char* CSkeletonInstance::GetAttachmentName(const char* slot) const
{
    const int32_t index = SlotIndex(slot);
    if (index < 0 || skeleton.slots[static_cast<size_t>(index)].attachment == nullptr)
        return "";
    return skeleton.slots[static_cast<size_t>(index)].attachment->name.c_str();
}

// Builds an atlas of one page and one region and an attachment pointing into it, all owned by a
// single entry of the custom list. An existing name is an error unless replace is set.
void CSkeletonInstance::AddCustomAttachment(const char* name, const char* pageName, int32_t texturePage, float width,
                                            float height, float u, float v, float u2, float v2, float x, float y,
                                            float xscale, float yscale, float rotation, const float colour[4],
                                            bool replace)
{
    SkeletonCustomAttachment* old = FindCustom(name);
    if (old != nullptr && !replace)
    {
        ReportError("Custom attachment with name '%s' already exists", name);
        return;
    }
    auto made = std::make_unique<SkeletonCustomAttachment>();
    made->record = SkeletonPageTexture{nullptr, texturePage, 1};
    made->atlas = std::make_unique<SkelAtlas>();
    SkelAtlasPage page;
    page.name = pageName;
    // This address stays good when the entry moves into the list, because only the owning pointer
    // moves and the entry itself stays in place on the heap.
    page.rendererObject = &made->record;
    if (const TexturePage* t = Texture_GetSlot(texturePage))
    {
        page.width = t->width;
        page.height = t->height;
    }
    made->atlas->pages.push_back(std::move(page));
    SkelAtlasRegion region;
    region.name = name;
    // The region stores whole pixels and loses any fraction, while the attachment below keeps the
    // exact size.
    region.width = static_cast<int32_t>(width);
    region.height = static_cast<int32_t>(height);
    region.u = u, region.v = v, region.u2 = u2, region.v2 = v2;
    made->atlas->regions.push_back(std::move(region));

    auto att = std::make_unique<SkelAttachment>();
    att->name = name;
    // Pointers into the two vectors are taken only after their elements are added, because a later
    // push_back could move the elements and leave the pointers dangling.
    att->region = &made->atlas->regions[0];
    att->page = &made->atlas->pages[0];
    att->width = width, att->height = height;
    att->x = x, att->y = y, att->scaleX = xscale, att->scaleY = yscale, att->rotation = rotation;
    std::copy_n(colour, 4, att->color);
    // Four (u, v) pairs going round the quad, starting at the (u, v2) corner.
    const float uv[8] = {u, v2, u, v, u2, v, u2, v2};
    std::copy_n(uv, 8, att->uvs);
    att->UpdateOffset();
    made->attachment = std::move(att);

    if (old != nullptr)
    {
        // Slots showing the old attachment are switched first, because the assignment below
        // destroys it and would leave them with dangling pointers.
        ReplaceSlotAttachment(old->attachment.get(), made->attachment.get());
        for (auto& c : custom)
            if (c.get() == old)
                c = std::move(made);
        return;
    }
    custom.push_back(std::move(made));
}

void CSkeletonInstance::AddCustomAttachmentFromSprite(const char* name, const CSprite& sprite, int32_t frame,
                                                      float xorigin, float yorigin, float xscale, float yscale,
                                                      float rotation, uint32_t colour, float alpha, bool replace)
{
    if (sprite.pageEntries == nullptr || sprite.frameCount <= 0)
    {
        g_pMainConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", sprite.name);
        return;
    }
    const TexturePageEntry* entry = sprite.pageEntries[frame % sprite.frameCount];
    const TexturePage* page = entry != nullptr ? Texture_Get(entry->tp, false, false, false, true) : nullptr;
    if (page == nullptr)
    {
        g_pMainConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", sprite.name);
        return;
    }
    // Pixel positions on the page become texture coordinates: with a texelWidth of 1/1024, x = 64
    // gives 0.0625.
    const float u = entry->x * page->texelWidth, v = entry->y * page->texelHeight;
    const float u2 = (entry->x + entry->w) * page->texelWidth, v2 = (entry->y + entry->h) * page->texelHeight;
    // Cropping only brings a warning, and the attachment is still made from the cropped picture.
    if (entry->w != entry->ow || entry->h != entry->oh)
        g_pMainConsole->Output("WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n",
                               sprite.name);
    // Red is in the low byte, so 0x0000FF gives (1, 0, 0). The top byte is ignored because alpha
    // comes separately.
    const float rgba[4] = {static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                           static_cast<float>((colour >> 16) & 0xFF) / 255.0f, alpha};
    // The given origin counts from the full frame and the picture starts at the trim offset, so an
    // xorigin of 16 with an xOffset of 3 is passed on as 13.
    AddCustomAttachment(name, sprite.name, entry->tp, entry->w, entry->h, u, v, u2, v2, xorigin - entry->xOffset,
                        yorigin - entry->yOffset, xscale, yscale, rotation, rgba, replace);
}

bool CSkeletonInstance::RemoveCustomAttachment(const char* name)
{
    for (auto it = custom.begin(); it != custom.end(); ++it)
        if ((*it)->attachment->name == name)
        {
            // Slots are emptied before the erase destroys the attachment they point to. Returning
            // at once avoids using the iterator that erase invalidates, and one match is enough
            // because AddCustomAttachment keeps names unique.
            ReplaceSlotAttachment((*it)->attachment.get(), nullptr);
            custom.erase(it);
            return true;
        }
    return false;
}

void CSkeletonInstance::ReplaceSlotAttachment(const SkelAttachment* old, const SkelAttachment* replacement)
{
    // Attachments are matched by address, not by name, and several slots may show the same one, so
    // the loop doesn't stop at the first.
    for (SkelSlot& s : skeleton.slots)
        if (s.attachment == old)
            s.attachment = replacement;
}

// The top byte is always 0xFF whatever the slot's alpha, which GetSlotAlpha reports. An unknown
// slot reads as opaque white.
uint32_t CSkeletonInstance::GetSlotColour(const char* slot) const
{
    const int32_t index = SlotIndex(slot);
    if (index < 0)
        return 0xFFFFFFFFu;
    const float* c = skeleton.slots[static_cast<size_t>(index)].color;
    // Clamping comes before the cast because converting a negative float to an unsigned type is
    // undefined. The fraction is dropped, so 0.5 gives 127.
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return 0xFF000000u | byte(c[2]) << 16 | byte(c[1]) << 8 | byte(c[0]);
}

// Only red, green and blue change: 0xFF8000 sets red to 0, green to 128 / 255 and blue to 1. The
// top byte is ignored and the slot keeps its alpha.
void CSkeletonInstance::SetSlotColour(const char* slot, uint32_t colour)
{
    const int32_t index = SlotIndex(slot);
    if (index < 0)
        return;
    float* c = skeleton.slots[static_cast<size_t>(index)].color;
    c[0] = static_cast<float>(colour & 0xFF) / 255.0f;
    c[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    c[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
}

// An unknown slot counts as fully opaque, matching the white of GetSlotColour.
float CSkeletonInstance::GetSlotAlpha(const char* slot) const
{
    const int32_t index = SlotIndex(slot);
    return index < 0 ? 1.0f : skeleton.slots[static_cast<size_t>(index)].color[3];
}

// The value is stored as given, without clamping, and an unknown slot is ignored.
void CSkeletonInstance::SetSlotAlpha(const char* slot, float alpha)
{
    const int32_t index = SlotIndex(slot);
    if (index >= 0)
        skeleton.slots[static_cast<size_t>(index)].color[3] = alpha;
}
