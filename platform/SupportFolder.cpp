#include "platform/SupportFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// A folder of the user's own that no one else can enter or list: a real folder (lstat, so never a link's target).
bool isPrivateFolder(const QByteArray& path) {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 077) == 0;
}

// `name` in `base`, made with mode 0700 when missing; empty unless it ends up a private folder.
QString privateFolderIn(const QString& base, const QString& name) {
    const QString path = QDir(base).filePath(name);
    const QByteArray bytes = QFile::encodeName(path);
    if (::mkdir(bytes.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    return isPrivateFolder(bytes) ? path : QString();
}

}   // namespace

QString supportFolderPath() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        return {};
    }
    const QString path = QDir(base).filePath(QStringLiteral("horaVane"));
    return QDir().mkpath(path) ? path : QString();
}

QString runtimeFolderPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(QFile::encodeName(runtime))) {
        if (QString path = privateFolderIn(runtime, QStringLiteral("horaVane")); !path.isEmpty()) {
            return path;
        }
    }
    // The temporary folder is shared: the folder is the user's by name, and taken only when it is the user's own.
    return privateFolderIn(QDir::tempPath(), QStringLiteral("horaVane-%1").arg(::getuid()));
}

}   // namespace platform
