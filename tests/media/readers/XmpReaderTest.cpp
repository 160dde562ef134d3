#include "media/readers/MySingleFolderDataReader.h"

#include "tests/media/RiffBuilder.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Bytes;
using platform::PositionedReader;
using Reader = MySingleFolderDataReader;
using still_testing::JpegBuilder;
using still_testing::PngBuilder;
using still_testing::TiffBuilder;

Bytes bytes(std::string_view s) { return Bytes(s.data(), static_cast<qsizetype>(s.size())); }

const char* const kNamespaces = R"( xmlns:exif="http://ns.adobe.com/exif/1.0/")"
                                R"( xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:xap="http://ns.adobe.com/xap/1.0/")"
                                R"( xmlns:tiff="http://ns.adobe.com/tiff/1.0/")"
                                R"( xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/")"
                                R"( xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/")"
                                R"( xmlns:dc="http://purl.org/dc/elements/1.1/")";

// The text before a packet's attributes: the packet header, the meta and RDF elements and the opening of
// one rdf:Description with the usual namespaces.
Bytes packetHead() {
    return bytes(
               "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
               " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
               "  <rdf:Description rdf:about=\"\"") +
           kNamespaces;
}

// A whole packet: `attributes` go into the rdf:Description start tag, `elements` inside it.
Bytes packet(std::string_view attributes, std::string_view elements = {}) {
    return packetHead() + " " + bytes(attributes) + ">\n" + bytes(elements) +
           "\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

std::optional<QVariantMap> datesOf(const Bytes& file, FileFormat format = FileFormat::kUnsupported, uint32_t start = 0,
                                   Reader::XmpStart how = Reader::XmpStart::FromContainer) {
    return Reader::savereadXMPDates(PositionedReader::fromMemory(file), format, start, how);
}

std::optional<QVariantMap> locationOf(const Bytes& file) {
    return Reader::metadataFromXMP(PositionedReader::fromMemory(file));
}

// The record under `key` holds `value` as found, at an offset where the file holds exactly that value
// (right after the quote or angle bracket that opens it), with the given type and subtype.
void expectDateRecord(const QVariantMap& records, const char* key, const Bytes& file, std::string_view value,
                      qint64 type, qint64 subtype = 0) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(records.contains(QLatin1String(key)));
    const QVariantMap record = records.value(QLatin1String(key)).toMap();
    EXPECT_EQ(record.value("data").toByteArray(), bytes(value));
    ASSERT_EQ(record.value("offset").metaType(), QMetaType::fromType<quint32>());
    const quint32 offset = record.value("offset").value<quint32>();
    ASSERT_GT(offset, 0U);
    EXPECT_EQ(file.mid(offset, static_cast<qsizetype>(value.size())), bytes(value));
    EXPECT_TRUE(file[offset - 1] == '"' || file[offset - 1] == '>');
    EXPECT_EQ(record.value("type").toLongLong(), type);
    EXPECT_EQ(record.contains("subtype"), subtype != 0);
    EXPECT_EQ(record.value("subtype").toLongLong(), subtype);
}

// The location value under `key` and its offset (the byte after the tag name, the = or >).
void expectLocationValue(const QVariantMap& result, const char* key, const Bytes& file, std::string_view value) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(result.contains(QLatin1String(key)));
    EXPECT_EQ(result.value(QLatin1String(key)).toString(), QString::fromLatin1(value.data(), qsizetype(value.size())));
    const QVariant offsetValue = result.value(QLatin1String(key) + QLatin1String("Offset"));
    ASSERT_EQ(offsetValue.metaType(), QMetaType::fromType<quint32>());
    const quint32 offset = offsetValue.value<quint32>();
    const qsizetype valueAt = file[offset] == '=' ? offset + 2 : offset + 1;
    EXPECT_TRUE(file[offset] == '=' || file[offset] == '>');
    EXPECT_EQ(file.mid(valueAt, static_cast<qsizetype>(value.size())), bytes(value));
}

