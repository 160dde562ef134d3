#include "platform/InPlaceUndoJournal.h"

#include "platform/FileNames.h"
#include "platform/SupportFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cerrno>
#include <cstring>
#include <optional>

Q_LOGGING_CATEGORY(lcUndoJournal, "horavane.platform.undojournal")

namespace platform {

namespace {

// The journal's lines, each ended by a line break (a line without one was cut short by the process's death and counts
// as never written); numbers in decimal, bytes and paths in hexadecimal:
//   R <id> <size> <path>      a file record: the file at the path, of that size
//   E <id> <offset> <bytes>   one of its entries: the bytes at the offset before the save
//   C <id> <count>            the record is complete with that many entries
//   S <id> <device> <inode> <seconds> <nanoseconds>
//                             the record's writes began, on the file of that identity, whose modification time was
//                             that before them (journals written before the time was kept end after the inode)
//   P <id> <device> <inode> <seconds> <nanoseconds>
//                             the record's file as it was told (identity and modification time), holding every old
//                             byte: its writes may begin without a line of their own while the file is that one, so
//                             the next start takes the record as begun while the file there is of that identity
//   W <id>                    the "P" line no longer stands: the file changed before its writes began
//   D <id>                    the record's writes and checksum fixes are done
const QString kJournalPattern = QStringLiteral("journal-*");

bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// A file's identity and modification time, as its writer's open found it, the way the "S" and "P" lines keep them.
QByteArray journalIdentity(const FileIdentity& opened) {
    return QByteArray::number(static_cast<qulonglong>(opened.device)) + ' ' +
           QByteArray::number(static_cast<qulonglong>(opened.inode)) + ' ' +
           QByteArray::number(static_cast<qlonglong>(opened.modifiedSeconds)) + ' ' +
           QByteArray::number(static_cast<qlonglong>(opened.modifiedNanoseconds));
}

bool sameIdentity(const FileIdentity& one, const FileIdentity& other) {
    return one.device == other.device && one.inode == other.inode && one.modifiedSeconds == other.modifiedSeconds &&
           one.modifiedNanoseconds == other.modifiedNanoseconds;
}

// The file of a record as it is now, when it is a regular file of the record's size holding every old byte the
// record tells: one open, one status call and one read per group of near entries.
std::optional<FileIdentity> fileHoldingOld(const QString& path, uint64_t size,
                                           const std::vector<InPlaceUndoJournal::Entry>& entries) {
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    bool holds = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) == size;
    // Entries near each other are read in one piece (the fields of a file mostly lie in one metadata block).
    constexpr uint64_t kNear = 4096;
    std::vector<const InPlaceUndoJournal::Entry*> sorted;
    for (const InPlaceUndoJournal::Entry& entry : entries) {
        sorted.push_back(&entry);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* one, const auto* other) { return one->offset < other->offset; });
    QByteArray piece;
    for (size_t first = 0; holds && first < sorted.size();) {
        const uint64_t start = sorted[first]->offset;
        uint64_t end = start + static_cast<uint64_t>(sorted[first]->old.size());
        size_t last = first + 1;
        while (last < sorted.size() && sorted[last]->offset <= end + kNear) {
            end = std::max(end, sorted[last]->offset + static_cast<uint64_t>(sorted[last]->old.size()));
            ++last;
        }
        holds = end <= size;
        if (holds) {
            piece.resize(static_cast<qsizetype>(end - start));
            holds =
                ::pread(fd, piece.data(), static_cast<size_t>(piece.size()), static_cast<off_t>(start)) == piece.size();
        }
        for (size_t i = first; holds && i < last; ++i) {
            holds = QByteArrayView(piece).sliced(static_cast<qsizetype>(sorted[i]->offset - start),
                                                 sorted[i]->old.size()) == QByteArrayView(sorted[i]->old);
        }
        first = last;
    }
    ::close(fd);
    if (!holds) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                        static_cast<int64_t>(status.st_mtim.tv_sec), static_cast<uint32_t>(status.st_mtim.tv_nsec)};
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// One record as a journal file tells it.
struct ReadRecord {
    QString path;
    uint64_t size = 0;
    std::vector<InPlaceUndoJournal::Entry> entries;
    bool complete = false;
    bool begun = false;
    bool announced = false;   // a "P" line that stands: begun while the file is of that identity
    bool done = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::optional<struct timespec> modified;   // the file's modification time before the writes
};

