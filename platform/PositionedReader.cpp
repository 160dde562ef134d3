#include "platform/PositionedReader.h"

#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One head buffer of kHeadLength bytes kept per thread for the next open: a run that opens file after file reuses
// it instead of taking fresh memory from the system each time (freeing it returned the heap's top, and the next open
// paid for the pages again). Plain values, so that they stay usable until the thread's very end; the keeper frees the
// spare when the thread ends and closes the slot.
thread_local char* t_spareHead = nullptr;
thread_local bool t_spareHeadClosed = false;

struct SpareHeadKeeper {
    ~SpareHeadKeeper() {
        delete[] t_spareHead;
        t_spareHead = nullptr;
        t_spareHeadClosed = true;
    }
};
thread_local SpareHeadKeeper t_spareHeadKeeper;

std::unique_ptr<char[]> takeHeadBuffer() {
    if (t_spareHead != nullptr) {
        return std::unique_ptr<char[]>(std::exchange(t_spareHead, nullptr));
    }
    (void)&t_spareHeadKeeper;   // constructed on this thread's first use, so it frees the spare at the thread's end
    return std::make_unique_for_overwrite<char[]>(PositionedReader::kHeadLength);
}

void giveBackHeadBuffer(std::unique_ptr<char[]> buffer) {
    if (buffer && t_spareHead == nullptr && !t_spareHeadClosed) {
        t_spareHead = buffer.release();
    }
}

} // namespace

struct PositionedReader::Source {
    int fd = -1;
    const char* memory = nullptr;
    // The file's first bytes, read once when it was opened: the walks and the save's checks find nearly everything
    // there, so most reads are copies instead of system calls. Always kHeadLength bytes long; a writer's writes go
    // into it too.
    std::unique_ptr<char[]> head;
    size_t headLength = 0;
    ~Source() {
        if (fd >= 0) {
            ::close(fd);
        }
        giveBackHeadBuffer(std::move(head));
    }
};

namespace {

std::optional<std::pair<int, uint64_t>> openRegular(const QString& path, int flags) {
    const QByteArray native = platform::encodeFileName(path);
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return std::pair{fd, static_cast<uint64_t>(st.st_size)};
}

} // namespace

namespace {
thread_local SharedFileOpen* t_sharedOpen = nullptr;
} // namespace

SharedFileOpen::SharedFileOpen(const QString& path) : SharedFileOpen(path, QFileInfo(path).absoluteFilePath()) {}

SharedFileOpen::SharedFileOpen(const QString& path, const QString& absolutePath)
    : m_path(path), m_absolutePath(absolutePath), m_reader(PositionedReader::open(path)), m_previous(t_sharedOpen) {
    t_sharedOpen = this;
}

SharedFileOpen::~SharedFileOpen() { t_sharedOpen = m_previous; }

SharedFileOpen* SharedFileOpen::scopeOf(const PositionedReader& file) {
    for (SharedFileOpen* shared = t_sharedOpen; shared != nullptr; shared = shared->m_previous) {
        if (shared->m_reader && shared->m_reader->m_source == file.m_source) {
            return shared;
        }
    }
    return nullptr;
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

std::optional<PositionedReader> PositionedReader::open(const QString& path) {
    for (const SharedFileOpen* shared = t_sharedOpen; shared != nullptr; shared = shared->m_previous) {
        if (shared->m_reader && (path == shared->m_path || path == shared->m_absolutePath)) {
            return shared->m_reader;
        }
    }
    // Without waiting: a FIFO's open would block until a writer came (a regular file ignores the flag).
    const auto opened = openRegular(path, O_RDONLY | O_NONBLOCK);
    if (!opened) {
        return std::nullopt;
    }
    return withHead(opened->first, opened->second);
}

Result<PositionedReader, QString> PositionedReader::openMember(const QString& path) {
    auto opened = openRegularFile(path, FollowLink::No);
    if (!opened) {
        return opened.error();
    }
    return withHead(opened->fd, uint64_t(opened->size));
}

PositionedReader PositionedReader::withHead(int fd, uint64_t size) {
    auto source = std::make_shared<Source>();
    source->fd = fd;
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(size, kHeadLength));
    if (wanted > 0) {
        source->head = takeHeadBuffer();
        PositionedReader unbuffered(source, size);
        source->headLength = unbuffered.readAt(0, source->head.get(), wanted);
    }
    return PositionedReader(std::move(source), size);
}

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
    size_t done = 0;
    if (offset < m_source->headLength) {
        done = std::min<size_t>(wanted, static_cast<size_t>(m_source->headLength - offset));
        std::memcpy(buffer, m_source->head.get() + offset, done);
    }
    while (done < wanted) {
        const ssize_t n = ::pread(m_source->fd, static_cast<char*>(buffer) + done, wanted - done,
                                  static_cast<off_t>(offset + done));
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
    return m_source->memory != nullptr ? m_size : static_cast<uint64_t>(m_source->headLength);
}

std::optional<ByteView> PositionedReader::viewInHeadAt(uint64_t offset, uint64_t length) const {
    if (!fitsIn(offset, length, m_size) || length > static_cast<uint64_t>(INT32_MAX)) {
        return std::nullopt;
    }
    const auto size = static_cast<qsizetype>(length);
    if (m_source->memory != nullptr) {
        return ByteView(m_source->memory + offset, size);
    }
    if (fitsIn(offset, length, m_source->headLength)) {
        return ByteView(m_source->head.get() + offset, size);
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
} // namespace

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

namespace {
thread_local WriteGuard* t_writeGuard = nullptr;
std::atomic<void (*)()> g_beforeEveryWrite{nullptr};
} // namespace

WriteGuard::Scope::Scope(WriteGuard& guard) : m_previous(std::exchange(t_writeGuard, &guard)) {}

WriteGuard::Scope::~Scope() { t_writeGuard = m_previous; }

WriteGuard* WriteGuard::current() { return t_writeGuard; }

std::optional<PositionedWriter> PositionedWriter::open(const QString& path) {
    const auto opened = openRegular(path, O_RDWR);
    if (!opened) {
        return std::nullopt;
    }
    return PositionedWriter(PositionedReader::withHead(opened->first, opened->second), path);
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
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(m_reader.descriptor(), bytes.data() + done, length - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        // What reached the file reaches the head as well.
        const uint64_t at = offset + done;
        const PositionedReader::Source& source = *m_reader.m_source;
        if (at < source.headLength) {
            const auto inHead = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(n), source.headLength - at));
            std::memcpy(source.head.get() + at, bytes.data() + done, inHead);
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PositionedWriter::sync() const { return ::fsync(m_reader.descriptor()) == 0; }

} // namespace platform
