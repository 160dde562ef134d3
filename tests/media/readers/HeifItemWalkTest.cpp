#include "media/readers/MySingleFolderDataReader.h"

#include "tests/media/BoxBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using box_testing::Box;
using box_testing::fileOf;
using platform::PositionedReader;
using Reader = MySingleFolderDataReader;

// The media data starts here: the boxes before it are padded to 4096 bytes.
constexpr uint64_t kMediaData = 4096 + 8;
// Offsets of the items inside the media data.
constexpr uint64_t kExifItem = 0;
constexpr uint64_t kXmpItem = 64;

const QByteArray kTiffHeader("MM\0*\0\0\0\x08", 8);
const QByteArray kPacket = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta/>";

// An Exif item: the distance to the TIFF header, "Exif" and two zero bytes, then the header.
QByteArray exifItem(uint32_t distance = 6) {
    QByteArray item = Box("skip").u32(distance).bytes().mid(8);
    if (distance == 6) {
        item += QByteArray("Exif\0\0", 6);
    }
    return item + kTiffHeader + QByteArray(32, '\0');
}

QByteArray mediaData(uint32_t exifDistance = 6) {
    QByteArray data = exifItem(exifDistance);
    data.resize(kXmpItem, '\0');
    return data + kPacket + QByteArray(64, '\x55');
}

// infe of version 0 to 3: versions 0 and 1 have no item type (they describe MIME items).
Box infe(uint8_t version, uint32_t id, const char* type, const QByteArray& name = {},
         const QByteArray& contentType = {}) {
    Box entry("infe");
    entry.fullBox(version).number(id, version == 3 ? 4 : 2).u16(0);
    if (version >= 2) {
        entry.text(QByteArray(type, 4)).text(name).u8(0);
        if (QByteArray(type, 4) == "mime") {
            entry.text(contentType).u8(0);
        }
    } else {
        entry.text(name).u8(0).text(contentType).u8(0).u8(0);
    }
    return entry;
}

Box iinf(uint8_t version, const std::vector<Box>& entries) {
    Box box("iinf");
    box.fullBox(version).number(entries.size(), version == 0 ? 2 : 4);
    for (const Box& entry : entries) {
        box.add(entry);
    }
    return box;
}

struct IlocLayout {
    uint8_t version = 0;
    int offsetSize = 4;
    int lengthSize = 4;
    int baseOffsetSize = 0;
    int indexSize = 0;
};

struct Located {
    uint32_t id = 0;
    uint64_t base = 0;
    std::vector<std::pair<uint64_t, uint64_t>> extents;   // offset, length
    uint16_t method = 0;
};

Box iloc(const IlocLayout& layout, const std::vector<Located>& items) {
    Box box("iloc");
    box.fullBox(layout.version).u8(static_cast<uint8_t>(layout.offsetSize << 4 | layout.lengthSize));
    box.u8(static_cast<uint8_t>(layout.baseOffsetSize << 4 | (layout.version == 0 ? 0 : layout.indexSize)));
    const int idWidth = layout.version < 2 ? 2 : 4;
    box.number(items.size(), idWidth);
    for (const Located& item : items) {
        box.number(item.id, idWidth);
        if (layout.version > 0) {
            box.u16(item.method);
        }
        box.u16(0).number(item.base, layout.baseOffsetSize).u16(static_cast<uint16_t>(item.extents.size()));
        for (const auto& [offset, length] : item.extents) {
            if (layout.version > 0) {
                box.number(0, layout.indexSize);
            }
            box.number(offset, layout.offsetSize).number(length, layout.lengthSize);
        }
    }
    return box;
}

Box meta(const std::vector<Box>& children) {
    Box box("meta");
    box.fullBox(0).add(Box("hdlr").fullBox(0).u32(0).text("pict").zeros(13)).add(Box("pitm").fullBox(0).u16(1));
    for (const Box& child : children) {
        box.add(child);
    }
    return box;
}

