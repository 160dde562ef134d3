#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

class QFileSystemWatcher;

// Notices when the system's time zone changes: the zone files (/etc/localtime, replaced or relinked by the
// system's settings, and /etc/timezone) are watched, and TZ is compared whenever check() runs (the
// application calls it when it becomes active, since no process is told when another sets TZ).
class SystemTimeZoneWatcher : public QObject {
    Q_OBJECT
public:
    // The files that name the host's zone.
    static QStringList defaultZoneFiles();

    explicit SystemTimeZoneWatcher(QStringList zoneFiles = defaultZoneFiles(), QObject* parent = nullptr);

    // Compares the zone's sources with their state at the last check; emits the change once when they differ.
    void check();

    // What identifies the zone now: TZ and, per zone file, its link target, size, time and content.
    [[nodiscard]] QString fingerprint() const;

Q_SIGNALS:
    void systemTimeZoneDidChange();

private:
    void watchAgain();

    QStringList m_zoneFiles;
    QFileSystemWatcher* m_watcher;
    QString m_fingerprint;
};
