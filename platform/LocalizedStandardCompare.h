#pragma once

#include <QtCore/QString>

namespace platform {

// The order a file browser lists names in: case-insensitive, runs of digits compared as numbers ("IMG_9" before
// "IMG_10"). Negative, 0 or positive like a three-way comparison. Safe on any thread.
[[nodiscard]] int localizedStandardCompare(const QString& a, const QString& b);

} // namespace platform
