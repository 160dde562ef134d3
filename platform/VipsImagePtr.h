#pragma once

#include <vips/vips.h>

#include <memory>

namespace platform {

// A libvips image, unreferenced once when the owner goes. Only code that links libvips includes this header.
struct VipsUnref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using VipsImagePtr = std::unique_ptr<VipsImage, VipsUnref>;

}   // namespace platform
