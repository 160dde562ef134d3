#include "tools/ReaderInspector.h"

#include "media/readers/MySingleFolderDataReader.h"
#include "platform/PositionedReader.h"
#include "platform/RegularFile.h"

#include <QtCore/QFileInfo>

#include <optional>
#include <string_view>

namespace {

using Reader = MySingleFolderDataReader;
using enum FileFormat;

// How a file is read, by the lower-case extension of its name.
struct ExtensionRule {
    std::string_view extension;
    FileFormat format;
    bool quickTimeBoxes;   // read the movie header boxes (QuickTime and ISO base media movies)
};

constexpr ExtensionRule kExtensionRules[] = {
    // extension  format  movie boxes
    {"jpg", kJpeg, false},          {"jpeg", kJpeg, false},        {"jpe", kJpeg, false},
    {"heic", kHeif, false},         {"heif", kHeif, false},        {"hif", kHeif, false},
    {"3fr", kRaw, false},           {"arw", kRaw, false},          {"cr2", kRaw, false},
    {"cr3", kRaw, false},           {"crw", kRaw, false},          {"dcr", kRaw, false},
    {"dng", kRaw, false},           {"erf", kRaw, false},          {"iiq", kRaw, false},
    {"kdc", kRaw, false},           {"mos", kRaw, false},          {"mrw", kRaw, false},
    {"nef", kRaw, false},           {"nrw", kRaw, false},          {"orf", kRaw, false},
    {"pef", kRaw, false},           {"raf", kRaw, false},          {"raw", kRaw, false},
    {"rw2", kRaw, false},           {"rwl", kRaw, false},          {"sr2", kRaw, false},
    {"srf", kRaw, false},           {"srw", kRaw, false},          {"x3f", kRaw, false},
    {"tif", kTiff, false},          {"tiff", kTiff, false},        {"webp", kWebP, false},
    {"pict", kPict, false},         {"pct", kPict, false},         {"pic", kPict, false},
    {"gif", kGif, false},           {"png", kPng, false},          {"avif", kAvif, false},
    {"mov", kQuickTimeMovie, true}, {"qt", kQuickTimeMovie, true}, {"mp4", kMpeg4Movie, true},
    {"m4v", kMpeg4Movie, true},     {"3gp", kOtherMovie, true},    {"3g2", kOtherMovie, true},
    {"avi", kOtherMovie, false},    {"m2ts", kOtherMovie, false},  {"mts", kOtherMovie, false},
    {"mkv", kOtherMovie, false},    {"mpg", kOtherMovie, false},   {"mpeg", kOtherMovie, false},
    {"wmv", kOtherMovie, false},
};

std::optional<ExtensionRule> ruleForExtension(const QString& suffix) {
    const QByteArray extension = suffix.toLower().toUtf8();
    for (const ExtensionRule& rule : kExtensionRules) {
        if (std::string_view(extension.constData(), static_cast<size_t>(extension.size())) == rule.extension) {
            return rule;
        }
    }
    return std::nullopt;
}

// The still formats the import reads with the TIFF/EXIF reader (never PICT or GIF).
bool isReadStill(FileFormat format) { return fileFormat::isStill(format) && format != kPict && format != kGif; }

uint32_t startOffsetFrom(const QVariant& value) {
    const quint64 offset = value.toULongLong();
    return offset > 0xFFFFFFFFull ? Reader::kNotFound : static_cast<uint32_t>(offset);
}

// The packet start the import gives the XMP date reader for a still: the CR3 packet, the WebP chunk,
// a JPEG's APP1 packet, the TIFF header, or the container's own search (PNG, HEIC, AVIF, and a JPEG
// without either).
struct XmpRead {
    uint32_t start;
    Reader::XmpStart how = Reader::XmpStart::FromContainer;
};
XmpRead xmpReadOf(FileFormat format, const QVariantMap& still, const QVariantMap& riff) {
    if (still.contains(QStringLiteral("cr3XmpOffset"))) {
        return {startOffsetFrom(still.value(QStringLiteral("cr3XmpOffset"))), Reader::XmpStart::KnownPacket};
    }
    if (format == kWebP) {
        return {riff.contains(QStringLiteral("xmpOffset")) ? startOffsetFrom(riff.value(QStringLiteral("xmpOffset")))
                                                           : Reader::kNotFound};
    }
    if (format == kJpeg && still.contains(QStringLiteral("jpgXMPOffset"))) {
        return {startOffsetFrom(still.value(QStringLiteral("jpgXMPOffset")))};
    }
    if (format == kRaw || format == kTiff) {
        return {still.contains(QStringLiteral("tiffHeaderStartOffset"))
                    ? startOffsetFrom(still.value(QStringLiteral("tiffHeaderStartOffset")))
                    : Reader::kNotFound};
    }
    return {0};
}

void insertWhenAnswered(QVariantMap& report, const QString& key, const std::optional<QVariantMap>& answer) {
    if (answer) {
        report.insert(key, *answer);
    }
}

}   // namespace