QString writeFile(const QTemporaryDir& dir, const char* name, const Bytes& content) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
    return path;
}

}   // namespace

TEST(XmpReader, DateFormsAreTypedOrLeftOut) {
    struct Case {
        const char* name;
        const char* value;
        qint64 type;   // 0: left out
        qint64 subtype;
    };
    const Case cases[] = {
        {"ColonOffset", "2021-07-04T10:30:00+02:00", 2, 0},
        {"CompactOffset", "2021-07-04T10:30:00+0200", 2, 1},
        {"NegativeOffset", "2021-07-04T10:30:00-07:00", 2, 0},
        {"Utc", "2021-07-04T10:30:00Z", 1, 0},
        {"UtcWithoutSeconds", "2021-07-04T10:30Z", 1, 2},
        {"OffsetWithoutSeconds", "2021-07-04T10:30+0200", 2, 3},
        {"LocalWithoutSeconds", "2021-07-04T10:30", 3, 2},
        {"Local", "2021-07-04T10:30:00", 3, 0},
        {"LocalFraction", "2021-07-04T10:30:00.123", 3, 0},
        {"FractionAndOffset", "2021-07-04T10:30:00.123+02:00", 2, 0},
        {"FractionUtc", "2021-07-04T10:30:00.12Z", 1, 0},
        {"SpaceInsteadOfT", "2021-07-04 10:30:00", 0, 0},
        {"ExifFormInXmp", "2021:07:04 10:30:00", 0, 0},
        {"DateOnly", "2021-07-04", 0, 0},
        {"HourOnlyOffset", "2021-07-04T10:30:00+02", 0, 0},
        {"OffsetWithoutColonInTheMiddle", "2021-07-04T10:30:00+02:0", 0, 0},
        // One seconds digit: the save writes 19 characters and would overwrite the Z.
        {"OneSecondsDigitUtc", "2021-07-04T10:30:0Z", 0, 0},
        {"OneMinutesDigitUtc", "2021-07-04T10:3Z", 0, 0},
        {"LongerThanTheWindow", "2021-07-04T10:30:00.1234567+02:00", 0, 0},
        {"Empty", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file =
            packet(std::string("exif:DateTimeOriginal=\"") + c.value + "\" tiff:DateTime=\"2020-01-02T03:04:05\"");
        const auto records = datesOf(file);
        ASSERT_TRUE(records);   // the TIFF date is always there
        if (c.type == 0) {
            EXPECT_FALSE(records->contains("ExifDateTimeOriginal"));
        } else {
            expectDateRecord(*records, "ExifDateTimeOriginal", file, c.value, c.type, c.subtype);
        }
    }
}

TEST(XmpReader, AttributeAndElementValuesBothRecordTheirFirstByte) {
    // Attributes (one with the old prefix xap:) and elements mixed; every name of the date table once.
    const Bytes file = packet(R"(exif:DateTimeOriginal="2021-07-04T10:30:00+02:00")"
                              R"( xap:CreateDate="2021-07-04T10:31:00" tiff:DateTime="2021-07-04T10:32:00Z")"
                              R"( photoshop:DateCreated="2021-07-04T10:33")",
                              "   <exif:DateTimeDigitized>2021-07-04T10:34:00+0200</exif:DateTimeDigitized>\n"
                              "   <xmp:ModifyDate>2021-07-04T10:35:00.5</xmp:ModifyDate>\n"
                              "   <xmp:MetadataDate>2021-07-04T10:36:00-05:00</xmp:MetadataDate>\n"
                              "   <exif:GPSTimeStamp>2021-07-04T08:37:00Z</exif:GPSTimeStamp>");
    const auto records = datesOf(file);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 8);
    expectDateRecord(*records, "ExifDateTimeOriginal", file, "2021-07-04T10:30:00+02:00", 2);
    expectDateRecord(*records, "XmpCreateDate", file, "2021-07-04T10:31:00", 3);
    expectDateRecord(*records, "TiffDateTime", file, "2021-07-04T10:32:00Z", 1);
    expectDateRecord(*records, "PhotoshopDateCreated", file, "2021-07-04T10:33", 3, 2);
    expectDateRecord(*records, "ExifDateTimeDigitized", file, "2021-07-04T10:34:00+0200", 2, 1);
    expectDateRecord(*records, "XmpModifyDate", file, "2021-07-04T10:35:00.5", 3);
    expectDateRecord(*records, "XmpMetadataDate", file, "2021-07-04T10:36:00-05:00", 2);
    expectDateRecord(*records, "GPSTimeStamp", file, "2021-07-04T08:37:00Z", 1);
}

