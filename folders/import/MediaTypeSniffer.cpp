#include "folders/import/MediaTypeSniffer.h"

#include "folders/MySingleFolder.h"
#include "media/item/FileFormat.h"
#include "platform/PositionedReader.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMimeDatabase>

#include <array>
#include <mutex>

namespace {

using platform::ByteOrder;
using platform::PositionedReader;

// The bytes every test below looks at: the longest fixed header (a PICT's 512-byte preamble and its opcode).
constexpr size_t kHeadLength = 528;
// No camera writes more entries into its first IFD; the cap bounds the scan of a crafted file.
constexpr uint16_t kMaxIfdEntries = 1024;
constexpr uint16_t kDngVersionTag = 0xC612;

const QString kJpeg = QStringLiteral("image/jpeg");
const QString kPng = QStringLiteral("image/png");
const QString kGif = QStringLiteral("image/gif");
const QString kWebP = QStringLiteral("image/webp");
const QString kHeif = QStringLiteral("image/heif");
const QString kAvif = QStringLiteral("image/avif");
const QString kTiff = QStringLiteral("image/tiff");
const QString kPict = QStringLiteral("image/x-pict");
const QString kCr3 = QStringLiteral("image/x-canon-cr3");
const QString kDng = QStringLiteral("image/x-adobe-dng");
const QString kRawFamily = QStringLiteral("image/x-dcraw");

using Head = std::array<char, kHeadLength>;

bool startsWith(const Head& head, size_t length, size_t at, std::string_view magic) {
    return at + magic.size() <= length && std::equal(magic.begin(), magic.end(), head.begin() + at);
}

std::string_view brandAt(const Head& head, size_t at) { return {head.data() + at, 4}; }

// A RAW file's type by its extension, as the shared MIME database names it; the RAW family for one it does not know.
QString rawTypeForExtension(const QString& extension) {
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    const QString lower = extension.toLower();
    std::lock_guard lock(mutex);
    if (const auto found = cache.constFind(lower); found != cache.cend()) {
        return *found;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + lower, QMimeDatabase::MatchExtension);
    const QString name = type.isValid() && type.inherits(kRawFamily) ? type.name() : kRawFamily;
    cache.insert(lower, name);
    return name;
}

bool hasRawExtension(const QString& extension) {
    return MySingleFolder::fileFormatTypeForMediumAtPath(QStringLiteral("x.") + extension) == FileFormat::kRaw;
}

bool hasDngVersionTag(const PositionedReader& file, ByteOrder order) {
    const std::optional<uint32_t> ifd = file.u32At(4, order);
    const std::optional<uint16_t> count = ifd ? file.u16At(*ifd, order) : std::nullopt;
    if (!count || *count > kMaxIfdEntries) {
        return false;
    }
    for (uint16_t i = 0; i < *count; ++i) {
        const std::optional<uint16_t> tag = file.u16At(uint64_t(*ifd) + 2 + 12ull * i, order);
        if (!tag) {
            return false;
        }
        if (*tag == kDngVersionTag) {
            return true;
        }
    }
    return false;
}

// An ISO base media file by its brands: CR3, AVIF or the HEIF family; none for movies and others.
std::optional<MediaTypeSniffer::Kind> bmffKind(const Head& head, size_t length) {
    const auto be32 = [&head](size_t at) {
        return uint32_t(uint8_t(head[at])) << 24 | uint32_t(uint8_t(head[at + 1])) << 16 |
               uint32_t(uint8_t(head[at + 2])) << 8 | uint32_t(uint8_t(head[at + 3]));
    };
    const size_t boxEnd = std::min<size_t>(be32(0), length);
    const std::string_view major = brandAt(head, 8);
    bool avif = major == "avif" || major == "avis";
    bool heif = major == "heic" || major == "heix" || major == "heim" || major == "heis" || major == "hevc" ||
                major == "hevx" || major == "mif1" || major == "msf1";
    if (major == "crx ") {
        return MediaTypeSniffer::Kind{kCr3, FileFormat::kRaw};
    }
    if (major == "mif1" || major == "msf1") {
        // A general image file: a compatible brand tells AV1 from HEVC.
        for (size_t at = 16; at + 4 <= boxEnd; at += 4) {
            const std::string_view brand = brandAt(head, at);
            avif = avif || brand == "avif" || brand == "avis";
        }
    }
    if (avif) {
        return MediaTypeSniffer::Kind{kAvif, FileFormat::kAvif};
    }
    if (heif) {
        return MediaTypeSniffer::Kind{kHeif, FileFormat::kHeif};
    }
    return std::nullopt;
}

// A PICT picture: its picture frame, then the version opcode (version 2: 0x0011 0x02FF; version 1: 0x1101), with or
// without the 512-byte preamble of a file.
bool isPict(const Head& head, size_t length) {
    for (const size_t at : {size_t(10), size_t(522)}) {
        if (startsWith(head, length, at, std::string_view("\x00\x11\x02\xFF", 4)) ||
            startsWith(head, length, at, std::string_view("\x11\x01", 2))) {
            return true;
        }
    }
    return false;
}

}   // namespace

