#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

// A small tmpfs mounted at a new folder for the object's lifetime: a second file system for tests of moves between
// file systems. Mounting needs the right to mount (root, or a user namespace); isMounted() tells whether it worked,
// and tests skip with a message when it did not.
class ScopedTmpfs {
public:
    explicit ScopedTmpfs(const QString& path) : m_path(path) {
        QDir().mkpath(path);
        m_mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=8m,mode=0755") == 0;
    }
    ~ScopedTmpfs() {
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        }
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    [[nodiscard]] bool isMounted() const { return m_mounted; }
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_mounted = false;
};

}   // namespace testing_support