TEST(XmpReader, NamesAfterThePacketEndAreNotReported) {
    const std::string inside =
        R"(<?xpacket begin=""?><x:xmpmeta><exif:DateTimeOriginal>2021-07-04T10:30:00</exif:DateTimeOriginal>)";
    const std::string late = "<tiff:DateTime>2021-07-04T10:30:00Z</tiff:DateTime>";
    const std::string latePosition = R"(<exif:GPSLatitude>52,31.0N</exif:GPSLatitude>)";
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"AfterMetaEnd", inside + "</x:xmpmeta>" + late + latePosition},
        {"AfterPacketEnd", inside + "<?xpacket end=\"w\"?>" + late},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = datesOf(bytes(c.file), FileFormat::kRaw, 0, Reader::XmpStart::KnownPacket);
        ASSERT_TRUE(records);
        EXPECT_TRUE(records->contains("ExifDateTimeOriginal"));
        EXPECT_FALSE(records->contains("TiffDateTime"));
    }
    EXPECT_FALSE(locationOf(bytes(cases[0].file)));
}

TEST(XmpReader, PacketStartIsFoundInEveryContainer) {
    const Bytes xmp = packet(R"(exif:DateTimeOriginal="2021-07-04T10:30:00+02:00")");
    const Bytes tiffWithXmp = [&] {
        TiffBuilder t(platform::ByteOrder::Big);
        t.ascii(0, 0x0110, bytes("Model\0")).entry(0, 0x02BC, still_testing::kUndefined, uint32_t(xmp.size()), xmp);
        return t.build();
    }();
    struct Case {
        const char* name;
        Bytes file;
        FileFormat format;
        uint32_t start;
        bool found;
        Reader::XmpStart how = Reader::XmpStart::FromContainer;
    };
    std::vector<Case> cases;
    const Bytes declared = "<?xml version=\"1.0\"?>\n" + xmp.mid(xmp.indexOf("<x:xmpmeta"));
    cases.push_back({"SidecarWithDeclaration", declared, FileFormat::kUnsupported, 0, true});
    const Bytes withoutMeta = bytes(R"(<rdf:RDF exif:DateTimeOriginal="2021-07-04T10:30:00"/>)");
    cases.push_back({"SidecarWithoutMeta", withoutMeta, FileFormat::kUnsupported, 0, false});
    {
        const Bytes tiff = TiffBuilder().ascii(0, 0x0110, bytes("Model\0")).build();
        const Bytes frame(9, '\0');
        const Bytes jpegXmpAfterExif = JpegBuilder().exif(tiff).xmp(xmp).segment(0xC0, frame).build();
        cases.push_back({"JpegXmpAfterExif", jpegXmpAfterExif, FileFormat::kJpeg, 0, true});
        cases.push_back(
            {"JpegXmpAfterFrame", JpegBuilder().segment(0xC2, frame).xmp(xmp).build(), FileFormat::kJpeg, 0, false});
        const Bytes otherApp1 = JpegBuilder().segment(0xE1, bytes("http://example/") + xmp).build();
        cases.push_back({"JpegNotXmpAtSegmentStart", otherApp1, FileFormat::kJpeg, 0, false});
        const Bytes jpeg = JpegBuilder().xmp(xmp).build();
        cases.push_back({"JpegGivenStart", jpeg, FileFormat::kJpeg, uint32_t(jpeg.indexOf("<?xpacket")), true});
    }
    cases.push_back({"PngITXt", PngBuilder().ihdr().idat().xmp(xmp).iend().build(), FileFormat::kPng, 0, true});
    {
        RiffBuilder webp("WEBP");
        webp.chunk("VP8X", Bytes(10, '\0'));
        const auto xmpChunk = uint32_t(webp.nextOffset());
        webp.chunk("XMP ", xmp);
        cases.push_back({"WebPChunk", webp.build(), FileFormat::kWebP, xmpChunk, true});
        cases.push_back({"WebPWrongChunk", webp.build(), FileFormat::kWebP, 12, false});
    }
    const Bytes tiff = TiffBuilder().entry(0, 0x02BC, still_testing::kByte, uint32_t(xmp.size()), xmp).build();
    cases.push_back({"TiffTag700", tiff, FileFormat::kTiff, 0, true});
    // The value offset counts from the TIFF header, which need not be at the start of the file.
    cases.push_back({"TiffHeaderInside", Bytes(20, 'x') + tiffWithXmp, FileFormat::kRaw, 20, true});
    cases.push_back({"TiffWithoutTag700", TiffBuilder().ascii(0, 0x0110, bytes("Model\0")).build() + xmp,
                     FileFormat::kTiff, 0, false});
    cases.push_back({"NoTiffHeader", tiffWithXmp, FileFormat::kRaw, Reader::kNotFound, false});
    cases.push_back({"KnownStart", Bytes(7, 'x') + xmp, FileFormat::kRaw, 7, true, Reader::XmpStart::KnownPacket});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = datesOf(c.file, c.format, c.start, c.how);
        ASSERT_EQ(records.has_value(), c.found);
        if (c.found) {
            expectDateRecord(*records, "ExifDateTimeOriginal", c.file, "2021-07-04T10:30:00+02:00", 2);
        }
    }
}

