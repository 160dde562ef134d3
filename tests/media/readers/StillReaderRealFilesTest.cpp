// The still reader against exiftool on real camera files: every date, offset-time and GPS value that exiftool
// finds in IFD0, the Exif IFD and the GPS IFD must be reported, at the offset where exiftool found it, and the
// file's bytes there must be that value. Where the reader deliberately differs, the table below says why.

#include "media/readers/MySingleFolderDataReader.h"

#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace {

using Reader = MySingleFolderDataReader;
using testing_support::OracleTag;

// What the reader reports for one tag: a result key, and for GPSLocation the name of the part.
struct Target {
    const char* key;
    const char* part;   // "latitude" → "latitude_Data" / "latitude_Offset" in "GPSLocation"; null otherwise
    qsizetype length;   // bytes the reader reads
};

struct Rule {
    const char* directory;
    const char* tagId;
    Target target;
};
const Rule kRules[] = {
    // directory  tag id    result key                   GPS part             bytes read
    {"IFD0", "0x0132", {"TIFFDateTime", nullptr, 19}},
    {"IFD0", "0x9003", {"ExifDateTimeOriginal", nullptr, 19}},
    {"IFD0", "0x9004", {"ExifDateTimeDigitized", nullptr, 19}},
    {"IFD0", "0x9010", {"ExifOffsetTIFFTime", nullptr, 7}},
    {"IFD0", "0x9011", {"ExifOffsetTimeOriginal", nullptr, 7}},
    {"IFD0", "0x9012", {"ExifOffsetTimeDigitized", nullptr, 7}},
    {"ExifIFD", "0x9003", {"ExifDateTimeOriginal", nullptr, 19}},
    {"ExifIFD", "0x9004", {"ExifDateTimeDigitized", nullptr, 19}},
    {"ExifIFD", "0x9010", {"ExifOffsetTIFFTime", nullptr, 7}},
    {"ExifIFD", "0x9011", {"ExifOffsetTimeOriginal", nullptr, 7}},
    {"ExifIFD", "0x9012", {"ExifOffsetTimeDigitized", nullptr, 7}},
    {"GPS", "0x0001", {"GPSLocation", "latitudeRef", 2}},
    {"GPS", "0x0002", {"GPSLocation", "latitude", 24}},
    {"GPS", "0x0003", {"GPSLocation", "longitudeRef", 2}},
    {"GPS", "0x0004", {"GPSLocation", "longitude", 24}},
    {"GPS", "0x0005", {"GPSLocation", "altitudeRef", 1}},
    {"GPS", "0x0006", {"GPSLocation", "altitude", 8}},
    {"GPS", "0x0007", {"GPSTimeStamp", nullptr, 24}},
    {"GPS", "0x001d", {"GPSDateStamp", nullptr, 11}},
    {"GPS", "0x001f", {"GPSLocation", "hPositioningError", 8}},
};

std::optional<Target> targetOf(const OracleTag& tag) {
    for (const Rule& rule : kRules) {
        if (tag.directory() == QLatin1String(rule.directory) && tag.tagId == QLatin1String(rule.tagId)) {
            return rule.target;
        }
    }
    return std::nullopt;
}

QString targetName(const Target& t) {
    return t.part ? QStringLiteral("GPSLocation.%1").arg(QLatin1String(t.part)) : QLatin1String(t.key);
}

// The reader's offset for a target, or none when it reports none.
std::optional<qint64> reportedOffset(const QVariantMap& result, const Target& t) {
    const QVariantMap field = result.value(QLatin1String(t.key)).toMap();
    QVariant offset;
    if (t.part) {
        offset = field.value(QLatin1String(t.part) + QLatin1String("_Offset"));
    } else {
        offset = field.contains(QStringLiteral("dateOffset")) ? field.value(QStringLiteral("dateOffset"))
                                                              : field.value(QStringLiteral("offsetOffset"));
    }
    if (!offset.isValid()) {
        return std::nullopt;
    }
    EXPECT_EQ(offset.typeId(), QMetaType::UInt) << targetName(t).toStdString();
    return offset.toLongLong();
}

// Where the reader deliberately differs from exiftool.
enum class Difference {
    NotReported,   // the reader reports no value for this tag
    DocumentBase,   // the tags of an embedded document: exiftool's addresses are relative to `base`
};
struct Expectation {
    const char* file;   // relative to the real fixtures folder
    const char* tag;   // targetName(), or the document ("DOC1") for DocumentBase
    Difference kind;
    qint64 base;
    const char* why;
};

const Expectation kExpectations[] = {
    {"raw/Panasonic.rw2", "DOC1", Difference::DocumentBase, 0x600,
     "IFD0 has no DateTime: it comes from the JpgFromRaw preview (tag 0x002E) at 0x600, whose EXIF exiftool dumps "
     "relative to that JPEG's start"},
    {"jpeg/DSCN0010.jpg", "GPSLocation.altitudeRef", Difference::NotReported, 0,
     "altitude reference without altitude: the pair is reported only whole"},
    {"jpeg/exifr_IMG_5910.jpg", "GPSLocation.altitude", Difference::NotReported, 0,
     "altitude without altitude reference: the pair is reported only whole"},
    {"avif/exiv2_avif_exif_xmp.avif", "GPSLocation.altitudeRef", Difference::NotReported, 0,
     "altitude without latitude and longitude: GPSLocation needs the full position"},
    {"avif/exiv2_avif_exif_xmp.avif", "GPSLocation.altitude", Difference::NotReported, 0,
     "altitude without latitude and longitude: GPSLocation needs the full position"},
    // EXIF kept as hex text in a compressed zTXt "Raw profile type exif" chunk cannot be written in place; the
    // reader looks for eXIf chunks (and TIFF signatures in the raw bytes) only.
    {"png/exiv2_ReaganSmallPng.png", "TIFFDateTime", Difference::NotReported, 0, "EXIF in a compressed zTXt chunk"},
    {"png/exiv2_ReaganSmallPng.png", "ExifDateTimeOriginal", Difference::NotReported, 0,
     "EXIF in a compressed zTXt chunk"},
    {"png/exiv2_ReaganSmallPng.png", "ExifDateTimeDigitized", Difference::NotReported, 0,
     "EXIF in a compressed zTXt chunk"},
};

