#include "folders/watch/MyFolderWatcher.h"
#include "platform/FileNames.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcWatcher, "horavane.folders.watcher")

constexpr uint32_t kContentEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;
constexpr uint32_t kSelfEvents = IN_MOVE_SELF | IN_DELETE_SELF | kContentEvents;

QByteArray descriptorLink(int32_t descriptor) { return QByteArray("/proc/self/fd/") + QByteArray::number(descriptor); }

}   // namespace

MyFolderWatcher::MyFolderWatcher(Controller& controller) : m_controller(controller) {
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) {
        qCWarning(lcWatcher) << "folders are not watched:" << std::strerror(errno);
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_inotify, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { readEvents(); });
}

MyFolderWatcher::~MyFolderWatcher() {
    m_notifier.reset();
    for (const auto& [descriptor, watched] : m_watched) {
        ::close(descriptor);
    }
    if (m_inotify >= 0) {
        ::close(m_inotify);
    }
}

int MyFolderWatcher::addWatch(const QByteArray& path, uint32_t mask) {
    // Several roles may share one kernel watch (a folder and the folder that holds it): masks are added, never
    // replaced, and the watch ends with its last role.
    const int watch = ::inotify_add_watch(m_inotify, path.constData(), mask | IN_MASK_ADD | IN_ONLYDIR);
    if (watch >= 0) {
        ++m_watchUsers[watch];
    }
    return watch;
}

void MyFolderWatcher::releaseWatch(int watch) {
    const auto found = m_watchUsers.find(watch);
    if (found == m_watchUsers.end()) {
        return;
    }
    if (--found->second == 0) {
        m_watchUsers.erase(found);
        ::inotify_rm_watch(m_inotify, watch);
    }
}

void MyFolderWatcher::watchParent(int32_t descriptor, Watched& watched) {
    if (watched.parentWatch >= 0) {
        releaseWatch(watched.parentWatch);
        watched.parentWatch = -1;
    }
    const QString path = currentPath(descriptor);
    const QFileInfo info(path);
    if (path.isEmpty() || info.isRoot()) {
        return;
    }
    watched.name = platform::encodeFileName(info.fileName());
    watched.parentWatch = addWatch(platform::encodeFileName(info.absolutePath()), IN_DELETE);
}

int32_t MyFolderWatcher::watchDirectory(const QString& path) {
    if (m_inotify < 0 || path.isEmpty()) {
        return -1;
    }
    const int opened = ::open(platform::encodeFileName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        return -1;
    }
    // Above the standard streams, so that closing a folder can never close one of them.
    int descriptor = opened;
    if (opened <= STDERR_FILENO) {
        descriptor = ::fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(opened);
        if (descriptor < 0) {
            return -1;
        }
    }
    // The watch goes on the directory the descriptor holds, even if another one took the path meanwhile.
    const int watch = addWatch(descriptorLink(descriptor), kSelfEvents);
    if (watch < 0) {
        qCWarning(lcWatcher) << "cannot watch" << path << std::strerror(errno);
        ::close(descriptor);
        return -1;
    }
    Watched& watched = m_watched[descriptor];
    watched.selfWatch = watch;
    watchParent(descriptor, watched);
    return descriptor;
}

void MyFolderWatcher::stopWatching(int32_t descriptor) {
    const auto found = m_watched.find(descriptor);
    if (found == m_watched.end()) {
        return;
    }
    releaseWatch(found->second.selfWatch);
    if (found->second.parentWatch >= 0) {
        releaseWatch(found->second.parentWatch);
    }
    m_watched.erase(found);
    ::close(descriptor);
}

QString MyFolderWatcher::currentPath(int32_t descriptor) const {
    if (m_watched.count(descriptor) == 0 || hasNoLinks(descriptor)) {
        return {};
    }
    const QString link = QFile::symLinkTarget(QString::fromLatin1(descriptorLink(descriptor)));
    return QFileInfo(link).isDir() ? link : QString();
}

bool MyFolderWatcher::hasNoLinks(int32_t descriptor) const {
    struct stat attributes {};
    return ::fstat(descriptor, &attributes) != 0 || attributes.st_nlink == 0;
}

void MyFolderWatcher::readEvents() {
    if (m_inotify < 0) {
        return;
    }
    alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
    std::vector<int32_t> changed;
    std::vector<std::pair<int32_t, bool>> gone;   // descriptor, renamed (else deleted)
    const auto note = [](std::vector<int32_t>& list, int32_t descriptor) {
        if (std::find(list.begin(), list.end(), descriptor) == list.end()) {
            list.push_back(descriptor);
        }
    };
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            const QByteArray entry =
                event.len > 0 ? QByteArray(name, qsizetype(::strnlen(name, event.len))) : QByteArray();
            at += ssize_t(sizeof(inotify_event)) + ssize_t(event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                // Events were lost: every folder may have changed.
                for (const auto& [descriptor, watched] : m_watched) {
                    note(changed, descriptor);
                }
                continue;
            }
            for (const auto& [descriptor, watched] : m_watched) {
                if (event.wd == watched.selfWatch) {
                    if ((event.mask & IN_MOVE_SELF) != 0) {
                        gone.emplace_back(descriptor, true);
                    } else if ((event.mask & (IN_DELETE_SELF | IN_UNMOUNT)) != 0) {
                        gone.emplace_back(descriptor, false);
                    } else if ((event.mask & kContentEvents) != 0) {
                        note(changed, descriptor);
                    }
                }
                if (event.wd == watched.parentWatch && (event.mask & IN_DELETE) != 0 && (event.mask & IN_ISDIR) != 0 &&
                    entry == watched.name && hasNoLinks(descriptor)) {
                    gone.emplace_back(descriptor, false);
                }
            }
        }
    }
    // The controller may end watches while it handles a case: each descriptor is looked up again.
    for (const int32_t descriptor : changed) {
        if (m_watched.count(descriptor) != 0) {
            m_controller.didChangeContentAtFolderDesc(descriptor);
        }
    }
    std::vector<int32_t> reported;
    for (const auto& [descriptor, renamed] : gone) {
        const auto found = m_watched.find(descriptor);
        if (found == m_watched.end() || std::find(reported.begin(), reported.end(), descriptor) != reported.end()) {
            continue;
        }
        reported.push_back(descriptor);
        if (renamed && !hasNoLinks(descriptor)) {
            watchParent(descriptor, found->second);   // its new name, in the directory that holds it now
            m_controller.didRenameFolderDesc(descriptor);
        } else {
            m_controller.didDeleteFolderDesc(descriptor);
        }
    }
}
