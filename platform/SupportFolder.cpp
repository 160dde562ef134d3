#include "platform/SupportFolder.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace platform {

QString supportFolderPath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        return {};
    }
    const QString path = QDir(base).filePath(QStringLiteral("horaVane"));
    return QDir().mkpath(path) ? path : QString();
}

} // namespace platform
