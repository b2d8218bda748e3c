/*
 * Lists the mixer's capture devices, opens a recorder on a chosen one and, at each poll, moves the
 * waiting samples into a new byte buffer that goes out with an event. A device number indexes the
 * device list, while a recorder number is a slot in the recorder table; the device name links the
 * two. The list is empty until Audio_GetRecorderCount fills it, so that call has to come before
 * asking for device info or starting a recording. Stopping closes the capture device and empties
 * the slot.
 */
#include "audio/Audio_Recording.h"

#include "audio/Audio_CheckError.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/containers/cArray.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
constexpr int32_t kRecordingEvent = 73;
constexpr int32_t kRate = 16000;
// At 16000 samples a second this is room for 2 seconds, so polls further apart than that can lose
// sound.
constexpr int32_t kCaptureSamples = 32000;
constexpr int32_t kBytesPerSample = 2;
constexpr double kMinimumSeconds = 0.1;

struct SRecordingDevice
{
    std::string name;
};

struct SRecordingInfo
{
    int32_t sampleRate = kRate;
    int32_t sampleFormat = AL_FORMAT_MONO16;
    std::string deviceName;
    uint8_t recording = 0;
    ALCdevice_struct* captureDevice = nullptr;
};

cOwningArrayDelete<SRecordingDevice*> g_RecordingDevices;
cOwningArrayDelete<SRecordingInfo*> g_Recorders;

int32_t DeviceCount()
{
    return static_cast<int32_t>(g_RecordingDevices.Length());
}

const SRecordingDevice* DeviceAt(int32_t device)
{
    return device >= 0 && device < DeviceCount() ? g_RecordingDevices[static_cast<uint64_t>(device)] : nullptr;
}

// Matches by name because device numbers can shift when the list is rebuilt, while a recorder
// keeps its own copy of the name.
int32_t FindRecorder(const std::string& name)
{
    for (uint64_t i = 0; i < g_Recorders.Length(); ++i)
        if (g_Recorders[i] != nullptr && g_Recorders[i]->deviceName == name)
            return static_cast<int32_t>(i);
    return -1;
}

// Reuses an empty slot before growing the table by one. Recorders in use never move, so the
// numbers given to game code stay valid.
uint64_t FreeRecorderSlot()
{
    for (uint64_t i = 0; i < g_Recorders.Length(); ++i)
        if (g_Recorders[i] == nullptr)
            return i;
    g_Recorders.SetLength(g_Recorders.Length() + 1);
    return g_Recorders.Length() - 1;
}

// A new recorder on the named device, opened but not started; -1 when the
// device does not open.
int32_t OpenRecorder(const std::string& name)
{
    const uint64_t slot = FreeRecorderSlot();
    auto* recorder = new SRecordingInfo;
    g_Recorders[slot] = recorder;
    recorder->captureDevice = alcCaptureOpenDevice(name.c_str(), kRate, AL_FORMAT_MONO16, kCaptureSamples);
    Audio_CheckError("alcCaptureOpenDevice");
    if (recorder->captureDevice == nullptr) {
        // Clearing the slot also deletes the new record, so a failed open leaves no half-made
        // recorder for FindRecorder or the poll to meet.
        g_Recorders.ClearSlot(slot);
        g_pDebugConsole->Output("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
        return -1;
    }
    recorder->deviceName = name;
    return static_cast<int32_t>(slot);
}

// The record holds the handle of the capture device, so it goes last, after the device is stopped
// and closed. The slot must hold a recorder, which both callers check first.
void Stop(uint64_t slot)
{
    SRecordingInfo* recorder = g_Recorders[slot];
    alcCaptureStop(recorder->captureDevice);
    alcCaptureCloseDevice(recorder->captureDevice);
    g_Recorders.ClearSlot(slot);
}

void Poll(SRecordingInfo* recorder, int32_t index)
{
    int32_t samples = 0;
    alcGetIntegerv(recorder->captureDevice, ALC_CAPTURE_SAMPLES, 1, &samples);
    // At 16000 Hz the limit is 1600 samples: exactly 1600 keeps waiting, while 1601 goes out in a
    // buffer of 3202 bytes. Samples held back stay in the capture device for a later poll.
    if (static_cast<double>(samples) / recorder->sampleRate <= kMinimumSeconds)
        return;
    const int32_t buffer = BufferManager_Create(samples * kBytesPerSample, BUFFER_FAST, 1);
    IBuffer* bytes = BufferManager_Get(buffer);
    if (bytes == nullptr)
        return;
    const uint32_t read = alcCaptureSamples(recorder->captureDevice, bytes->m_pData, samples);
    // The used size follows what the capture call answered, capped at the size of the buffer, and
    // data_len repeats the same number.
    bytes->m_usedSize = std::min(static_cast<int32_t>(read), bytes->m_size);
    const int32_t map = DsMap_CreateWithPairs(3, "buffer_id", double(buffer), nullptr, "channel_index",
                                              double(index), nullptr, "data_len", double(bytes->m_usedSize), nullptr);
    Async_PostMapEventWithBuffer(map, buffer, kRecordingEvent);
}
} // namespace

