/*
 * Reads skeleton JSON with json-c into bones, slots, skins, events and animations, and holds the
 * lookups and the corner geometry that go with that data. SkelData_ReadJson parses the text and
 * runs the Reader steps in a fixed order, since each resolves names against lists filled by
 * earlier ones and most names become indices. The first step that fails writes the error, ends the
 * read and causes the partly filled data to be dropped. Attachments keep pointers into the atlas,
 * so the atlas must outlive the data.
 */
#include "graphics/sprites/skelkit/SkelData.h"

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kMaxBones = 1024;
constexpr size_t kMaxSlots = 1024;
// Also bounds the number lists of attachments: 100000 vertex numbers are 50000 points, which keeps
// mesh indices within uint16_t.
constexpr size_t kMaxKeys = 100000;
// 64 MiB, which fits the int length that json-c takes.
constexpr size_t kMaxTextLength = 64 << 20;
constexpr int kMaxDepth = 32;

// Holds references to the atlas, the data being filled and the caller's error text. A method that
// returns false through Fail has already set the message, so callers just pass the false on.
struct Reader
{
    const SkelAtlas& atlas;
    SkelData& data;
    std::string& error;

    bool Fail(const char* what, const char* name)
    {
        char text[256];
        // A null name prints as empty, so callers can hand over a lookup result unchecked; long
        // names are cut at 120 characters.
        std::snprintf(text, sizeof text, "%s: %.120s", what, name ? name : "");
        error = text;
        return false;
    }

    // The fallback stands in for a missing key and for a value that is not finite, so no infinity
    // or NaN read from the text gets through.
    static float Number(json_object* obj, const char* key, float fallback)
    {
        json_object* v = nullptr;
        if (!json_object_object_get_ex(obj, key, &v))
            return fallback;
        const double d = json_object_get_double(v);
        return std::isfinite(d) ? static_cast<float>(d) : fallback;
    }

    // A value of another type counts as absent. The returned text belongs to the JSON tree and
    // dies with it, so whatever is kept must be copied.
    static const char* Text(json_object* obj, const char* key)
    {
        json_object* v = nullptr;
        if (!json_object_object_get_ex(obj, key, &v) || !json_object_is_type(v, json_type_string))
            return nullptr;
        return json_object_get_string(v);
    }

    // "rrggbbaa" hex into four 0..1 floats.
    // `channels` hex pairs: rrggbbaa, or rrggbb for a dark colour.
    static bool Color(const char* hex, float* out, size_t channels = 4)
    {
        // The exact length check keeps sscanf within the string. A pair such as "80" becomes 128 /
        // 255, about 0.502. On failure some channels may already be written, which does no harm as
        // callers then abandon the read.
        if (hex == nullptr || std::strlen(hex) != 2 * channels)
            return false;
        for (size_t i = 0; i < channels; ++i) {
            unsigned byte = 0;
            if (std::sscanf(hex + 2 * i, "%2x", &byte) != 1)
                return false;
            out[i] = static_cast<float>(byte) / 255.0f;
        }
        return true;
    }

    // Each bone is appended after its parent, so a parent's index is always lower than the
    // child's, and a single forward pass meets parents first.
    bool Bones(json_object* root)
    {
        json_object* list = nullptr;
        if (!json_object_object_get_ex(root, "bones", &list) || !json_object_is_type(list, json_type_array))
            return Fail("skeleton has no bone list", "bones");
        const size_t n = json_object_array_length(list);
        if (n == 0 || n > kMaxBones)
            return Fail("bone count out of range", "bones");
        for (size_t i = 0; i < n; ++i)
        {
            json_object* b = json_object_array_get_idx(list, i);
            const char* name = Text(b, "name");
            if (name == nullptr)
                return Fail("bone without a name", "");
            if (data.FindBone(name) >= 0)
                return Fail("bone named twice", name);
            SkelBoneData bone;
            bone.name = name;
            if (const char* parent = Text(b, "parent"))
            {
                // The current bone is not in the list yet, so naming itself or a later bone fails.
                // For the same reason the first bone cannot name a parent at all.
                bone.parent = data.FindBone(parent);
                if (bone.parent < 0)
                    return Fail("parent bone not found (parents come first)", parent);
            }
            else if (i > 0)
                return Fail("only the first bone may be the root", name);
            bone.length = Number(b, "length", 0);
            bone.x = Number(b, "x", 0);
            bone.y = Number(b, "y", 0);
            bone.rotation = Number(b, "rotation", 0);
            bone.scaleX = Number(b, "scaleX", 1);
            bone.scaleY = Number(b, "scaleY", 1);
            data.bones.push_back(std::move(bone));
        }
        return true;
    }

