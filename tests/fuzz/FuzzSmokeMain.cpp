// Runs a fuzz target without libFuzzer: over the files named on the command line, or else over a fixed series
// of pseudo-random inputs (the same on every run), so a crash found here can be reproduced.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// Enough inputs to reach past the headers of every walk, few enough to run in about a second.
constexpr int kInputCount = 3000;
constexpr size_t kMaxInputLength = 4096;

}   // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        return 0;
    }
    std::mt19937_64 random(20261213);
    std::vector<uint8_t> input;
    for (int i = 0; i < kInputCount; ++i) {
        input.resize(random() % kMaxInputLength);
        for (auto& byte : input) {
            // Mostly small values, so that lengths, counts and offsets read from the input often make sense.
            byte = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 16);
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%d inputs\n", kInputCount);
    return 0;
}
