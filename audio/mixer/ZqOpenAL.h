// The mixer layer's whole interface for its callers.
#pragma once

#include "audio/mixer/ALBuffer.h"
#include "audio/mixer/ALCcapture.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/ALCoutput.h"
#include "audio/mixer/ALEnums.h"
#include "audio/mixer/ALListener.h"
#include "audio/mixer/ALSource.h"
#include "audio/mixer/ALWave.h"
#include "audio/mixer/Mixer_Clock.h"
