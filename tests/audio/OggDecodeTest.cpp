#include "audio/DecompressOgg.h"
#include "audio/OggReader.h"
#include "base/memory/MemoryManager.h"
#include "tests/audio/OggSupport.h"
#include "tests/support/CapturingConsole.h"

#include <algorithm>
#include <cstdlib>

namespace
{
struct Decoded
{
    bool ok = false;
    std::vector<int16_t> samples;
    int32_t channels = 0;
    int32_t rate = 0;
    std::string messages;
};

Decoded Decode(const std::vector<uint8_t>& bytes)
{
    ConsoleCapture output(g_pMainConsole);
    ConsoleCapture capture(g_pDebugConsole);
    OggMemoryReader reader{bytes.data(), bytes.size(), 0};
    OggDecodedSound out;
    Decoded result;
    result.ok = Ogg_DecodeWhole(&reader, "snd_test", out);
    result.samples.assign(reinterpret_cast<int16_t*>(out.samples), reinterpret_cast<int16_t*>(out.samples) + out.size / 2);
    result.channels = out.channels;
    result.rate = out.rate;
    result.messages = capture.Text();
    EXPECT_EQ(output.Text(), "");
    MemoryManager::Free(out.samples);
    return result;
}

int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}
} // namespace

// The integer decoder matches the reference float decoder to a few LSB, in
// mono and in stereo, frame for frame.
TEST(OggDecode, MatchesTheReferenceDecoder)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> wave;
        int32_t channels;
        int32_t rate;
    };
    const Case cases[] = {
        {"mono", gamedata::WaveTone(1000.0, 0.75, 0.5, 44100), 1, 44100},
        {"stereo", oggtest::StereoTones(0.6, 48000), 2, 48000},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> ogg = oggtest::Encode(c.wave, c.name);
        ASSERT_FALSE(ogg.empty()) << c.name;
        const std::vector<int16_t> reference = oggtest::ReferenceDecode(ogg, c.name);
        const Decoded decoded = Decode(ogg);
        ASSERT_TRUE(decoded.ok) << c.name << decoded.messages;
        EXPECT_EQ(decoded.messages, "") << c.name;
        EXPECT_EQ(decoded.channels, c.channels);
        EXPECT_EQ(decoded.rate, c.rate);
        EXPECT_EQ(decoded.samples.size(), reference.size()) << c.name;
        EXPECT_LE(MaxDifference(decoded.samples, reference), 4) << c.name;
    }
}

// Damaged data is refused or decoded as far as it goes, with the messages,
// never read out of bounds (the sanitizer build checks that).
TEST(OggDecode, DamagedStreamsFailWithTheirMessages)
{
    const std::vector<uint8_t> good = oggtest::Encode(gamedata::WaveTone(440.0, 0.5, 0.5, 44100), "damaged");
    ASSERT_GT(good.size(), 4000u);

    const Decoded garbage = Decode(std::vector<uint8_t>(3000, 0x5A));
    EXPECT_FALSE(garbage.ok);
    EXPECT_EQ(garbage.messages.rfind("Error -1", 0), 0u) << garbage.messages;
    EXPECT_NE(garbage.messages.find(" opening ogg stream for snd_test\n"), std::string::npos);

    const Decoded empty = Decode({});
    EXPECT_FALSE(empty.ok);

    // Cut short and with flipped bytes: each is refused with the open
    // message or decoded as far as it goes, never beyond its frame count.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    for (size_t i = good.size() - 600; i < good.size() - 500; ++i)
        flipped[i] ^= 0xFF;
    for (const std::vector<uint8_t>* damaged : {&cut, &flipped}) {
        const Decoded result = Decode(*damaged);
        if (result.ok) {
            EXPECT_LE(result.samples.size(), 22050u + 4096u);
        } else {
            EXPECT_NE(result.messages.find(" opening ogg stream for snd_test\n"), std::string::npos);
        }
    }
}