std::map<uint64_t, ReadRecord> readJournal(const QByteArray& text) {
    std::map<uint64_t, ReadRecord> records;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            break;   // what follows the last line break was cut short
        }
        const QList<QByteArray> fields = text.mid(start, end - start).split(' ');
        start = end + 1;
        if (fields.size() < 2 || fields[0].size() != 1) {
            continue;
        }
        bool ok = false;
        const uint64_t id = fields[1].toULongLong(&ok);
        if (!ok) {
            continue;
        }
        const auto number = [&](qsizetype index) -> std::optional<uint64_t> {
            bool valid = false;
            const uint64_t value = index < fields.size() ? fields[index].toULongLong(&valid) : 0;
            return valid ? std::optional<uint64_t>(value) : std::nullopt;
        };
        switch (fields[0][0]) {
        case 'R':
            if (const auto size = number(2); size && fields.size() == 4) {
                ReadRecord& record = records[id] = ReadRecord();
                record.path = QFile::decodeName(QByteArray::fromHex(fields[3]));
                record.size = *size;
            }
            break;
        case 'E':
            if (const auto offset = number(2); offset && fields.size() == 4 && records.count(id) != 0) {
                records[id].entries.push_back({*offset, QByteArray::fromHex(fields[3])});
            }
            break;
        case 'C':
            if (const auto count = number(2); count && records.count(id) != 0) {
                ReadRecord& record = records[id];
                record.complete = record.entries.size() == *count;
            }
            break;
        case 'S':
        case 'P':
            if (const auto device = number(2), inode = number(3); device && inode && records.count(id) != 0) {
                ReadRecord& record = records[id];
                (fields[0][0] == 'S' ? record.begun : record.announced) = true;
                record.device = static_cast<dev_t>(*device);
                record.inode = static_cast<ino_t>(*inode);
                bool secondsValid = false;
                bool nanosecondsValid = false;
                const qlonglong seconds = fields.size() == 6 ? fields[4].toLongLong(&secondsValid) : 0;
                const qlonglong nanoseconds = fields.size() == 6 ? fields[5].toLongLong(&nanosecondsValid) : 0;
                if (secondsValid && nanosecondsValid && nanoseconds >= 0 && nanoseconds < 1'000'000'000) {
                    record.modified = timespec{static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
                } else {
                    record.modified.reset();
                }
            }
            break;
        case 'W':
            if (records.count(id) != 0 && !records[id].begun) {
                records[id].announced = false;
            }
            break;
        case 'D':
            if (records.count(id) != 0) {
                records[id].done = true;
            }
            break;
        default:
            break;
        }
    }
    return records;
}

enum class Restore { AsItWas, PutBack, ChangedSince };

// Whether the file at the record's path is the one its "P" line names (device, inode, size).
bool isAnnouncedFile(const ReadRecord& record) {
    struct stat status {};
    return ::stat(QFile::encodeName(record.path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_dev == record.device && status.st_ino == record.inode &&
           static_cast<uint64_t>(status.st_size) == record.size;
}

// Puts one record's file back: every entry whose bytes differ takes its old bytes again, while the file is the one the
// record knew (device, inode, size).
Restore restore(const ReadRecord& record) {
    const int fd = ::open(QFile::encodeName(record.path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Restore::ChangedSince;
    }
    bool wrote = false;
    struct stat status {};
    bool same = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == record.device &&
                status.st_ino == record.inode && static_cast<uint64_t>(status.st_size) == record.size;
    for (const InPlaceUndoJournal::Entry& entry : record.entries) {
        if (!same) {
            break;
        }
        QByteArray now(entry.old.size(), Qt::Uninitialized);
        const ssize_t read = ::pread(fd, now.data(), static_cast<size_t>(now.size()), static_cast<off_t>(entry.offset));
        if (read != now.size()) {
            same = false;
        } else if (now != entry.old) {
            same = ::pwrite(fd, entry.old.constData(), static_cast<size_t>(entry.old.size()),
                            static_cast<off_t>(entry.offset)) == entry.old.size();
            wrote = true;
        }
    }
    // The file's modification time goes back with its bytes: the killed save's time would say it was saved.
    if (same && wrote && record.modified) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, *record.modified};
        same = ::futimens(fd, times) == 0;
    }
    same = same && (!wrote || ::fsync(fd) == 0);
    ::close(fd);
    return !same ? Restore::ChangedSince : wrote ? Restore::PutBack : Restore::AsItWas;
}

}   // namespace

QString InPlaceUndoJournal::defaultFolder() {
    const QString support = supportFolderPath();
    return support.isEmpty() ? QString() : QDir(support).filePath(QStringLiteral("saveUndo"));
}

