/*
 * Tracks audio groups and moves them through unloaded, loading, loaded and unloading. Create must
 * run before AssignSounds, which counts and lists the sounds in the records. Load reads the file,
 * binds the sounds to it and starts a worker that prepares them; Unload only marks the group and
 * stops its voices. Both leave the final step to Tick, which has to be called repeatedly for a
 * group to become loaded or unloaded. The worker and the progress query share the progress through
 * the thread's lock.
 */
#include "audio/AudioGroupTable.h"

#include "audio/AudioGroupFile.h"
#include "audio/Audio_Limits.h"
#include "audio/Audio_PrepareSound.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/COggAudio.h"
#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <algorithm>
#include <cstdio>

AudioGroupTable g_AudioGroups;

namespace
{
constexpr int32_t kSaveLoadEvent = 72;

void Announce(int32_t group, const char* what)
{
    g_pDebugConsole->Output("Audio group %d -> %s\n", group, what);
}

int64_t PrepareThread(Thread* thread)
{
    Audio_PrepareGroupSounds(static_cast<int32_t>(reinterpret_cast<intptr_t>(thread->data)));
    return 0;
}

void PostLoaded(int32_t group)
{
    const int32_t map =
        DsMap_CreateWithPairs(2, "type", 0.0, "audiogroup_load", "group_id", static_cast<double>(group), nullptr);
    Async_PostMapEvent(map, kSaveLoadEvent);
}
} // namespace

AudioGroup::~AudioGroup()
{
    // The thread must have ended by now, which FreeAll ensures by joining first. Only the pointer
    // list in sounds is freed, not the sounds it names.
    delete thread;
    MemoryManager::Free(sounds);
    MemoryManager::Free(fileData);
    MemoryManager::Free(name);
}

void AudioGroup::SetName(const char* text)
{
    MemoryManager::Free(name);
    name = text != nullptr ? VM_StrDup(text) : nullptr;
}

void AudioGroup::AdvanceProgress()
{
    ScopedLock lock(thread != nullptr ? thread->pStopLock : nullptr);
    ++preparedCount;
    // Integer division rounds down: 3 of 8 sounds gives 300 / 8 = 37, and 100 comes only with the
    // last sound.
    progress = soundCount > 0 ? preparedCount * 100 / soundCount : 100;
}

int32_t AudioGroup::Progress()
{
    ScopedLock lock(thread != nullptr ? thread->pStopLock : nullptr);
    return progress;
}

void AudioGroupTable::Create(int32_t count)
{
    FreeAll();
    m_groups.SetLength(static_cast<uint64_t>(std::max(count, 0)));
    for (int32_t g = 0; g < count; ++g)
        m_groups[static_cast<uint64_t>(g)] = new AudioGroup(g);
}

void AudioGroupTable::AssignSounds()
{
    // Three passes: count the sounds, allocate lists of that size, then fill them in sound-list
    // order. The count adds to what the record holds, so it relies on the zero a new record starts
    // with. A group with no sounds still gets room for one pointer.
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i)
        if (const cAudio_Sound* sound = g_AudioSounds[i]; sound != nullptr)
            if (AudioGroup* group = Get(sound->audioGroup))
                ++group->soundCount;
    for (uint64_t g = 0; g < m_groups.Length(); ++g) {
        AudioGroup* group = m_groups[g];
        MemoryManager::Free(group->sounds);
        group->sounds = static_cast<cAudio_Sound**>(MemoryManager::Alloc(
            sizeof(cAudio_Sound*) * static_cast<uint64_t>(std::max(group->soundCount, 1)), __FILE__, __LINE__, true));
        group->soundListFill = 0;
    }
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i)
        if (cAudio_Sound* sound = g_AudioSounds[i]; sound != nullptr)
            if (AudioGroup* group = Get(sound->audioGroup))
                group->sounds[group->soundListFill++] = sound;
}

AudioGroup* AudioGroupTable::Get(int32_t group)
{
    if (group < 0 || static_cast<uint64_t>(group) >= m_groups.Length())
        return nullptr;
    return m_groups[static_cast<uint64_t>(group)];
}

bool AudioGroupTable::IsLoaded(int32_t group)
{
    if (group == 0)
        return true;
    const AudioGroup* record = Get(group);
    return record != nullptr && record->state == AudioGroup::kLoaded;
}

bool AudioGroupTable::Load(int32_t g)
{
    AudioGroup* group = g > 0 ? Get(g) : nullptr;
    // Group 0 has no file, a group without sounds has nothing to prepare, and one still unloading
    // must wait for Tick before it can load again.
    if (group == nullptr || group->soundCount <= 0 || group->state != AudioGroup::kUnloaded)
        return false;
    char fileName[128];
    std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", g);
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadBundleFile(fileName, &size);
    if (data == nullptr) {
        g_pDebugConsole->Output("Failed to load %s\n", fileName);
        return false;
    }
    if (!AudioGroupFile_IsValid(data, size)) {
        g_pDebugConsole->Output("Format error loading %s\n", fileName);
        MemoryManager::Free(data);
        return false;
    }
    MemoryManager::Free(group->fileData);
    group->fileData = data;
    group->fileSize = size;
    if (group->state != AudioGroup::kLoading) {
        group->state = AudioGroup::kLoading;
        Announce(g, "Loading...");
    }
    // Counters and data pointers are set before the worker starts, since it advances the counters
    // and prepares the bound sounds.
    group->preparedCount = 0;
    group->progress = 0;
    AudioGroupFile_BindSounds(data, size, g);
    if (group->thread == nullptr)
        group->thread = new Thread;
    group->threadStarted = Thread_Start(group->thread, PrepareThread, reinterpret_cast<void*>(intptr_t{g}),
                                        "Audio group load thread", kThreadPriorityNormal);
    // If no thread could be started, the sounds are prepared here and the call blocks. The state
    // stays kLoading either way; only Tick sets kLoaded.
    if (!group->threadStarted)
        Audio_PrepareGroupSounds(g);
    return true;
}

