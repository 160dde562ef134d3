#include "media/images/RawDecoder.h"

#include "tests/support/SyntheticDng.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using raw_decoder::PictureHeader;
using Status = PictureHeader::Status;

TEST(RawDecoderTest, PictureHeadersAreReadStrictlyAndWithinTheSizeLimit) {
    struct Case {
        const char* name;
        QByteArray start;
        Status status;
        int width = 0;
        qsizetype headerBytes = 0;
    };
    const Case cases[] = {
        {"the child's form", "P6\n64 48\n255\nRGBRGB", Status::Valid, 64, 13},
        {"other white space", "P6 64\t48\r\n255 ", Status::Valid, 64, 14},
        {"nothing yet", "", Status::Incomplete},
        {"cut in the size", "P6\n64 4", Status::Incomplete},
        {"cut before the samples' separator", "P6\n64 48\n255", Status::Incomplete},
        {"the limit exactly (200 MP)", "P6\n20000 10000\n255\n", Status::Valid, 20000, 19},
        {"one column past the limit", "P6\n20001 10000\n255\n", Status::Refused},
        {"a size that overflows 32 bits", "P6\n4294967297 1\n255\n", Status::Refused},
        {"no pixels", "P6\n0 48\n255\n", Status::Refused},
        {"a sign", "P6\n-64 48\n255\n", Status::Refused},
        {"16-bit samples", "P6\n64 48\n65535\n", Status::Refused},
        {"grey", "P5\n64 48\n255\n", Status::Refused},
        {"white space first", " P6\n64 48\n255\n", Status::Refused},
        {"a header without end", QByteArray("P6\n") + QByteArray(40, ' '), Status::Refused},
    };
    for (const Case& c : cases) {
        const PictureHeader header = raw_decoder::readPictureHeader(c.start);
        EXPECT_EQ(header.status, c.status) << c.name;
        if (c.status == Status::Valid) {
            EXPECT_EQ(header.width, c.width) << c.name;
            EXPECT_EQ(header.headerBytes, c.headerBytes) << c.name;
            EXPECT_EQ(header.sampleBytes, static_cast<qint64>(header.width) * header.height * 3) << c.name;
        }
    }
}

// A picture is bounded by its declared size and the decode by wall time, not by how many reads its bytes take: a
// camera-sized RAW file (27 MP, 54 MB, its picture 81 MB) decodes whole, and fitted to a screen.
TEST(RawDecoderTest, CameraSizedRawFilesDecode) {
    if (!raw_decoder::isAvailable()) {
        GTEST_SKIP() << "LibRaw (libraw_r) is not installed";
    }
    constexpr int kWidth = 6000;
    constexpr int kHeight = 4500;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camera.dng"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(testing_support::writeSyntheticDng(out, kWidth, kHeight, 1));
    }
    std::printf("[ figures  ] %s: %.1f MB\n", qPrintable(path), QFile(path).size() / 1e6);
    struct Case {
        const char* name;
        int side;
        QSize size;
    };
    const Case cases[] = {
        {"whole", 0, {kWidth, kHeight}},
        {"fitted to a screen (demosaiced at half size)", 1920, {1920, 1440}},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        const QImage image = raw_decoder::decode(path, c.side);
        const qint64 ms = clock.elapsed();
        std::printf("[ figures  ] decode %s: %lld ms, %dx%d\n", c.name, static_cast<long long>(ms), image.width(),
                    image.height());
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.size(), c.size) << c.name;
        // The ramp across the sensor is in the picture: darker on the left than on the right.
        const int row = image.height() / 2;
        EXPECT_LT(qGray(image.pixel(image.width() / 10, row)), qGray(image.pixel(image.width() * 9 / 10, row)))
            << c.name;
    }
    // Cancelled, it ends at once and gives nothing.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(raw_decoder::decode(path, 0, [] { return true; }).isNull());
    EXPECT_LT(clock.elapsed(), 5000);
}

// A real Phase One file cut at its middle sends LibRaw reading on without end while it opens, before any size is
// known: the child gives up within its opening limit, long before a whole decode's.
TEST(RawDecoderTest, AFileThatLoopsWhileOpeningIsGivenUpSoon) {
    if (!raw_decoder::isAvailable()) {
        GTEST_SKIP() << "LibRaw (libraw_r) is not installed";
    }
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    QFile in(QDir(fixtures).filePath(QStringLiteral("raw/PhaseOne.iiq")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.iiq"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(whole.left(whole.size() / 2));
    }
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(raw_decoder::decode(path, 1920).isNull());
    EXPECT_LT(clock.elapsed(), raw_decoder::kTimeLimitMs / 2);
}

}   // namespace