    bool Slots(json_object* root)
    {
        json_object* list = nullptr;
        // A skeleton without slots is accepted, unlike one without bones.
        if (!json_object_object_get_ex(root, "slots", &list))
            return true;
        if (!json_object_is_type(list, json_type_array) || json_object_array_length(list) > kMaxSlots)
            return Fail("slot list malformed or too long", "slots");
        for (size_t i = 0; i < json_object_array_length(list); ++i)
        {
            json_object* s = json_object_array_get_idx(list, i);
            const char* name = Text(s, "name");
            const char* bone = Text(s, "bone");
            if (name == nullptr || data.FindSlot(name) >= 0)
                return Fail("slot without a name or named twice", name);
            SkelSlotData slot;
            slot.name = name;
            // Equal to the slot's position in data.slots, because a slot that fails ends the read
            // instead of being skipped.
            slot.index = static_cast<int32_t>(i);
            slot.bone = bone ? data.FindBone(bone) : -1;
            if (slot.bone < 0)
                return Fail("slot bone not found", bone);
            // An absent colour keeps the default of the slot data, while one that is present but
            // unreadable is an error.
            if (const char* c = Text(s, "color"); c && !Color(c, slot.color))
                return Fail("slot colour is not rrggbbaa", c);
            if (const char* c = Text(s, "dark"); c && !Color(c, slot.dark, 3))
                return Fail("slot dark colour is not rrggbb", c);
            if (const char* a = Text(s, "attachment"))
                slot.attachment = a;
            const char* blend = Text(s, "blend");
            static const char* const kBlends[] = {"normal", "additive", "multiply", "screen"};
            // The blend value is the position in kBlends, so "multiply" gives 2. The order of the
            // table is part of the result and must not change on its own; a name outside it leaves
            // the default.
            for (int32_t k = 0; blend != nullptr && k < 4; ++k)
                if (std::strcmp(blend, kBlends[k]) == 0)
                    slot.blend = k;
            data.slots.push_back(std::move(slot));
        }
        return true;
    }

    // A list of numbers, at most `limit` long.
    bool Numbers(json_object* obj, const char* key, size_t limit, std::vector<float>& out)
    {
        // Sets no message, since the callers know which attachment or key is at fault. A result of
        // false covers a missing list, one that is too long and a number that is not finite.
        json_object* list = nullptr;
        if (!json_object_object_get_ex(obj, key, &list) || !json_object_is_type(list, json_type_array) ||
            json_object_array_length(list) > limit)
            return false;
        out.clear();
        for (size_t i = 0; i < json_object_array_length(list); ++i)
        {
            const double d = json_object_get_double(json_object_array_get_idx(list, i));
            if (!std::isfinite(d))
                return false;
            out.push_back(static_cast<float>(d));
        }
        return true;
    }

    // An explicit path takes precedence over the attachment's name, which lets several attachments
    // show the same region.
    bool Region(SkelAttachment& att, const char* name, json_object* a)
    {
        const char* path = Text(a, "path");
        att.region = atlas.FindRegion(path ? path : name);
        if (att.region == nullptr)
            return Fail("region not found in atlas", path ? path : name);
        // The reader gives each region the index of an existing page, so the lookup needs no check
        // here.
        att.page = &atlas.pages[static_cast<size_t>(att.region->page)];
        return true;
    }

    // Points of a mesh, bounding box or clipping polygon; weighted points
    // (bound to several bones) are left out of the kit.
    bool Vertices(SkelAttachment& att, const char* name, json_object* a)
    {
        // vertexCount is optional, and -1 stands for absent. When given, it must be half the
        // length of the list: 4 goes with 8 numbers, and a weighted list, which holds more per
        // point, is refused.
        const int32_t count = static_cast<int32_t>(Number(a, "vertexCount", -1));
        if (!Numbers(a, "vertices", kMaxKeys, att.vertices) || att.vertices.size() % 2 != 0 ||
            (count >= 0 && static_cast<size_t>(count) * 2 != att.vertices.size()))
            return Fail("attachment vertices malformed or weighted", name);
        return true;
    }

