#pragma once

#include "platform/Bytes.h"
#include "platform/CheckedMath.h"
#include "platform/FileTimes.h"
#include "platform/RegularFileTimes.h"
#include "platform/Result.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

enum class ByteOrder : uint8_t { Little, Big };

// Bounded reads at absolute offsets of a file (pread underneath) or of bytes in memory (tests, fuzzing).
// It has no cursor, so one reader may be shared by threads. A read that does not lie wholly inside the
// source answers none, never partial bytes; numbers are read in the order asked for.
// Copies share the open file, which is closed when the last copy goes.
//
// A file opened for reading has its first kHeadLength bytes read in one call when it is opened; reads inside them are
// copies. A short read past them fills a window of up to kHeadLength bytes from where it begins, in one call, and is
// copied from it, as are the reads that follow inside the window (a walk of a container whose boxes lie further in
// reads its fields there, not one call each); a read longer than the window is a positioned read of its own. Those
// bytes are the file as it was when they were read: bytes written later through another handle are seen only outside
// them. A writer's reader has a head and a window too, and the writer's own writes go into them as into the file, so
// that it reads what it wrote.
class PositionedReader {
public:
    // The bytes read when a file is opened for reading: where the metadata of nearly every still file lies. (Kept
    // below the allocator's 64 KiB, whose free of a larger block sweeps its small-block lists each time.) Also the
    // length of the window past them.
    static constexpr uint64_t kHeadLength = 60 * 1024;
    // The bytes read in one call when a file is opened: by default its head. A caller that knows which bytes it will
    // compare or write (the verification of recorded fields, the save) names their span, and only those are read;
    // an empty span reads nothing up front. Reads outside the span take a window as reads past the head do.
    struct Span {
        uint64_t offset = 0;
        uint64_t length = kHeadLength;
    };
    // Which file an open reader reads: the device and inode its open found, and the file's modification time then
    // to the nanosecond (as stat() gives it).
    using Identity = FileIdentity;

    // None when the path cannot be opened for reading (or is not a regular file; a FIFO is not waited for).
    static std::optional<PositionedReader> open(const QString& path);
    // The same reading only `span` up front (a reader a SharedFileOpen holds for the path is answered as it is).
    static std::optional<PositionedReader> open(const QString& path, Span span);
    // A member of the application's own folders (a state package's file): a regular file only, no link followed;
    // why not otherwise (platform/RegularFile.h).
    static Result<PositionedReader, QString> openMember(const QString& path);
    // Borrows the bytes: they must outlive the reader and its copies.
    static PositionedReader fromMemory(ByteView bytes);

    [[nodiscard]] uint64_t size() const { return m_size; }
    [[nodiscard]] std::optional<Bytes> bytesAt(uint64_t offset, uint64_t length) const;
    // The same bytes without a copy where they lie wholly in the head (or in memory): a view of the reader's own
    // buffer, valid while the reader or a copy of it lives. Elsewhere they are read into `storage`, which the view
    // then shows. None when they do not lie wholly in the source.
    [[nodiscard]] std::optional<ByteView> viewAt(uint64_t offset, uint64_t length, Bytes& storage) const;
    // How many of the first bytes can be viewed: the head's length (the whole size for memory; none for a reader
    // whose span does not start at the file's beginning).
    [[nodiscard]] uint64_t headLength() const;
    // Only the view: none where the bytes do not lie wholly in the head (or in memory).
    [[nodiscard]] std::optional<ByteView> viewInHeadAt(uint64_t offset, uint64_t length) const;
    // Reads up to `length` bytes into `buffer`; answers how many were read (fewer at the end of the source).
    size_t readAt(uint64_t offset, void* buffer, size_t length) const;
    // True when all `length` bytes at `offset` equal `expected`.
    [[nodiscard]] bool matchesAt(uint64_t offset, ByteView expected) const;

    [[nodiscard]] std::optional<uint8_t> u8At(uint64_t offset) const;
    [[nodiscard]] std::optional<uint16_t> u16At(uint64_t offset, ByteOrder order) const;
    [[nodiscard]] std::optional<uint32_t> u32At(uint64_t offset, ByteOrder order) const;
    [[nodiscard]] std::optional<uint64_t> u64At(uint64_t offset, ByteOrder order) const;

    // The open descriptor of a file source (-1 for memory).
    [[nodiscard]] int descriptor() const;
    // The size and dates of the file as they were when it was opened (the one status call of the open, which also
    // made sure it is a regular file); none for memory.
    [[nodiscard]] const std::optional<FileTimes>& fileTimes() const;
    // The file's device, inode and exact modification time from that same status call; none for memory.
    [[nodiscard]] std::optional<Identity> identity() const;