FileFormat ReaderInspector::fileFormatTypeForPath(const QString& path) {
    const auto rule = ruleForExtension(QFileInfo(path).suffix());
    return rule ? rule->format : kUnsupported;
}

bool ReaderInspector::isSidecarPath(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("xmp"), Qt::CaseInsensitive) == 0;
}

QVariantMap ReaderInspector::inspect(const QString& path) {
    QVariantMap report;
    report.insert(QStringLiteral("path"), path);
    // One open for every reader: its first bytes are read once, and each reader walks them. Only a path that does not
    // open is looked at further, to say why.
    const std::optional<platform::PositionedReader> opened = platform::PositionedReader::open(path);
    const QFileInfo info(path);
    if (!opened) {
        // What the path is: missing, a FIFO or a folder in a file's place, a file the user may not read ...
        const QString why = platform::describeUnreadableFile(path);
        report.insert(QStringLiteral("error"), why.isEmpty() ? QStringLiteral("cannot be opened for reading") : why);
        return report;
    }
    const platform::PositionedReader& file = *opened;
    const QString extension = info.suffix();
    const auto rule = ruleForExtension(extension);
    const FileFormat format = rule ? rule->format : kUnsupported;
    report.insert(QStringLiteral("format"), QVariant::fromValue<qint64>(fileFormat::number(format)));

    if (extension.compare(QLatin1String("xmp"), Qt::CaseInsensitive) == 0) {
        insertWhenAnswered(report, QStringLiteral("xmp"), Reader::savereadXMPDates(file, kUnsupported, 0));
        insertWhenAnswered(report, QStringLiteral("xmpLocation"), Reader::metadataFromXMP(file));
        return report;
    }

    QVariantMap riff;
    if (format == kWebP) {
        riff = Reader::riffHeaderDataForWebPFile(file).value_or(QVariantMap());
    } else if (format == kOtherMovie && !rule->quickTimeBoxes) {
        riff = Reader::riffHeaderDataForMovieFile(file).value_or(QVariantMap());
    }
    if (!riff.isEmpty()) {
        report.insert(QStringLiteral("riff"), riff);
    }
    if (rule && rule->quickTimeBoxes) {
        insertWhenAnswered(report, QStringLiteral("movie"),
                           Reader::quicktimeHeaderDataForMovieFile(file, format == kQuickTimeMovie));
    }
    if (!isReadStill(format)) {
        return report;
    }

    const uint32_t stillStart = format == kWebP ? startOffsetFrom(riff.value(QStringLiteral("exifOffset"))) : 0;
    const bool isCr3 = extension.compare(QLatin1String("cr3"), Qt::CaseInsensitive) == 0;
    const QVariantMap still = Reader::savereadDates(file, format, stillStart, isCr3);
    report.insert(QStringLiteral("still"), still);
    if (format == kRaw) {
        std::optional<Reader::TiffHeaderInfo> header;
        if (still.contains(QStringLiteral("tiffHeaderStartOffset"))) {
            header = Reader::TiffHeaderInfo{startOffsetFrom(still.value(QStringLiteral("tiffHeaderStartOffset"))),
                                            still.value(QStringLiteral("isHeaderIntel")).toBool()};
        }
        const QVariantMap previews = Reader::savereadInternalJPGs(file, header);
        if (!previews.isEmpty()) {
            report.insert(QStringLiteral("rawPreview"), previews);
        }
    }
    const XmpRead xmp = xmpReadOf(format, still, riff);
    if (xmp.start != Reader::kNotFound) {
        insertWhenAnswered(report, QStringLiteral("xmp"), Reader::savereadXMPDates(file, format, xmp.start, xmp.how));
    }
    return report;
}