TEST(XmpReader, LocationValuesAreCheckedBeforeTheyAreReported) {
    using Values = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* name;
        Bytes file;
        std::optional<Values> expected;   // none: no result at all
    };
    const Case cases[] = {
        {"DegreesAndMinutes", packet(R"(exif:GPSLatitude="52,31.0N" exif:GPSLongitude="13,24,30.5E")"),
         Values{{"gpsLat", "52,31.0N"}, {"gpsLon", "13,24,30.5E"}}},
        {"DecimalWithReferences",
         packet("",
                "<exif:GPSLatitudeRef>N</exif:GPSLatitudeRef><exif:GPSLatitude>52.5163</exif:GPSLatitude>"
                "<exif:GPSLongitude>13.3777</exif:GPSLongitude><exif:GPSLongitudeRef>E</exif:GPSLongitudeRef>"),
         Values{{"gpsLatRef", "N"}, {"gpsLat", "52.5163"}, {"gpsLonRef", "E"}, {"gpsLon", "13.3777"}}},
        {"DecimalWithoutReference", packet(R"(exif:GPSLatitude="52.5163" exif:GPSLongitude="13,24.5E")"),
         Values{{"gpsLon", "13,24.5E"}}},
        {"ReferenceNotOneLetter", packet(R"(exif:GPSLatitudeRef="North" exif:GPSLatitude="52.5163")"), Values{}},
        {"DecimalWithLetter", packet(R"(exif:GPSLatitude="52.5163N")"), Values{}},
        {"PositioningErrorRational", packet(R"(exif:GPSLatitude="52,31N" exif:GPSHPositioningError="165/1")"),
         Values{{"gpsLat", "52,31N"}, {"gpsPosError", "165/1"}}},
        {"PositioningErrorDecimal", packet(R"(exif:GPSLatitude="52,31N" exif:GPSHPositioningError="16.5")"),
         Values{{"gpsLat", "52,31N"}}},
        {"OnlyPositioningError", packet(R"(exif:GPSHPositioningError="5/1")"), std::nullopt},
        {"NoLocation", packet(R"(exif:DateTimeOriginal="2021-07-04T10:30:00")"), std::nullopt},
        {"NoMetaElement", bytes(R"(<rdf:RDF exif:GPSLatitude="52,31.0N"/>)"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = locationOf(c.file);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (!result) {
            continue;
        }
        EXPECT_EQ(result->size(), 2 * static_cast<qsizetype>(c.expected->size()));
        for (const auto& [key, value] : *c.expected) {
            expectLocationValue(*result, key, c.file, value);
        }
    }
}

TEST(XmpReader, SidecarExtensionsComeLowerCasedFromBothNames) {
    const Bytes file = packet(R"(photoshop:SidecarForExtension="JPG" crs:RawFileName="IMG_1234.CR3")");
    const auto result = locationOf(file);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value("extensions").toStringList(), (QStringList{"jpg", "cr3"}));
    EXPECT_EQ(result->size(), 1);
}