int32_t Audio_GetRecorderCount()
{
    // Emptied first, so device numbers always refer to the newest list. Open recorders are not
    // affected, since they do not point into it.
    g_RecordingDevices.Clear();
    const char* names = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    // The names form one block of zero-terminated strings that ends with an empty string. For the
    // names "A" and "BC" the steps are 2 and 3 bytes, and the count is 2.
    for (const char* name = names; name != nullptr && *name != '\0'; name += std::strlen(name) + 1) {
        g_RecordingDevices.SetLength(g_RecordingDevices.Length() + 1);
        g_RecordingDevices[g_RecordingDevices.Length() - 1] = new SRecordingDevice{name};
    }
    return DeviceCount();
}

int32_t Audio_GetRecorderInfo(int32_t device)
{
    if (device < 0 || device > DeviceCount()) {
        g_pDebugConsole->Output("audio_get_recorder_info: device %d not available\n", device);
        return -1;
    }
    const SRecordingDevice* record = DeviceAt(device);
    if (record == nullptr) {
        g_pDebugConsole->Output("audio_get_recorder_info: device %d no longer attached\n", device);
        return -1;
    }
    // Format, rate and channels are the fixed values of this module and are not asked of the
    // device; channels 0 means mono.
    return DsMap_CreateWithPairs(5, "name", 0.0, record->name.c_str(), "index", double(device), nullptr,
                                 "data_format", double(BUFFER_S16), nullptr, "sample_rate", double(kRate), nullptr,
                                 "channels", 0.0, nullptr);
}

int32_t Audio_StartRecording(int32_t device)
{
    if (device < 0 || device > DeviceCount()) {
        g_pDebugConsole->Output("audio_start_recording: device %d out of range\n", device);
        return -1;
    }
    const SRecordingDevice* record = DeviceAt(device);
    if (record == nullptr) {
        g_pDebugConsole->Output("audio_start_recording: device %d not available\n", device);
        return -1;
    }
    // A device has at most one recorder: a name not found in the table is opened first, and one
    // already recording is refused.
    int32_t index = FindRecorder(record->name);
    if (index < 0) {
        if (OpenRecorder(record->name) < 0)
            return -1;
    } else if (g_Recorders[static_cast<uint64_t>(index)]->recording) {
        g_pDebugConsole->Output("audio_start_recording: device %d already recording\n", device);
        return -1;
    }
    // Looked up again because the result of OpenRecorder was used only as a success test, so index
    // is still -1 for a new recorder.
    index = FindRecorder(record->name);
    if (index < 0) {
        g_pDebugConsole->Output("audio_start_recording: error finding recording device\n");
        return -1;
    }
    SRecordingInfo* recorder = g_Recorders[static_cast<uint64_t>(index)];
    alcCaptureStart(recorder->captureDevice);
    Audio_CheckError("alcCaptureStart");
    // Polling and Audio_StopRecording pass over a recorder until this flag is set.
    recorder->recording = 1;
    return index;
}

int32_t Audio_StopRecording(int32_t recorder)
{
    const auto slot = static_cast<uint64_t>(static_cast<uint32_t>(recorder));
    // The range tests come first because they guard the table reads after them.
    if (recorder < 0 || slot >= g_Recorders.Length() || g_Recorders[slot] == nullptr || !g_Recorders[slot]->recording) {
        g_pDebugConsole->Output("audio_stop_recording : recorder %d is not currently recording\n", recorder);
        return -1;
    }
    Stop(slot);
    return 0;
}

void Audio_PollRecorders()
{
    for (uint64_t i = 0; i < g_Recorders.Length(); ++i)
        if (SRecordingInfo* recorder = g_Recorders[i]; recorder != nullptr && recorder->recording)
            Poll(recorder, static_cast<int32_t>(i));
}

void Audio_FreeRecorders()
{
    // Each device has to be closed before the table is cleared: SRecordingInfo has no destructor
    // that would close it.
    for (uint64_t i = 0; i < g_Recorders.Length(); ++i)
        if (g_Recorders[i] != nullptr)
            Stop(i);
    g_Recorders.Clear();
    g_RecordingDevices.Clear();
}
