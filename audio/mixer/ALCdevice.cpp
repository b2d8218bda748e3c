/*
 * Supplies the base device's behaviour: a lookup that assigns speakers to output channels, and
 * empty operations for derived devices to override. SetOutputOrder reads the device's format and
 * fills in its speakers array from a constant table. A derived class overrides just what it needs,
 * and the remaining calls do nothing.
 */
#include "audio/mixer/ALCdevice.h"

#include "audio/mixer/Mixer_Panning.h"

#include <algorithm>
#include <iterator>

namespace
{
// One layout: its 8-, 16- and 32-bit formats share a single speaker order, of which the first
// count entries are valid.
struct OutputOrder
{
    uint32_t formats[3];
    int32_t count;
    int32_t speakers[kMixerSpeakerCount];
};

// The position in a row is the output channel: channel 4 is back left in the 5.1 row but back
// centre in the 6.1 row.
constexpr OutputOrder kOutputOrders[] = {
    {{AL_FORMAT_QUAD8, AL_FORMAT_QUAD16, AL_FORMAT_QUAD32}, 4,
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerBackLeft, kSpeakerBackRight}},
    {{AL_FORMAT_51CHN8, AL_FORMAT_51CHN16, AL_FORMAT_51CHN32}, 6,
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCentre, kSpeakerLowFrequency, kSpeakerBackLeft,
      kSpeakerBackRight}},
    {{AL_FORMAT_61CHN8, AL_FORMAT_61CHN16, AL_FORMAT_61CHN32}, 7,
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCentre, kSpeakerLowFrequency, kSpeakerBackCentre,
      kSpeakerSideLeft, kSpeakerSideRight}},
    {{AL_FORMAT_71CHN8, AL_FORMAT_71CHN16, AL_FORMAT_71CHN32}, 8,
     {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCentre, kSpeakerLowFrequency, kSpeakerBackLeft,
      kSpeakerBackRight, kSpeakerSideLeft, kSpeakerSideRight}},
};
} // namespace

void ALCdevice_struct::SetOutputOrder()
{
    for (const OutputOrder& order : kOutputOrders) {
        // Quad writes entries 0 to 3 and leaves the rest of speakers alone; a format in no row
        // changes nothing.
        if (std::find(std::begin(order.formats), std::end(order.formats), format) != std::end(order.formats)) {
            std::copy(order.speakers, order.speakers + order.count, speakers);
            return;
        }
    }
}

void ALCdevice_struct::Open(const char*) {}
void ALCdevice_struct::Stop() {}
void ALCdevice_struct::Start() {}
void ALCdevice_struct::StartThread() {}
void ALCdevice_struct::RequestThreadStop() {}
void ALCdevice_struct::CaptureOpen(uint32_t, uint32_t) {}
void ALCdevice_struct::CaptureClose() {}
void ALCdevice_struct::CaptureStart() {}
void ALCdevice_struct::CaptureStop() {}

uint32_t ALCdevice_struct::CaptureRead(void*, uint32_t)
{
    return 0;
}

uint32_t ALCdevice_struct::CaptureAvailable()
{
    return 0;
}
