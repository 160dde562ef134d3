// The FFmpeg functions the media library calls, defined for the programs (horavane-inspect and the application) so
// that FFmpeg is loaded when one of them is first called rather than at every start: loading libavformat with the
// libraries it needs takes about 40 ms, more than a save run spends on a thousand files, while the tool calls FFmpeg
// only to re-check items of an older working state and the application not before media are opened. Each function forwards to FFmpeg's own; without FFmpeg it answers as FFmpeg answers a failure.
// The definitions are hidden, so that FFmpeg's calls among its own functions never come here.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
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

// FFmpeg's own definition of the function (never the one here: the lookup starts in FFmpeg's libraries).
template <typename Function>
Function* ffmpegFunction(const char* name) {
    void* handle = ffmpeg();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

} // namespace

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

} // extern "C"
