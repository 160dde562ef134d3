#include "platform/PositionedReader.h"

#include "platform/FileNames.h"
#include "platform/RegularFile.h"
#include "platform/RegularFileTimes.h"
#include "platform/SharedFileUpdate.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Buffers of kHeadLength bytes (heads and windows) kept per thread for the next open: a run that opens file after
// file reuses them instead of taking fresh memory from the system each time (freeing one returned the heap's top, and
// the next open paid for the pages again). Plain values, so that they stay usable until the thread's very end; the
// keeper frees the spares when the thread ends and closes the slots.
constexpr int kSpareBuffers = 2;
thread_local char* t_spareBuffers[kSpareBuffers] = {};
thread_local bool t_spareBuffersClosed = false;

struct SpareBufferKeeper {
    ~SpareBufferKeeper() {
        for (char*& spare : t_spareBuffers) {
            delete[] std::exchange(spare, nullptr);
        }
        t_spareBuffersClosed = true;
    }
};
thread_local SpareBufferKeeper t_spareBufferKeeper;

std::unique_ptr<char[]> takeBuffer() {
    for (char*& spare : t_spareBuffers) {
        if (spare != nullptr) {
            return std::unique_ptr<char[]>(std::exchange(spare, nullptr));
        }
    }
    (void)&t_spareBufferKeeper;   // constructed on this thread's first use, so it frees the spares at the thread's end
    return std::make_unique_for_overwrite<char[]>(PositionedReader::kHeadLength);
}

void giveBackBuffer(std::unique_ptr<char[]> buffer) {
    if (!buffer || t_spareBuffersClosed) {
        return;
    }
    for (char*& spare : t_spareBuffers) {
        if (spare == nullptr) {
            spare = buffer.release();
            return;
        }
    }
}

// Reads up to `length` bytes at `offset` of the descriptor; answers how many were read.
size_t preadFully(int fd, char* buffer, size_t length, uint64_t offset) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, buffer + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

}   // namespace

struct PositionedReader::Source {
    int fd = -1;
    const char* memory = nullptr;
    // The file's first bytes (or the span the open named), read once when it was opened: the walks and the save's
    // checks find nearly everything there, so most reads are copies instead of system calls. Always kHeadLength
    // bytes long; a writer's writes go into it too. [headStart, headStart + headLength) of the file.
    std::unique_ptr<char[]> head;
    uint64_t headStart = 0;
    size_t headLength = 0;
    // The size and dates of the file when it was opened, and which file it is.
    std::optional<FileTimes> times;
    std::optional<PositionedReader::Identity> identity;
    // The bytes of the last short read past the head and what follows them: [windowStart, windowStart +
    // windowLength). Taken on the first such read; a writer's writes go into it too.
    mutable std::mutex windowMutex;
    mutable std::unique_ptr<char[]> window;
    mutable uint64_t windowStart = 0;
    mutable size_t windowLength = 0;
    // What the last check of the open found it to be (setCheckMark).
    mutable std::atomic<uint64_t> checkMark{0};
    ~Source() {
        if (fd >= 0) {
            ::close(fd);
        }
        giveBackBuffer(std::move(head));
        giveBackBuffer(std::move(window));
    }
};

namespace {

// The open descriptor of a regular file, its size and dates and its identity, from one status call.
struct OpenedRegular {
    int fd = -1;
    FileTimes times;
    PositionedReader::Identity identity;
};

std::optional<OpenedRegular> openRegular(const QString& path, int flags) {
    const QByteArray native = platform::encodeFileName(path);
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    OpenedRegular opened;
    std::optional<FileTimes> times = regularFileTimesOfDescriptor(fd, &opened.identity);
    if (!times) {
        ::close(fd);
        return std::nullopt;
    }
    opened.fd = fd;
    opened.times = *times;
    return opened;
}

}   // namespace

