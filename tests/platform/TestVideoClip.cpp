#include "tests/platform/TestVideoClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace {

struct Encoder
{
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Encoder()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format != nullptr)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }

    // Sends the frame (null: the end) and writes what comes out.
    bool Send(const AVFrame* input)
    {
        if (avcodec_send_frame(codec, input) < 0)
            return false;
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
        return true;
    }
};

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
    e.stream = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(codec);
    e.codec->width = clip.width;
    e.codec->height = clip.height;
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    e.codec->time_base = AVRational{1, clip.framesPerSecond};
    e.codec->framerate = AVRational{clip.framesPerSecond, 1};
    if ((e.format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, codec, nullptr) < 0 || avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0)
        return Fail(error, "encoder does not open");
    e.stream->time_base = e.codec->time_base;
    if (avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(e.format, nullptr) < 0)
        return Fail(error, "file does not open");

    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = clip.width;
    e.frame->height = clip.height;
    if (av_frame_get_buffer(e.frame, 0) < 0)
        return Fail(error, "no frame buffer");
    std::vector<uint8_t> rgba(static_cast<size_t>(clip.width) * clip.height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = clip.red;
        rgba[i + 1] = clip.green;
        rgba[i + 2] = clip.blue;
        rgba[i + 3] = 255;
    }
    SwsContext* scale = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGBA, clip.width, clip.height,
                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const uint8_t* planes[1] = {rgba.data()};
    const int strides[1] = {clip.width * 4};
    sws_scale(scale, planes, strides, 0, clip.height, e.frame->data, e.frame->linesize);
    sws_freeContext(scale);
    for (int32_t i = 0; i < clip.frames; ++i) {
        e.frame->pts = i;
        if (!e.Send(e.frame))
            return Fail(error, "encoding fails");
    }
    if (!e.Send(nullptr) || av_write_trailer(e.format) < 0)
        return Fail(error, "finishing fails");
    return true;
}
