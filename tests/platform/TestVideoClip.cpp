/*
 * Encodes a small test clip through libavcodec and muxes it into Matroska. TestVideoClip_Write
 * adds the streams, writes the header, sends all video frames, then the sound, then the trailer;
 * the streams have to exist before the header, which describes them. Both tracks pass through
 * Encoder::Send, which reuses the encoder's single packet and converts times for the muxer.
 * Encoder owns the FFmpeg objects, so an early return at any step releases what was made up to
 * there.
 */
#include "tests/platform/TestVideoClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace {

constexpr int kSoundFrame = 1024;
constexpr int16_t kSoundLevel = 8000;

// One encoded stream of the file.
struct Track
{
    AVCodecContext* codec = nullptr;
    // Belongs to the format context and is freed with it, so ~Track leaves it alone.
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;

    ~Track()
    {
        // Both calls do nothing on null, as for the sound track of a silent clip.
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }
};

struct Encoder
{
    AVFormatContext* format = nullptr;
    AVPacket* packet = nullptr;
    Track video;
    Track sound;

    // Runs before the destructors of the two tracks, so the streams go first; they hold their own
    // copy of the codec parameters.
    ~Encoder()
    {
        av_packet_free(&packet);
        // Null when no muxer could be made; a null pb, from a file not opened yet, is accepted by
        // avio_closep.
        if (format != nullptr)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }

    // Sends the frame (null: the end) and writes what comes out.
    bool Send(Track& track, const AVFrame* input)
    {
        if (avcodec_send_frame(track.codec, input) < 0)
            return false;
        // One frame may give no packet or several. The loop ends when the encoder wants more input
        // or, after a null frame, has been drained.
        while (avcodec_receive_packet(track.codec, packet) == 0) {
            // The muxer may replace the stream's time base while writing the header. Matroska
            // counts milliseconds, so frame 1 at 1/30 becomes 33.
            av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
            packet->stream_index = track.stream->index;
            // Takes over the packet's data and leaves it blank for the next round, so no unref is
            // needed. It also orders packets of both tracks by time, though the video is sent
            // first.
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
        return true;
    }

    bool OpenTrack(Track& track, const AVCodec* codec)
    {
        // Has to be set before the codec opens: its headers then land in extradata, which is
        // copied to the stream below.
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
            track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(track.codec, codec, nullptr) < 0 ||
            avcodec_parameters_from_context(track.stream->codecpar, track.codec) < 0)
            return false;
        track.stream->time_base = track.codec->time_base;
        track.frame = av_frame_alloc();
        return track.frame != nullptr;
    }
};

bool AddSound(Encoder& e, const TestVideoClip& clip)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (codec == nullptr)
        return false;
    e.sound.stream = avformat_new_stream(e.format, nullptr);
    e.sound.codec = avcodec_alloc_context3(codec);
    e.sound.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    e.sound.codec->sample_rate = clip.sampleRate;
    e.sound.codec->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    // One tick per sample, so a frame's pts is simply its first sample's number.
    e.sound.codec->time_base = AVRational{1, clip.sampleRate};
    return e.OpenTrack(e.sound, codec);
}

// The sound of the video's length, a square wave, in frames of 1,024.
bool WriteSound(Encoder& e, const TestVideoClip& clip)
{
    AVFrame* f = e.sound.frame;
    // Widened before multiplying. 6 frames at 30 per second and 48,000 Hz give 9,600 samples.
    const int64_t total = static_cast<int64_t>(clip.frames) * clip.sampleRate / clip.framesPerSecond;
    for (int64_t at = 0; at < total; at += kSoundFrame) {
        f->format = AV_SAMPLE_FMT_S16;
        f->sample_rate = clip.sampleRate;
        f->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        // The last frame may be short: 9,600 samples make nine full frames and one of 384.
        f->nb_samples = static_cast<int>(std::min<int64_t>(kSoundFrame, total - at));
        if (av_frame_get_buffer(f, 0) < 0)
            return false;
        auto* samples = reinterpret_cast<int16_t*>(f->data[0]);
        // i / 2 is the stereo pair, so left and right get the same value. The sign flips every 50
        // samples, and counting from at keeps the wave unbroken between frames.
        for (int i = 0; i < f->nb_samples * 2; ++i)
            samples[i] = ((at + i / 2) / 50) % 2 == 0 ? kSoundLevel : -kSoundLevel;
        f->pts = at;
        const bool sent = e.Send(e.sound, f);
        // Clears the format fields along with the buffer, hence their setting anew in each round.
        av_frame_unref(f);
        if (!sent)
            return false;
    }
    return e.Send(e.sound, nullptr);
}

bool Fail(std::string& error, const char* what)
{
    error = what;
    return false;
}

} // namespace

bool TestVideoClip_Write(const TestVideoClip& clip, const std::string& path, std::string& error)
{
    Encoder e;
    if (avformat_alloc_output_context2(&e.format, nullptr, "matroska", path.c_str()) < 0)
        return Fail(error, "no matroska muxer");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (codec == nullptr)
        return Fail(error, "no FFV1 encoder");
    e.video.stream = avformat_new_stream(e.format, nullptr);
    e.video.codec = avcodec_alloc_context3(codec);
    e.video.codec->width = clip.width;
    e.video.codec->height = clip.height;
    e.video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick per frame, so the frame's index serves as its pts.
    e.video.codec->time_base = AVRational{1, clip.framesPerSecond};
    e.video.codec->framerate = AVRational{clip.framesPerSecond, 1};
    if (!e.OpenTrack(e.video, codec))
        return Fail(error, "video encoder does not open");
    if (clip.sound && !AddSound(e, clip))
        return Fail(error, "sound encoder does not open");
    AVDictionary* options = nullptr;
    if (clip.live)
        av_dict_set(&options, "live", "1", 0);
    const bool opened =
        avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(e.format, &options) >= 0;
    // The header call leaves behind the options it did not recognise, so the dictionary is freed
    // whether or not it succeeded.
    av_dict_free(&options);
    if (!opened)
        return Fail(error, "file does not open");

    e.packet = av_packet_alloc();
    AVFrame* frame = e.video.frame;
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = clip.width;
    frame->height = clip.height;
    if (av_frame_get_buffer(frame, 0) < 0)
        return Fail(error, "no frame buffer");
    std::vector<uint8_t> rgba(static_cast<size_t>(clip.width) * clip.height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = clip.red;
        rgba[i + 1] = clip.green;
        rgba[i + 2] = clip.blue;
        rgba[i + 3] = 255;
    }
    // Same size in and out: only the pixel format changes. It is done once, since all frames show
    // the same picture and differ only in pts.
    SwsContext* scale = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGBA, clip.width, clip.height,
                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const uint8_t* planes[1] = {rgba.data()};
    const int strides[1] = {clip.width * 4};
    sws_scale(scale, planes, strides, 0, clip.height, frame->data, frame->linesize);
    sws_freeContext(scale);
    for (int32_t i = 0; i < clip.frames; ++i) {
        frame->pts = i;
        if (!e.Send(e.video, frame))
            return Fail(error, "encoding fails");
    }
    // Each encoder is drained before the trailer, which also flushes packets the muxer still holds
    // for ordering.
    if (!e.Send(e.video, nullptr) || (clip.sound && !WriteSound(e, clip)) || av_write_trailer(e.format) < 0)
        return Fail(error, "finishing fails");
    return true;
}