namespace {
thread_local SharedFileOpen* t_sharedOpen = nullptr;
thread_local SharedFileUpdate* t_sharedUpdate = nullptr;

// The path still names the file the reader opened, with the size and modification time it had then.
bool namesOpenedFile(const QString& path, const PositionedReader& opened) {
    const std::optional<FileIdentity> identity = opened.identity();
    struct stat status {};
    if (!identity || ::stat(platform::encodeFileName(path).constData(), &status) != 0) {
        return false;
    }
    return static_cast<uint64_t>(status.st_dev) == identity->device && status.st_ino == identity->inode &&
           static_cast<uint64_t>(status.st_size) == opened.size() &&
           status.st_mtim.tv_sec == identity->modifiedSeconds &&
           static_cast<uint32_t>(status.st_mtim.tv_nsec) == identity->modifiedNanoseconds;
}

}   // namespace

SharedFileUpdate::SharedFileUpdate(const QString& path) : m_path(path), m_previous(t_sharedUpdate) {
    t_sharedUpdate = this;
}

SharedFileUpdate::~SharedFileUpdate() { t_sharedUpdate = m_previous; }

SharedFileUpdate* SharedFileUpdate::scopeAt(const QString& path, Stage stage) {
    for (SharedFileUpdate* scope = t_sharedUpdate; scope != nullptr; scope = scope->m_previous) {
        if (scope->m_path == path) {
            return scope->m_stage == stage ? scope : nullptr;
        }
    }
    return nullptr;
}

SharedFileOpen::SharedFileOpen(const QString& path) : SharedFileOpen(path, QFileInfo(path).absoluteFilePath()) {}

SharedFileOpen::SharedFileOpen(const QString& path, const QString& absolutePath)
    : m_path(path), m_absolutePath(absolutePath), m_reader(PositionedReader::open(path)), m_previous(t_sharedOpen) {
    t_sharedOpen = this;
}

SharedFileOpen::~SharedFileOpen() { t_sharedOpen = m_previous; }

SharedFileOpen* SharedFileOpen::scopeOf(const PositionedReader& file) {
    // A scope opened inside another of the same path holds the outer one's open: the outermost scope of that open
    // keeps the answers, so that a walk inside the inner scope finds what was answered before it began, and the
    // outer one what was answered inside it.
    SharedFileOpen* found = nullptr;
    for (SharedFileOpen* shared = t_sharedOpen; shared != nullptr; shared = shared->m_previous) {
        if (shared->m_reader && shared->m_reader->m_source == file.m_source) {
            found = shared;
        }
    }
    return found;
}

std::optional<QVariant> SharedFileOpen::answerFor(const PositionedReader& file, const QString& question) {
    const SharedFileOpen* shared = scopeOf(file);
    if (!shared) {
        return std::nullopt;
    }
    const auto kept = shared->m_answers.constFind(question);
    return kept == shared->m_answers.cend() ? std::nullopt : std::optional<QVariant>(*kept);
}

void SharedFileOpen::keepAnswer(const PositionedReader& file, const QString& question, const QVariant& answer) {
    if (SharedFileOpen* shared = scopeOf(file)) {
        shared->m_answers.insert(question, answer);
    }
}

std::optional<PositionedReader> PositionedReader::open(const QString& path) { return open(path, Span()); }

std::optional<PositionedReader> PositionedReader::open(const QString& path, Span span) {
    for (const SharedFileOpen* shared = t_sharedOpen; shared != nullptr; shared = shared->m_previous) {
        if (shared->m_reader && (path == shared->m_path || path == shared->m_absolutePath)) {
            return shared->m_reader;
        }
    }
    // The check before writes: opened for the writes too, where the file allows them.
    if (SharedFileUpdate* update = SharedFileUpdate::scopeAt(path, SharedFileUpdate::Stage::Waiting)) {
        update->m_stage = SharedFileUpdate::Stage::Over;
        if (const auto forUpdate = openRegular(path, O_RDWR | O_NONBLOCK)) {
            update->m_opened = withHead(forUpdate->fd, forUpdate->times, forUpdate->identity, span);
            update->m_stage = SharedFileUpdate::Stage::Opened;
            return update->m_opened;
        }
    }
    // Without waiting: a FIFO's open would block until a writer came (a regular file ignores the flag).
    const auto opened = openRegular(path, O_RDONLY | O_NONBLOCK);
    if (!opened) {
        return std::nullopt;
    }
    return withHead(opened->fd, opened->times, opened->identity, span);
}