    // A mark a check leaves on the open it found as it expected (0 for none): all copies of the reader share it, and
    // so does the writer that takes the open, so that the one who writes next can tell that the bytes before it are
    // the very bytes checked. A write through the open clears it.
    void setCheckMark(uint64_t mark) const;
    [[nodiscard]] uint64_t checkMark() const;

private:
    friend class PositionedWriter;
    friend class SharedFileOpen;
    struct Source;
    // A reader of the open descriptor with the span of the file read (by default its head).
    static PositionedReader withHead(int fd, const FileTimes& times, std::optional<Identity> identity, Span span);
    PositionedReader(std::shared_ptr<const Source> source, uint64_t size) : m_source(std::move(source)), m_size(size) {}
    std::shared_ptr<const Source> m_source;
    uint64_t m_size = 0;
};

// While one lives, PositionedReader::open() of its path on its thread answers the reader it opened (the same open
// file and head) instead of opening the file again: the steps of one inspection of a file that nothing writes
// meanwhile open it once. Scopes nest; a writer never uses them.
class SharedFileOpen {
public:
    explicit SharedFileOpen(const QString& path);
    // The same with the path's absolute form, when the caller knows it already.
    SharedFileOpen(const QString& path, const QString& absolutePath);
    ~SharedFileOpen();
    SharedFileOpen(const SharedFileOpen&) = delete;
    SharedFileOpen& operator=(const SharedFileOpen&) = delete;
    // None when the path could not be opened.
    [[nodiscard]] const std::optional<PositionedReader>& reader() const { return m_reader; }

    // The answers of the walks over the shared file, kept while the scope lives: a walk that asks the same question
    // of the same open file again takes the first answer (an invalid value stands for "none"). Nothing is kept for
    // a reader that is not one of a scope on this thread.
    [[nodiscard]] static std::optional<QVariant> answerFor(const PositionedReader& file, const QString& question);
    static void keepAnswer(const PositionedReader& file, const QString& question, const QVariant& answer);

private:
    friend class PositionedReader;
    [[nodiscard]] static SharedFileOpen* scopeOf(const PositionedReader& file);
    QString m_path;
    QString m_absolutePath;
    std::optional<PositionedReader> m_reader;
    SharedFileOpen* m_previous = nullptr;
    QHash<QString, QVariant> m_answers;
};

class PositionedWriter;

// What writes through a PositionedWriter on one thread ask before they change a byte: the save's undo journal keeps
// the bytes a write would overwrite. A guard is installed on the calling thread for the life of its Scope.
class WriteGuard {
public:
    virtual ~WriteGuard() = default;
    // False: the write must not happen (what it would overwrite could not be kept).
    [[nodiscard]] virtual bool beforeWrite(const PositionedWriter& writer, uint64_t offset, ByteView bytes) = 0;

    class Scope {
    public:
        explicit Scope(WriteGuard& guard);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WriteGuard* m_previous = nullptr;
    };
    // The guard of the calling thread; none outside every scope.
    [[nodiscard]] static WriteGuard* current();
};

// Writes bytes at absolute offsets of a file opened for reading and writing; never grows the file. Its reader reads
// what it wrote (one thread writes through a writer at a time).
class PositionedWriter {
public:
    static std::optional<PositionedWriter> open(const QString& path);
    // The same reading only `span` up front, as PositionedReader::open does.
    static std::optional<PositionedWriter> open(const QString& path, PositionedReader::Span span);
    // Every byte written, or false: a short write, an error, a range that does not lie in the file, or a write the
    // thread's WriteGuard refused.
    [[nodiscard]] bool writeAt(uint64_t offset, ByteView bytes) const;
    [[nodiscard]] const PositionedReader& reader() const { return m_reader; }
    // The path it was opened with.
    [[nodiscard]] const QString& path() const { return m_path; }
    // Flushes to the device; false on failure.
    [[nodiscard]] bool sync() const;

    // For tests that stop a process part-way: called before every write, guarded or not, on any thread.
    static void setBeforeEveryWriteForTesting(void (*observer)());

    // A writer that wrote starts the write-back of what it wrote to the device as it closes, without waiting for
    // it: the sync at the end of a run then finds those pages on their way.
    ~PositionedWriter();
    PositionedWriter(PositionedWriter&& other) noexcept;
    PositionedWriter& operator=(PositionedWriter&& other) noexcept;
    PositionedWriter(const PositionedWriter&) = delete;
    PositionedWriter& operator=(const PositionedWriter&) = delete;

private:
    PositionedWriter(PositionedReader reader, QString path) : m_reader(std::move(reader)), m_path(std::move(path)) {}
    // Starts the write-back of the written range, once.
    void startWriteBack() noexcept;

    PositionedReader m_reader;
    QString m_path;
    // The range written so far (first byte, one past the last); empty while nothing was written.
    mutable uint64_t m_writtenFrom = 0;
    mutable uint64_t m_writtenTo = 0;
};

}   // namespace platform
