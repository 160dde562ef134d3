#include "state/StagedFile.h"

#include "platform/FileMoves.h"
#include "platform/FileNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <signal.h>
#include <unistd.h>

namespace {

// Temporary names: ".<target name>.staged-<process id>-<random>", never a name a reader looks for.
QString stagedPrefix(const QString& targetPath) {
    const QFileInfo info(targetPath);
    return QStringLiteral(".%1.staged-").arg(info.fileName());
}

// A temporary name's process: its id, or 0 for a name without one (written by an earlier build); none for a name
// that is not a temporary one.
std::optional<qint64> stagingProcess(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.staged-(?:([0-9]+)-)?[0-9a-z]+$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).isEmpty() ? 0 : match.captured(1).toLongLong();
}

bool isRunning(qint64 pid) {
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}   // namespace

StagedFile::~StagedFile() { discard(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_target(std::move(other.m_target)),
      m_temporary(std::exchange(other.m_temporary, QString())), m_position(other.m_position),
      m_error(std::move(other.m_error)) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_fd = std::exchange(other.m_fd, -1);
        m_target = std::move(other.m_target);
        m_temporary = std::exchange(other.m_temporary, QString());
        m_position = other.m_position;
        m_error = std::move(other.m_error);
    }
    return *this;
}

void StagedFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(platform::encodeFileName(m_temporary).constData());
        m_temporary.clear();
    }
}

platform::Result<StagedFile, QString> StagedFile::create(const QString& targetPath) {
    const QFileInfo info(targetPath);
    const QString folder = info.absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = stagedName(info.fileName());
        const QString path = QDir(folder).filePath(name);
        const int fd =
            ::open(platform::encodeFileName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            StagedFile file;
            file.m_fd = fd;
            file.m_target = info.absoluteFilePath();
            file.m_temporary = path;
            return file;
        }
        if (errno != EEXIST) {
            return QStringLiteral("cannot create a file in %1: %2").arg(folder, systemError(errno));
        }
    }
    return QStringLiteral("cannot create a file in %1: every temporary name is taken").arg(folder);
}

bool StagedFile::write(QByteArrayView bytes) {
    if (m_fd < 0 || !m_error.isEmpty()) {
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("%1 is not open for writing").arg(m_target);
        }
        return false;
    }
    const char* at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_error = QStringLiteral("cannot write %1: %2").arg(m_target, systemError(errno));
            return false;
        }
        at += written;
        left -= written;
        m_position += written;
    }
    return true;
}

platform::Result<bool, QString> StagedFile::finish() {
    if (!m_error.isEmpty()) {
        return m_error;
    }
    if (m_fd < 0) {
        return QStringLiteral("%1 is not open for writing").arg(m_target);
    }
    const int fd = std::exchange(m_fd, -1);
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return m_error = QStringLiteral("cannot write %1 to disk: %2").arg(m_target, systemError(error));
    }
    if (::close(fd) != 0) {
        return m_error = QStringLiteral("cannot close %1: %2").arg(m_target, systemError(errno));
    }
    return true;
}

platform::Result<bool, QString> StagedFile::commit(Replace replace) {
    if (m_temporary.isEmpty() || m_fd >= 0 || !m_error.isEmpty()) {
        return m_error.isEmpty() ? QStringLiteral("%1 was not finished").arg(m_target) : m_error;
    }
    if (replace == Replace::Yes) {
        if (::rename(platform::encodeFileName(m_temporary).constData(),
                     platform::encodeFileName(m_target).constData()) != 0) {
            return QStringLiteral("cannot name %1: %2").arg(m_target, systemError(errno));
        }
    } else {
        switch (platform::FileMoves::renameNoReplace(m_temporary, m_target)) {
        case platform::MoveStatus::Moved:
            break;
        case platform::MoveStatus::TargetExists:
            return QStringLiteral("%1 exists already; it was left as it is").arg(m_target);
        default:
            return QStringLiteral("cannot name %1").arg(m_target);
        }
    }
    m_temporary.clear();
    return true;
}

platform::Result<bool, QString> StagedFile::syncFolder(const QString& folderPath) {
    if (!platform::FileMoves::syncDirectory(folderPath)) {
        return QStringLiteral("cannot write the folder %1 to disk").arg(folderPath);
    }
    return true;
}

platform::Result<bool, QString> StagedFile::writeFile(const QString& targetPath, QByteArrayView bytes,
                                                      Replace replace) {
    auto file = create(targetPath);
    if (!file) {
        return file.error();
    }
    file->write(bytes);
    if (auto finished = file->finish(); !finished) {
        return finished.error();
    }
    if (auto committed = file->commit(replace); !committed) {
        return committed.error();
    }
    return syncFolder(QFileInfo(targetPath).absolutePath());
}

QString StagedFile::stagedName(const QString& targetName) {
    return QStringLiteral(".%1.staged-%2-%3")
        .arg(targetName)
        .arg(::getpid())
        .arg(QRandomGenerator::system()->generate64(), 0, 36);
}

int StagedFile::sweepLeftovers(const QString& folder, bool recursive) {
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const std::optional<qint64> process = stagingProcess(entry.fileName());
        if (process && !isRunning(*process)) {
            const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                  : QFile::remove(entry.filePath());
            removed += gone ? 1 : 0;
        } else if (!process && recursive && entry.isDir() && !entry.isSymLink()) {
            removed += sweepLeftovers(entry.filePath(), true);
        }
    }
    return removed;
}

void StagedFile::removeLeftovers(const QString& targetPath) {
    const QFileInfo info(targetPath);
    QDir folder(info.absolutePath());
    const QStringList names =
        folder.entryList({stagedPrefix(targetPath) + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        folder.remove(name);
    }
}