bool AudioGroupTable::Unload(int32_t g)
{
    AudioGroup* group = g > 0 ? Get(g) : nullptr;
    if (group == nullptr || group->state != AudioGroup::kLoaded)
        return false;
    // The file data stays for now; returning true means that unloading has begun, and Tick frees
    // the data once it is no longer in use.
    group->state = AudioGroup::kUnloading;
    Announce(g, "Unloading...");
    Audio_StopGroup(g);
    return true;
}

void AudioGroupTable::Tick()
{
    // Group 0 is skipped since it never loads or unloads here, but its gain is still updated in
    // the loop below.
    for (int32_t g = 1; g < Count(); ++g) {
        AudioGroup* group = m_groups[static_cast<uint64_t>(g)];
        // A sync group's tracks decode straight from the file data, and
        // a stopped group's tracks stay open for a resume, so the data
        // stays until no sync group holds one of the group's sounds.
        if (group->state == AudioGroup::kUnloading && Audio_GroupIsSilent(g) &&
            !g_OggAudio.SyncGroupsHoldAudioGroup(g)) {
            for (int32_t i = 0; i < group->soundListFill; ++i)
                Audio_FreeSoundBuffer(group->sounds[i]);
            MemoryManager::Free(group->fileData);
            group->fileData = nullptr;
            group->fileSize = 0;
            group->state = AudioGroup::kUnloaded;
            Announce(g, "Unloaded");
        } else if (group->state == AudioGroup::kLoading && group->thread != nullptr && group->thread->Finished()) {
            group->state = AudioGroup::kLoaded;
            Announce(g, "Loaded");
            // The thread object is kept after the join, and the next Load starts it again. The
            // event goes out after the state change, so IsLoaded already holds when it is posted.
            if (group->threadStarted)
                Thread_Join(group->thread);
            PostLoaded(g);
        }
    }
    for (uint64_t g = 0; g < m_groups.Length(); ++g)
        m_groups[g]->gain.Update();
}

int32_t AudioGroupTable::GetProgress(int32_t g)
{
    // A group being unloaded, or an unknown one, reports 0.
    if (IsLoaded(g))
        return 100;
    AudioGroup* group = Get(g);
    return group != nullptr && group->state == AudioGroup::kLoading ? group->Progress() : 0;
}

const char* AudioGroupTable::GetName(int32_t g)
{
    const AudioGroup* group = Get(g);
    return group != nullptr && group->name != nullptr ? group->name : "<undefined>";
}

float AudioGroupTable::GetGain(int32_t g)
{
    const AudioGroup* group = Get(g);
    return group != nullptr ? group->gain.Get() : 1.0f;
}

void AudioGroupTable::SetGain(int32_t g, float gain, int64_t milliseconds)
{
    if (AudioGroup* group = Get(g))
        group->gain.SetTarget(Audio_NonNegative(gain), std::max<int64_t>(milliseconds, 0));
}

void AudioGroupTable::FreeAll()
{
    // A load still preparing must end before its records go.
    for (uint64_t g = 0; g < m_groups.Length(); ++g)
        if (m_groups[g]->thread != nullptr)
            Thread_Join(m_groups[g]->thread);
    m_groups.Clear();
}

void Audio_PrepareGroupSounds(int32_t g)
{
    AudioGroup* group = g_AudioGroups.Get(g);
    if (group == nullptr)
        return;
    // Walks the whole sound list instead of group->sounds because the name lookup needs the
    // sound's index there.
    for (uint64_t i = 0; i < g_AudioSounds.Length(); ++i) {
        cAudio_Sound* sound = g_AudioSounds[i];
        if (sound == nullptr || sound->audioGroup != g)
            continue;
        Audio_PrepareSound(sound, Audio_GetSoundNameByIndex(static_cast<int32_t>(i)));
        group->AdvanceProgress();
    }
}

bool Audio_GroupIsSilent(int32_t g)
{
    for (uint64_t i = 0; i < g_AudioVoices.Length(); ++i) {
        const CNoise* voice = g_AudioVoices[i];
        // A voice not in use is treated as having no sound, so its old soundId cannot keep a group
        // from unloading.
        const cAudio_Sound* sound = voice->inUse ? Audio_GetSound(voice->soundId) : nullptr;
        if (sound != nullptr && sound->audioGroup == g)
            return false;
    }
    return true;
}