std::optional<MediaTypeSniffer::Kind> MediaTypeSniffer::imageKindOf(const PositionedReader& file,
                                                                    const QString& extension) {
    Head head{};
    const size_t length = file.readAt(0, head.data(), head.size());
    if (length < 4) {
        return std::nullopt;
    }
    if (startsWith(head, length, 0, "\xFF\xD8\xFF")) {
        return Kind{kJpeg, FileFormat::kJpeg};
    }
    if (startsWith(head, length, 0, "\x89PNG\r\n\x1A\n")) {
        return Kind{kPng, FileFormat::kPng};
    }
    if (startsWith(head, length, 0, "GIF87a") || startsWith(head, length, 0, "GIF89a")) {
        return Kind{kGif, FileFormat::kGif};
    }
    if (startsWith(head, length, 0, "RIFF") && startsWith(head, length, 8, "WEBP")) {
        return Kind{kWebP, FileFormat::kWebP};
    }
    if (startsWith(head, length, 4, "ftyp") && length >= 12) {
        return bmffKind(head, length);
    }
    const bool intel = startsWith(head, length, 0, std::string_view("II*\0", 4));
    if (intel || startsWith(head, length, 0, std::string_view("MM\0*", 4))) {
        const bool makersRaw = intel && startsWith(head, length, 8, "CR");   // CR2
        if (makersRaw || hasRawExtension(extension)) {
            return Kind{rawTypeForExtension(extension), FileFormat::kRaw};
        }
        if (hasDngVersionTag(file, intel ? ByteOrder::Little : ByteOrder::Big)) {
            return Kind{kDng, FileFormat::kRaw};
        }
        return Kind{kTiff, FileFormat::kTiff};
    }
    // RAW containers with headers of their own: Olympus ORF, Panasonic RW2, Fujifilm RAF, Sigma X3F, Minolta MRW and
    // Canon CRW.
    constexpr std::string_view kRawHeads[] = {std::string_view("IIRO", 4), std::string_view("IIRS", 4),
                                              std::string_view("MMOR", 4), std::string_view("IIU\0", 4),
                                              "FUJIFILMCCD-RAW",           "FOVb",
                                              std::string_view("\0MRM", 4)};
    for (const std::string_view magic : kRawHeads) {
        if (startsWith(head, length, 0, magic)) {
            return Kind{rawTypeForExtension(extension), FileFormat::kRaw};
        }
    }
    if (startsWith(head, length, 0, "II") && startsWith(head, length, 6, "HEAPCCDR")) {
        return Kind{rawTypeForExtension(extension), FileFormat::kRaw};
    }
    if (isPict(head, length)) {
        return Kind{kPict, FileFormat::kPict};
    }
    return std::nullopt;
}

std::optional<MediaTypeSniffer::Kind> MediaTypeSniffer::imageKindAtPath(const QString& path) {
    const std::optional<PositionedReader> file = PositionedReader::open(path);
    return file ? imageKindOf(*file, QFileInfo(path).suffix()) : std::nullopt;
}