TEST(XmpReader, LargeSidecarsAreScannedAcrossChunksAndParsed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A 70 KB description: such a sidecar would overflow a 16-bit JPEG segment length.
    const Bytes description = "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + Bytes(70000, 'a') +
                              "</rdf:li></rdf:Alt></dc:description><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">"
                              "Late title</rdf:li></rdf:Alt></dc:title>";
    const Bytes head = packetHead() + " ";
    const auto fileWithAttributeAt = [&](qsizetype at, const char* attribute, const Bytes& elements = {}) {
        return head + Bytes(at - head.size(), ' ') + attribute + ">\n" + elements +
               "</rdf:Description></rdf:RDF></x:xmpmeta>";
    };
    // Both scans begin at the meta element; names that begin just before, across and just after the end of
    // the first chunk they read must still be found.
    const qsizetype chunkEnd = head.indexOf("<x:xmpmeta") + static_cast<qsizetype>(Reader::kChunkLength);
    for (qsizetype shift = -40; shift <= 3; ++shift) {
        SCOPED_TRACE(shift);
        const Bytes dated = fileWithAttributeAt(chunkEnd + shift, R"(exif:DateTimeOriginal="2021-07-04T10:30:00Z")");
        const auto records = datesOf(dated);
        ASSERT_TRUE(records);
        expectDateRecord(*records, "ExifDateTimeOriginal", dated, "2021-07-04T10:30:00Z", 1);

        const Bytes located = fileWithAttributeAt(chunkEnd + shift, R"(exif:GPSLatitude="52,31.0N")");
        const auto location = locationOf(located);
        ASSERT_TRUE(location);
        expectLocationValue(*location, "gpsLat", located, "52,31.0N");
    }
    // Read from a file, a scan sees the rest of the reader's head before it reads on: names that begin just before,
    // across and just after the head's end are found too.
    const auto headEnd = static_cast<qsizetype>(PositionedReader::kHeadLength);
    for (qsizetype shift = -40; shift <= 3; ++shift) {
        SCOPED_TRACE(shift);
        const Bytes dated = fileWithAttributeAt(headEnd + shift, R"(exif:DateTimeOriginal="2021-07-04T10:30:00Z")");
        const auto datedFile = PositionedReader::open(writeFile(dir, "dated.xmp", dated));
        ASSERT_TRUE(datedFile);
        const auto records = Reader::savereadXMPDates(*datedFile, FileFormat::kUnsupported, 0);
        ASSERT_TRUE(records);
        expectDateRecord(*records, "ExifDateTimeOriginal", dated, "2021-07-04T10:30:00Z", 1);

        const Bytes located = fileWithAttributeAt(headEnd + shift, R"(exif:GPSLatitude="52,31.0N")");
        const auto locatedFile = PositionedReader::open(writeFile(dir, "located.xmp", located));
        ASSERT_TRUE(locatedFile);
        const auto location = Reader::metadataFromXMP(*locatedFile);
        ASSERT_TRUE(location);
        expectLocationValue(*location, "gpsLat", located, "52,31.0N");
    }
    const Bytes sidecar = fileWithAttributeAt(80000, R"(exif:DateTimeOriginal="2021-07-04T10:30:00Z")", description);
    const auto properties = Reader::parsedSidecarDataAtPath(writeFile(dir, "large.xmp", sidecar));
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value("iptcDict").toMap().value("ObjectName").toString(), "Late title");
    EXPECT_EQ(properties->value("tiffDict").toMap().value("ImageDescription").toString().size(), 70000);
    EXPECT_EQ(properties->value("exifDict").toMap().value("DateTimeOriginal").toString(), "2021:07:04 10:30:00");
}

