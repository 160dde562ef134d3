// The libvips functions the media library calls, defined for the programs (horavane-inspect and the application) so
// that libvips is loaded when one of them is first called rather than at every start: loading libvips with the
// hundred libraries it needs takes about 20 ms, more than the tool spends reading a thousand files, the tool decodes
// pixels only in the few runs that build images, and the application not before media are opened. Each function forwards to libvips' own; without libvips it answers as libvips answers a failure.
// The variadic operations are called as libvips calls them itself: vips_call_split() with the operation's name, its
// required arguments and the caller's optional ones (a buffer travels as a blob). The definitions are hidden, so
// that libvips' calls among its own functions never come here.

#include <vips/vips.h>
// After vips.h, which it needs.
#include <vips/vector.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

constexpr const char* kLibrary = "libvips.so.42";
constexpr const char* kMissing = "libvips is not available";

void* libvips() {
    static std::once_flag once;
    static void* handle = nullptr;
    std::call_once(once, [] { handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

// libvips' own definition of the function.
template <typename Function>
Function* vipsFunction(const char* name) {
    void* handle = libvips();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

using CallSplit = int(const char*, va_list, ...);
CallSplit* callSplit() {
    static auto* const function = vipsFunction<CallSplit>("vips_call_split");
    return function;
}

// A blob over the caller's bytes, which stay the caller's.
VipsBlob* blobOver(void* buf, size_t len) {
    static auto* const function = vipsFunction<decltype(vips_blob_new)>("vips_blob_new");
    return function ? function(nullptr, buf, len) : nullptr;
}

void release(VipsBlob* blob) {
    static auto* const function = vipsFunction<decltype(vips_area_unref)>("vips_area_unref");
    if (function && blob) {
        function(reinterpret_cast<VipsArea*>(blob));
    }
}

}   // namespace

#define HV_VIPS_ON_DEMAND __attribute__((visibility("hidden")))

extern "C" {

HV_VIPS_ON_DEMAND int vips_version(int flag) {
    static auto* const function = vipsFunction<decltype(vips_version)>("vips_version");
    return function ? function(flag) : -1;
}

HV_VIPS_ON_DEMAND int vips_init(const char* argv0) {
    static auto* const function = vipsFunction<decltype(vips_init)>("vips_init");
    return function ? function(argv0) : -1;
}

HV_VIPS_ON_DEMAND void vips_error(const char* domain, const char* fmt, ...) {
    static auto* const function = vipsFunction<decltype(vips_verror)>("vips_verror");
    if (function) {
        va_list ap;
        va_start(ap, fmt);
        function(domain, fmt, ap);
        va_end(ap);
    }
}

HV_VIPS_ON_DEMAND const char* vips_error_buffer(void) {
    static auto* const function = vipsFunction<decltype(vips_error_buffer)>("vips_error_buffer");
    return function ? function() : kMissing;
}

HV_VIPS_ON_DEMAND void vips_error_clear(void) {
    static auto* const function = vipsFunction<decltype(vips_error_clear)>("vips_error_clear");
    if (function) {
        function();
    }
}

HV_VIPS_ON_DEMAND void vips_cache_set_max(int max) {
    static auto* const function = vipsFunction<decltype(vips_cache_set_max)>("vips_cache_set_max");
    if (function) {
        function(max);
    }
}

HV_VIPS_ON_DEMAND void vips_concurrency_set(int concurrency) {
    static auto* const function = vipsFunction<decltype(vips_concurrency_set)>("vips_concurrency_set");
    if (function) {
        function(concurrency);
    }
}

HV_VIPS_ON_DEMAND void vips_vector_set_enabled(gboolean enabled) {
    static auto* const function = vipsFunction<decltype(vips_vector_set_enabled)>("vips_vector_set_enabled");
    if (function) {
        function(enabled);
    }
}

HV_VIPS_ON_DEMAND int vips_image_get_width(const VipsImage* image) {
    static auto* const function = vipsFunction<decltype(vips_image_get_width)>("vips_image_get_width");
    return function ? function(image) : 0;
}

HV_VIPS_ON_DEMAND int vips_image_get_height(const VipsImage* image) {
    static auto* const function = vipsFunction<decltype(vips_image_get_height)>("vips_image_get_height");
    return function ? function(image) : 0;
}

HV_VIPS_ON_DEMAND int vips_image_get_bands(const VipsImage* image) {
    static auto* const function = vipsFunction<decltype(vips_image_get_bands)>("vips_image_get_bands");
    return function ? function(image) : 0;
}

HV_VIPS_ON_DEMAND VipsBandFormat vips_image_get_format(const VipsImage* image) {
    static auto* const function = vipsFunction<decltype(vips_image_get_format)>("vips_image_get_format");
    return function ? function(image) : VIPS_FORMAT_NOTSET;
}

HV_VIPS_ON_DEMAND VipsInterpretation vips_image_get_interpretation(const VipsImage* image) {
    static auto* const function =
        vipsFunction<decltype(vips_image_get_interpretation)>("vips_image_get_interpretation");
    return function ? function(image) : VIPS_INTERPRETATION_ERROR;
}

HV_VIPS_ON_DEMAND void* vips_image_write_to_memory(VipsImage* in, size_t* size) {
    static auto* const function = vipsFunction<decltype(vips_image_write_to_memory)>("vips_image_write_to_memory");
    return function ? function(in, size) : nullptr;
}

HV_VIPS_ON_DEMAND int vips_thumbnail(const char* filename, VipsImage** out, int width, ...) {
    CallSplit* split = callSplit();
    if (!split) {
        return -1;
    }
    va_list ap;
    va_start(ap, width);
    const int result = split("thumbnail", ap, filename, out, width);
    va_end(ap);
    return result;
}

HV_VIPS_ON_DEMAND int vips_thumbnail_buffer(void* buf, size_t len, VipsImage** out, int width, ...) {
    CallSplit* split = callSplit();
    VipsBlob* blob = split ? blobOver(buf, len) : nullptr;
    if (!blob) {
        return -1;
    }
    va_list ap;
    va_start(ap, width);
    const int result = split("thumbnail_buffer", ap, blob, out, width);
    va_end(ap);
    release(blob);
    return result;
}

HV_VIPS_ON_DEMAND int vips_thumbnail_image(VipsImage* in, VipsImage** out, int width, ...) {
    CallSplit* split = callSplit();
    if (!split) {
        return -1;
    }
    va_list ap;
    va_start(ap, width);
    const int result = split("thumbnail_image", ap, in, out, width);
    va_end(ap);
    return result;
}

HV_VIPS_ON_DEMAND int vips_magickload_buffer(void* buf, size_t len, VipsImage** out, ...) {
    CallSplit* split = callSplit();
    VipsBlob* blob = split ? blobOver(buf, len) : nullptr;
    if (!blob) {
        return -1;
    }
    va_list ap;
    va_start(ap, out);
    const int result = split("magickload_buffer", ap, blob, out);
    va_end(ap);
    release(blob);
    return result;
}

HV_VIPS_ON_DEMAND int vips_colourspace(VipsImage* in, VipsImage** out, VipsInterpretation space, ...) {
    CallSplit* split = callSplit();
    if (!split) {
        return -1;
    }
    va_list ap;
    va_start(ap, space);
    const int result = split("colourspace", ap, in, out, space);
    va_end(ap);
    return result;
}

HV_VIPS_ON_DEMAND int vips_cast_uchar(VipsImage* in, VipsImage** out, ...) {
    CallSplit* split = callSplit();
    if (!split) {
        return -1;
    }
    va_list ap;
    va_start(ap, out);
    const int result = split("cast", ap, in, out, VIPS_FORMAT_UCHAR);
    va_end(ap);
    return result;
}

HV_VIPS_ON_DEMAND int vips_extract_band(VipsImage* in, VipsImage** out, int band, ...) {
    CallSplit* split = callSplit();
    if (!split) {
        return -1;
    }
    va_list ap;
    va_start(ap, band);
    const int result = split("extract_band", ap, in, out, band);
    va_end(ap);
    return result;
}

}   // extern "C"
