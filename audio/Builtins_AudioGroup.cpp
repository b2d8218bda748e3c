/*
 * Gives scripts access to audio groups by number. Most builtins forward argument 0 to
 * g_AudioGroups and convert the answer to a script value, leaving the handling of unknown groups
 * to that table. Listing a group's assets instead searches the global sound table, since
 * membership is stored on each sound.
 */
#include "audio/Builtins_AudioGroup.h"

#include "audio/AudioGroupTable.h"
#include "audio/AudioIds.h"
#include "audio/Audio_Sound.h"
#include "library/builtins/Array_Build.h"
#include "runtime/code/ArgGetters.h"

namespace
{
int32_t Group(const RValue* args)
{
    return Arg_GetInt32(args, 0);
}

// Scripts receive these flags as the reals 1 and 0, not as booleans.
void SetFlag(RValue& result, bool value)
{
    RValue_FromReal(&result, value ? 1.0 : 0.0);
}
} // namespace

void F_AudioGroupLoad(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    SetFlag(r, g_AudioGroups.Load(Group(args)));
}

void F_AudioGroupUnload(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    SetFlag(r, g_AudioGroups.Unload(Group(args)));
}

void F_AudioGroupIsLoaded(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    SetFlag(r, g_AudioGroups.IsLoaded(Group(args)));
}

void F_AudioGroupLoadProgress(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&r, g_AudioGroups.GetProgress(Group(args)));
}

void F_AudioGroupName(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_SetString(&r, g_AudioGroups.GetName(Group(args)));
}

void F_AudioGroupSetGain(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    g_AudioGroups.SetGain(Group(args), Arg_GetFloat(args, 1), Arg_GetInt64(args, 2));
}

void F_AudioGroupGetGain(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&r, g_AudioGroups.GetGain(Group(args)));
}

// Walks the whole sound table and skips empty slots. A sound's index is its id, so the ids come
// out in ascending order, and a group that no sound belongs to gives an empty array.
void F_AudioGroupGetAssets(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t group = Group(args);
    RefDynamicArrayOfRValue* assets = Array_NewResult(r);
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i) {
        const cAudio_Sound* sound = g_AudioSounds[i];
        if (sound == nullptr || sound->audioGroup != group)
            continue;
        RValue id;
        Audio_SetIntResult(id, static_cast<int32_t>(i));
        assets->Push(&id);
    }
}