Result<PositionedReader, QString> PositionedReader::openMember(const QString& path) {
    auto opened = openRegularFile(path, FollowLink::No);
    if (!opened) {
        return opened.error();
    }
    FileTimes times = FileTimes::ofDescriptor(opened->fd).value_or(FileTimes{});
    times.size = uint64_t(opened->size);
    return withHead(opened->fd, times, std::nullopt, Span());
}

PositionedReader PositionedReader::withHead(int fd, const FileTimes& times, std::optional<Identity> identity,
                                            Span span) {
    const uint64_t size = times.size;
    auto source = std::make_shared<Source>();
    source->fd = fd;
    source->times = times;
    source->identity = identity;
    const uint64_t start = std::min(span.offset, size);
    const auto wanted = static_cast<size_t>(std::min({size - start, span.length, kHeadLength}));
    if (wanted > 0) {
        source->head = takeBuffer();
        source->headStart = start;
        source->headLength = preadFully(fd, source->head.get(), wanted, start);
    }
    return PositionedReader(std::move(source), size);
}

void PositionedReader::setCheckMark(uint64_t mark) const { m_source->checkMark.store(mark, std::memory_order_relaxed); }

uint64_t PositionedReader::checkMark() const { return m_source->checkMark.load(std::memory_order_relaxed); }

PositionedReader PositionedReader::fromMemory(ByteView bytes) {
    auto source = std::make_shared<Source>();
    source->memory = bytes.data();
    return PositionedReader(std::move(source), static_cast<uint64_t>(bytes.size()));
}

size_t PositionedReader::readAt(uint64_t offset, void* buffer, size_t length) const {
    if (offset >= m_size || length == 0) {
        return 0;
    }
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(length, m_size - offset));
    if (m_source->memory != nullptr) {
        std::memcpy(buffer, m_source->memory + offset, wanted);
        return wanted;
    }
    const Source& source = *m_source;
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    if (offset >= source.headStart && offset - source.headStart < source.headLength) {
        const uint64_t inHead = offset - source.headStart;
        done = std::min<size_t>(wanted, static_cast<size_t>(source.headLength - inHead));
        std::memcpy(out, source.head.get() + inHead, done);
    }
    if (done == wanted) {
        return done;
    }
    const uint64_t at = offset + done;
    const size_t rest = wanted - done;
    if (rest > kHeadLength) {
        return done + preadFully(source.fd, out + done, rest, at);
    }
    const std::lock_guard lock(source.windowMutex);
    if (!source.window || at < source.windowStart || at + rest > source.windowStart + source.windowLength) {
        if (!source.window) {
            source.window = takeBuffer();
        }
        source.windowStart = at;
        source.windowLength =
            preadFully(source.fd, source.window.get(), static_cast<size_t>(std::min(kHeadLength, m_size - at)), at);
    }
    const size_t inWindow =
        at >= source.windowStart && at < source.windowStart + source.windowLength
            ? std::min<size_t>(rest, static_cast<size_t>(source.windowStart + source.windowLength - at))
            : 0;
    std::memcpy(out + done, source.window.get() + (at - source.windowStart), inWindow);
    return done + inWindow;
}

