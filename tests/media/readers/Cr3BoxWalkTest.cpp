#include "media/readers/MySingleFolderDataReader.h"

#include "tests/media/BoxBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using box_testing::Box;
using box_testing::fileOf;
using platform::PositionedReader;
using Reader = MySingleFolderDataReader;

const QByteArray kCr3Uuid = QByteArray::fromHex("85c0b687820f11e08111f4ce462b6a48");
const QByteArray kXmpUuid = QByteArray::fromHex("be7acfcb97a942e89c71999491e3afac");
const QByteArray kIntelHeader("II*\0\x08\0\0\0", 8);
const QByteArray kMotorolaHeader("MM\0*\0\0\0\x08", 8);
const QByteArray kPacket = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>";

Box ftyp() { return Box("ftyp").text("crx ").u32(1).text("crx isom"); }

// moov with the Canon metadata container holding the given CMT boxes (type, TIFF header).
Box moov(const std::vector<std::pair<const char*, QByteArray>>& headers) {
    Box container("uuid");
    container.text(kCr3Uuid).add(Box("CNCV").text("CanonCR3_001/00.09.00/00.00.00")).add(Box("CCTP").zeros(12));
    for (const auto& [type, header] : headers) {
        container.add(Box(type).text(header).zeros(24));
    }
    return Box("moov").add(container).add(Box("trak").zeros(16));
}
Box xmpBox() { return Box("uuid").text(kXmpUuid).text(kPacket); }

std::optional<QVariantMap> readCr3(const QByteArray& file) {
    return Reader::preparedCF3Offsets(PositionedReader::fromMemory(file));
}

TEST(Cr3BoxWalk, FindsTiffHeadersAndXmpPacket) {
    const Box bigXmp = xmpBox().withLargeSize();
    struct Cr3Case {
        const char* name;
        QByteArray file;
        QStringList keys;   // besides "isHeaderIntel"
        bool isIntel;
    };
    const std::vector<Cr3Case> cases = {
        {"BothHeadersAndXmp",
         fileOf({ftyp(), moov({{"CMT1", kIntelHeader}, {"CMT2", kIntelHeader}}), xmpBox(), Box("mdat").zeros(8)}),
         {"CMT1Offset", "CMT2Offset", "xmpOffset"},
         true},
        // The first header found decides the byte order, also when it is CMT2.
        {"OnlyCmt2", fileOf({ftyp(), moov({{"CMT2", kMotorolaHeader}}), Box("mdat").zeros(8)}), {"CMT2Offset"}, false},
        {"Cmt1DecidesOrder",
         fileOf({ftyp(), moov({{"CMT1", kMotorolaHeader}, {"CMT2", kIntelHeader}})}),
         {"CMT1Offset", "CMT2Offset"},
         false},
        {"XmpOnly", fileOf({ftyp(), xmpBox()}), {"xmpOffset"}, true},
        {"XmpWith64BitSize",
         fileOf({ftyp(), moov({{"CMT1", kIntelHeader}}), bigXmp}),
         {"CMT1Offset", "xmpOffset"},
         true},
        {"MoovWithoutContainer", fileOf({ftyp(), Box("moov").add(Box("trak").zeros(16))}), {}, true},
        // A container that claims more than moov is not entered.
        {"ContainerBeyondMoov",
         fileOf({ftyp(),
                 Box("moov").add(Box("uuid").withSizeField(900).text(kCr3Uuid).add(Box("CMT1").text(kIntelHeader))),
                 xmpBox()}),
         {"xmpOffset"},
         true},
    };
    for (const Cr3Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = readCr3(c.file);
        ASSERT_TRUE(result);
        QStringList expected = c.keys + QStringList{"isHeaderIntel"};
        expected.sort();
        EXPECT_EQ(result->keys(), expected);
        EXPECT_EQ(result->value("isHeaderIntel"), QVariant(c.isIntel));
        for (const char* offsetKey : {"CMT1Offset", "CMT2Offset"}) {
            if (result->contains(offsetKey)) {
                EXPECT_EQ(result->value(offsetKey).metaType(), QMetaType::fromType<quint32>());
                const QByteArray header = c.file.mid(result->value(offsetKey).toLongLong(), 8);
                EXPECT_TRUE(header == kIntelHeader || header == kMotorolaHeader) << offsetKey;
                EXPECT_EQ(c.file.mid(result->value(offsetKey).toLongLong() - 4, 3), QByteArray("CMT"));
            }
        }
        if (result->contains("xmpOffset")) {
            EXPECT_EQ(result->value("xmpOffset").toLongLong(), c.file.indexOf("<?xpacket"));
        }
    }
}

TEST(Cr3BoxWalk, AnswersNothingWithoutFtypOrBeforeMediaData) {
    EXPECT_FALSE(readCr3(fileOf({moov({{"CMT1", kIntelHeader}})})));
    EXPECT_FALSE(readCr3(fileOf({ftyp(), Box("mdat").zeros(8), moov({{"CMT1", kIntelHeader}}), xmpBox()})));
    EXPECT_FALSE(readCr3(fileOf({ftyp().withSizeField(900), moov({{"CMT1", kIntelHeader}})})));
    EXPECT_FALSE(readCr3(QByteArray()));
}

}   // namespace