    // The region is resolved first because the texture coordinates below are mapped through its
    // rectangle. Positions and texture coordinates must have equal length, so that one index
    // addresses both.
    bool Mesh(SkelAttachment& att, const char* name, json_object* a)
    {
        if (!Region(att, name, a))
            return false;
        std::vector<float> uvs, triangles;
        if (!Vertices(att, name, a) || !Numbers(a, "uvs", kMaxKeys, uvs) || uvs.size() != att.vertices.size() ||
            !Numbers(a, "triangles", kMaxKeys, triangles) || triangles.size() % 3 != 0)
            return Fail("mesh malformed", name);
        const size_t points = att.vertices.size() / 2;
        // Indices arrive as floats because Numbers yields floats; each must be whole and name an
        // existing point before it is narrowed to 16 bits.
        for (float t : triangles)
        {
            if (t < 0 || t >= static_cast<float>(points) || t != std::floor(t))
                return Fail("mesh triangle names a missing vertex", name);
            att.triangles.push_back(static_cast<uint16_t>(t));
        }
        // Texture coordinates are given within the region.
        const SkelAtlasRegion& r = *att.region;
        // Maps 0..1 within the region to the page. For a region with u = 0.25 and u2 = 0.375, a
        // mesh value of 0.5 becomes 0.25 + 0.5 * 0.125 = 0.3125.
        att.meshUVs.resize(uvs.size());
        for (size_t i = 0; i < points; ++i)
        {
            att.meshUVs[2 * i] = r.u + uvs[2 * i] * (r.u2 - r.u);
            att.meshUVs[2 * i + 1] = r.v + uvs[2 * i + 1] * (r.v2 - r.v);
        }
        return true;
    }

    // Builds one attachment according to its type and appends it to the skin once it is complete.
    // Slots must have been read already, as a clipping attachment looks up its end slot.
    bool Attachment(SkelSkin& skin, int32_t slot, const char* name, json_object* a)
    {
        if (!json_object_is_type(a, json_type_object))
            return Fail("attachment is not an object", name);
        const char* type = Text(a, "type");
        auto att = std::make_shared<SkelAttachment>();
        att->name = name;
        if (const char* c = Text(a, "color"); c && !Color(c, att->color))
            return Fail("attachment colour is not rrggbbaa", c);
        // A missing type means a region; kind is not set in this branch and keeps its default.
        if (type == nullptr || std::strcmp(type, "region") == 0)
        {
            if (!Region(*att, name, a))
                return false;
            att->x = Number(a, "x", 0);
            att->y = Number(a, "y", 0);
            att->rotation = Number(a, "rotation", 0);
            att->scaleX = Number(a, "scaleX", 1);
            att->scaleY = Number(a, "scaleY", 1);
            // Without a size of its own the attachment takes the region's size in pixels.
            att->width = Number(a, "width", static_cast<float>(att->region->width));
            att->height = Number(a, "height", static_cast<float>(att->region->height));
            const SkelAtlasRegion& r = *att->region;
            // Corners run bottom left, top left, top right, bottom right, the same order in which
            // UpdateOffset writes positions. Change both together or the image turns.
            const float uv[8] = {r.u, r.v2, r.u, r.v, r.u2, r.v, r.u2, r.v2};
            std::memcpy(att->uvs, uv, sizeof uv);
            // Must come after position, rotation, scale and size are set, because the corners are
            // computed from them.
            att->UpdateOffset();
        }
        else if (std::strcmp(type, "mesh") == 0)
        {
            att->kind = SKEL_ATTACHMENT_MESH;
            if (!Mesh(*att, name, a))
                return false;
        }
        else if (std::strcmp(type, "boundingbox") == 0)
        {
            att->kind = SKEL_ATTACHMENT_BOUNDINGBOX;
            if (!Vertices(*att, name, a))
                return false;
        }
        else if (std::strcmp(type, "clipping") == 0)
        {
            att->kind = SKEL_ATTACHMENT_CLIPPING;
            const char* end = Text(a, "end");
            att->endSlot = end ? data.FindSlot(end) : -1;
            if (att->endSlot < 0)
                return Fail("clipping end slot not found", end);
            if (!Vertices(*att, name, a))
                return false;
        }
        else
            return Fail("attachment type not supported", type);
        // Entries hold the attachment by shared pointer, so AddSkin can copy an entry without
        // copying its attachment.
        skin.entries.push_back({slot, std::move(att)});
        return true;
    }

