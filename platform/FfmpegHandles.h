#pragma once

#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform {

// FFmpeg's demuxer context, closed (and freed) once when the owner goes. Only code that links FFmpeg includes
// this header.
struct FormatClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatClose>;

} // namespace platform
