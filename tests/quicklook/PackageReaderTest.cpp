#include "quicklook/PackageReader.h"

#include "codecs/PropertyList.h"
#include "codecs/ThumbImageCodec.h"
#include "platform/Date.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QColor>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray plistOf(const QVariantMap& map) { return *PropertyList::xmlData(map); }

QByteArray jpegPicture(QSize size = {500, 375}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(180, 90, 40));
    return ThumbImageCodec::jpegData(image, 0.75);
}

// A small TIFF whose header claims width x height pixels.
QByteArray tiffClaiming(quint32 width, quint32 height) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray tiff = ThumbImageCodec::tiffData(image);
    auto* bytes = reinterpret_cast<uchar*>(tiff.data());
    const quint32 ifd = qFromLittleEndian<quint32>(bytes + 4);
    const quint16 entries = qFromLittleEndian<quint16>(bytes + ifd);
    for (quint16 i = 0; i < entries; ++i) {
        uchar* entry = bytes + ifd + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        if (tag == 256 || tag == 257) {
            qToLittleEndian<quint16>(4, entry + 2);   // LONG
            qToLittleEndian<quint32>(1, entry + 4);
            qToLittleEndian<quint32>(tag == 256 ? width : height, entry + 8);
        }
    }
    return tiff;
}

// A PNG signature and header chunk that claim width x height pixels, and nothing more.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray chunk("IHDR");
    uchar fields[13] = {};
    qToBigEndian(width, fields);
    qToBigEndian(height, fields + 4);
    fields[8] = 8;   // bit depth
    fields[9] = 2;   // RGB
    chunk.append(reinterpret_cast<const char*>(fields), 13);
    uchar length[4];
    uchar crc[4];
    qToBigEndian<quint32>(13, length);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))),
                          crc);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(reinterpret_cast<const char*>(length), 4) + chunk +
           QByteArray(reinterpret_cast<const char*>(crc), 4);
}

// A package folder in a temporary folder, with the members a case writes.
struct ScratchPackage {
    QTemporaryDir root;
    QString path = root.filePath(QStringLiteral("state.vaneing"));
    ScratchPackage() { QDir().mkpath(path); }
    [[nodiscard]] QString member(const QString& name) const { return QDir(path).filePath(name); }
};

int runThumbnailer(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(HORAVANE_THUMBNAILER), arguments);
    if (!process.waitForFinished(30000)) {
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}   // namespace

TEST(PackageReader, ReadsTheSummaryTheApplicationWrites) {
    const platform::Date from = testing_support::utcDate(2023, 7, 14, 16, 5, 9);
    const platform::Date to = testing_support::utcDate(2023, 7, 20, 9, 0, 0);
    const QVariantMap written{
        {QStringLiteral("folderCount"), QVariant::fromValue<quint64>(2)},
        {QStringLiteral("images"), QVariant::fromValue<qint64>(1234)},
        {QStringLiteral("keepers"), QVariant::fromValue<qint64>(2)},
        {QStringLiteral("altFolderName"), QStringLiteral("Trip")},
        {QStringLiteral("isUndeletedState"), true},
        {QStringLiteral("fromDate"), QVariant::fromValue(from)},
        {QStringLiteral("toDate"), QVariant::fromValue(to)},
        {QStringLiteral("somethingNewer"), QVariantList{1, 2}},   // unknown keys are left alone
    };
    const auto summary = PackageReader::summaryFromData(plistOf(written));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->folderCount, 2);
    EXPECT_EQ(summary->images, 1234);
    EXPECT_EQ(summary->keepers, 2);
    EXPECT_EQ(summary->movies, 0);
    EXPECT_EQ(summary->altFolderName, QStringLiteral("Trip"));
    EXPECT_FALSE(summary->activeFolderName);
    EXPECT_TRUE(summary->isUndeletedState);
    EXPECT_EQ(summary->fromDate, from);
    EXPECT_EQ(summary->toDate, to);

    // A first date without a last one is no range; the rest stands.
    QVariantMap halfRange = written;
    halfRange.remove(QStringLiteral("toDate"));
    const auto withoutRange = PackageReader::summaryFromData(plistOf(halfRange));
    ASSERT_TRUE(withoutRange);
    EXPECT_FALSE(withoutRange->fromDate);
    EXPECT_FALSE(withoutRange->toDate);
    EXPECT_EQ(withoutRange->images, 1234);
}

// A value of the wrong type makes the whole summary untrusted: a count read as 0 in its place would be wrong.
TEST(PackageReader, ASummaryWithAWrongTypeIsNotRead) {
    const std::pair<const char*, QVariant> wrong[] = {
        {"images", QStringLiteral("12")},
        {"folderCount", 2.0},
        {"movies", QVariant::fromValue<qint64>(-3)},
        {"altFolderName", QVariant::fromValue<qint64>(7)},
        {"isUndeletedState", QStringLiteral("yes")},
        {"fromDate", QStringLiteral("2023:07:14 18:05:09")},
        {"additionalInfos", QVariantMap{}},
    };
    for (const auto& [key, value] : wrong) {
        const QVariantMap map{{QStringLiteral("folderCount"), QVariant::fromValue<qint64>(1)},
                              {QLatin1String(key), value}};
        EXPECT_FALSE(PackageReader::summaryFromData(plistOf(map))) << key;
    }
    EXPECT_TRUE(PackageReader::summaryFromData(plistOf({})));   // every key is optional
    EXPECT_FALSE(PackageReader::summaryFromData(*PropertyList::xmlData(QVariantList{1})));
    EXPECT_FALSE(PackageReader::summaryFromData("<plist version=\"1.0\"><dict><key>images</key></dict></plist>"));
}

