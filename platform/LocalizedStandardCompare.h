#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>

namespace platform {

// The order a file browser lists names in: case-insensitive, runs of digits compared as numbers ("IMG_9" before
// "IMG_10"). Negative, 0 or positive like a three-way comparison. Safe on any thread.
[[nodiscard]] int localizedStandardCompare(const QString& a, const QString& b);
// Sorts names into that order (stable), through one sort key per name: many names sort fast.
void sortInLocalizedStandardOrder(QStringList& names);
// The name's key in that order: comparing two keys bytewise gives the comparison of the names. For sorting many
// names, where one key per name costs less than a comparison per pair.
[[nodiscard]] std::string localizedStandardSortKey(const QString& name);

}   // namespace platform
