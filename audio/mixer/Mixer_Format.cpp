/*
 * Answers questions about a sample format from its enum value. The channel and sample size queries
 * search one table through FindFormat and give 0 for a format it does not list. The buffer test
 * compares the value itself and does not use the table.
 */
#include "audio/mixer/Mixer_Format.h"

#include "audio/mixer/ALEnums.h"

namespace
{
struct FormatShape
{
    uint32_t format;
    uint32_t channels;
    // Counts one channel only: a frame of AL_FORMAT_51CHN16 takes 6 x 2 = 12 bytes.
    uint32_t bytesPerSample;
};

constexpr FormatShape kFormats[] = {
    {AL_FORMAT_MONO8, 1, 1},          {AL_FORMAT_MONO16, 1, 2},
    {AL_FORMAT_STEREO8, 2, 1},        {AL_FORMAT_STEREO16, 2, 2},
    {AL_FORMAT_QUAD8, 4, 1},          {AL_FORMAT_QUAD16, 4, 2},
    {AL_FORMAT_QUAD32, 4, 4},         {AL_FORMAT_51CHN8, 6, 1},
    {AL_FORMAT_51CHN16, 6, 2},        {AL_FORMAT_51CHN32, 6, 4},
    {AL_FORMAT_61CHN8, 7, 1},         {AL_FORMAT_61CHN16, 7, 2},
    {AL_FORMAT_61CHN32, 7, 4},        {AL_FORMAT_71CHN8, 8, 1},
    {AL_FORMAT_71CHN16, 8, 2},        {AL_FORMAT_71CHN32, 8, 4},
    {AL_FORMAT_QUAD8_LOKI, 4, 1},     {AL_FORMAT_QUAD16_LOKI, 4, 2},
    {AL_FORMAT_MONO_FLOAT32, 1, 4},   {AL_FORMAT_STEREO_FLOAT32, 2, 4},
    {AL_FORMAT_MONO_DOUBLE_EXT, 1, 8}, {AL_FORMAT_STEREO_DOUBLE_EXT, 2, 8},
};

const FormatShape* FindFormat(uint32_t format)
{
    for (const FormatShape& shape : kFormats)
        if (shape.format == format)
            return &shape;
    return nullptr;
}
} // namespace

uint32_t Mixer_ChannelCount(uint32_t format)
{
    const FormatShape* shape = FindFormat(format);
    return shape != nullptr ? shape->channels : 0;
}

uint32_t Mixer_BytesPerSample(uint32_t format)
{
    const FormatShape* shape = FindFormat(format);
    return shape != nullptr ? shape->bytesPerSample : 0;
}

bool Mixer_IsBufferFormat(uint32_t format)
{
    // Two ranges of enum values are tested, so the result depends on the numbering in ALEnums.h: a
    // constant given a value inside either range is accepted too.
    return (format >= AL_FORMAT_MONO8 && format <= AL_FORMAT_STEREO16) ||
           (format >= AL_FORMAT_MONO_FLOAT32 && format <= AL_FORMAT_STEREO_DOUBLE_EXT);
}
