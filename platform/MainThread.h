#pragma once

#include <functional>

namespace platform {

// The thread that created the application object (or, before there is one, the first caller of
// markMainThread()).
void markMainThread();
[[nodiscard]] bool isMainThread();

// Runs `work` on the main thread's event loop. Already on the main thread: a direct call.
// waitUntilDone: the caller blocks until the work has run (never on the main thread itself, which
// would deadlock: there it is a direct call anyway).
void runOnMainThread(std::function<void()> work, bool waitUntilDone);

// Runs `work` in a later pass of the main thread's event loop, also when called on the main thread (what the
// caller does now finishes first). Without an application object there is no loop to wait for: a direct call.
void runOnMainThreadLater(std::function<void()> work);

} // namespace platform