    bool Skins(json_object* root)
    {
        json_object* skins = nullptr;
        if (!json_object_object_get_ex(root, "skins", &skins))
            return true;
        if (!json_object_is_type(skins, json_type_object))
            return Fail("skins are not an object", "skins");
        // Reserving room for all skins up front means the vector does not move while they are
        // filled.
        data.skins.reserve(json_object_object_length(skins));
        json_object_object_foreach(skins, skinName, slots)
        {
            data.skins.push_back({skinName, {}});
            SkelSkin& skin = data.skins.back();
            if (!json_object_is_type(slots, json_type_object))
                return Fail("skin is not an object", skinName);
            json_object_object_foreach(slots, slotName, attachments)
            {
                const int32_t slot = data.FindSlot(slotName);
                if (slot < 0 || !json_object_is_type(attachments, json_type_object))
                    return Fail("skin names a missing slot", slotName);
                json_object_object_foreach(attachments, attName, att)
                if (!Attachment(skin, slot, attName, att))
                    return false;
            }
        }
        // Taken after the last skin is added, because the pointer leads into the vector and growth
        // could move its elements. It is null when no skin has this name.
        data.defaultSkin = data.FindSkin("default");
        return true;
    }

    // Reads the key list of any timeline other than events. The caller sets line.kind beforehand,
    // since it decides which extra data a key carries; fields names the plain numbers, and count
    // is 0 for kinds that have none. The animation's duration is raised to the latest key time.
    bool Keys(json_object* list, SkelTimeline& line, const char* const fields[], int count, float fallback,
              float& duration)
    {
        if (!json_object_is_type(list, json_type_array) || json_object_array_length(list) > kMaxKeys)
            return Fail("timeline is not a list of keys", "");
        for (size_t i = 0; i < json_object_array_length(list); ++i)
        {
            json_object* k = json_object_array_get_idx(list, i);
            SkelKey key;
            key.time = Number(k, "time", 0);
            // Equal times are allowed, so two keys may share a moment; a smaller time is refused,
            // which keeps the list sorted.
            if (key.time < 0 || (!line.keys.empty() && key.time < line.keys.back().time))
                return Fail("key times must not go down", "");
            for (int f = 0; f < count; ++f)
                key.values[f] = Number(k, fields[f], fallback);
            const char* curve = Text(k, "curve");
            // "curve" is either the word "stepped" or a list of numbers. Text returns null for a
            // list, which leads on to the Bezier branch.
            key.stepped = curve != nullptr && std::strcmp(curve, "stepped") == 0;
            std::vector<float> bezier;
            if (curve == nullptr && Numbers(k, "curve", 4, bezier))
            {
                // The first and third numbers are the x values of the control points. Keeping them
                // in [0, 1] stops the curve from running back in time.
                if (bezier.size() != 4 || bezier[0] < 0 || bezier[0] > 1 || bezier[2] < 0 || bezier[2] > 1)
                    return Fail("curve is not four numbers with x in [0, 1]", "");
                key.bezier = true;
                std::copy(bezier.begin(), bezier.end(), key.curve);
            }
            if (line.kind == SKEL_TIMELINE_DRAWORDER && !DrawOrderKey(k, key))
                return false;
            // Color fills all four entries of values; the loop above wrote none, because colour
            // timelines pass a count of 0.
            if (line.kind == SKEL_TIMELINE_COLOR && !Color(Text(k, "color"), key.values))
                return Fail("colour key is not rrggbbaa", "");
            if (line.kind == SKEL_TIMELINE_ATTACHMENT)
                key.name = Text(k, "name") ? Text(k, "name") : "";
            duration = std::max(duration, key.time);
            line.keys.push_back(std::move(key));
        }
        return true;
    }

