/*
 * Lists recording devices, opens one by name and passes the recording calls on to the device
 * object. A listing packs the names into the static s_names, and alcCaptureOpenDevice looks names
 * up there, so a listing has to come before an open. An opened device belongs to the caller until
 * alcCaptureCloseDevice deletes it.
 */
#include "audio/mixer/ALCcapture.h"

#include "audio/mixer/ALCdevice_capture_sdl.h"
#include "base/console/Console.h"

#include <cstring>

namespace
{
constexpr size_t kNameListBytes = 1024;
constexpr uint32_t kCaptureRate = 16000;
constexpr uint32_t kCaptureBufferSamples = 32000;

struct CaptureNameList
{
    char text[kNameListBytes] = {};
    size_t used = 0; // bytes of names, before the final empty name
    int index = 0;
    bool full = false;
};

CaptureNameList s_names;

void AppendName(void* user, const char* name)
{
    auto* list = static_cast<CaptureNameList*>(user);
    const int index = list->index++;
    // After one name fails to fit, later ones are dropped too, even shorter ones, so the list is
    // an unbroken run from the first device.
    if (list->full)
        return;
    // With 1000 bytes used, a name of 22 characters just fits (1000 + 22 + 2 = 1024) and one of 23
    // does not.
    const size_t length = std::strlen(name);
    // The name, its zero byte and the list's final empty name must fit.
    if (list->used + length + 2 > kNameListBytes) {
        g_pDebugConsole->Output("out of space for device string %d\n", index);
        list->full = true;
        return;
    }
    std::memcpy(list->text + list->used, name, length + 1);
    list->used += length + 1;
}

const char* ListCaptureDevices()
{
    // Zeroing the whole text supplies the final empty name. The returned pointer leads into this
    // static storage, so the next listing overwrites what earlier callers received.
    s_names = CaptureNameList{};
    if (!HostAudioCapture_ListDevices(AppendName, &s_names))
        g_pDebugConsole->Output("Could not list the recording devices: %s\n", HostAudio_LastError());
    return s_names.text;
}

// Position of the name in the last listing, or -1.
int FindCaptureDevice(const char* name)
{
    int index = 0;
    for (const char* entry = s_names.text; *entry != '\0'; entry += std::strlen(entry) + 1, ++index)
        if (std::strcmp(entry, name) == 0)
            return index;
    return -1;
}
} // namespace

const char* alcGetString(ALCdevice_struct* device, uint32_t param)
{
    switch (param) {
    case ALC_CAPTURE_DEVICE_SPECIFIER:
        if (device == nullptr)
            return ListCaptureDevices();
        g_pDebugConsole->Output("ZqOpenAl alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    case ALC_DEVICE_SPECIFIER: return device != nullptr ? "ZqOpenAL Device" : nullptr;
    default:
        g_pDebugConsole->Output("ZqOpenAl alcGetString currently does not support parameter %d\n",
                                static_cast<int>(param));
        return nullptr;
    }
}

void alcGetIntegerv(ALCdevice_struct* device, uint32_t param, int32_t size, int32_t* out)
{
    if (param != ALC_CAPTURE_SAMPLES) {
        g_pDebugConsole->Output("ZqOpenAl alcGetIntegerv currently does not support parameter %d\n",
                                static_cast<int>(param));
        return;
    }
    if (device != nullptr && out != nullptr && size >= 1)
        *out = static_cast<int32_t>(device->CaptureAvailable());
}

// The requested rate, format and buffer size are ignored: capture runs at 16000 Hz with room for
// 32000 samples, which is two seconds.
ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t, uint32_t, int32_t)
{
    // Before the first listing s_names is empty, so no name is found.
    const int index = name != nullptr ? FindCaptureDevice(name) : -1;
    if (index < 0) {
        g_pDebugConsole->Output("could not find device %s\n", name != nullptr ? name : "");
        return nullptr;
    }
    auto* device = new ALCdevice_capture_wasapi(name);
    device->CaptureOpen(kCaptureRate, kCaptureBufferSamples);
    // CaptureOpen returns nothing, so IsOpen is what tells whether it succeeded.
    if (!device->IsOpen()) {
        delete device;
        return nullptr;
    }
    return device;
}

void alcCaptureStart(ALCdevice_struct* device)
{
    if (device != nullptr)
        device->CaptureStart();
}

void alcCaptureStop(ALCdevice_struct* device)
{
    if (device != nullptr)
        device->CaptureStop();
}

uint32_t alcCaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples)
{
    // A negative count must stop here, since the cast below would turn -1 into 4294967295.
    if (device == nullptr || destination == nullptr || samples <= 0)
        return 0;
    return device->CaptureRead(destination, static_cast<uint32_t>(samples));
}

// Deletes the device, so the pointer must not be used again. A null device counts as closed.
bool alcCaptureCloseDevice(ALCdevice_struct* device)
{
    if (device == nullptr)
        return true;
    device->CaptureStop();
    device->CaptureClose();
    delete device;
    return true;
}
