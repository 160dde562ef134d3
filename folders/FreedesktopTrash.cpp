#include "folders/FreedesktopTrash.h"
#include "platform/FileNames.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<dev_t> deviceOf(const QString& path) {
    struct stat info {};
    if (::stat(platform::encodeFileName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_dev;
}

// "$topdir/.Trash" counts only as a real directory with the sticky bit: anyone could plant another one.
bool isSharedTrashDirectory(const QString& path) {
    struct stat info {};
    if (::lstat(platform::encodeFileName(path).constData(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0;
}

const QString kFilesFolder = QStringLiteral("files");
const QString kInfoFolder = QStringLiteral("info");
const QString kInfoSuffix = QStringLiteral(".trashinfo");
const QByteArray kInfoHeader = QByteArrayLiteral("[Trash Info]");
// Names tried for one trashed file before giving up (name, "stem 2.ext", "stem 3.ext" ...).
constexpr int kMaxNameAttempts = 10000;

// The device of the path, or of its nearest existing ancestor (the home trash may not exist yet).
std::optional<dev_t> deviceOfNearestExisting(QString path) {
    for (;;) {
        if (const auto device = deviceOf(path)) {
            return device;
        }
        const QString parent = QFileInfo(path).path();
        if (parent == path) {
            return std::nullopt;
        }
        path = parent;
    }
}

// A trash directory of ours: a real directory (no link) owned by this user; made with mode 0700 when missing.
bool ensurePrivateDirectory(const QString& path) {
    const QByteArray encoded = platform::encodeFileName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

bool ensureTrashLayout(const QString& trash) {
    return QDir().mkpath(QFileInfo(trash).path()) && ensurePrivateDirectory(trash) &&
           ensurePrivateDirectory(trash + u'/' + kFilesFolder) && ensurePrivateDirectory(trash + u'/' + kInfoFolder);
}

// The trash directory for the path and the folder its info paths are relative to (empty: absolute paths).
struct TrashChoice {
    QString trash;
    QString relativeTo;
};

std::optional<TrashChoice> trashFor(const QString& absolutePath) {
    const QString home = FreedesktopTrash::homeTrashPath();
    const auto device = deviceOf(absolutePath);
    if (device && device == deviceOfNearestExisting(home)) {
        return ensureTrashLayout(home) ? std::optional(TrashChoice{home, {}}) : std::nullopt;
    }
    const QString top = FreedesktopTrash::topDirectoryOf(absolutePath);
    if (!top.isEmpty()) {
        const QString uid = QString::number(::getuid());
        const QString shared = QDir(top).filePath(QStringLiteral(".Trash"));
        if (isSharedTrashDirectory(shared) && ensureTrashLayout(QDir(shared).filePath(uid))) {
            return TrashChoice{QDir(shared).filePath(uid), top};
        }
        const QString own = QDir(top).filePath(QStringLiteral(".Trash-") + uid);
        if (ensureTrashLayout(own)) {
            return TrashChoice{own, top};
        }
    }
    // A volume without a trash of its own: the file is copied into the home trash.
    return ensureTrashLayout(home) ? std::optional(TrashChoice{home, {}}) : std::nullopt;
}

QString candidateName(const QString& name, int attempt) {
    if (attempt == 1) {
        return name;
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) {
        return QStringLiteral("%1 %2").arg(name).arg(attempt);
    }
    return QStringLiteral("%1 %2%3").arg(name.left(dot)).arg(attempt).arg(name.mid(dot));
}

enum class InfoWrite : uint8_t { Written, NameTaken, Failed };

// Creates the info file exclusively (the name is reserved by it), writes it and flushes it.
InfoWrite writeInfoFile(const QString& infoPath, const QByteArray& contents) {
    const QByteArray encoded = platform::encodeFileName(infoPath);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno == EEXIST ? InfoWrite::NameTaken : InfoWrite::Failed;
    }
    qsizetype written = 0;
    while (written < contents.size()) {
        const ssize_t put = ::write(fd, contents.constData() + written, static_cast<size_t>(contents.size() - written));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            break;
        }
        written += put;
    }
    const bool ok = written == contents.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(encoded.constData());
        return InfoWrite::Failed;
    }
    return InfoWrite::Written;
}

}   // namespace

QString FreedesktopTrash::homeTrashPath() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // XDG base directories ignore a relative value.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) {
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
}

QString FreedesktopTrash::topDirectoryOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const auto device = canonical.isEmpty() ? std::nullopt : deviceOf(canonical);
    if (!device) {
        return {};
    }
    QString top = canonical;
    while (top != QStringLiteral("/")) {
        const QString parent = QFileInfo(top).path();
        if (deviceOf(parent) != device) {
            break;
        }
        top = parent;
    }
    return top;
}

QStringList FreedesktopTrash::trashDirectoriesFor(const QString& path) {
    return trashDirectoriesFor(homeTrashPath(), topDirectoryOf(path));
}