std::optional<Bytes> PositionedReader::bytesAt(uint64_t offset, uint64_t length) const {
    if (!fitsIn(offset, length, m_size) || length > static_cast<uint64_t>(INT32_MAX)) {
        return std::nullopt;
    }
    Bytes out(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (readAt(offset, out.data(), static_cast<size_t>(length)) != length) {
        return std::nullopt;
    }
    return out;
}

uint64_t PositionedReader::headLength() const {
    if (m_source->memory != nullptr) {
        return m_size;
    }
    return m_source->headStart == 0 ? static_cast<uint64_t>(m_source->headLength) : 0;
}

std::optional<ByteView> PositionedReader::viewInHeadAt(uint64_t offset, uint64_t length) const {
    if (!fitsIn(offset, length, m_size) || length > static_cast<uint64_t>(INT32_MAX)) {
        return std::nullopt;
    }
    const auto size = static_cast<qsizetype>(length);
    if (m_source->memory != nullptr) {
        return ByteView(m_source->memory + offset, size);
    }
    const Source& source = *m_source;
    if (offset >= source.headStart && fitsIn(offset - source.headStart, length, source.headLength)) {
        return ByteView(source.head.get() + (offset - source.headStart), size);
    }
    return std::nullopt;
}

std::optional<ByteView> PositionedReader::viewAt(uint64_t offset, uint64_t length, Bytes& storage) const {
    if (const auto view = viewInHeadAt(offset, length)) {
        return view;
    }
    auto bytes = bytesAt(offset, length);
    if (!bytes) {
        return std::nullopt;
    }
    storage = std::move(*bytes);
    return ByteView(storage);
}

bool PositionedReader::matchesAt(uint64_t offset, ByteView expected) const {
    char buffer[64];
    if (expected.size() > static_cast<qsizetype>(sizeof buffer)) {
        const auto bytes = bytesAt(offset, static_cast<uint64_t>(expected.size()));
        return bytes && ByteView(*bytes) == expected;
    }
    const auto n = static_cast<size_t>(expected.size());
    return readAt(offset, buffer, n) == n && std::memcmp(buffer, expected.data(), n) == 0;
}

std::optional<uint8_t> PositionedReader::u8At(uint64_t offset) const {
    uint8_t b = 0;
    return readAt(offset, &b, 1) == 1 ? std::optional<uint8_t>(b) : std::nullopt;
}

namespace {
template <typename T>
std::optional<T> numberAt(const PositionedReader& r, uint64_t offset, ByteOrder order) {
    uint8_t b[sizeof(T)];
    if (r.readAt(offset, b, sizeof(T)) != sizeof(T)) {
        return std::nullopt;
    }
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        const size_t index = order == ByteOrder::Big ? i : sizeof(T) - 1 - i;
        value = static_cast<T>((value << 8) | b[index]);
    }
    return value;
}
}   // namespace

std::optional<uint16_t> PositionedReader::u16At(uint64_t offset, ByteOrder order) const {
    return numberAt<uint16_t>(*this, offset, order);
}
std::optional<uint32_t> PositionedReader::u32At(uint64_t offset, ByteOrder order) const {
    return numberAt<uint32_t>(*this, offset, order);
}
std::optional<uint64_t> PositionedReader::u64At(uint64_t offset, ByteOrder order) const {
    return numberAt<uint64_t>(*this, offset, order);
}

int PositionedReader::descriptor() const { return m_source->fd; }

const std::optional<FileTimes>& PositionedReader::fileTimes() const { return m_source->times; }

std::optional<PositionedReader::Identity> PositionedReader::identity() const { return m_source->identity; }

namespace {
thread_local WriteGuard* t_writeGuard = nullptr;
std::atomic<void (*)()> g_beforeEveryWrite{nullptr};
}   // namespace

WriteGuard::Scope::Scope(WriteGuard& guard) : m_previous(std::exchange(t_writeGuard, &guard)) {}

WriteGuard::Scope::~Scope() { t_writeGuard = m_previous; }

WriteGuard* WriteGuard::current() { return t_writeGuard; }

std::optional<PositionedWriter> PositionedWriter::open(const QString& path) {
    return open(path, PositionedReader::Span());
}