// ftyp, meta padded to kMediaData, then the media data.
QByteArray heifFile(const Box& metaBox, const QByteArray& data = mediaData()) {
    QByteArray file = fileOf({Box("ftyp").text("heic").u32(0).text("mif1heic"), metaBox});
    EXPECT_LE(file.size() + 8, 4096);
    file += Box("free").zeros(4096 - static_cast<int>(file.size()) - 8).bytes();
    return file + Box("mdat").text(data).bytes();
}

std::optional<QVariantMap> readHeif(const QByteArray& file) {
    return Reader::preparedBMFFOffsets(PositionedReader::fromMemory(file));
}

// The two items at their places, with every id width, field size and entry form the boxes allow.
TEST(HeifItemWalk, FindsExifAndXmpItemsInEveryBoxVersion) {
    const std::vector<Box> typicalEntries = {infe(2, 1, "hvc1"), infe(2, 2, "Exif"),
                                             infe(2, 3, "mime", {}, "application/rdf+xml")};
    const std::vector<Located> absolute = {{1, 0, {{kMediaData + 200, 10}}},
                                           {2, 0, {{kMediaData + kExifItem, 48}}},
                                           {3, 0, {{kMediaData + kXmpItem, 60}}}};
    const std::vector<Located> relative = {
        {1, kMediaData, {{200, 10}}}, {2, kMediaData, {{kExifItem, 48}}}, {3, kMediaData, {{kXmpItem, 60}}}};
    struct HeifCase {
        const char* name;
        Box metaBox;
    };
    const std::vector<HeifCase> cases = {
        {"IlocVersion0", meta({iinf(0, typicalEntries), iloc({0, 4, 4, 0, 0}, absolute)})},
        {"IlocVersion0BaseOffsets", meta({iinf(0, typicalEntries), iloc({0, 4, 4, 4, 0}, relative)})},
        {"IlocVersion1EightByteFields", meta({iinf(0, typicalEntries), iloc({1, 8, 8, 8, 0}, relative)})},
        {"IlocVersion1NoOffsetField",
         meta({iinf(0, typicalEntries), iloc({1, 0, 4, 8, 0}, {{2, kMediaData + kExifItem, {{0, 48}}},
                                                               {3, kMediaData + kXmpItem, {{0, 60}}}})})},
        {"IlocVersion2IndexedExtents32BitIds",
         meta({iinf(1, {infe(3, 70000, "Exif"), infe(3, 70001, "mime", "XMP", "application/rdf+xml")}),
               iloc({2, 8, 4, 4, 4}, {{70001, kMediaData, {{kXmpItem, 60}, {500, 4}}},
                                      {70000, kMediaData, {{kExifItem, 48}, {400, 4}, {600, 4}}}})})},
        {"NamedItems", meta({iinf(0, {infe(2, 1, "av01", "Color"), infe(2, 2, "Exif", "Exif"),
                                      infe(2, 3, "mime", "XMP", "application/rdf+xml")}),
                             iloc({0, 4, 4, 0, 0}, absolute)})},
        {"MimeItemOfVersion1", meta({iinf(0, {infe(2, 2, "Exif"), infe(1, 3, "", "", "application/rdf+xml")}),
                                     iloc({0, 4, 4, 0, 0}, absolute)})},
    };
    for (const HeifCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = heifFile(c.metaBox);
        const auto result = readHeif(file);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->value("exif"), QVariant::fromValue<quint32>(kMediaData + kExifItem + 10));
        EXPECT_EQ(result->value("xmp"), QVariant::fromValue<quint32>(kMediaData + kXmpItem));
        EXPECT_EQ(file.mid(result->value("exif").toLongLong(), 8), kTiffHeader);
        EXPECT_EQ(file.mid(result->value("xmp").toLongLong(), kPacket.size()), kPacket);
    }
}

