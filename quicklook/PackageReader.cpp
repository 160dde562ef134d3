#include "quicklook/PackageReader.h"

#include "codecs/PropertyList.h"
#include "codecs/ThumbImageCodec.h"

#include <QtCore/QFile>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PackageFd {
public:
    explicit PackageFd(int fd) : m_fd(fd) {}
    PackageFd(const PackageFd&) = delete;
    PackageFd& operator=(const PackageFd&) = delete;
    ~PackageFd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

// The file's `expected` bytes (its size when it was checked); one byte more means it grew since: refused.
std::optional<QByteArray> readPackageMember(int fd, qint64 expected) {
    QByteArray bytes(qsizetype(expected + 1), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    if (done > expected) {
        return std::nullopt;
    }
    bytes.resize(qsizetype(done));
    return bytes;
}

enum class SummaryKind { Count, Text, Flag, Date };

struct SummaryKey {
    const char* name;
    SummaryKind kind;
};

constexpr SummaryKey kSummaryKeys[] = {
    {"folderCount", SummaryKind::Count},     {"slideshowFolderCount", SummaryKind::Count},
    {"unsavedChanges", SummaryKind::Count},  {"images", SummaryKind::Count},
    {"rawPlusJpgs", SummaryKind::Count},     {"livePhotos", SummaryKind::Count},
    {"movies", SummaryKind::Count},          {"keepers", SummaryKind::Count},
    {"rejects", SummaryKind::Count},         {"altFolderName", SummaryKind::Text},
    {"activeFolderName", SummaryKind::Text}, {"additionalInfos", SummaryKind::Text},
    {"additionalText", SummaryKind::Text},   {"isUndeletedState", SummaryKind::Flag},
    {"fromDate", SummaryKind::Date},         {"toDate", SummaryKind::Date},
};

bool summaryValueHolds(const QVariant& value, SummaryKind kind) {
    switch (kind) {
    case SummaryKind::Count:
        return value.metaType() == QMetaType::fromType<qint64>() && value.toLongLong() >= 0;
    case SummaryKind::Text:
        return value.metaType() == QMetaType::fromType<QString>();
    case SummaryKind::Flag:
        return value.metaType() == QMetaType::fromType<bool>();
    case SummaryKind::Date:
        return value.metaType() == QMetaType::fromType<platform::Date>() &&
               std::isfinite(value.value<platform::Date>().secondsSince1970());
    }
    return false;
}

std::optional<QString> summaryText(const QVariantMap& map, const char* key) {
    const auto it = map.constFind(QLatin1StringView(key));
    return it == map.cend() ? std::nullopt : std::optional<QString>(it->toString());
}

}   // namespace

std::optional<QByteArray> PackageReader::readMember(const QString& packagePath, const QString& member,
                                                    qint64 maxBytes) {
    if (packagePath.isEmpty() || member.isEmpty() || member.contains(QLatin1Char('/')) || maxBytes < 0) {
        return std::nullopt;
    }
    const PackageFd folder(::open(QFile::encodeName(packagePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return std::nullopt;
    }
    // No link in the member's place, no waiting on a FIFO: the kind is checked on what was opened.
    const PackageFd file(::openat(folder.get(), QFile::encodeName(member).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxBytes) {
        return std::nullopt;
    }
    return readPackageMember(file.get(), qint64(status.st_size));
}

std::optional<PackageReader::Summary> PackageReader::summary(const QString& packagePath) {
    const std::optional<QByteArray> bytes = readMember(packagePath, kSummaryMember, kMaxSummaryBytes);
    return bytes ? summaryFromData(*bytes) : std::nullopt;
}

std::optional<PackageReader::Summary> PackageReader::summaryFromData(const QByteArray& data) {
    if (data.size() > kMaxSummaryBytes) {
        return std::nullopt;
    }
    const auto root = PropertyList::fromXmlData(data);
    if (!root || root->metaType() != QMetaType::fromType<QVariantMap>()) {
        return std::nullopt;
    }
    const QVariantMap map = root->toMap();
    for (const SummaryKey& key : kSummaryKeys) {
        const auto it = map.constFind(QLatin1StringView(key.name));
        if (it != map.cend() && !summaryValueHolds(*it, key.kind)) {
            return std::nullopt;
        }
    }
    const auto count = [&map](const char* key) { return map.value(QLatin1StringView(key)).toLongLong(); };
    Summary summary;
    summary.folderCount = count("folderCount");
    summary.slideshowFolderCount = count("slideshowFolderCount");
    summary.unsavedChanges = count("unsavedChanges");
    summary.images = count("images");
    summary.rawPlusJpgs = count("rawPlusJpgs");
    summary.livePhotos = count("livePhotos");
    summary.movies = count("movies");
    summary.keepers = count("keepers");
    summary.rejects = count("rejects");
    summary.altFolderName = summaryText(map, "altFolderName");
    summary.activeFolderName = summaryText(map, "activeFolderName");
    summary.additionalInfos = summaryText(map, "additionalInfos");
    summary.additionalText = summaryText(map, "additionalText");
    summary.isUndeletedState = map.contains(QStringLiteral("isUndeletedState"));
    const QVariant from = map.value(QStringLiteral("fromDate"));
    const QVariant to = map.value(QStringLiteral("toDate"));
    if (from.isValid() && to.isValid()) {
        summary.fromDate = from.value<platform::Date>();
        summary.toDate = to.value<platform::Date>();
    }
    return summary;
}

QImage PackageReader::image(const QString& packagePath) {
    const std::optional<QByteArray> bytes = readMember(packagePath, kImageMember, kMaxImageBytes);
    return bytes ? imageFromData(*bytes) : QImage();
}

QImage PackageReader::imageFromData(const QByteArray& data) {
    if (data.size() > kMaxImageBytes) {
        return {};
    }
    QImage image = ThumbImageCodec::imageFromData(data);
    if (image.isNull() || !image.hasAlphaChannel()) {
        return image;
    }
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* line = alpha.constScanLine(y);
        if (std::any_of(line, line + alpha.width(), [](uchar a) { return a != 0; })) {
            return image;
        }
    }
    return {};
}
