/*
 * Fills one shared table with FFmpeg's functions at run time, so the program starts without those
 * libraries. Video_Libraries runs the load and hands out the table only if every library could be
 * bound; the decoder then makes its FFmpeg calls through it.
 */
#include "platform/video/VideoLibraries.h"

#include "host/loader/LazyLibrary.h"

extern "C" {
#include <libavutil/macros.h>
}

namespace
{

// The sonames and Debian packages of the major versions the headers declare.
#define FFMPEG_LIBRARY(name, major) LazyLibrary("lib" #name ".so." AV_STRINGIFY(major), "lib" #name AV_STRINGIFY(major))

// The major version comes from the headers, because struct layouts may differ between majors and
// the decoder reads struct fields directly. If the header's major were 60, the names would be
// "libavformat.so.60" and "libavformat60".
LazyLibrary s_format = FFMPEG_LIBRARY(avformat, LIBAVFORMAT_VERSION_MAJOR);
LazyLibrary s_codec = FFMPEG_LIBRARY(avcodec, LIBAVCODEC_VERSION_MAJOR);
LazyLibrary s_util = FFMPEG_LIBRARY(avutil, LIBAVUTIL_VERSION_MAJOR);
LazyLibrary s_scale = FFMPEG_LIBRARY(swscale, LIBSWSCALE_VERSION_MAJOR);
LazyLibrary s_resample = FFMPEG_LIBRARY(swresample, LIBSWRESAMPLE_VERSION_MAJOR);

// Entries can be used only after Load has returned true; after a failure some may still be null.
VideoLibraries s_functions{};

bool Load(std::string& error)
{
    VideoLibraries& f = s_functions;
    // The chain stops at the first library that fails, so `error` describes that one and the later
    // ones are not tried.
    return s_format.Load({LAZY_SYMBOL(f, avformat_open_input), LAZY_SYMBOL(f, avformat_find_stream_info),
                          LAZY_SYMBOL(f, av_find_best_stream), LAZY_SYMBOL(f, av_read_frame),
                          LAZY_SYMBOL(f, avformat_seek_file), LAZY_SYMBOL(f, avformat_close_input)},
                         error) &&
           s_codec.Load({LAZY_SYMBOL(f, avcodec_find_decoder), LAZY_SYMBOL(f, avcodec_alloc_context3),
                         LAZY_SYMBOL(f, avcodec_parameters_to_context), LAZY_SYMBOL(f, avcodec_open2),
                         LAZY_SYMBOL(f, avcodec_free_context), LAZY_SYMBOL(f, avcodec_send_packet),
                         LAZY_SYMBOL(f, avcodec_receive_frame), LAZY_SYMBOL(f, avcodec_flush_buffers),
                         LAZY_SYMBOL(f, av_packet_alloc), LAZY_SYMBOL(f, av_packet_free),
                         LAZY_SYMBOL(f, av_packet_unref)},
                        error) &&
           s_util.Load({LAZY_SYMBOL(f, av_strerror), LAZY_SYMBOL(f, av_dict_set), LAZY_SYMBOL(f, av_dict_free),
                        LAZY_SYMBOL(f, av_frame_alloc), LAZY_SYMBOL(f, av_frame_free), LAZY_SYMBOL(f, av_frame_unref),
                        LAZY_SYMBOL(f, av_rescale_q)},
                       error) &&
           s_scale.Load({LAZY_SYMBOL(f, sws_getContext), LAZY_SYMBOL(f, sws_scale), LAZY_SYMBOL(f, sws_freeContext)},
                        error) &&
           s_resample.Load({LAZY_SYMBOL(f, swr_alloc_set_opts2), LAZY_SYMBOL(f, swr_init),
                            LAZY_SYMBOL(f, swr_get_out_samples), LAZY_SYMBOL(f, swr_convert), LAZY_SYMBOL(f, swr_free)},
                           error);
}

} // namespace

// The pointer refers to static storage, so callers share it and must not free it.
const VideoLibraries* Video_Libraries(std::string& error)
{
    return Load(error) ? &s_functions : nullptr;
}