// Packages made to hurt the desktop's helper: every one is refused, and quickly.
TEST(PackageReader, HostilePackagesAreRefusedWithinASecond) {
    QTemporaryDir outside;
    const QString outsidePlist = outside.filePath(QStringLiteral("summary"));
    const QString outsideJpeg = outside.filePath(QStringLiteral("picture.jpg"));
    ASSERT_TRUE(writeBytes(outsidePlist, plistOf({{QStringLiteral("images"), QVariant::fromValue<qint64>(3)}})));
    ASSERT_TRUE(writeBytes(outsideJpeg, jpegPicture()));

    using Make = std::function<bool(const ScratchPackage&)>;
    const auto summaryBytes = [](QByteArray bytes) {
        return Make(
            [bytes](const ScratchPackage& p) { return writeBytes(p.member(PackageReader::kSummaryMember), bytes); });
    };
    const auto imageBytes = [](QByteArray bytes) {
        return Make(
            [bytes](const ScratchPackage& p) { return writeBytes(p.member(PackageReader::kImageMember), bytes); });
    };
    const auto link = [](QString member, QString target) {
        return Make([member, target](const ScratchPackage& p) { return QFile::link(target, p.member(member)); });
    };
    QByteArray hugePlist = "<plist version=\"1.0\"><dict><key>additionalInfos</key><string>";
    hugePlist.append(QByteArray(10 * 1024 * 1024, 'a'));
    hugePlist.append("</string></dict></plist>");
    QImage transparent(10, 10, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);

    const std::pair<const char*, Make> cases[] = {
        {"a 10 MiB summary", summaryBytes(hugePlist)},
        {"a TIFF of 100,000 x 100,000", imageBytes(tiffClaiming(100000, 100000))},
        {"a PNG of 100,000 x 100,000", imageBytes(pngClaiming(100000, 100000))},
        {"a picture of more than 64 MiB", Make([](const ScratchPackage& p) {
             QFile file(p.member(PackageReader::kImageMember));   // a JPEG with a long tail, sparse on disk
             return file.open(QIODevice::WriteOnly) && file.write(jpegPicture()) > 0 && file.resize(65 * 1024 * 1024);
         })},
        {"the transparent picture of an empty state", imageBytes(ThumbImageCodec::tiffData(transparent))},
        {"bytes that are no picture", imageBytes("GIF89a not really")},
        {"a summary linked outside", link(PackageReader::kSummaryMember, outsidePlist)},
        {"a picture linked outside", link(PackageReader::kImageMember, outsideJpeg)},
        {"a summary that is a folder",
         Make([](const ScratchPackage& p) { return QDir().mkdir(p.member(PackageReader::kSummaryMember)); })},
    };
    for (const auto& [name, make] : cases) {
        ScratchPackage package;
        ASSERT_TRUE(make(package)) << name;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(PackageReader::summary(package.path)) << name;
        EXPECT_TRUE(PackageReader::image(package.path).isNull()) << name;
        EXPECT_LT(timer.elapsed(), 1000) << name;
    }

    // A FIFO in a member's place is never waited for.
    ScratchPackage package;
    const testing_support::ScopedFifo fifo(package.member(PackageReader::kImageMember));
    ASSERT_TRUE(fifo.isValid());
    EXPECT_TRUE(PackageReader::image(package.path).isNull());
}

// The command as the desktop runs it: a PNG of the asked size for a picture, exit 1 and no file without one.
TEST(PackageReader, TheThumbnailerWritesAPngOnlyForAPicture) {
    ScratchPackage package;
    ASSERT_TRUE(writeBytes(package.member(PackageReader::kImageMember), jpegPicture()));
    const QString output = package.root.filePath(QStringLiteral("thumbnail.png"));
    ASSERT_EQ(runThumbnailer({QStringLiteral("-s"), QStringLiteral("128"), package.path, output}), 0);
    const QImage thumbnail(output);
    EXPECT_EQ(thumbnail.size(), QSize(128, 128));
    const QColor middle = thumbnail.pixelColor(64, 64);   // half the picture's colour
    EXPECT_NEAR(middle.red(), 90, 3);
    EXPECT_NEAR(middle.green(), 45, 3);
    EXPECT_NEAR(middle.blue(), 20, 3);

    ScratchPackage empty;
    const QString none = empty.root.filePath(QStringLiteral("none.png"));
    EXPECT_EQ(runThumbnailer({QStringLiteral("-s"), QStringLiteral("128"), empty.path, none}), 1);
    EXPECT_FALSE(QFileInfo::exists(none));

    for (const QStringList& wrong : {QStringList{package.path, output},
                                     QStringList{QStringLiteral("-s"), QStringLiteral("0"), package.path, output},
                                     QStringList{QStringLiteral("-s"), QStringLiteral("x"), package.path, output}}) {
        EXPECT_EQ(runThumbnailer(wrong), 2) << wrong.join(QLatin1Char(' ')).toStdString();
    }
}
