#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QSocketNotifier;

// The kernel's watch on the open folders' directories (inotify), read on the main thread through a socket
// notifier. Each watched folder has a descriptor of its own: a path descriptor (O_PATH) on the directory, which
// follows the directory when it is renamed or moved, and under which the folder is known (folderFileDescriptor).
// The events of a directory become three cases: it was renamed or moved (IN_MOVE_SELF), it was deleted or its
// file system went away (IN_DELETE_SELF, IN_UNMOUNT), or its entries changed (IN_CREATE, IN_DELETE, IN_MOVED_FROM,
// IN_MOVED_TO, IN_CLOSE_WRITE). Events of one read that change the same folder's content are reported once.
//
// The kernel sends IN_DELETE_SELF only when the last reference to a directory goes, and the path descriptor is
// one: so the directory that holds the folder is watched for the removal of a directory entry too (IN_DELETE),
// and a removal of the folder's own name whose directory has no links left reports the deletion.
//
// Main thread only. Without an inotify instance (the kernel's limit reached) the watcher exists and watches
// nothing; folders open normally.
class MyFolderWatcher {
public:
    // Receives the cases, each with the folder's descriptor.
    class Controller {
    public:
        virtual ~Controller() = default;
        virtual void didRenameFolderDesc(int32_t descriptor) = 0;
        virtual void didDeleteFolderDesc(int32_t descriptor) = 0;
        virtual void didChangeContentAtFolderDesc(int32_t descriptor) = 0;
    };

    explicit MyFolderWatcher(Controller& controller);
    ~MyFolderWatcher();
    MyFolderWatcher(const MyFolderWatcher&) = delete;
    MyFolderWatcher& operator=(const MyFolderWatcher&) = delete;

    // Whether the kernel's watch could be set up.
    [[nodiscard]] bool isAvailable() const { return m_inotify >= 0; }
    // Starts watching the directory at the path. Answers the folder's descriptor (never one of the standard
    // streams 0 to 2), or -1 when the path cannot be opened as a directory or the watch cannot be registered;
    // nothing stays open after a failure.
    [[nodiscard]] int32_t watchDirectory(const QString& path);
    // Ends the watch and closes the descriptor; a descriptor this watcher did not hand out is left alone.
    void stopWatching(int32_t descriptor);
    // Where the watched directory is now (it follows a rename); empty when the descriptor is not watched or the
    // directory is gone.
    [[nodiscard]] QString currentPath(int32_t descriptor) const;
    // Reads and dispatches the events waiting now (the socket notifier calls it; tests may too).
    void readEvents();

private:
    struct Watched {
        int selfWatch = -1;   // the folder's directory
        int parentWatch = -1;   // the directory that holds it (-1: none, the root)
        QByteArray name;   // the folder's name in it
    };
    int addWatch(const QByteArray& path, uint32_t mask);
    void releaseWatch(int watch);
    void watchParent(int32_t descriptor, Watched& watched);
    [[nodiscard]] bool hasNoLinks(int32_t descriptor) const;

    Controller& m_controller;
    int m_inotify = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unordered_map<int32_t, Watched> m_watched;   // by folder descriptor
    std::unordered_map<int, int> m_watchUsers;   // inotify watch -> how many roles use it
};