QStringList FreedesktopTrash::trashDirectoriesFor(const QString& homeTrash, const QString& topDirectory) {
    QStringList candidates{homeTrash};
    if (!topDirectory.isEmpty()) {
        const QString uid = QString::number(::getuid());
        const QString shared = QDir(topDirectory).filePath(QStringLiteral(".Trash"));
        if (isSharedTrashDirectory(shared)) {
            candidates.append(QDir(shared).filePath(uid));
        }
        candidates.append(QDir(topDirectory).filePath(QStringLiteral(".Trash-") + uid));
    }
    QStringList existing;
    for (const QString& candidate : candidates) {
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir() && !existing.contains(canonical)) {
            existing.append(canonical);
        }
    }
    return existing;
}

bool FreedesktopTrash::containsPath(const QString& path) {
    return isInsideTrash(path, homeTrashPath(), topDirectoryOf(path));
}

bool FreedesktopTrash::isInsideTrash(const QString& path, const QString& homeTrash, const QString& topDirectory) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        return false;
    }
    const QStringList trashes = trashDirectoriesFor(homeTrash, topDirectory);
    return std::any_of(trashes.cbegin(), trashes.cend(), [&canonical](const QString& trash) {
        return canonical.startsWith(trash.endsWith(u'/') ? trash : trash + u'/');
    });
}

std::optional<FreedesktopTrash::Trashed> FreedesktopTrash::moveToTrash(const QString& path) {
    const QFileInfo info(path);
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    if (!platform::FileMoves::existsNoFollow(absolute) || absolute == QStringLiteral("/")) {
        return std::nullopt;
    }
    const std::optional<TrashChoice> choice = trashFor(absolute);
    if (!choice) {
        return std::nullopt;
    }
    const QString recorded =
        choice->relativeTo.isEmpty() ? absolute : QDir(choice->relativeTo).relativeFilePath(absolute);
    const QByteArray contents = kInfoHeader + "\nPath=" + QUrl::toPercentEncoding(recorded, "/") + "\nDeletionDate=" +
                                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() +
                                "\n";
    const QString name = info.fileName();
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const QString trashedName = candidateName(name, attempt);
        const QString infoPath = choice->trash + u'/' + kInfoFolder + u'/' + trashedName + kInfoSuffix;
        const InfoWrite written = writeInfoFile(infoPath, contents);
        if (written == InfoWrite::NameTaken) {
            continue;
        }
        if (written == InfoWrite::Failed) {
            return std::nullopt;
        }
        const QString filePath = choice->trash + u'/' + kFilesFolder + u'/' + trashedName;
        const platform::MoveStatus moved = platform::FileMoves::moveNoReplace(absolute, filePath);
        if (moved == platform::MoveStatus::Moved) {
            platform::FileMoves::syncDirectory(choice->trash + u'/' + kFilesFolder);
            return Trashed{filePath, infoPath};
        }
        QFile::remove(infoPath);
        if (moved != platform::MoveStatus::TargetExists) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<QString> FreedesktopTrash::originalPathFromInfo(const QString& infoPath) {
    QFile file(infoPath);
    if (!infoPath.endsWith(kInfoSuffix) || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kInfoHeader) {
        return std::nullopt;
    }
    for (const QByteArray& line : lines) {
        if (!line.startsWith("Path=")) {
            continue;
        }
        const QString recorded = platform::decodeFileName(QByteArray::fromPercentEncoding(line.mid(5).trimmed()));
        if (recorded.isEmpty()) {
            return std::nullopt;
        }
        if (QDir::isAbsolutePath(recorded)) {
            return QDir::cleanPath(recorded);
        }
        // A volume's trash ("$topdir/.Trash-$uid" or "$topdir/.Trash/$uid") records paths from its top directory.
        QDir trash = QFileInfo(infoPath).dir();   // info/
        trash.cdUp();   // the trash directory
        QString top = QFileInfo(trash.absolutePath()).path();
        if (QFileInfo(top).fileName() == QStringLiteral(".Trash")) {
            top = QFileInfo(top).path();
        }
        return QDir::cleanPath(top + u'/' + recorded);
    }
    return std::nullopt;
}

platform::MoveStatus FreedesktopTrash::restore(const QString& infoPath) {
    const std::optional<QString> original = originalPathFromInfo(infoPath);
    if (!original) {
        return platform::MoveStatus::Failed;
    }
    const QFileInfo info(infoPath);
    const QString name = info.fileName().chopped(kInfoSuffix.size());
    const QString trashed = QDir::cleanPath(info.absolutePath() + QStringLiteral("/../") + kFilesFolder + u'/' + name);
    if (!QDir().mkpath(QFileInfo(*original).path())) {
        return platform::MoveStatus::Failed;
    }
    const platform::MoveStatus moved = platform::FileMoves::moveNoReplace(trashed, *original);
    if (moved == platform::MoveStatus::Moved) {
        QFile::remove(infoPath);
    }
    return moved;
}
