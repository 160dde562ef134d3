// The FFmpeg functions the media library calls, defined for the programs (horavane-inspect and the application) so
// that FFmpeg is loaded when one of them is first called rather than at every start: loading libavformat with the
// libraries it needs takes about 40 ms, more than a save run spends on a thousand files, while the tool calls FFmpeg
// only to re-check items of an older working state and the application not before media are opened. Each function forwards to FFmpeg's own; without FFmpeg it answers as FFmpeg answers a failure.
// The definitions are hidden, so that FFmpeg's calls among its own functions never come here.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <mutex>

namespace {

// libavformat of the version the tool was built against; libavutil comes with it.
constexpr const char* kLibrary = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

void* ffmpeg() {
    static std::once_flag once;
    static void* handle = nullptr;
    std::call_once(once, [] { handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

// libswscale, which libavformat does not need, for the frames a movie gives as images.
constexpr const char* kScaleLibrary = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

void* swscale() {
    static std::once_flag once;
    static void* handle = nullptr;
    std::call_once(once, [] { handle = dlopen(kScaleLibrary, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

// libavfilter, for the tempo of a movie's sound played faster or slower.
constexpr const char* kFilterLibrary = "libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR);

void* avfilter() {
    static std::once_flag once;
    static void* handle = nullptr;
    std::call_once(once, [] { handle = dlopen(kFilterLibrary, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

template <typename Function>
Function* filterFunction(const char* name) {
    void* handle = avfilter();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

// FFmpeg's own definition of the function (never the one here: the lookup starts in FFmpeg's libraries, libavformat
// and the libavcodec and libavutil it needs).
template <typename Function>
Function* ffmpegFunction(const char* name) {
    void* handle = ffmpeg();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

template <typename Function>
Function* swscaleFunction(const char* name) {
    void* handle = swscale();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

}   // namespace

#define HV_FFMPEG_ON_DEMAND __attribute__((visibility("hidden")))

extern "C" {

HV_FFMPEG_ON_DEMAND const AVInputFormat* av_find_input_format(const char* shortName) {
    static auto* const function = ffmpegFunction<decltype(av_find_input_format)>("av_find_input_format");
    return function ? function(shortName) : nullptr;
}

HV_FFMPEG_ON_DEMAND int avformat_open_input(AVFormatContext** context, const char* url, const AVInputFormat* format,
                                            AVDictionary** options) {
    static auto* const function = ffmpegFunction<decltype(avformat_open_input)>("avformat_open_input");
    return function ? function(context, url, format, options) : AVERROR(ENOSYS);
}

HV_FFMPEG_ON_DEMAND void avformat_close_input(AVFormatContext** context) {
    static auto* const function = ffmpegFunction<decltype(avformat_close_input)>("avformat_close_input");
    if (function) {
        function(context);
    }
}

HV_FFMPEG_ON_DEMAND int av_dict_set(AVDictionary** dictionary, const char* key, const char* value, int flags) {
    static auto* const function = ffmpegFunction<decltype(av_dict_set)>("av_dict_set");
    return function ? function(dictionary, key, value, flags) : AVERROR(ENOSYS);
}

HV_FFMPEG_ON_DEMAND AVDictionaryEntry* av_dict_get(const AVDictionary* dictionary, const char* key,
                                                   const AVDictionaryEntry* previous, int flags) {
    static auto* const function = ffmpegFunction<decltype(av_dict_get)>("av_dict_get");
    return function ? function(dictionary, key, previous, flags) : nullptr;
}

HV_FFMPEG_ON_DEMAND void av_dict_free(AVDictionary** dictionary) {
    static auto* const function = ffmpegFunction<decltype(av_dict_free)>("av_dict_free");
    if (function) {
        function(dictionary);
    }
}

// Decoding frames (libavcodec), reading packets (libavformat), memory and frames (libavutil), scaling (libswscale).
#define HV_FORWARD(returns, name, fallback, params, args)                    \
    HV_FFMPEG_ON_DEMAND returns name params {                                \
        static auto* const function = ffmpegFunction<decltype(name)>(#name); \
        return function ? function args : fallback;                          \
    }
#define HV_FORWARD_VOID(name, params, args)                                  \
    HV_FFMPEG_ON_DEMAND void name params {                                   \
        static auto* const function = ffmpegFunction<decltype(name)>(#name); \
        if (function) {                                                      \
            function args;                                                   \
        }                                                                    \
    }

HV_FORWARD(int, avformat_find_stream_info, AVERROR(ENOSYS), (AVFormatContext * context, AVDictionary** options),
           (context, options))
HV_FORWARD(int, av_read_frame, AVERROR(ENOSYS), (AVFormatContext * context, AVPacket* packet), (context, packet))
HV_FORWARD(int, av_seek_frame, AVERROR(ENOSYS), (AVFormatContext * context, int stream, int64_t timestamp, int flags),
           (context, stream, timestamp, flags))
HV_FORWARD(const AVIndexEntry*, avformat_index_get_entry_from_timestamp, nullptr,
           (AVStream * stream, int64_t timestamp, int flags), (stream, timestamp, flags))
HV_FORWARD(uint8_t*, av_stream_get_side_data, nullptr,
           (const AVStream* stream, enum AVPacketSideDataType type, size_t* size), (stream, type, size))
HV_FORWARD(AVFrame*, av_frame_alloc, nullptr, (void), ())
HV_FORWARD(const AVPixFmtDescriptor*, av_pix_fmt_desc_get, nullptr, (enum AVPixelFormat format), (format))
HV_FORWARD_VOID(av_frame_free, (AVFrame * *frame), (frame))
HV_FORWARD_VOID(av_frame_move_ref, (AVFrame * destination, AVFrame* source), (destination, source))
HV_FORWARD_VOID(av_frame_unref, (AVFrame * frame), (frame))
HV_FORWARD(void*, av_malloc, nullptr, (size_t size), (size))
HV_FORWARD_VOID(av_free, (void* pointer), (pointer))
HV_FORWARD_VOID(av_log_set_callback, (void (*callback)(void*, int, const char*, va_list)), (callback))
HV_FORWARD(AVPacket*, av_packet_alloc, nullptr, (void), ())
HV_FORWARD_VOID(av_packet_free, (AVPacket * *packet), (packet))
HV_FORWARD_VOID(av_packet_unref, (AVPacket * packet), (packet))
HV_FORWARD(AVCodecContext*, avcodec_alloc_context3, nullptr, (const AVCodec* codec), (codec))
HV_FORWARD(const AVCodec*, avcodec_find_decoder, nullptr, (enum AVCodecID id), (id))
HV_FORWARD_VOID(avcodec_free_context, (AVCodecContext * *context), (context))
HV_FORWARD(int, avcodec_open2, AVERROR(ENOSYS),
           (AVCodecContext * context, const AVCodec* codec, AVDictionary** options), (context, codec, options))
HV_FORWARD(int, avcodec_parameters_to_context, AVERROR(ENOSYS),
           (AVCodecContext * context, const AVCodecParameters* parameters), (context, parameters))
HV_FORWARD(int, avcodec_receive_frame, AVERROR(ENOSYS), (AVCodecContext * context, AVFrame* frame), (context, frame))
HV_FORWARD(int, avcodec_send_packet, AVERROR(ENOSYS), (AVCodecContext * context, const AVPacket* packet),
           (context, packet))
HV_FORWARD_VOID(avcodec_flush_buffers, (AVCodecContext * context), (context))
// Encoding a Live Photo pair's clip: H.264 and AAC encoders, frame buffers and encoder options.
HV_FORWARD(const AVCodec*, avcodec_find_encoder, nullptr, (enum AVCodecID id), (id))
HV_FORWARD(const AVCodec*, avcodec_find_encoder_by_name, nullptr, (const char* name), (name))
HV_FORWARD(int, avcodec_send_frame, AVERROR(ENOSYS), (AVCodecContext * context, const AVFrame* frame), (context, frame))
HV_FORWARD(int, avcodec_receive_packet, AVERROR(ENOSYS), (AVCodecContext * context, AVPacket* packet),
           (context, packet))
HV_FORWARD(int, av_frame_get_buffer, AVERROR(ENOSYS), (AVFrame * frame, int align), (frame, align))
HV_FORWARD(int, av_frame_make_writable, AVERROR(ENOSYS), (AVFrame * frame), (frame))
HV_FORWARD(int, av_opt_set, AVERROR(ENOSYS), (void* object, const char* name, const char* value, int flags),
           (object, name, value, flags))
HV_FORWARD_VOID(av_channel_layout_default, (AVChannelLayout * layout, int channels), (layout, channels))

// The sound of a played movie, converted by libswresample (which libavcodec loads with it).
HV_FORWARD(int, swr_alloc_set_opts2, AVERROR(ENOSYS),
           (SwrContext * *context, AVChannelLayout* outLayout, enum AVSampleFormat outFormat, int outRate,
            AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate, int logOffset, void* logContext),
           (context, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext))
HV_FORWARD(int, swr_init, AVERROR(ENOSYS), (SwrContext * context), (context))
HV_FORWARD(int, swr_convert, AVERROR(ENOSYS),
           (SwrContext * context, uint8_t** out, int outCount, const uint8_t** in, int inCount),
           (context, out, outCount, in, inCount))
HV_FORWARD_VOID(swr_free, (SwrContext * *context), (context))

// The tempo filter of a movie's sound (libavfilter).
#define HV_FORWARD_FILTER(returns, name, fallback, params, args)             \
    HV_FFMPEG_ON_DEMAND returns name params {                                \
        static auto* const function = filterFunction<decltype(name)>(#name); \
        return function ? function args : fallback;                          \
    }
HV_FORWARD_FILTER(AVFilterGraph*, avfilter_graph_alloc, nullptr, (void), ())
HV_FFMPEG_ON_DEMAND void avfilter_graph_free(AVFilterGraph** graph) {
    static auto* const function = filterFunction<decltype(avfilter_graph_free)>("avfilter_graph_free");
    if (function) {
        function(graph);
    }
}
HV_FORWARD_FILTER(const AVFilter*, avfilter_get_by_name, nullptr, (const char* name), (name))
HV_FORWARD_FILTER(int, avfilter_graph_create_filter, AVERROR(ENOSYS),
                  (AVFilterContext * *context, const AVFilter* filter, const char* name, const char* arguments,
                   void* opaque, AVFilterGraph* graph),
                  (context, filter, name, arguments, opaque, graph))
HV_FORWARD_FILTER(int, avfilter_link, AVERROR(ENOSYS),
                  (AVFilterContext * source, unsigned sourcePad, AVFilterContext* destination, unsigned destinationPad),
                  (source, sourcePad, destination, destinationPad))
HV_FORWARD_FILTER(int, avfilter_graph_config, AVERROR(ENOSYS), (AVFilterGraph * graph, void* logContext),
                  (graph, logContext))
HV_FORWARD_FILTER(int, av_buffersrc_add_frame_flags, AVERROR(ENOSYS),
                  (AVFilterContext * context, AVFrame* frame, int flags), (context, frame, flags))
HV_FORWARD_FILTER(int, av_buffersink_get_frame, AVERROR(ENOSYS), (AVFilterContext * context, AVFrame* frame),
                  (context, frame))
#undef HV_FORWARD_FILTER

// The only arithmetic among them: a time in one time base in another, rounded to the nearest (as FFmpeg rounds),
// or as asked.
HV_FFMPEG_ON_DEMAND int64_t av_rescale_q(int64_t value, AVRational from, AVRational to) {
    static auto* const function = ffmpegFunction<decltype(av_rescale_q)>("av_rescale_q");
    return function ? function(value, from, to) : 0;
}

HV_FFMPEG_ON_DEMAND int64_t av_rescale_q_rnd(int64_t value, AVRational from, AVRational to, enum AVRounding rounding) {
    static auto* const function = ffmpegFunction<decltype(av_rescale_q_rnd)>("av_rescale_q_rnd");
    return function ? function(value, from, to, rounding) : 0;
}

HV_FFMPEG_ON_DEMAND SwsContext* sws_getContext(int sourceWidth, int sourceHeight, enum AVPixelFormat sourceFormat,
                                               int width, int height, enum AVPixelFormat format, int flags,
                                               SwsFilter* sourceFilter, SwsFilter* filter, const double* parameters) {
    static auto* const function = swscaleFunction<decltype(sws_getContext)>("sws_getContext");
    return function ? function(sourceWidth, sourceHeight, sourceFormat, width, height, format, flags, sourceFilter,
                               filter, parameters)
                    : nullptr;
}

HV_FFMPEG_ON_DEMAND int sws_scale(SwsContext* context, const uint8_t* const source[], const int sourceStride[],
                                  int sliceY, int sliceHeight, uint8_t* const destination[],
                                  const int destinationStride[]) {
    static auto* const function = swscaleFunction<decltype(sws_scale)>("sws_scale");
    return function ? function(context, source, sourceStride, sliceY, sliceHeight, destination, destinationStride)
                    : AVERROR(ENOSYS);
}

HV_FFMPEG_ON_DEMAND void sws_freeContext(SwsContext* context) {
    static auto* const function = swscaleFunction<decltype(sws_freeContext)>("sws_freeContext");
    if (function) {
        function(context);
    }
}

#undef HV_FORWARD
#undef HV_FORWARD_VOID

}   // extern "C"
