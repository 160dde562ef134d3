#pragma once

#include <functional>

namespace testing_support {

// Runs the main thread's events until the condition holds or the time is up; answers the condition. Tests wait
// for what they expect this way, never for a fixed time: a loaded machine only makes them slower.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

}   // namespace testing_support