TEST(XmpReader, SidecarPropertiesResolveNamespacesAndValueForms) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Unusual prefixes for the usual namespaces, attribute and element forms, arrays, a struct whose
    // fields must not pass for properties, and a second top-level description.
    const Bytes sidecar = R"(<?xml version="1.0" encoding="UTF-8"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><r:RDF xmlns:r="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
 <r:Description r:about="" xmlns:e="http://ns.adobe.com/exif/1.0/" xmlns:t="http://ns.adobe.com/tiff/1.0/"
   xmlns:d="http://purl.org/dc/elements/1.1/" xmlns:a="http://ns.adobe.com/exif/1.0/aux/"
   e:DateTimeOriginal="2021-07-04T10:30:00+02:00" e:FNumber="28/10" t:Make="Canon" t:Orientation="6"
   e:GPSLatitude="52,31.5N" e:GPSLongitude="13,22.5W" a:LensInfo="15/1 85/1 0/0 0/0">
  <t:Model>EOS R6</t:Model>
  <e:UserComment><r:Alt>
   <r:li xml:lang="de">Kommentar</r:li><r:li xml:lang="x-default">Comment</r:li>
  </r:Alt></e:UserComment>
  <d:title><r:Alt><r:li xml:lang="x-default">Title &amp; more</r:li></r:Alt></d:title>
  <d:subject><r:Bag><r:li>one</r:li><r:li><![CDATA[two<3]]></r:li></r:Bag></d:subject>
  <e:ISOSpeedRatings><r:Seq><r:li>100</r:li><r:li>200</r:li></r:Seq></e:ISOSpeedRatings>
  <e:Flash e:Fired="True" e:Mode="2"/>
  <e:GPSTimeStamp>2021-07-04T10:30:05.5+02:00</e:GPSTimeStamp>
 </r:Description>
 <r:Description r:about="" xmlns:ps="http://ns.adobe.com/photoshop/1.0/"><ps:City>Berlin</ps:City></r:Description>
</r:RDF></x:xmpmeta>)";
    const auto properties = Reader::parsedSidecarDataAtPath(writeFile(dir, "unusual.xmp", sidecar));
    ASSERT_TRUE(properties);
    const QVariantMap exif = properties->value("exifDict").toMap();
    const QVariantMap tiff = properties->value("tiffDict").toMap();
    const QVariantMap iptc = properties->value("iptcDict").toMap();
    const QVariantMap gps = properties->value("gpsDict").toMap();
    const QVariantMap aux = properties->value("exifAuxDict").toMap();
    EXPECT_EQ(exif.value("DateTimeOriginal").toString(), "2021:07:04 10:30:00");
    EXPECT_DOUBLE_EQ(exif.value("FNumber").toDouble(), 2.8);
    EXPECT_EQ(exif.value("UserComment").toString(), "Comment");
    EXPECT_EQ(exif.value("ISOSpeedRatings").toList(), (QVariantList{qint64(100), qint64(200)}));
    EXPECT_FALSE(exif.contains("Fired"));
    EXPECT_FALSE(exif.contains("Flash"));
    EXPECT_EQ(tiff.value("Make").toString(), "Canon");
    EXPECT_EQ(tiff.value("Model").toString(), "EOS R6");
    EXPECT_EQ(tiff.value("Orientation").toLongLong(), 6);
    EXPECT_EQ(iptc.value("ObjectName").toString(), "Title & more");
    EXPECT_EQ(iptc.value("Keywords").toStringList(), (QStringList{"one", "two<3"}));
    EXPECT_EQ(iptc.value("City").toString(), "Berlin");
    EXPECT_DOUBLE_EQ(gps.value("Latitude").toDouble(), 52.525);
    EXPECT_EQ(gps.value("LatitudeRef").toString(), "N");
    EXPECT_DOUBLE_EQ(gps.value("Longitude").toDouble(), 13.375);
    EXPECT_EQ(gps.value("LongitudeRef").toString(), "W");
    EXPECT_EQ(gps.value("DateStamp").toString(), "2021:07:04");
    EXPECT_EQ(gps.value("TimeStamp").toString(), "08:30:05.5");
    EXPECT_EQ(aux.value("LensInfo").toList(), (QVariantList{15.0, 85.0, 0.0, 0.0}));   // 0/0: unknown
}

