// Decodes one camera RAW file whole with LibRaw and writes the picture to standard output as a binary PPM (P6,
// 8 bits), turned as the camera was held and at most SIDE pixels on its longer side (0: the whole picture).
// The application runs it as a child bounded by wall time and by the picture's declared size: LibRaw reads files in
// ways a cut or damaged file can send into an endless loop, and a decoder that hangs must cost a child process,
// never a thread of the application.
//
// Usage: horavane-rawdecode FILE SIDE. Exit status 0 with the picture; 1 when the file gives none; 2 on bad usage.
#include "media/images/RawDecodeLimits.h"

#include <libraw/libraw.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct RawDataCloser {
    void operator()(libraw_data_t* data) const { libraw_close(data); }
};
struct RawImageFreer {
    void operator()(libraw_processed_image_t* image) const { libraw_dcraw_clear_mem(image); }
};

}   // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: horavane-rawdecode FILE SIDE\n");
        return 2;
    }
    const long side = std::strtol(argv[2], nullptr, 10);
    struct stat info {};
    if (stat(argv[1], &info) != 0) {
        return 1;
    }
    const std::unique_ptr<libraw_data_t, RawDataCloser> data(libraw_init(0));
    // Opening reads the file's directories, a matter of milliseconds; a cut file can send it reading on without end
    // before any size is known. SIGALRM's default action ends the child then.
    alarm(raw_decoder::kOpenTimeLimitSeconds);
    if (!data || libraw_open_file(data.get(), argv[1]) != LIBRAW_SUCCESS) {
        return 1;
    }
    alarm(0);   // from here the picture's declared size and the application's wall time bound the work
    // A file cut short still opens, and LibRaw makes a picture of what is not there: below one bit a sensor pixel no
    // compression of the sensor's data fits in the file, and the embedded preview is the better answer.
    const double sensorPixels = static_cast<double>(data->sizes.raw_width) * data->sizes.raw_height;
    if (static_cast<double>(info.st_size) * 8.0 < sensorPixels) {
        return 1;
    }
    // Half size keeps one pixel of each 2x2 block of the sensor: a quarter of the work, and sharp enough as long as
    // the halved picture still covers the size asked for.
    const long longer = data->sizes.width > data->sizes.height ? data->sizes.width : data->sizes.height;
    data->params.half_size = side > 0 && longer / 2 >= side ? 1 : 0;
    // A picture larger than the application takes is not decoded at all.
    const long long samples = static_cast<long long>(data->sizes.width) * data->sizes.height * 3;
    if (samples / (data->params.half_size ? 4 : 1) > raw_decoder::kMaxPictureSamples) {
        return 1;
    }
    data->params.use_camera_wb = 1;
    libraw_set_output_bps(data.get(), 8);
    if (libraw_unpack(data.get()) != LIBRAW_SUCCESS || libraw_dcraw_process(data.get()) != LIBRAW_SUCCESS) {
        return 1;
    }
    int error = LIBRAW_SUCCESS;
    const std::unique_ptr<libraw_processed_image_t, RawImageFreer> image(
        libraw_dcraw_make_mem_image(data.get(), &error));
    if (!image || error != LIBRAW_SUCCESS || image->type != LIBRAW_IMAGE_BITMAP || image->bits != 8 ||
        image->colors != 3 || image->width == 0 || image->height == 0 ||
        static_cast<size_t>(image->data_size) < static_cast<size_t>(image->width) * image->height * 3) {
        return 1;
    }
    std::printf("P6\n%d %d\n255\n", image->width, image->height);
    const size_t bytes = static_cast<size_t>(image->width) * image->height * 3;
    return std::fwrite(image->data, 1, bytes, stdout) == bytes && std::fflush(stdout) == 0 ? 0 : 1;
}
