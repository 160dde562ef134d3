#pragma once

#include <QString>

// Names an item stores under keys of its own: small enough for callers that need them without the item.
namespace mediaItem {

// The sidecar list of a dependent whose XMP sidecar belongs to the whole group.
inline const QString kXmpMasterMarker = QStringLiteral("isXmpMaster");

// The key of a movie position: seconds with three decimals ("12.346").
[[nodiscard]] inline QString movPositionKey(double seconds) { return QString::asprintf("%.3f", seconds); }

}   // namespace mediaItem
