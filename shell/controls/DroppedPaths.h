#pragma once

#include <QtCore/QStringList>

class QMimeData;

// The local files and folders a drag carries, in its order; other URLs are left out.
[[nodiscard]] QStringList droppedLocalPaths(const QMimeData* data);
