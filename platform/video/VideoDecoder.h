// Demuxing and decoding of one video file with libavformat and libavcodec
// (loaded by the first Open): video frames converted to RGBA, sound
// converted to 16-bit stereo PCM at the stream's own rate. Used by one thread
// at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;
struct VideoLibraries;

class VideoDecoder
{
public:
    enum class Item
    {
        VideoFrame, // Pixels() holds the frame, Time() its presentation time
        Sound,      // Samples() holds interleaved stereo samples
        End,
        Error,
    };

    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens a local file (no other protocol is allowed) and its first video
    // and audio streams; false with a reason when it cannot, a missing
    // library among them.
    bool Open(const std::string& path, std::string& error);
    // The next frame or stretch of sound.
    Item Next();
    // Restarts at the time; false when the file cannot seek there.
    bool Seek(int64_t microseconds, int* error);
    // Frees the file and the decoders.
    void Close();

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int64_t DurationMicroseconds() const { return m_duration; }
    bool CanSeek() const { return m_canSeek; }
    bool HasSound() const { return m_audio != nullptr; }
    int32_t SampleRate() const { return m_sampleRate; }

    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    const std::vector<int16_t>& Samples() const { return m_samples; }
    int64_t Time() const { return m_time; }

private:
    bool OpenStream(int index, AVCodecContext*& context, std::string& error);
    // Takes a decoded frame of either stream into its output; false when the
    // stream has none ready.
    bool TakeVideo();
    bool TakeSound();

    const VideoLibraries* m_av = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    int m_videoStream = -1;
    int m_audioStream = -1;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scale = nullptr;
    SwrContext* m_resample = nullptr;
    bool m_draining = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_sampleRate = 0;
    int64_t m_duration = 0;
    bool m_canSeek = false;
    std::vector<uint8_t> m_pixels;
    std::vector<int16_t> m_samples;
    int64_t m_time = 0;
};
