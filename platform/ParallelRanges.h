#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Runs work(begin, end) over the ranges that make up [0, count), on the calling thread and on threads made for the
// call, up to one a processor the calling thread may run on; returns when every range is done. Ranges hold at least `grain` indexes: a count of
// less than two grains runs on the calling thread alone. The work must be safe to run on several threads at once.
void forEachRangeInParallel(std::size_t count, std::size_t grain,
                            const std::function<void(std::size_t begin, std::size_t end)>& work);

}   // namespace platform