    // "offsets": slots moved by an offset from their setup place; the
    // others keep their order in the places left.
    bool DrawOrderKey(json_object* k, SkelKey& key)
    {
        // With four slots and slot 0 moved by +2, place 2 is taken first, giving -1, -1, 0, -1.
        // Filling the gaps with the unmoved slots in order yields 1, 2, 0, 3.
        json_object* offsets = nullptr;
        // A key without offsets is valid and leaves order empty.
        if (!json_object_object_get_ex(k, "offsets", &offsets))
            return true;
        const int32_t n = static_cast<int32_t>(data.slots.size());
        if (!json_object_is_type(offsets, json_type_array))
            return Fail("draw order offsets are not a list", "");
        key.order.assign(static_cast<size_t>(n), -1);
        std::vector<bool> moved(static_cast<size_t>(n), false);
        for (size_t i = 0; i < json_object_array_length(offsets); ++i)
        {
            json_object* o = json_object_array_get_idx(offsets, i);
            const int32_t slot = Text(o, "slot") ? data.FindSlot(Text(o, "slot")) : -1;
            const int32_t at = slot + static_cast<int32_t>(Number(o, "offset", 0));
            // Testing the slot and the place for range first guards the two lookups after them. No
            // place may be taken twice and no slot moved twice.
            if (slot < 0 || at < 0 || at >= n || key.order[static_cast<size_t>(at)] != -1 || moved[static_cast<size_t>(slot)])
                return Fail("draw order offset malformed", Text(o, "slot"));
            key.order[static_cast<size_t>(at)] = slot;
            moved[static_cast<size_t>(slot)] = true;
        }
        int32_t next = 0;
        for (int32_t& place : key.order)
        {
            if (place != -1)
                continue;
            // next cannot run off the end: each offset used up one place and one slot, so as many
            // unmoved slots remain as there are gaps.
            while (moved[static_cast<size_t>(next)])
                ++next;
            place = next++;
        }
        return true;
    }

    // The values read here are the defaults for event keys, so events must be read before
    // animations.
    bool Events(json_object* root)
    {
        json_object* events = nullptr;
        if (!json_object_object_get_ex(root, "events", &events))
            return true;
        if (!json_object_is_type(events, json_type_object))
            return Fail("events are not an object", "events");
        json_object_object_foreach(events, name, body)
        {
            SkelEventData e;
            e.name = name;
            e.intValue = static_cast<int32_t>(Number(body, "int", 0));
            e.floatValue = Number(body, "float", 0);
            e.stringValue = Text(body, "string") ? Text(body, "string") : "";
            data.events.push_back(std::move(e));
        }
        return true;
    }

    // Events have their own key type and do not pass through Keys, yet follow the same rule that
    // times must not go down and extend the duration in the same way.
    bool EventKeys(json_object* list, SkelAnimation& anim)
    {
        if (!json_object_is_type(list, json_type_array) || json_object_array_length(list) > kMaxKeys)
            return Fail("event timeline is not a list of keys", "events");
        // Set even when the list turns out to be empty.
        anim.hasEventTimeline = true;
        for (size_t i = 0; i < json_object_array_length(list); ++i)
        {
            json_object* k = json_object_array_get_idx(list, i);
            const char* name = Text(k, "name");
            int32_t index = -1;
            for (size_t d = 0; name != nullptr && d < data.events.size(); ++d)
                if (data.events[d].name == name)
                    index = static_cast<int32_t>(d);
            if (index < 0)
                return Fail("event not declared", name);
            const SkelEventData& d = data.events[static_cast<size_t>(index)];
            SkelEvent e;
            e.time = Number(k, "time", 0);
            if (e.time < 0 || (!anim.events.empty() && e.time < anim.events.back().time))
                return Fail("key times must not go down", name);
            e.data = index;
            // Each field a key leaves out is taken from the declared event.
            e.intValue = static_cast<int32_t>(Number(k, "int", static_cast<float>(d.intValue)));
            e.floatValue = Number(k, "float", d.floatValue);
            e.stringValue = Text(k, "string") ? Text(k, "string") : d.stringValue;
            anim.duration = std::max(anim.duration, e.time);
            anim.events.push_back(std::move(e));
        }
        return true;
    }

