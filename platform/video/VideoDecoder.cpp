/*
 * Reads packets from a file, feeds them to the video and sound decoders, and hands out the
 * converted results one item at a time. Open must succeed before Next or Seek is called. Next
 * leaves its output in m_pixels and m_time or in m_samples, which later calls overwrite, so a
 * caller copies what it wants to keep. A failed Open may leave some objects allocated; the next
 * Open or the destructor frees them through Close.
 */
#include "platform/video/VideoDecoder.h"

#include "platform/video/VideoLibraries.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>

namespace {

constexpr int kOutputChannels = 2;

std::string ErrorText(const VideoLibraries& av, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

VideoDecoder::~VideoDecoder()
{
    Close();
}

void VideoDecoder::Close()
{
    // Nothing was opened before the libraries were.
    if (m_av == nullptr)
        return;
    // This call takes the pointer by value, so the member is cleared by hand. The other calls
    // clear theirs through its address, which makes a second Close harmless, as when the
    // destructor follows an explicit one.
    m_av->sws_freeContext(m_scale);
    m_scale = nullptr;
    m_av->swr_free(&m_resample);
    m_av->av_frame_free(&m_frame);
    m_av->av_packet_free(&m_packet);
    m_av->avcodec_free_context(&m_video);
    m_av->avcodec_free_context(&m_audio);
    m_av->avformat_close_input(&m_format);
}

bool VideoDecoder::OpenStream(int index, AVCodecContext*& context, std::string& error)
{
    const AVCodecParameters* parameters = m_format->streams[index]->codecpar;
    const AVCodec* codec = m_av->avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
        error = "no decoder for the stream";
        return false;
    }
    // `context` is the member itself, so a context that fails to open below stays owned by the
    // decoder and is freed by Close.
    context = m_av->avcodec_alloc_context3(codec);
    // A failed allocation is given an error code too, so that one branch below reports every
    // failure of these steps.
    int code = context != nullptr ? m_av->avcodec_parameters_to_context(context, parameters) : AVERROR(ENOMEM);
    if (code >= 0)
        code = m_av->avcodec_open2(context, codec, nullptr);
    if (code < 0) {
        error = ErrorText(*m_av, code);
        return false;
    }
    return true;
}

bool VideoDecoder::Open(const std::string& path, std::string& error)
{
    Close();
    m_av = Video_Libraries(error);
    if (m_av == nullptr)
        return false;
    // Only the file itself: playlists and other containers that name further
    // files or addresses are not followed.
    AVDictionary* options = nullptr;
    m_av->av_dict_set(&options, "protocol_whitelist", "file", 0);
    int code = m_av->avformat_open_input(&m_format, path.c_str(), nullptr, &options);
    // Opening replaces the dictionary with the options it did not use, so it is freed whether or
    // not the open succeeded.
    m_av->av_dict_free(&options);
    if (code >= 0)
        code = m_av->avformat_find_stream_info(m_format, nullptr);
    if (code < 0) {
        error = ErrorText(*m_av, code);
        return false;
    }
    m_videoStream = m_av->av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_audioStream = m_av->av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_videoStream < 0) {
        error = "no video stream";
        return false;
    }
    if (!OpenStream(m_videoStream, m_video, error))
        return false;
    // A file without sound is accepted and leaves m_audio null, but a sound stream that cannot be
    // decoded fails the whole open.
    if (m_audioStream >= 0 && !OpenStream(m_audioStream, m_audio, error))
        return false;
    m_width = m_video->width;
    m_height = m_video->height;
    // Source and target sizes are equal, so only the pixel format changes.
    m_scale = m_av->sws_getContext(m_width, m_height, m_video->pix_fmt, m_width, m_height, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (m_scale == nullptr) {
        error = "unsupported pixel format";
        return false;
    }
    if (m_audio != nullptr) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        m_sampleRate = m_audio->sample_rate;
        // The rate is the same on both sides; only the sample format and the channel layout are
        // converted. The second call runs only if the first succeeded.
        if (m_av->swr_alloc_set_opts2(&m_resample, &stereo, AV_SAMPLE_FMT_S16, m_sampleRate, &m_audio->ch_layout,
                                      m_audio->sample_fmt, m_audio->sample_rate, 0, nullptr) < 0 ||
            m_av->swr_init(m_resample) < 0) {
            error = "unsupported sound format";
            return false;
        }
    }
    m_frame = m_av->av_frame_alloc();
    m_packet = m_av->av_packet_alloc();
    // The container gives its duration in microseconds. An unknown one becomes 0, which also rules
    // out seeking below.
    m_duration = m_format->duration != AV_NOPTS_VALUE ? m_format->duration : 0;
    m_canSeek = m_format->pb != nullptr && (m_format->pb->seekable & AVIO_SEEKABLE_NORMAL) != 0 && m_duration > 0;
    m_draining = false;
    return true;
}

