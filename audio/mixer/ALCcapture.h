// Device queries and the recording operations of the mixer layer.
#pragma once

#include <cstdint>

class ALCdevice_struct;

// ALC_CAPTURE_DEVICE_SPECIFIER without a device: lists the recording
// devices (names each ended by a zero byte, the list by an empty name).
// ALC_DEVICE_SPECIFIER with a device: the device's name.
const char* alcGetString(ALCdevice_struct* device, uint32_t param);
// ALC_CAPTURE_SAMPLES: the 16-bit samples waiting to be read.
void alcGetIntegerv(ALCdevice_struct* device, uint32_t param, int32_t size, int32_t* out);

// Opens a device named in the last listing; the stream always delivers
// AL_FORMAT_MONO16 at 16000 Hz. Returns null when it cannot be opened.
ALCdevice_struct* alcCaptureOpenDevice(const char* name, uint32_t frequency, uint32_t format, int32_t bufferSamples);
void alcCaptureStart(ALCdevice_struct* device);
void alcCaptureStop(ALCdevice_struct* device);
// Reads up to samples samples; returns the bytes read.
uint32_t alcCaptureSamples(ALCdevice_struct* device, void* destination, int32_t samples);
bool alcCaptureCloseDevice(ALCdevice_struct* device);
