// Opening and closing the mixer layer's output device and context.
#pragma once

class ALCdevice_struct;

// A started output device: the system's, or the silent null device when
// that cannot be opened.
ALCdevice_struct* alcOpenOutputDevice();
// Stops the device's thread and stream and destroys it.
bool alcCloseOutputDevice(ALCdevice_struct* device);

// Once per process: opens the output device and makes a context on it
// current. argc and argv are both given or both null.
bool alInitialise(int* argc, char** argv);
