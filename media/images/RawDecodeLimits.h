#pragma once

// The limit the application and its decoding child (horavane-rawdecode, which links LibRaw alone) share.
namespace raw_decoder {

// The largest picture decoded: width × height × 3 channels of 8 bits, 600 million samples (200 megapixels, more than
// any camera's sensor). The child refuses a file whose picture would be larger before it decodes anything, the
// application a picture that declares more.
inline constexpr long long kMaxPictureSamples = 600LL * 1000 * 1000;

// How long the child may take to open a file and learn its picture's size: reading a RAW file's directories takes
// milliseconds; past this the child ends itself (a cut file can loop in them), long before the whole decode's limit.
inline constexpr unsigned kOpenTimeLimitSeconds = 5;

}   // namespace raw_decoder
