#include "shell/controls/DroppedPaths.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>

QStringList droppedLocalPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}