    // Each kind of motion on a bone becomes a timeline of its own, with the bone's index as
    // target.
    bool BoneTimelines(json_object* bones, SkelAnimation& anim)
    {
        json_object_object_foreach(bones, boneName, lines)
        {
            const int32_t bone = data.FindBone(boneName);
            if (bone < 0 || !json_object_is_type(lines, json_type_object))
                return Fail("animation names a missing bone", boneName);
            json_object_object_foreach(lines, kind, keys)
            {
                static const char* const kAngle[] = {"angle"};
                static const char* const kXY[] = {"x", "y"};
                SkelTimeline line;
                line.target = bone;
                bool ok = false;
                // kind is assigned before Keys runs, as Keys reads it. Fields left out default to
                // 0 for rotation and translation but to 1 for scale, where 0 would collapse the
                // bone.
                if (std::strcmp(kind, "rotate") == 0)
                    line.kind = SKEL_TIMELINE_ROTATE, ok = Keys(keys, line, kAngle, 1, 0, anim.duration);
                else if (std::strcmp(kind, "translate") == 0)
                    line.kind = SKEL_TIMELINE_TRANSLATE, ok = Keys(keys, line, kXY, 2, 0, anim.duration);
                else if (std::strcmp(kind, "scale") == 0)
                    line.kind = SKEL_TIMELINE_SCALE, ok = Keys(keys, line, kXY, 2, 1, anim.duration);
                else
                    return Fail("bone timeline kind not supported", kind);
                if (!ok)
                    return false;
                anim.timelines.push_back(std::move(line));
            }
        }
        return true;
    }

    bool SlotTimelines(json_object* slots, SkelAnimation& anim)
    {
        json_object_object_foreach(slots, slotName, lines)
        {
            const int32_t slot = data.FindSlot(slotName);
            if (slot < 0 || !json_object_is_type(lines, json_type_object))
                return Fail("animation names a missing slot", slotName);
            json_object_object_foreach(lines, kind, keys)
            {
                SkelTimeline line;
                line.target = slot;
                if (std::strcmp(kind, "color") == 0)
                    line.kind = SKEL_TIMELINE_COLOR;
                else if (std::strcmp(kind, "attachment") == 0)
                    line.kind = SKEL_TIMELINE_ATTACHMENT;
                else
                    return Fail("slot timeline kind not supported", kind);
                // No plain number fields are passed; Keys picks up the colour or the attachment
                // name by the line's kind.
                if (!Keys(keys, line, nullptr, 0, 0, anim.duration))
                    return false;
                anim.timelines.push_back(std::move(line));
            }
        }
        return true;
    }

    // All four parts of an animation are optional. The animation is built in a local and moved
    // into the list once its parts have been read.
    bool Animations(json_object* root)
    {
        json_object* anims = nullptr;
        if (!json_object_object_get_ex(root, "animations", &anims))
            return true;
        if (!json_object_is_type(anims, json_type_object))
            return Fail("animations are not an object", "animations");
        json_object_object_foreach(anims, name, body)
        {
            SkelAnimation anim;
            anim.name = name;
            json_object* part = nullptr;
            if (json_object_object_get_ex(body, "bones", &part) && !BoneTimelines(part, anim))
                return false;
            if (json_object_object_get_ex(body, "slots", &part) && !SlotTimelines(part, anim))
                return false;
            if (json_object_object_get_ex(body, "events", &part) && !EventKeys(part, anim))
                return false;
            if (json_object_object_get_ex(body, "drawOrder", &part))
            {
                SkelTimeline line;
                // Draw order concerns the slots as a whole, so the timeline's target keeps its
                // default.
                line.kind = SKEL_TIMELINE_DRAWORDER;
                if (!Keys(part, line, nullptr, 0, 0, anim.duration))
                    return false;
                anim.timelines.push_back(std::move(line));
            }
            data.animations.push_back(std::move(anim));
        }
        return true;
    }
};
} // namespace