TEST(XmpReader, SidecarsThatAreNotPlainXmpGiveNoProperties) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        Bytes content;
    };
    const Case cases[] = {
        {"NotWellFormed", packet(R"(tiff:Make="Canon")").replace("</rdf:RDF>", "</rdf:RDX>")},
        {"EntityExpansion",
         R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)" +
             packet(R"(tiff:Make="&b;")").mid(packet("").indexOf("<x:xmpmeta"))},
        {"NoMappedProperty", packet(R"(crs:Exposure2012="+0.12")")},
        {"Empty", Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Reader::parsedSidecarDataAtPath(writeFile(dir, "bad.xmp", c.content)));
    }
    EXPECT_FALSE(Reader::parsedSidecarDataAtPath(dir.filePath("missing.xmp")));
}

TEST(XmpReader, PngTextChunksAreReadToTheEndOfTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No IEND; a later keyword replaces an earlier one; an empty value is skipped; text that is not UTF-8
    // is Latin-1 as the format says; a last chunk claims more bytes than the file has.
    const Bytes png = PngBuilder()
                          .ihdr()
                          .chunk("tEXt", bytes(std::string_view("Comment\0first", 13)))
                          .chunk("tEXt", bytes(std::string_view("Title\0Gr\xC3\xBC\xC3\x9F"
                                                                "e",
                                                                13)))
                          .idat()
                          .chunk("tEXt", bytes(std::string_view("Comment\0second", 14)))
                          .chunk("tEXt", bytes(std::string_view("Empty\0", 6)))
                          .chunk("tEXt", bytes(std::string_view("Author\0J\xFCrgen", 13)))
                          .rawChunk(0xFFFFFFF0, "tEXt", bytes("Huge\0"), 0)
                          .build();
    const auto texts = Reader::tEXtDataFromPNGAtPath(writeFile(dir, "text.png", png));
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (QVariantMap{{"Comment", "second"},
                                   {"Title", QString::fromUtf8("Grüße")},
                                   {"Author", QString::fromUtf8("Jürgen")}}));
    EXPECT_FALSE(Reader::tEXtDataFromPNGAtPath(writeFile(dir, "plain.png", PngBuilder().ihdr().iend().build())));
}

TEST(XmpReader, OpeningFailureIsReportedOnlyForTheDateReader) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool cannotOpen = false;
    EXPECT_FALSE(Reader::savereadXMPDatesAtPath(dir.filePath("missing.xmp"), FileFormat::kUnsupported, 0, &cannotOpen));
    EXPECT_TRUE(cannotOpen);
    const QString path = writeFile(dir, "a.xmp", packet(R"(exif:DateTimeOriginal="2021-07-04T10:30:00")"));
    EXPECT_TRUE(Reader::savereadXMPDatesAtPath(path, FileFormat::kUnsupported, 0, &cannotOpen));
    EXPECT_FALSE(cannotOpen);
    EXPECT_FALSE(Reader::savereadXMPDatesAtPath(writeFile(dir, "b.xmp", "<x:xmpmeta/>"), FileFormat::kUnsupported, 0,
                                                &cannotOpen));
    EXPECT_FALSE(cannotOpen);
}
