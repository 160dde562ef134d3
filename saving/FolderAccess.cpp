#include "saving/FolderAccess.h"

#include "media/MediaFolder.h"
#include "saving/ActionErrors.h"

#include "platform/FileNames.h"
#include "platform/Localized.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcAccess, "horavane.saving.access")
}

bool FolderAccess::unlock(const MediaFolder& folder, ActionErrors* errors) {
    const Problem problem = problemOf(folder);
    if (problem != Problem::None) {
        const QString text = problemText(problem, folder.sfFolderPath());
        qCWarning(lcAccess).noquote() << text;
        if (errors) {
            errors->addReason(text);
        }
    }
    return problem == Problem::None;
}

FolderAccess::Problem FolderAccess::problemOf(const MediaFolder& folder) {
    // The folder's own directory: whatever else took its path is never written into.
    const std::optional<QString> path = folder.unlockedSecUrl();
    return path ? problemOfPath(*path) : Problem::Unreachable;
}

FolderAccess::Problem FolderAccess::problemOfPath(const QString& path) {
    if (path.isEmpty()) {
        return Problem::Unreachable;
    }
    const QByteArray encoded = platform::encodeFileName(path);
    struct stat info {};
    if (::stat(encoded.constData(), &info) != 0) {
        return Problem::Unreachable;
    }
    if (!S_ISDIR(info.st_mode)) {
        return Problem::NotAFolder;
    }
    if (::access(encoded.constData(), R_OK | X_OK) != 0) {
        return Problem::NotReadable;
    }
    return ::access(encoded.constData(), W_OK) == 0 ? Problem::None : Problem::NotWritable;
}

QString FolderAccess::problemText(Problem problem, const QString& path) {
    const char* key = nullptr;
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Unreachable:
        key = "folderAccess_unreachable";
        break;
    case Problem::NotAFolder:
        key = "folderAccess_notAFolder";
        break;
    case Problem::NotReadable:
        key = "folderAccess_notReadable";
        break;
    case Problem::NotWritable:
        key = "folderAccess_notWritable";
        break;
    }
    return platform::localized(QString::fromLatin1(key)).arg(path);
}

bool FolderAccess::isWritableFolder(const QString& path) { return problemOfPath(path) == Problem::None; }

bool FolderAccess::canOpenForUpdating(const QString& path) {
    const int fd = ::open(platform::encodeFileName(path).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}
