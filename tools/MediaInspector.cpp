#include "tools/MediaInspector.h"

#include "folders/FolderReference.h"
#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/item/MySinglePic.h"
#include "platform/RegularFile.h"
#include "tools/InspectJson.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

using Reader = MySingleFolderDataReader;

// How a file is read, by the lower-case extension of its name.
struct ExtensionRule {
    std::string_view extension;
    int64_t format;        // file format code
    bool quickTimeBoxes;   // read the movie header boxes (QuickTime and ISO base media movies)
};

constexpr ExtensionRule kExtensionRules[] = {
    // extension  format  movie boxes
    {"jpg", 1, false},   {"jpeg", 1, false},  {"jpe", 1, false},
    {"heic", 2, false},  {"heif", 2, false},  {"hif", 2, false},
    {"3fr", 3, false},   {"arw", 3, false},   {"cr2", 3, false},  {"cr3", 3, false},  {"crw", 3, false},
    {"dcr", 3, false},   {"dng", 3, false},   {"erf", 3, false},  {"iiq", 3, false},  {"kdc", 3, false},
    {"mos", 3, false},   {"mrw", 3, false},   {"nef", 3, false},  {"nrw", 3, false},  {"orf", 3, false},
    {"pef", 3, false},   {"raf", 3, false},   {"raw", 3, false},  {"rw2", 3, false},  {"rwl", 3, false},
    {"sr2", 3, false},   {"srf", 3, false},   {"srw", 3, false},  {"x3f", 3, false},
    {"tif", 4, false},   {"tiff", 4, false},
    {"webp", 5, false},
    {"pict", 6, false},  {"pct", 6, false},   {"pic", 6, false},
    {"gif", 7, false},
    {"png", 8, false},
    {"avif", 9, false},
    {"mov", 20, true},   {"qt", 20, true},
    {"mp4", 21, true},   {"m4v", 21, true},
    {"3gp", 50, true},   {"3g2", 50, true},
    {"avi", 50, false},  {"m2ts", 50, false}, {"mts", 50, false}, {"mkv", 50, false}, {"mpg", 50, false},
    {"mpeg", 50, false}, {"wmv", 50, false},
};

constexpr int64_t kWebP = 5;
constexpr int64_t kRaw = 3;
constexpr int64_t kQuickTime = 20;
constexpr int64_t kOtherMovie = 50;
// The XMP reader's code for "the caller already knows the packet's position" (CR3).
constexpr int64_t kXmpKnownStart = 10;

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
bool isReadStill(int64_t format) { return (format >= 1 && format <= 5) || format == 8 || format == 9; }

uint32_t startOffsetFrom(const QVariant& value) {
    const quint64 offset = value.toULongLong();
    return offset > 0xFFFFFFFFull ? Reader::kNotFound : static_cast<uint32_t>(offset);
}

// The packet start the import gives the XMP date reader for a still: the CR3 packet, the WebP chunk,
// a JPEG's APP1 packet, the TIFF header, or the container's own search (PNG, HEIC, AVIF, and a JPEG
// without either).
std::pair<int64_t, uint32_t> xmpReadOf(int64_t format, const QVariantMap& still, const QVariantMap& riff) {
    if (still.contains(QStringLiteral("cr3XmpOffset"))) {
        return {kXmpKnownStart, startOffsetFrom(still.value(QStringLiteral("cr3XmpOffset")))};
    }
    if (format == kWebP) {
        return {format, riff.contains(QStringLiteral("xmpOffset"))
                            ? startOffsetFrom(riff.value(QStringLiteral("xmpOffset"))) : Reader::kNotFound};
    }
    if (format == 1 && still.contains(QStringLiteral("jpgXMPOffset"))) {
        return {format, startOffsetFrom(still.value(QStringLiteral("jpgXMPOffset")))};
    }
    if (format == 3 || format == 4) {
        return {format, still.contains(QStringLiteral("tiffHeaderStartOffset"))
                            ? startOffsetFrom(still.value(QStringLiteral("tiffHeaderStartOffset")))
                            : Reader::kNotFound};
    }
    return {format, 0};
}

void insertWhenAnswered(QVariantMap& report, const QString& key, const std::optional<QVariantMap>& answer) {
    if (answer) {
        report.insert(key, *answer);
    }
}

} // namespace

int64_t MediaInspector::fileFormatTypeForPath(const QString& path) {
    const auto rule = ruleForExtension(QFileInfo(path).suffix());
    return rule ? rule->format : 0;
}