TEST(HeifItemWalk, ExifItemTellsWhereItsTiffHeaderIs) {
    // Without the "Exif" prefix the distance is 0 and the header follows the number directly.
    QByteArray data = exifItem(0);
    const QByteArray file =
        heifFile(meta({iinf(0, {infe(2, 7, "Exif")}), iloc({0, 4, 4, 0, 0}, {{7, 0, {{kMediaData, 40}}}})}), data);
    const auto result = readHeif(file);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value("exif").toULongLong(), kMediaData + 4);
    EXPECT_FALSE(result->contains("xmp"));
}

TEST(HeifItemWalk, FindsAnItemStoredInsideMeta) {
    // Construction method 1: the extent is an offset into the idat box of meta.
    const Box idat = Box("idat").zeros(20).text(kPacket);
    const QByteArray file = heifFile(meta({iinf(0, {infe(2, 3, "mime", {}, "application/rdf+xml")}),
                                           iloc({1, 4, 4, 0, 0}, {{3, 0, {{20, 60}}, 1}}), idat}),
                                     QByteArray(16, '\0'));
    const auto result = readHeif(file);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value("xmp").toLongLong(), file.indexOf("<?xpacket"));
}

TEST(HeifItemWalk, DamagedOrIncompleteStructuresGiveNothingOrLess) {
    const std::vector<Box> entries = {infe(2, 2, "Exif"), infe(2, 3, "mime", {}, "application/rdf+xml")};
    const std::vector<Located> located = {{2, 0, {{kMediaData + kExifItem, 48}}},
                                          {3, 0, {{kMediaData + kXmpItem, 60}}}};
    const Box goodIloc = iloc({0, 4, 4, 0, 0}, located);
    struct DamageCase {
        const char* name;
        QByteArray file;
        QStringList keys;   // empty: no result
    };
    const std::vector<DamageCase> cases = {
        {"NotFtypFirst", fileOf({Box("meta").zeros(8)}), {}},
        {"MediaDataBeforeMeta",
         fileOf({Box("ftyp").text("heic").u32(0), Box("mdat").zeros(8), meta({iinf(0, entries), goodIloc})}),
         {}},
        {"NoItems", heifFile(meta({iinf(0, {}), goodIloc})), {}},
        {"NoIloc", heifFile(meta({iinf(0, entries)})), {}},
        {"OtherMimeType", heifFile(meta({iinf(0, {infe(2, 3, "mime", {}, "image/jpeg")}), goodIloc})), {}},
        {"ItemsNotLocated", heifFile(meta({iinf(0, entries), iloc({0, 4, 4, 0, 0}, {{9, 0, {{kMediaData, 4}}}})})), {}},
        {"IlocBeyondMeta", heifFile(meta({iinf(0, entries), Box(goodIloc).withSizeField(5000)})), {}},
        {"IinfBeyondMeta", heifFile(meta({goodIloc, iinf(0, entries).withSizeField(5000)})), {}},
        // More items than the box holds: the walk stops at the box end with what it has read.
        {"IlocCountBeyondBox",
         heifFile(meta({iinf(0, entries), Box("iloc")
                                              .fullBox(0)
                                              .u8(0x44)
                                              .u8(0)
                                              .u16(60000)
                                              .u16(2)
                                              .u16(0)
                                              .u16(1)
                                              .u32(kMediaData + kExifItem)
                                              .u32(48)})),
         {"exif"}},
        {"UnknownIlocVersion", heifFile(meta({iinf(0, entries), iloc({3, 4, 4, 0, 0}, located)})), {}},
        {"FieldWiderThan8Bytes",
         heifFile(meta({iinf(0, entries),
                        Box("iloc").fullBox(1).u8(0xC4).u8(0).u16(1).u16(2).u16(0).u16(0).u16(1).zeros(12).u32(48)})),
         {}},
        {"ExifHeaderBeyondFile", heifFile(meta({iinf(0, entries), goodIloc}), mediaData(0x7FFFFFF0)), {"xmp"}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = readHeif(c.file);
        ASSERT_EQ(result.has_value(), !c.keys.isEmpty());
        if (result) {
            EXPECT_EQ(result->keys(), c.keys);
        }
    }
}

}   // namespace
