#include "shell/datetime/SystemTimeZoneWatcher.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>

namespace {

// Zone files are small (a few kilobytes); anything beyond this is not read for the fingerprint.
constexpr qint64 kMaxZoneFileBytes = 1 << 20;

}   // namespace

QStringList SystemTimeZoneWatcher::defaultZoneFiles() {
    return {QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone")};
}

SystemTimeZoneWatcher::SystemTimeZoneWatcher(QStringList zoneFiles, QObject* parent)
    : QObject(parent), m_zoneFiles(std::move(zoneFiles)), m_watcher(new QFileSystemWatcher(this)) {
    m_fingerprint = fingerprint();
    watchAgain();
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &SystemTimeZoneWatcher::check);
    // Settings tools replace the link or the file; the folder's change is the only notice of that.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SystemTimeZoneWatcher::check);
}

void SystemTimeZoneWatcher::check() {
    watchAgain();
    const QString now = fingerprint();
    if (now == m_fingerprint) {
        return;
    }
    m_fingerprint = now;
    Q_EMIT systemTimeZoneDidChange();
}

QString SystemTimeZoneWatcher::fingerprint() const {
    QString result = QStringLiteral("TZ=") + qEnvironmentVariable("TZ");
    for (const QString& path : m_zoneFiles) {
        const QFileInfo info(path);
        result += QLatin1Char('|') + path + QLatin1Char('>') + info.symLinkTarget();
        if (!info.exists()) {
            continue;
        }
        result += QStringLiteral(":%1:%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        QFile file(path);
        if (info.size() <= kMaxZoneFileBytes && file.open(QIODevice::ReadOnly)) {
            result += QLatin1Char(':') +
                      QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
        }
    }
    return result;
}

void SystemTimeZoneWatcher::watchAgain() {
    // A replaced file drops out of the watcher; its folder stays watched.
    QStringList paths;
    for (const QString& path : m_zoneFiles) {
        const QFileInfo info(path);
        if (info.exists()) {
            paths << path;
        }
        paths << info.absolutePath();
    }
    paths.removeDuplicates();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    QStringList missing;
    for (const QString& path : paths) {
        if (!watched.contains(path)) {
            missing << path;
        }
    }
    if (!missing.isEmpty()) {
        m_watcher->addPaths(missing);
    }
}