bool MediaInspector::isSidecarPath(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("xmp"), Qt::CaseInsensitive) == 0;
}

QVariantMap MediaInspector::inspect(const QString& path) {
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
    const int64_t format = rule ? rule->format : 0;
    report.insert(QStringLiteral("format"), QVariant::fromValue<qint64>(format));

    if (extension.compare(QLatin1String("xmp"), Qt::CaseInsensitive) == 0) {
        insertWhenAnswered(report, QStringLiteral("xmp"), Reader::savereadXMPDates(file, 0, 0));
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
                           Reader::quicktimeHeaderDataForMovieFile(file, format == kQuickTime));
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
    const auto [xmpFormat, xmpStart] = xmpReadOf(format, still, riff);
    if (xmpStart != Reader::kNotFound) {
        insertWhenAnswered(report, QStringLiteral("xmp"), Reader::savereadXMPDates(file, xmpFormat, xmpStart));
    }
    return report;
}

MediaInspector::MediaInspector() = default;
MediaInspector::~MediaInspector() = default;

QVariantMap MediaInspector::inspectWithItem(const QString& path) {
    // The readers, the intake, the image values and the verification all read the file through one open, and find
    // its folder with one look.
    const QFileInfo info(path);
    const QString absolutePath = info.absoluteFilePath();
    const platform::SharedFileOpen shared(path, absolutePath);
    QVariantMap report = inspect(path);
    if (isError(report)) {
        return report;
    }
    if (MySinglePic* pic = MediaFileImport::importFile(folderFor(absolutePath), info.fileName())) {
        // The item goes into the report as its JSON text: a map of it would be built only to be written out.
        report.insert(QStringLiteral("item"), QVariant::fromValue(InspectJson::Written{itemJson(*pic)}));
        report.insert(QStringLiteral("unchanged"), QVariant::fromValue<qint64>(pic->updatedUnchangedFileState()));
    }
    return report;
}

MySinglePic* MediaInspector::takeIn(const QString& path) {
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    const platform::SharedFileOpen shared(path, absolutePath);
    return MediaFileImport::importFile(folderFor(absolutePath), QFileInfo(path).fileName());
}

std::vector<QVariantMap> MediaInspector::saveWithShift(const QStringList& paths, double seconds,
                                                       SingleItemSaveRun& run) {
    std::vector<QVariantMap> reports;
    std::vector<MySinglePic*> pics;
    for (const QString& path : paths) {
        QVariantMap& report = reports.emplace_back();
        report.insert(QStringLiteral("path"), path);
        MySinglePic*& pic = pics.emplace_back(nullptr);
        const QFileInfo info(path);
        if (const QString why = platform::describeUnreadableFile(path); !why.isEmpty()) {
            report.insert(QStringLiteral("error"), why);
            continue;
        }
        // A file that cannot be opened is reported by the save (error 2). The intake reads through one open, which
        // ends before the save writes; the intake finds the file's folder with one look.
        const QString absolutePath = info.absoluteFilePath();
        const FolderReference::ResolutionScope folderLook;
        const platform::SharedFileOpen shared(path, absolutePath);
        pic = MediaFileImport::importFile(folderFor(absolutePath), info.fileName());
        if (!pic) {
            report.insert(QStringLiteral("error"), QStringLiteral("not taken in as a medium"));
            continue;
        }
        pic->updateSinglePicModificationBy(seconds);
    }
    std::vector<MySinglePic*> taken;
    std::copy_if(pics.cbegin(), pics.cend(), std::back_inserter(taken), [](const MySinglePic* pic) { return pic; });
    run.prepare(taken);
    for (size_t i = 0; i < pics.size(); ++i) {
        if (!pics[i]) {
            continue;
        }
        const FolderReference::ResolutionScope folderLook;
        const SingleItemSaveRun::Outcome outcome = run.saveItem(*pics[i]);
        QVariantList errorIds;
        for (const int64_t id : outcome.errorIds) {
            errorIds.append(QVariant::fromValue<qint64>(id));
        }
        reports[i].insert(QStringLiteral("item"), itemReport(*pics[i]));
        reports[i].insert(QStringLiteral("saveErrors"), errorIds);
    }
    return reports;
}