bool VideoDecoder::TakeVideo()
{
    // A negative code here mostly means that the decoder needs another packet or is fully drained,
    // so it is treated as no frame ready rather than as an error.
    if (m_av->avcodec_receive_frame(m_video, m_frame) < 0)
        return false;
    // Four bytes per pixel with no padding between rows: 640 x 360 takes 921600 bytes with a
    // stride of 2560.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
    uint8_t* planes[1] = {m_pixels.data()};
    const int strides[1] = {m_width * 4};
    m_av->sws_scale(m_scale, m_frame->data, m_frame->linesize, 0, m_height, planes, strides);
    const AVRational base = m_format->streams[m_videoStream]->time_base;
    const int64_t pts = m_frame->best_effort_timestamp;
    const int64_t start = m_format->streams[m_videoStream]->start_time;
    // Time counts from the stream's own start. With a time base of 1/90000, a start of 9000 and a
    // timestamp of 99000, the 90000 ticks between them give 1000000 microseconds. A frame without
    // a timestamp keeps the time of the one before.
    m_time = pts == AV_NOPTS_VALUE
                 ? m_time
                 : m_av->av_rescale_q(pts - (start != AV_NOPTS_VALUE ? start : 0), base, AVRational{1, 1000000});
    m_av->av_frame_unref(m_frame);
    return true;
}

bool VideoDecoder::TakeSound()
{
    if (m_audio == nullptr || m_av->avcodec_receive_frame(m_audio, m_frame) < 0)
        return false;
    // This is an upper bound per channel, so the buffer is sized for it first and cut to the
    // converted count afterwards.
    const int room = m_av->swr_get_out_samples(m_resample, m_frame->nb_samples);
    m_samples.resize(static_cast<size_t>(std::max(room, 0)) * kOutputChannels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m_samples.data())};
    const int converted = m_av->swr_convert(m_resample, out, room, const_cast<const uint8_t**>(m_frame->extended_data),
                                            m_frame->nb_samples);
    m_samples.resize(static_cast<size_t>(std::max(converted, 0)) * kOutputChannels);
    m_av->av_frame_unref(m_frame);
    return true;
}

VideoDecoder::Item VideoDecoder::Next()
{
    // Both decoders are emptied before another packet is read, so they have room for it. One
    // packet may yield no item or several, hence the loop.
    for (;;) {
        if (TakeVideo())
            return Item::VideoFrame;
        if (TakeSound())
            return Item::Sound;
        // Reached only when the flushed decoders have nothing left. Further calls keep answering
        // End until a Seek.
        if (m_draining)
            return Item::End;
        const int code = m_av->av_read_frame(m_format, m_packet);
        if (code == AVERROR_EOF) {
            // Flushes what the decoders still hold.
            m_av->avcodec_send_packet(m_video, nullptr);
            if (m_audio != nullptr)
                m_av->avcodec_send_packet(m_audio, nullptr);
            m_draining = true;
            continue;
        }
        if (code < 0)
            return Item::Error;
        AVCodecContext* decoder = m_packet->stream_index == m_videoStream   ? m_video
                                  : m_packet->stream_index == m_audioStream ? m_audio
                                                                            : nullptr;
        // Packets of other streams, such as subtitles, are dropped and count as sent.
        const int sent = decoder != nullptr ? m_av->avcodec_send_packet(decoder, m_packet) : 0;
        m_av->av_packet_unref(m_packet);
        // A damaged packet is skipped so that playback can go on with the next one.
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
            return Item::Error;
    }
}

bool VideoDecoder::Seek(int64_t microseconds, int* error)
{
    // The target is also the upper limit, so the file lands at or before it, never after. Stream
    // -1 makes the unit microseconds.
    const int code = m_av->avformat_seek_file(m_format, -1, INT64_MIN, microseconds, microseconds, 0);
    if (code < 0) {
        if (error != nullptr)
            *error = code;
        return false;
    }
    // Drops frames from the old position and lets decoders that were drained at the end of the
    // file accept packets again, which looping depends on.
    m_av->avcodec_flush_buffers(m_video);
    if (m_audio != nullptr)
        m_av->avcodec_flush_buffers(m_audio);
    m_draining = false;
    return true;
}