InPlaceUndoJournal::InPlaceUndoJournal(QString folder) : m_folder(std::move(folder)) {}

InPlaceUndoJournal::~InPlaceUndoJournal() {
    if (m_begun.empty()) {
        finish();
    }
    if (m_fd >= 0) {
        ::close(m_fd);   // a journal with writes not done stays for the next start to undo them
    }
}

bool InPlaceUndoJournal::ensureFile() {
    if (m_fd >= 0) {
        return true;
    }
    if (m_folder.isEmpty() || (::mkdir(QFile::encodeName(m_folder).constData(), 0700) != 0 && errno != EEXIST)) {
        qCWarning(lcUndoJournal) << "no folder for the save's undo journal:" << m_folder;
        return false;
    }
    QByteArray name = QFile::encodeName(QDir(m_folder).filePath(QStringLiteral("journal-XXXXXX")));
    const int fd = ::mkostemp(name.data(), O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        qCWarning(lcUndoJournal) << "cannot create the save's undo journal in" << m_folder << std::strerror(errno);
        return false;
    }
    // Held while this process lives: the lock tells a later start that the journal is in use.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    m_fd = fd;
    m_path = QFile::decodeName(name);
    m_nameOnDisk = false;
    return true;
}

bool InPlaceUndoJournal::append(const QByteArray& text, bool flush) {
    if (!ensureFile() || !writeAll(m_fd, text.constData(), static_cast<size_t>(text.size()))) {
        return false;
    }
    if (!flush) {
        return true;
    }
    if (::fdatasync(m_fd) != 0) {
        return false;
    }
    // The new name must be on disk before anything the journal holds is relied on: synced after the first flush of
    // its lines, which on most file systems has put it there already, so that the folder's sync finds nothing to do.
    if (!m_nameOnDisk) {
        m_nameOnDisk = syncFolder(m_folder);
        if (!m_nameOnDisk) {
            qCWarning(lcUndoJournal) << "cannot put the undo journal's folder on disk:" << m_folder;
        }
    }
    return true;
}

namespace {

// The lines of a record go straight into the journal's text, without a string of their own for each part.
void appendNumber(QByteArray& text, uint64_t number) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), number);
    text.append(digits, end.ptr - digits);
}

// Lowercase hexadecimal digits, as QByteArray::toHex() writes them (the reading side takes them with fromHex()).
void appendHex(QByteArray& text, QByteArrayView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const qsizetype at = text.size();
    text.resize(at + 2 * bytes.size());
    char* to = text.data() + at;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *to++ = kDigits[value >> 4];
        *to++ = kDigits[value & 0xF];
    }
}

}   // namespace

void InPlaceUndoJournal::appendRecord(QByteArray& text, uint64_t id, const QString& path, uint64_t size,
                                      const std::vector<Entry>& entries) {
    // The start of a line: "<kind> <id> <number>".
    const auto begin = [&text, id](char kind, uint64_t number) {
        text.append(kind).append(' ');
        appendNumber(text, id);
        text.append(' ');
        appendNumber(text, number);
    };
    begin('R', size);
    text.append(' ');
    appendHex(text, QFile::encodeName(path));
    text.append('\n');
    for (const Entry& entry : entries) {
        begin('E', entry.offset);
        text.append(' ');
        appendHex(text, entry.old);
        text.append('\n');
    }
    begin('C', entries.size());
    text.append('\n');
}

bool InPlaceUndoJournal::prepare(const std::vector<FileRecord>& records) {
    QByteArray text;
    std::vector<std::pair<QString, Pending>> told;
    for (const FileRecord& record : records) {
        if (record.entries.empty() || record.path.isEmpty()) {
            continue;
        }
        const uint64_t id = m_nextId++;
        appendRecord(text, id, record.path, record.size, record.entries);
        told.emplace_back(record.path, Pending{id, record.size, record.entries, std::nullopt});
    }
    if (text.isEmpty()) {
        return true;
    }
    for (auto& [path, pending] : told) {
        m_unannounced.emplace_back(path, pending.id);
        m_pending[path].push_back(std::move(pending));
    }
    // The first files in turn go to the disk with their records, as the ones whose writes may begin.
    const std::vector<Pending*> announced = announceAhead(text, 0);
    if (!append(text, true)) {
        qCWarning(lcUndoJournal) << "the save's undo records could not be kept:" << std::strerror(errno);
        // Nothing of it stands: the new records' writes keep their own bytes, the others' files are marked anew.
        for (Pending* pending : announced) {
            pending->announced.reset();
        }
        for (const auto& [path, pending] : told) {
            std::vector<Pending>& records = m_pending[path];
            std::erase_if(records, [id = pending.id](const Pending& record) { return record.id == id; });
            if (records.empty()) {
                m_pending.erase(path);
            }
        }
        return false;
    }
    return true;
}

