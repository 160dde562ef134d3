#include "platform/LargeBlocks.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
}

void* allocateLargeBlock(std::size_t bytes) {
    if (bytes == 0) {
        bytes = 1;
    }
    void* block = nullptr;
    if (bytes >= kLargePage) {
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        block = std::aligned_alloc(kLargePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (block) {
            // Advice only: without large pages the block is faulted in page by page as before.
            (void)madvise(block, rounded, MADV_HUGEPAGE);
        }
#endif
    } else {
        block = std::malloc(bytes);
    }
    if (!block) {
        throw std::bad_alloc();
    }
    return block;
}

void freeLargeBlock(void* block) noexcept { std::free(block); }

}   // namespace platform
