// The mixer layer's whole interface for its callers.
#pragma once

#include "audio/ZqOpenAL/ALBuffer.h"
#include "audio/ZqOpenAL/ALCcapture.h"
#include "audio/ZqOpenAL/ALCmixer_context.h"
#include "audio/ZqOpenAL/ALCoutput.h"
#include "audio/ZqOpenAL/ALEnums.h"
#include "audio/ZqOpenAL/ALListener.h"
#include "audio/ZqOpenAL/ALSource.h"
#include "audio/ZqOpenAL/ALWave.h"
#include "audio/ZqOpenAL/Mixer_Clock.h"