std::vector<InPlaceUndoJournal::Pending*> InPlaceUndoJournal::announceAhead(QByteArray& text, uint64_t current) {
    std::vector<Pending*> announced;
    while (announced.size() < kAnnouncedAhead && !m_unannounced.empty()) {
        const auto [path, id] = std::move(m_unannounced.front());
        m_unannounced.pop_front();
        const auto told = m_pending.find(path);
        if (told == m_pending.end() || id == current) {
            continue;
        }
        for (Pending& pending : told->second) {
            if (pending.id != id || pending.announced) {
                continue;
            }
            if (const std::optional<FileIdentity> file = fileHoldingOld(path, pending.size, pending.entries)) {
                text += "P " + QByteArray::number(id) + ' ' + journalIdentity(*file) + '\n';
                pending.announced = file;
                announced.push_back(&pending);
            }
        }
    }
    return announced;
}

bool InPlaceUndoJournal::beforeWrite(const PositionedWriter& writer, uint64_t offset, ByteView bytes) {
    const auto length = static_cast<uint64_t>(bytes.size());
    // The file as the writer's open found it (one status call there, none per write): a writer never changes a
    // file's size.
    const std::optional<PositionedReader::Identity> opened = writer.reader().identity();
    if (!opened) {
        return false;
    }
    const auto device = static_cast<dev_t>(opened->device);
    const auto inode = static_cast<ino_t>(opened->inode);
    const uint64_t size = writer.reader().size();
    const auto inside = [&](const std::vector<Range>& ranges) {
        return std::any_of(ranges.cbegin(), ranges.cend(), [&](const Range& range) {
            return offset >= range.offset && offset - range.offset <= range.length &&
                   length <= range.length - (offset - range.offset);
        });
    };
    // Kept already: by a record of this very file whose writes began.
    for (const Begun& begun : m_begun) {
        if (begun.device == device && begun.inode == inode && inside(begun.ranges)) {
            return true;
        }
    }
    // Told beforehand: the file is marked as begun (the record itself is on disk already) once it holds every old byte
    // told; a record the file no longer matches (rewritten since it was told) is dropped.
    if (const auto told = m_pending.find(writer.path()); told != m_pending.end()) {
        std::vector<Pending>& records = told->second;
        for (auto it = records.begin(); it != records.end();) {
            std::vector<Range> ranges;
            for (const Entry& entry : it->entries) {
                ranges.push_back({entry.offset, static_cast<uint64_t>(entry.old.size())});
            }
            if (it->size != size || !inside(ranges)) {
                ++it;
                continue;
            }
            const bool holdsOld = std::all_of(it->entries.cbegin(), it->entries.cend(), [&](const Entry& entry) {
                return writer.reader().matchesAt(entry.offset, entry.old);
            });
            if (!holdsOld) {
                // The next start must not take the record as begun on the strength of its "P" line.
                if (it->announced && !append("W " + QByteArray::number(it->id) + '\n', true)) {
                    return false;
                }
                it = records.erase(it);
                continue;
            }
            // On disk before the first byte of the file changes: without it a cut after the write would leave the
            // file changed and its record not known as begun, so never put back. A "P" line says so already while
            // the file is the one it names; otherwise the "S" line goes to the disk with the "P" lines of the told
            // files next in turn, one flush for them all. The file's later writes find it begun above.
            if (!it->announced || !sameIdentity(*it->announced, *opened)) {
                QByteArray text = "S " + QByteArray::number(it->id) + ' ' + journalIdentity(*opened) + '\n';
                const std::vector<Pending*> announced = announceAhead(text, it->id);
                if (!append(text, true)) {
                    for (Pending* pending : announced) {
                        pending->announced.reset();
                    }
                    return false;
                }
            }
            m_begun.push_back({it->id, device, inode, std::move(ranges)});
            records.erase(it);
            if (records.empty()) {
                m_pending.erase(told);
            }
            return true;
        }
        if (records.empty()) {
            m_pending.erase(told);
        }
    }
    // Not told: the bytes there now are kept, on disk, before the write.
    const std::optional<Bytes> old = writer.reader().bytesAt(offset, length);
    if (!old) {
        return false;
    }
    const uint64_t id = m_nextId++;
    QByteArray text;
    appendRecord(text, id, writer.path(), size, {{offset, *old}});
    text += "S " + QByteArray::number(id) + ' ' + journalIdentity(*opened) + '\n';
    if (!append(text, true)) {
        qCWarning(lcUndoJournal) << "refusing a write into" << writer.path() << "whose old bytes could not be kept";
        return false;
    }
    m_begun.push_back({id, device, inode, {{offset, length}}});
    return true;
}

