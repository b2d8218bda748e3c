// Audio groups: the default group 0 lives in the game data file; every other
// group has a file "audiogroup<id>.dat" beside the game, loaded on request on
// a background thread and unloaded once its voices are silent.
#pragma once

#include "audio/mixer/AudioFadeValue.h"
#include "base/containers/cArray.h"

#include <cstdint>

class cAudio_Sound;
struct Thread;

class AudioGroup
{
public:
    enum State : int32_t
    {
        kUnloaded = 0,
        kLoading = 1,
        kLoaded = 2,
        kUnloading = 3,
    };

    explicit AudioGroup(int32_t id) : groupId(id) {}
    ~AudioGroup();
    AudioGroup(const AudioGroup&) = delete;
    AudioGroup& operator=(const AudioGroup&) = delete;

    void SetName(const char* text);
    // One more sound prepared; the progress is read under the thread's lock.
    void AdvanceProgress();
    int32_t Progress();

    int32_t state = kUnloaded;
    int32_t groupId;
    int32_t soundCount = 0;
    int32_t soundListFill = 0;
    int32_t preparedCount = 0;
    int32_t progress = 0;
    bool threadStarted = false;
    uint8_t* fileData = nullptr;
    int32_t fileSize = 0;
    char* name = nullptr;
    Thread* thread = nullptr;
    cAudio_Sound** sounds = nullptr;
    AudioFadeValue gain{1.0f};
};

class AudioGroupTable
{
public:
    void Create(int32_t count);
    void AssignSounds();
    AudioGroup* Get(int32_t group);
    bool IsLoaded(int32_t group);
    bool Load(int32_t group);
    bool Unload(int32_t group);
    void Tick();
    // 100 for group 0 and loaded groups, the percentage while loading.
    int32_t GetProgress(int32_t group);
    const char* GetName(int32_t group);
    float GetGain(int32_t group);
    void SetGain(int32_t group, float gain, int64_t milliseconds);
    void FreeAll();
    int32_t Count() const { return static_cast<int32_t>(m_groups.Length()); }

private:
    cOwningArrayDelete<AudioGroup*> m_groups;
};

extern AudioGroupTable g_AudioGroups;

// Prepares every sound of a group in sound-list order, advancing its
// progress after each; the load thread's work.
void Audio_PrepareGroupSounds(int32_t group);
// No voice in use plays a sound of the group.
bool Audio_GroupIsSilent(int32_t group);