std::optional<PositionedWriter> PositionedWriter::open(const QString& path, PositionedReader::Span span) {
    if (SharedFileUpdate* update = SharedFileUpdate::scopeAt(path, SharedFileUpdate::Stage::Opened)) {
        update->m_stage = SharedFileUpdate::Stage::Over;
        std::optional<PositionedReader> checked = std::move(update->m_opened);
        update->m_opened.reset();
        if (namesOpenedFile(path, *checked)) {
            return PositionedWriter(std::move(*checked), path);
        }
    }
    const auto opened = openRegular(path, O_RDWR);
    if (!opened) {
        return std::nullopt;
    }
    return PositionedWriter(PositionedReader::withHead(opened->fd, opened->times, opened->identity, span), path);
}

PositionedWriter::~PositionedWriter() { startWriteBack(); }

PositionedWriter::PositionedWriter(PositionedWriter&& other) noexcept
    : m_reader(std::move(other.m_reader)), m_path(std::move(other.m_path)),
      m_writtenFrom(std::exchange(other.m_writtenFrom, 0)), m_writtenTo(std::exchange(other.m_writtenTo, 0)) {}

PositionedWriter& PositionedWriter::operator=(PositionedWriter&& other) noexcept {
    if (this != &other) {
        startWriteBack();
        m_reader = std::move(other.m_reader);
        m_path = std::move(other.m_path);
        m_writtenFrom = std::exchange(other.m_writtenFrom, 0);
        m_writtenTo = std::exchange(other.m_writtenTo, 0);
    }
    return *this;
}

void PositionedWriter::startWriteBack() noexcept {
    if (m_writtenFrom < m_writtenTo) {
        // A hint only: the run's sync is what waits for the disk, and a failure here shows there.
        ::sync_file_range(m_reader.descriptor(), static_cast<off_t>(m_writtenFrom),
                          static_cast<off_t>(m_writtenTo - m_writtenFrom), SYNC_FILE_RANGE_WRITE);
    }
    m_writtenFrom = m_writtenTo = 0;
}

void PositionedWriter::setBeforeEveryWriteForTesting(void (*observer)()) { g_beforeEveryWrite.store(observer); }

bool PositionedWriter::writeAt(uint64_t offset, ByteView bytes) const {
    const auto length = static_cast<uint64_t>(bytes.size());
    if (!fitsIn(offset, length, m_reader.size())) {
        return false;
    }
    if (WriteGuard* guard = t_writeGuard; guard != nullptr && !guard->beforeWrite(*this, offset, bytes)) {
        return false;
    }
    if (void (*observer)() = g_beforeEveryWrite.load()) {
        observer();
    }
    // The open no longer holds what a check found in it.
    m_reader.m_source->checkMark.store(0, std::memory_order_relaxed);
    size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pwrite(m_reader.descriptor(), bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        // What reached the file reaches the head and the window as well.
        const uint64_t at = offset + done;
        const auto written = static_cast<uint64_t>(n);
        const PositionedReader::Source& source = *m_reader.m_source;
        {
            const uint64_t headEnd = source.headStart + source.headLength;
            const uint64_t from = std::max(at, source.headStart);
            const uint64_t to = std::min(at + written, headEnd);
            if (from < to) {
                std::memcpy(source.head.get() + (from - source.headStart), bytes.data() + done + (from - at),
                            static_cast<size_t>(to - from));
            }
        }
        {
            const std::lock_guard lock(source.windowMutex);
            const uint64_t windowEnd = source.windowStart + source.windowLength;
            const uint64_t from = std::max(at, source.windowStart);
            const uint64_t to = std::min(at + written, windowEnd);
            if (source.window && from < to) {
                std::memcpy(source.window.get() + (from - source.windowStart), bytes.data() + done + (from - at),
                            static_cast<size_t>(to - from));
            }
        }
        done += static_cast<size_t>(n);
    }
    if (length > 0) {
        m_writtenFrom = m_writtenFrom < m_writtenTo ? std::min(m_writtenFrom, offset) : offset;
        m_writtenTo = std::max(m_writtenTo, offset + length);
    }
    return true;
}

bool PositionedWriter::sync() const { return ::fsync(m_reader.descriptor()) == 0; }

}   // namespace platform