void InPlaceUndoJournal::markDone(const std::vector<QString>& reached) {
    QByteArray text;
    for (const QString& path : reached) {
        if (const auto told = m_pending.find(path); told != m_pending.end()) {
            for (const Pending& pending : told->second) {
                text += "D " + QByteArray::number(pending.id) + '\n';
            }
            m_pending.erase(told);
        }
    }
    if (m_begun.empty() && text.isEmpty()) {
        return;
    }
    for (const Begun& begun : m_begun) {
        text += "D " + QByteArray::number(begun.id) + '\n';
    }
    m_begun.clear();
    if (!append(text, false)) {
        qCWarning(lcUndoJournal) << "the end of a file's writes could not be noted in" << m_path;
    }
}

void InPlaceUndoJournal::finish() {
    m_pending.clear();
    m_unannounced.clear();
    if (!m_begun.empty()) {
        return;
    }
    if (m_fd >= 0) {
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
        m_fd = -1;
        m_path.clear();
    }
}

std::vector<InPlaceUndoJournal::RolledBack> InPlaceUndoJournal::rollBackLeftovers(const QString& folder) {
    std::vector<RolledBack> rolledBack;
    if (folder.isEmpty()) {
        return rolledBack;
    }
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kJournalPattern}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // A journal whose process lives is locked by it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        QFile file;
        QByteArray text;
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            text = file.readAll();
            file.close();
        }
        const std::map<uint64_t, ReadRecord> records = readJournal(text);
        bool allBack = true;
        std::vector<RolledBack> found;
        // The files a save reached: any record of theirs begun or done.
        QSet<QString> reached;
        for (const auto& [id, record] : records) {
            if (record.begun || record.done) {
                reached.insert(record.path);
            }
        }
        std::vector<QString> notSaved;
        QSet<QString> written;
        // The latest records first: an earlier record of the same bytes holds the older ones, which win.
        for (auto it = records.crbegin(); it != records.crend(); ++it) {
            const ReadRecord& record = it->second;
            if (!record.complete || record.done) {
                continue;
            }
            // Told with the file's identity: begun while the file there is still that one.
            const bool announced = !record.begun && record.announced && isAnnouncedFile(record);
            if (!record.begun && !announced) {
                if (!reached.contains(record.path)) {
                    notSaved.push_back(record.path);   // told, and the save died before it came to the file
                }
                continue;
            }
            const Restore outcome = restore(record);
            if (outcome == Restore::AsItWas) {
                if (!announced || !reached.contains(record.path)) {
                    notSaved.push_back(record.path);   // the save died before it changed a byte of this file
                }
                continue;
            }
            written.insert(record.path);
            const bool restored = outcome == Restore::PutBack;
            allBack = allBack && restored;
            found.push_back({record.path, restored});
            if (restored) {
                qCInfo(lcUndoJournal) << "put back" << record.path << "after a save that was interrupted";
            } else {
                qCWarning(lcUndoJournal) << "could not put back" << record.path << "(it changed since)";
            }
        }
        // Each file once, in the order journaled, restored when any of its records was.
        std::reverse(found.begin(), found.end());
        for (const RolledBack& file : found) {
            const auto same = std::find_if(rolledBack.begin(), rolledBack.end(),
                                           [&](const RolledBack& other) { return other.path == file.path; });
            if (same == rolledBack.end()) {
                rolledBack.push_back(file);
            } else {
                same->restored = same->restored || file.restored;
            }
        }
        // Then the files the save never wrote into, once each, in the order journaled, unless a record of theirs was
        // put back or found changed.
        std::reverse(notSaved.begin(), notSaved.end());
        for (const QString& file : notSaved) {
            const bool listed = std::any_of(rolledBack.cbegin(), rolledBack.cend(),
                                            [&](const RolledBack& other) { return other.path == file; });
            if (!written.contains(file) && !listed) {
                rolledBack.push_back({file, false, true});
                qCInfo(lcUndoJournal) << "an interrupted save did not write" << file;
            }
        }
        if (!allBack) {
            qCWarning(lcUndoJournal) << "removing the journal" << path << "with files that changed since";
        }
        ::unlink(native.constData());
        ::close(fd);
    }
    return rolledBack;
}

}   // namespace platform
