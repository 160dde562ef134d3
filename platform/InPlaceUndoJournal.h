#pragma once

#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace platform {

// The undo journal of in-place writes: before a save overwrites bytes of a file, the journal holds the file's path,
// identity and size and each offset with the bytes there, on disk; when the file's writes (and its checksum fixes)
// are done, the journal says so. A save that dies part-way leaves its journal behind, and the next start (or save)
// puts every file whose writes had begun and not ended back to its bytes from before, so that no file is left half
// written: each is as it was, or wholly saved.
//
// Installed on the saving thread (a WriteGuard), the journal sees every PositionedWriter write. A write it was told
// about beforehand (prepare(): the fields of a batch of files, kept with one flush to the disk for all, together with
// the identities (device, inode, modification time) of the first told files that hold their old bytes) needs nothing
// more on disk while its file is the very one named so; a told file not named, or found otherwise, is marked as begun
// once it holds every old byte told (so a file rewritten since is never taken for the one told), that mark going to
// the disk with one flush together with the identities of the next told files in turn. Any other write first has its
// old bytes kept and flushed to the disk on its own. A write whose bytes cannot be kept is refused.
//
// One journal file per journal object in the journal folder, locked (flock) by its process for as long as the
// object lives: a journal nobody holds belongs to a process that died. One thread at a time.
class InPlaceUndoJournal final : public WriteGuard {
public:
    // Bytes of a file a save may overwrite.
    struct Entry {
        uint64_t offset = 0;
        Bytes old;
    };
    // The fields of one file that a save may overwrite, told before its writes.
    struct FileRecord {
        QString path;
        uint64_t size = 0;   // the file's size when it was read: a file of another size is not the one described
        std::vector<Entry> entries;
    };
    // A file that a journal left by a dead process named.
    struct RolledBack {
        QString path;
        bool restored = false;   // its bytes were put back (false: the file is no longer the one the journal knew)
        // The save never wrote into it: its record was told, and the save died before its first changed byte.
        // Neither put back nor changed; its changes were not saved.
        bool notSaved = false;
    };

    // "saveUndo" in the support folder.
    [[nodiscard]] static QString defaultFolder();

    explicit InPlaceUndoJournal(QString folder = defaultFolder());
    ~InPlaceUndoJournal() override;
    InPlaceUndoJournal(const InPlaceUndoJournal&) = delete;
    InPlaceUndoJournal& operator=(const InPlaceUndoJournal&) = delete;

    // Keeps the records on disk with one flush; false when they could not be (their writes are then kept one by one).
    bool prepare(const std::vector<FileRecord>& records);
    // The files whose writes began since the last call are done; so are the told files among `reached` whose save
    // ended without a write of its own (written by other means, nothing to write, or an error of the run).
    void markDone(const std::vector<QString>& reached = {});
    // Everything written is on disk: the journal file goes. Only when every file is done; a later write starts anew.
    void finish();

    [[nodiscard]] bool beforeWrite(const PositionedWriter& writer, uint64_t offset, ByteView bytes) override;

    // Puts back the files named by the journals in the folder that no living process holds, and removes those
    // journals. Answers the files whose writes had begun and not ended and had changed bytes (put back, or left
    // alone because the file is another one now), in the order they were journaled, then the told files the save
    // never wrote into (notSaved).
    static std::vector<RolledBack> rollBackLeftovers(const QString& folder = defaultFolder());

    // The journal file while there is one (tests).
    [[nodiscard]] QString path() const { return m_path; }

private:
    struct Range {
        uint64_t offset = 0;
        uint64_t length = 0;
    };
    struct Pending {
        uint64_t id = 0;
        uint64_t size = 0;
        std::vector<Entry> entries;
        std::optional<FileIdentity> announced;   // the file as it was found, kept on disk with the record ("P")
    };
    struct Begun {
        uint64_t id = 0;
        dev_t device = 0;
        ino_t inode = 0;
        std::vector<Range> ranges;
    };

    // How many told files one flush names as the ones whose writes may begin.
    static constexpr size_t kAnnouncedAhead = 256;

    bool ensureFile();
    // Adds to `text` the identities of the next told files in turn that hold their old bytes (each file looked at
    // once), other than the record `current`, and answers their records, taken as told with those identities (until
    // the text is on disk, which the caller makes sure of or undoes).
    std::vector<Pending*> announceAhead(QByteArray& text, uint64_t current);
    bool append(const QByteArray& text, bool flush);
    static void appendRecord(QByteArray& text, uint64_t id, const QString& path, uint64_t size,
                             const std::vector<Entry>& entries);

    QString m_folder;
    QString m_path;
    int m_fd = -1;
    bool m_nameOnDisk = false;   // the journal file's name is on disk (its folder synced since it was made)
    uint64_t m_nextId = 1;
    std::map<QString, std::vector<Pending>> m_pending;   // told beforehand, by path
    std::deque<std::pair<QString, uint64_t>> m_unannounced;   // told records, path and id, in turn, none looked at
    std::vector<Begun> m_begun;   // writes began, not yet done
};

}   // namespace platform