MySingleFolder& MediaInspector::folderFor(const QString& absoluteFilePath) {
    const QString folderPath = QFileInfo(absoluteFilePath).path();
    std::unique_ptr<MySingleFolder>& folder = m_folders[folderPath];
    if (!folder) {
        folder = std::make_unique<MySingleFolder>(folderPath, true);
    }
    return *folder;
}

namespace {

// Each value of the item report, given to `put(key, value)` in the order of the keys (the order a map keeps them in):
// the map and the JSON text written without one come from this one list. The keys are literals; none is copied.
template <typename Put>
void forEachItemValue(const MySinglePic& pic, const Put& put) {
    const auto number = [&put](const QString& key, auto value) { put(key, QVariant::fromValue(value)); };
    const auto date = [&put](const QString& key, platform::OptionalDate value) {
        if (value) {
            put(key, QVariant::fromValue(*value));
        }
    };
    number(QStringLiteral("activeChangeType"), static_cast<quint64>(pic.activeChangeType()));
    number(QStringLiteral("dstAmbiguityAtExportState"), static_cast<quint64>(pic.dstAmbiguityAtExportState()));
    number(QStringLiteral("dstAmbiguityAtImportState"), static_cast<quint64>(pic.dstAmbiguityAtImportState()));
    number(QStringLiteral("dstDivergenceState"), static_cast<quint64>(pic.dstDivergenceState()));
    date(QStringLiteral("exifDateTimeDigitizedOLD"), pic.exifDateTimeDigitizedOLD());
    date(QStringLiteral("exifDateTimeOriginalOLD"), pic.exifDateTimeOriginalOLD());
    date(QStringLiteral("fileCreationDateOLD"), pic.fileCreationDateOLD());
    number(QStringLiteral("fileFormatType"), static_cast<qint64>(pic.fileFormatType()));
    date(QStringLiteral("fileModificationDateOLD"), pic.fileModificationDateOLD());
    number(QStringLiteral("fileUnchangedState"), static_cast<qint64>(pic.fileUnchangedState()));
    if (const auto lat = pic.gpsLat()) {
        number(QStringLiteral("gpsLat"), *lat);
    }
    if (const auto lon = pic.gpsLong()) {
        number(QStringLiteral("gpsLong"), *lon);
    }
    put(QStringLiteral("hasMinorDateDifference"), pic.hasMinorDateDifference());
    put(QStringLiteral("hasModiXmp"), pic.hasModiXmp());
    put(QStringLiteral("isCreaXmp"), pic.isCreaXmp());
    put(QStringLiteral("isDigiXmp"), pic.isDigiXmp());
    put(QStringLiteral("isGpsXmp"), pic.isGpsXmp());
    put(QStringLiteral("isModiXmp"), pic.isModiXmp());
    number(QStringLiteral("locationHAccuracy"), pic.fileLocationHAccuracy());
    number(QStringLiteral("majorDateDifferenceType"), static_cast<quint64>(pic.majorDateDifferenceType()));
    number(QStringLiteral("normalizationType"), static_cast<quint64>(pic.normalizationType()));
    put(QStringLiteral("pivMakeModel"), pic.pivMakeModel());
    number(QStringLiteral("saveErrorType"), static_cast<quint64>(pic.saveErrorType()));
    put(QStringLiteral("singlePicAttributes"), pic.singlePicAttributes());
    date(QStringLiteral("spDateTimeOriginal"), pic.spDateTimeOriginal());
    date(QStringLiteral("spGpsUTCDate"), pic.spGpsUTCDate());
    number(QStringLiteral("spType"), static_cast<qint64>(pic.spType()));
    number(QStringLiteral("tagAddType"), static_cast<quint64>(pic.tagAddType()));
    date(QStringLiteral("tiffDateTimeOLD"), pic.tiffDateTimeOLD());
    number(QStringLiteral("tiffHeaderStartOffset"), static_cast<quint32>(pic.tiffHeaderStartOffset()));
}

} // namespace

QVariantMap MediaInspector::itemReport(const MySinglePic& pic) {
    // Each key goes in at the end of the map, without a search.
    QVariantMap item;
    forEachItemValue(pic, [&item](const QString& key, const QVariant& value) { item.insert(item.cend(), key, value); });
    return item;
}

QByteArray MediaInspector::itemJson(const MySinglePic& pic) {
    QByteArray out;
    out.reserve(2048);
    {
        InspectJson::ObjectWriter object(out);
        forEachItemValue(pic, [&object](const QString& key, const QVariant& value) { object.add(key, value); });
    }   // closed here
    return out;
}
