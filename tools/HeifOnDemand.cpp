// The libheif functions the media library calls, defined for the programs (horavane-inspect and the application) so
// that libheif is loaded when one of them is first called rather than at every start: libheif brings its codecs
// along (x265, libde265, dav1d, aom), and loading them and running their start-up code took about a third of the
// tool's start, while the tool reads HEIF thumbnails only in the few runs that build images and the application not
// before media are opened. Each function forwards to libheif's own; without libheif it
// answers as libheif answers a failure. The definitions are hidden, so that libheif's calls among its own functions
// never come here.

#include <libheif/heif.h>

#include <dlfcn.h>

#include <mutex>

namespace {

constexpr const char* kLibrary = "libheif.so.1";

void* libheif() {
    static std::once_flag once;
    static void* handle = nullptr;
    std::call_once(once, [] { handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL); });
    return handle;
}

// libheif's own definition of the function.
template <typename Function>
Function* heifFunction(const char* name) {
    void* handle = libheif();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

heif_error missing() {
    return heif_error{heif_error_Unsupported_feature, heif_suberror_Unspecified, "libheif is not available"};
}

}   // namespace

#define HV_HEIF_ON_DEMAND __attribute__((visibility("hidden")))
// The forwarding definition of `name`: `fallback` when libheif or the function is missing.
#define HV_HEIF_FORWARD(name, fallback, ...)                           \
    static auto* const function = heifFunction<decltype(name)>(#name); \
    return function ? function(__VA_ARGS__) : fallback

extern "C" {

HV_HEIF_ON_DEMAND heif_context* heif_context_alloc(void) { HV_HEIF_FORWARD(heif_context_alloc, nullptr); }

HV_HEIF_ON_DEMAND void heif_context_free(heif_context* context) {
    static auto* const function = heifFunction<decltype(heif_context_free)>("heif_context_free");
    if (function && context) {
        function(context);
    }
}

HV_HEIF_ON_DEMAND heif_error heif_context_read_from_file(heif_context* context, const char* filename,
                                                         const heif_reading_options* options) {
    HV_HEIF_FORWARD(heif_context_read_from_file, missing(), context, filename, options);
}

HV_HEIF_ON_DEMAND heif_error heif_context_read_from_memory_without_copy(heif_context* context, const void* mem,
                                                                        size_t size,
                                                                        const heif_reading_options* options) {
    HV_HEIF_FORWARD(heif_context_read_from_memory_without_copy, missing(), context, mem, size, options);
}

HV_HEIF_ON_DEMAND heif_error heif_context_get_primary_image_handle(heif_context* context, heif_image_handle** out) {
    HV_HEIF_FORWARD(heif_context_get_primary_image_handle, missing(), context, out);
}

HV_HEIF_ON_DEMAND int heif_image_handle_get_width(const heif_image_handle* handle) {
    HV_HEIF_FORWARD(heif_image_handle_get_width, 0, handle);
}

HV_HEIF_ON_DEMAND int heif_image_handle_get_height(const heif_image_handle* handle) {
    HV_HEIF_FORWARD(heif_image_handle_get_height, 0, handle);
}

HV_HEIF_ON_DEMAND int heif_image_handle_has_alpha_channel(const heif_image_handle* handle) {
    HV_HEIF_FORWARD(heif_image_handle_has_alpha_channel, 0, handle);
}

HV_HEIF_ON_DEMAND int heif_image_handle_get_list_of_thumbnail_IDs(const heif_image_handle* handle, heif_item_id* ids,
                                                                  int count) {
    HV_HEIF_FORWARD(heif_image_handle_get_list_of_thumbnail_IDs, 0, handle, ids, count);
}

HV_HEIF_ON_DEMAND heif_error heif_image_handle_get_thumbnail(const heif_image_handle* handle, heif_item_id id,
                                                             heif_image_handle** out) {
    HV_HEIF_FORWARD(heif_image_handle_get_thumbnail, missing(), handle, id, out);
}

HV_HEIF_ON_DEMAND void heif_image_handle_release(const heif_image_handle* handle) {
    static auto* const function = heifFunction<decltype(heif_image_handle_release)>("heif_image_handle_release");
    if (function && handle) {
        function(handle);
    }
}

HV_HEIF_ON_DEMAND heif_error heif_decode_image(const heif_image_handle* handle, heif_image** out,
                                               heif_colorspace colorspace, heif_chroma chroma,
                                               const heif_decoding_options* options) {
    HV_HEIF_FORWARD(heif_decode_image, missing(), handle, out, colorspace, chroma, options);
}

HV_HEIF_ON_DEMAND int heif_image_get_width(const heif_image* image, heif_channel channel) {
    HV_HEIF_FORWARD(heif_image_get_width, -1, image, channel);
}

HV_HEIF_ON_DEMAND int heif_image_get_height(const heif_image* image, heif_channel channel) {
    HV_HEIF_FORWARD(heif_image_get_height, -1, image, channel);
}

HV_HEIF_ON_DEMAND const uint8_t* heif_image_get_plane_readonly(const heif_image* image, heif_channel channel,
                                                               int* stride) {
    HV_HEIF_FORWARD(heif_image_get_plane_readonly, nullptr, image, channel, stride);
}

HV_HEIF_ON_DEMAND void heif_image_release(const heif_image* image) {
    static auto* const function = heifFunction<decltype(heif_image_release)>("heif_image_release");
    if (function && image) {
        function(image);
    }
}

}   // extern "C"
