// The libtiff functions the codecs and the still writer call, defined for the application so that libtiff is loaded
// when one of them is first called (a thumbnail stored as TIFF in a saved state, a still exported as TIFF) rather
// than at every start: libtiff brings its own codecs along (JBIG, LERC, Deflate, WebP), libraries the loader would
// otherwise map and relocate before the window can appear. Each function forwards to libtiff's own; without
// libtiff it answers as libtiff answers a failure. The definitions are hidden, so that libtiff's calls among its
// own functions never come here. The functions with a variable argument list forward to libtiff's va_list forms.

#include <tiffio.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

constexpr const char* kLibrary = "libtiff.so.6";

void* libtiff() {
    static std::once_flag once;
    static void* handle = nullptr;
    std::call_once(once, [] { handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

// libtiff's own definition of the function.
template <typename Function>
Function* tiffFunction(const char* name) {
    void* handle = libtiff();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

}   // namespace

#define HV_TIFF_ON_DEMAND __attribute__((visibility("hidden")))
// The forwarding definition of `name`: `fallback` when libtiff or the function is missing.
#define HV_TIFF_FORWARD(name, fallback, ...)                           \
    static auto* const function = tiffFunction<decltype(name)>(#name); \
    return function ? function(__VA_ARGS__) : fallback
// The same for a function without a result.
#define HV_TIFF_FORWARD_VOID(name, ...)                                \
    static auto* const function = tiffFunction<decltype(name)>(#name); \
    if (function) {                                                    \
        function(__VA_ARGS__);                                         \
    }

// The forwarding definition of a field function with a variable argument list (after `tif` and `tag`) to its
// va_list form `vname`: 0, libtiff's failure, when libtiff or the function is missing.
#define HV_TIFF_FORWARD_FIELDS(vname)                                    \
    static auto* const function = tiffFunction<decltype(vname)>(#vname); \
    if (!function) {                                                     \
        return 0;                                                        \
    }                                                                    \
    va_list arguments;                                                   \
    va_start(arguments, tag);                                            \
    const int result = function(tif, tag, arguments);                    \
    va_end(arguments);                                                   \
    return result

extern "C" {

HV_TIFF_ON_DEMAND TIFFOpenOptions* TIFFOpenOptionsAlloc(void) { HV_TIFF_FORWARD(TIFFOpenOptionsAlloc, nullptr); }

HV_TIFF_ON_DEMAND void TIFFOpenOptionsFree(TIFFOpenOptions* options) {
    if (options) {
        HV_TIFF_FORWARD_VOID(TIFFOpenOptionsFree, options);
    }
}

HV_TIFF_ON_DEMAND void TIFFOpenOptionsSetErrorHandlerExtR(TIFFOpenOptions* options, TIFFErrorHandlerExtR handler,
                                                          void* data) {
    if (options) {
        HV_TIFF_FORWARD_VOID(TIFFOpenOptionsSetErrorHandlerExtR, options, handler, data);
    }
}

HV_TIFF_ON_DEMAND void TIFFOpenOptionsSetWarningHandlerExtR(TIFFOpenOptions* options, TIFFErrorHandlerExtR handler,
                                                            void* data) {
    if (options) {
        HV_TIFF_FORWARD_VOID(TIFFOpenOptionsSetWarningHandlerExtR, options, handler, data);
    }
}

HV_TIFF_ON_DEMAND TIFF* TIFFFdOpenExt(int fd, const char* name, const char* mode, TIFFOpenOptions* options) {
    HV_TIFF_FORWARD(TIFFFdOpenExt, nullptr, fd, name, mode, options);
}

HV_TIFF_ON_DEMAND TIFF* TIFFClientOpenExt(const char* name, const char* mode, thandle_t data, TIFFReadWriteProc read,
                                          TIFFReadWriteProc write, TIFFSeekProc seek, TIFFCloseProc close,
                                          TIFFSizeProc size, TIFFMapFileProc map, TIFFUnmapFileProc unmap,
                                          TIFFOpenOptions* options) {
    HV_TIFF_FORWARD(TIFFClientOpenExt, nullptr, name, mode, data, read, write, seek, close, size, map, unmap, options);
}

HV_TIFF_ON_DEMAND void TIFFClose(TIFF* tif) {
    if (tif) {
        HV_TIFF_FORWARD_VOID(TIFFClose, tif);
    }
}

HV_TIFF_ON_DEMAND int TIFFGetField(TIFF* tif, uint32_t tag, ...) { HV_TIFF_FORWARD_FIELDS(TIFFVGetField); }

HV_TIFF_ON_DEMAND int TIFFGetFieldDefaulted(TIFF* tif, uint32_t tag, ...) {
    HV_TIFF_FORWARD_FIELDS(TIFFVGetFieldDefaulted);
}

HV_TIFF_ON_DEMAND int TIFFSetField(TIFF* tif, uint32_t tag, ...) { HV_TIFF_FORWARD_FIELDS(TIFFVSetField); }

HV_TIFF_ON_DEMAND uint32_t TIFFDefaultStripSize(TIFF* tif, uint32_t request) {
    HV_TIFF_FORWARD(TIFFDefaultStripSize, 0u, tif, request);
}

HV_TIFF_ON_DEMAND int TIFFReadRGBAImageOriented(TIFF* tif, uint32_t width, uint32_t height, uint32_t* raster,
                                                int orientation, int stop) {
    HV_TIFF_FORWARD(TIFFReadRGBAImageOriented, 0, tif, width, height, raster, orientation, stop);
}

HV_TIFF_ON_DEMAND int TIFFWriteScanline(TIFF* tif, void* buffer, uint32_t row, uint16_t sample) {
    HV_TIFF_FORWARD(TIFFWriteScanline, -1, tif, buffer, row, sample);
}

HV_TIFF_ON_DEMAND int TIFFSetDirectory(TIFF* tif, tdir_t directory) {
    HV_TIFF_FORWARD(TIFFSetDirectory, 0, tif, directory);
}

HV_TIFF_ON_DEMAND int TIFFWriteDirectory(TIFF* tif) { HV_TIFF_FORWARD(TIFFWriteDirectory, 0, tif); }

HV_TIFF_ON_DEMAND int TIFFRewriteDirectory(TIFF* tif) { HV_TIFF_FORWARD(TIFFRewriteDirectory, 0, tif); }

HV_TIFF_ON_DEMAND int TIFFCreateEXIFDirectory(TIFF* tif) { HV_TIFF_FORWARD(TIFFCreateEXIFDirectory, -1, tif); }

HV_TIFF_ON_DEMAND int TIFFCreateGPSDirectory(TIFF* tif) { HV_TIFF_FORWARD(TIFFCreateGPSDirectory, -1, tif); }

HV_TIFF_ON_DEMAND int TIFFWriteCustomDirectory(TIFF* tif, uint64_t* offset) {
    HV_TIFF_FORWARD(TIFFWriteCustomDirectory, 0, tif, offset);
}

}   // extern "C"