std::vector<const Expectation*> expectationsFor(const QString& file) {
    std::vector<const Expectation*> out;
    for (const Expectation& e : kExpectations) {
        if (file == QLatin1String(e.file)) {
            out.push_back(&e);
        }
    }
    return out;
}

struct Folder {
    const char* name;
    FileFormat format;
};
void PrintTo(const Folder& folder, std::ostream* os) { *os << folder.name; }
constexpr Folder kFolders[] = {{"jpeg", FileFormat::kJpeg}, {"tiff", FileFormat::kTiff}, {"raw", FileFormat::kRaw},
                               {"png", FileFormat::kPng},   {"heic", FileFormat::kHeif}, {"avif", FileFormat::kAvif},
                               {"cr3", FileFormat::kRaw}};

class StillReaderRealFiles : public testing::TestWithParam<Folder> {};

TEST_P(StillReaderRealFiles, ReportsWhatExiftoolFindsAtTheSameOffsets) {
    HV_REQUIRE_REAL_FIXTURES(root);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    const QStringList files = testing_support::realFixtureFiles(QLatin1String(GetParam().name));
    ASSERT_FALSE(files.isEmpty()) << "no fixtures in " << GetParam().name;
    for (const QString& relative : files) {
        SCOPED_TRACE(relative.toStdString());
        const QString path = QDir(root).filePath(relative);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto result = Reader::savereadDatesAtPath(path, GetParam().format);
        ASSERT_TRUE(result);
        const auto tags = testing_support::exiftoolVerboseTags(path);
        ASSERT_TRUE(tags);
        const auto expectations = expectationsFor(relative);

        // exiftool dumps a PNG's eXIf chunk relative to the chunk's data, the TIFF header.
        const qint64 pngExifBase = QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0
                                       ? bytes.indexOf("eXIf") + 4
                                       : 0;
        // Absolute offsets exiftool gives for each target.
        std::map<QString, std::vector<std::pair<qint64, const OracleTag*>>> found;
        std::map<QString, Target> targets;
        for (const OracleTag& tag : *tags) {
            const auto target = targetOf(tag);
            if (!target || !tag.address) {
                continue;
            }
            qint64 base = pngExifBase;
            if (!tag.document.isEmpty()) {
                const auto e = std::find_if(expectations.begin(), expectations.end(), [&](const Expectation* x) {
                    return x->kind == Difference::DocumentBase && tag.document == QLatin1String(x->tag);
                });
                ASSERT_NE(e, expectations.end())
                    << relative.toStdString() << ": tag " << tag.name.toStdString() << " of embedded "
                    << tag.document.toStdString() << " has no document base in the expectation table";
                base = (*e)->base;
            }
            found[targetName(*target)].emplace_back(base + *tag.address, &tag);
            targets.emplace(targetName(*target), *target);
        }

        for (const auto& [name, occurrences] : found) {
            const Target& target = targets.at(name);
            const auto notReported = std::find_if(expectations.begin(), expectations.end(), [&](const Expectation* x) {
                return x->kind == Difference::NotReported && name == QLatin1String(x->tag);
            });
            const auto offset = reportedOffset(*result, target);
            if (notReported != expectations.end()) {
                EXPECT_FALSE(offset) << relative.toStdString() << ": " << name.toStdString()
                                     << " is now reported; drop its expectation (" << (*notReported)->why << ")";
                continue;
            }
            QStringList theirs;
            const OracleTag* match = nullptr;
            for (const auto& [at, tag] : occurrences) {
                theirs << QStringLiteral("0x%1").arg(at, 0, 16);
                if (offset && *offset == at) {
                    match = tag;
                }
            }
            if (!offset) {
                ADD_FAILURE() << relative.toStdString() << ": " << name.toStdString()
                              << " not reported; exiftool has it at " << theirs.join(u", ").toStdString();
                continue;
            }
            if (!match) {
                ADD_FAILURE() << relative.toStdString() << ": " << name.toStdString() << " reported at 0x" << std::hex
                              << *offset << std::dec << ", exiftool has it at " << theirs.join(u", ").toStdString();
                continue;
            }
            // The file's bytes at our offset are the value exiftool dumped there (as far as the field reaches).
            const qsizetype length = std::min<qsizetype>(target.length, match->dumped.size());
            EXPECT_EQ(bytes.mid(*offset, length), match->dumped.left(length))
                << relative.toStdString() << ": " << name.toStdString() << " at 0x" << std::hex << *offset;
        }
        // Nor may the reader report a value that exiftool does not see.
        for (const Rule& rule : kRules) {
            const QString name = targetName(rule.target);
            if (const auto offset = reportedOffset(*result, rule.target); offset && !found.contains(name)) {
                ADD_FAILURE() << relative.toStdString() << ": " << name.toStdString() << " reported at 0x" << std::hex
                              << *offset << std::dec << ", exiftool has none";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, StillReaderRealFiles, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<Folder>& info) { return std::string(info.param.name); });

}   // namespace