// Computes the four corners of a region by centring the scaled rectangle on the origin, rotating
// it and then moving it by x and y. With size 4 by 2, scale 1, rotation 90 and x = 10, y = 0, the
// first corner (-2, 1) lands at (9, -2). Call it again after changing any of these fields, or
// offset stays stale.
void SkelAttachment::UpdateOffset()
{
    const float localX = -width / 2 * scaleX, localY = -height / 2 * scaleY;
    const float localX2 = localX + width * scaleX, localY2 = localY + height * scaleY;
    const float radians = rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float xs[4] = {localX, localX, localX2, localX2};
    // y points down: the bottom edge lies at +height / 2.
    const float ys[4] = {localY2, localY, localY, localY2};
    for (int i = 0; i < 4; ++i)
    {
        offset[2 * i] = xs[i] * c - ys[i] * s + x;
        offset[2 * i + 1] = xs[i] * s + ys[i] * c + y;
    }
}

// Counts points, not floats; a buffer of x, y pairs needs twice as many entries. A region has its
// four corners and no vertices list.
int32_t SkelAttachment::WorldVertexCount() const
{
    return kind == SKEL_ATTACHMENT_REGION ? 4 : static_cast<int32_t>(vertices.size() / 2);
}

// Entries already present win over those of the other skin with the same slot and name.
// Attachments are shared, not copied. Adding a skin to itself changes nothing, since each entry is
// found.
void SkelSkin::AddSkin(const SkelSkin& other)
{
    for (const SkelSkinEntry& e : other.entries)
        if (Find(e.slot, e.attachment->name.c_str()) == nullptr)
            entries.push_back(e);
}

// The name alone is not enough, because different slots may use the same attachment name. The
// result stays owned by the entries that share it.
const SkelAttachment* SkelSkin::Find(int32_t slot, const char* name) const
{
    for (const SkelSkinEntry& e : entries)
        if (e.slot == slot && e.attachment->name == name)
            return e.attachment.get();
    return nullptr;
}

// Returns -1 when nothing matches. While bones are being read it sees those added so far, which is
// what enforces parents first.
int32_t SkelData::FindBone(const char* name) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

// The index doubles as the slot's identity in skins, timelines and draw orders, so slots must not
// be reordered after reading.
int32_t SkelData::FindSlot(const char* name) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

// The pointer leads into the skins vector and is invalid once that vector grows.
const SkelSkin* SkelData::FindSkin(const char* name) const
{
    for (const SkelSkin& s : skins)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Animation names are matched exactly, and the result is null when there is none; as with skins,
// it points into the vector.
const SkelAnimation* SkelData::FindAnimation(const char* name) const
{
    for (const SkelAnimation& a : animations)
        if (a.name == name)
            return &a;
    return nullptr;
}

std::unique_ptr<SkelData> SkelData_ReadJson(const char* text, size_t length, const SkelAtlas& atlas,
                                            std::string& error)
{
    if (text == nullptr || length == 0 || length > kMaxTextLength)
    {
        error = "skeleton text is empty or too long";
        return nullptr;
    }
    json_tokener* tok = json_tokener_new_ex(kMaxDepth);
    json_object* root = json_tokener_parse_ex(tok, text, static_cast<int>(length));
    // The error code lives in the tokener, so it is read before the tokener is freed.
    const json_tokener_error parseError = json_tokener_get_error(tok);
    json_tokener_free(tok);
    // Text that breaks off midway also ends up here: json-c then reports that it wants more input,
    // which is not success.
    if (root == nullptr || parseError != json_tokener_success || !json_object_is_type(root, json_type_object))
    {
        error = std::string("skeleton JSON is malformed: ") + json_tokener_error_desc(parseError);
        json_object_put(root);
        return nullptr;
    }
    auto data = std::make_unique<SkelData>();
    Reader reader{atlas, *data, error};
    bool ok = true;
    // Passing null for the value asks only whether the key exists. These are refused outright
    // instead of being ignored, as the pose would come out different without them.
    for (const char* constraint : {"ik", "transform", "path"})
        if (json_object_object_get_ex(root, constraint, nullptr))
            ok = reader.Fail("constraints are not supported", constraint);
    // The && chain fixes the order and stops at the first failure, so error keeps the message of
    // that step.
    ok = ok && reader.Bones(root) && reader.Slots(root) && reader.Skins(root) && reader.Events(root) &&
              reader.Animations(root);
    // Releases the tree on success and failure alike. The data holds its own copies of the names,
    // so nothing in it points into the tree.
    json_object_put(root);
    return ok ? std::move(data) : nullptr;
}
