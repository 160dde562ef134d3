#include "media/readers/XmpSidecarParser.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <QtCore/QSet>

#include <expat.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using platform::PositionedReader;

// The sidecar is fed to expat in chunks of this size, so memory stays bounded by what is kept.
constexpr uint64_t kParseChunkLength = 128 * 1024;
// Expat joins a namespace URI and a local name with this character; it cannot occur in XML text.
constexpr char kNamespaceSeparator = '\x01';

constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr std::string_view kXml = "http://www.w3.org/XML/1998/namespace";
constexpr const char* kExif = "http://ns.adobe.com/exif/1.0/";
constexpr const char* kExifEx = "http://cipa.jp/exif/1.0/";
constexpr const char* kAux = "http://ns.adobe.com/exif/1.0/aux/";
constexpr const char* kTiff = "http://ns.adobe.com/tiff/1.0/";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";
constexpr const char* kPhotoshop = "http://ns.adobe.com/photoshop/1.0/";
constexpr const char* kIptcCore = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";
constexpr const char* kXmp = "http://ns.adobe.com/xap/1.0/";

enum class Dict : uint8_t { Exif, ExifAux, Tiff, Iptc, Gps };
constexpr const char* kDictKeys[] = {"exifDict", "exifAuxDict", "tiffDict", "iptcDict", "gpsDict"};

// How a property's XMP value becomes the decoder's value.
enum class Form : uint8_t {
    Text,   // QString: a simple value, the x-default (else first) item of an Alt, the first of a Seq/Bag
    TextList,   // QStringList: the items of an array, or the one simple value
    Integer,   // qint64
    Real,   // double, from a rational "a/b" or a decimal text
    IntegerList,   // QVariantList of qint64
    RealList,   // QVariantList of double: array items, or one text of rationals separated by spaces
    Date,   // "yyyy:MM:dd HH:mm:ss" from an XMP date; other texts as they are
    GpsCoordinate,   // degrees (double, not negative) under the key, the hemisphere letter under key + "Ref"
    GpsDateTime,   // "DateStamp" "yyyy:MM:dd" and "TimeStamp" "HH:mm:ss[.fff]" in UTC
};

struct PropertyRule {
    const char* ns;
    const char* name;
    Dict dict;
    const char* key;
    Form form;
    bool fallback = false;   // fills the key only when no primary property of the sidecar sets it
};

const PropertyRule kPropertyRules[] = {
    // namespace  XMP name                   map            decoder key                  value form   fallback
    {kTiff, "Make", Dict::Tiff, "Make", Form::Text},
    {kTiff, "Model", Dict::Tiff, "Model", Form::Text},
    {kTiff, "Software", Dict::Tiff, "Software", Form::Text},
    {kXmp, "CreatorTool", Dict::Tiff, "Software", Form::Text, true},
    {kTiff, "DateTime", Dict::Tiff, "DateTime", Form::Date},
    {kXmp, "ModifyDate", Dict::Tiff, "DateTime", Form::Date, true},
    {kTiff, "ImageDescription", Dict::Tiff, "ImageDescription", Form::Text},
    {kDc, "description", Dict::Tiff, "ImageDescription", Form::Text, true},
    {kTiff, "Artist", Dict::Tiff, "Artist", Form::Text},
    {kDc, "creator", Dict::Tiff, "Artist", Form::Text, true},
    {kTiff, "Copyright", Dict::Tiff, "Copyright", Form::Text},
    {kDc, "rights", Dict::Tiff, "Copyright", Form::Text, true},
    {kTiff, "HostComputer", Dict::Tiff, "HostComputer", Form::Text},
    {kTiff, "Orientation", Dict::Tiff, "Orientation", Form::Integer},
    {kTiff, "XResolution", Dict::Tiff, "XResolution", Form::Real},
    {kTiff, "YResolution", Dict::Tiff, "YResolution", Form::Real},
    {kTiff, "ResolutionUnit", Dict::Tiff, "ResolutionUnit", Form::Integer},

    {kExif, "DateTimeOriginal", Dict::Exif, "DateTimeOriginal", Form::Date},
    {kPhotoshop, "DateCreated", Dict::Exif, "DateTimeOriginal", Form::Date, true},
    {kExif, "DateTimeDigitized", Dict::Exif, "DateTimeDigitized", Form::Date},
    {kXmp, "CreateDate", Dict::Exif, "DateTimeDigitized", Form::Date, true},
    {kExif, "SubSecTime", Dict::Exif, "SubsecTime", Form::Text},
    {kExif, "SubSecTimeOriginal", Dict::Exif, "SubsecTimeOriginal", Form::Text},
    {kExif, "SubSecTimeDigitized", Dict::Exif, "SubsecTimeDigitized", Form::Text},
    {kExif, "UserComment", Dict::Exif, "UserComment", Form::Text},
    {kExif, "ImageUniqueID", Dict::Exif, "ImageUniqueID", Form::Text},
    {kExif, "ExposureTime", Dict::Exif, "ExposureTime", Form::Real},
    {kExif, "FNumber", Dict::Exif, "FNumber", Form::Real},
    {kExif, "ExposureProgram", Dict::Exif, "ExposureProgram", Form::Integer},
    {kExif, "ISOSpeedRatings", Dict::Exif, "ISOSpeedRatings", Form::IntegerList},
    {kExifEx, "PhotographicSensitivity", Dict::Exif, "ISOSpeedRatings", Form::IntegerList, true},
    {kExif, "ShutterSpeedValue", Dict::Exif, "ShutterSpeedValue", Form::Real},
    {kExif, "ApertureValue", Dict::Exif, "ApertureValue", Form::Real},
    {kExif, "BrightnessValue", Dict::Exif, "BrightnessValue", Form::Real},
    {kExif, "ExposureBiasValue", Dict::Exif, "ExposureBiasValue", Form::Real},
    {kExif, "MaxApertureValue", Dict::Exif, "MaxApertureValue", Form::Real},
    {kExif, "SubjectDistance", Dict::Exif, "SubjectDistance", Form::Real},
    {kExif, "MeteringMode", Dict::Exif, "MeteringMode", Form::Integer},
    {kExif, "LightSource", Dict::Exif, "LightSource", Form::Integer},
    {kExif, "FocalLength", Dict::Exif, "FocalLength", Form::Real},
    {kExif, "FocalLengthIn35mmFilm", Dict::Exif, "FocalLenIn35mmFilm", Form::Integer},
    {kExif, "ColorSpace", Dict::Exif, "ColorSpace", Form::Integer},
    {kExif, "PixelXDimension", Dict::Exif, "PixelXDimension", Form::Integer},
    {kExif, "PixelYDimension", Dict::Exif, "PixelYDimension", Form::Integer},
    {kExif, "SensingMethod", Dict::Exif, "SensingMethod", Form::Integer},
    {kExif, "CustomRendered", Dict::Exif, "CustomRendered", Form::Integer},
    {kExif, "ExposureMode", Dict::Exif, "ExposureMode", Form::Integer},
    {kExif, "WhiteBalance", Dict::Exif, "WhiteBalance", Form::Integer},
    {kExif, "DigitalZoomRatio", Dict::Exif, "DigitalZoomRatio", Form::Real},
    {kExif, "SceneCaptureType", Dict::Exif, "SceneCaptureType", Form::Integer},
    {kExif, "GainControl", Dict::Exif, "GainControl", Form::Integer},
    {kExif, "Contrast", Dict::Exif, "Contrast", Form::Integer},
    {kExif, "Saturation", Dict::Exif, "Saturation", Form::Integer},
    {kExif, "Sharpness", Dict::Exif, "Sharpness", Form::Integer},
    {kExif, "SubjectDistanceRange", Dict::Exif, "SubjectDistRange", Form::Integer},
    {kExifEx, "LensMake", Dict::Exif, "LensMake", Form::Text},
    {kExifEx, "LensModel", Dict::Exif, "LensModel", Form::Text},
    {kExifEx, "LensSerialNumber", Dict::Exif, "LensSerialNumber", Form::Text},
    {kExifEx, "LensSpecification", Dict::Exif, "LensSpecification", Form::RealList},
    {kExifEx, "BodySerialNumber", Dict::Exif, "BodySerialNumber", Form::Text},
    {kExifEx, "CameraOwnerName", Dict::Exif, "CameraOwnerName", Form::Text},

    {kAux, "LensInfo", Dict::ExifAux, "LensInfo", Form::RealList},
    {kAux, "Lens", Dict::ExifAux, "LensModel", Form::Text},
    {kAux, "LensID", Dict::ExifAux, "LensID", Form::Integer},
    {kAux, "LensSerialNumber", Dict::ExifAux, "LensSerialNumber", Form::Text},
    {kAux, "SerialNumber", Dict::ExifAux, "SerialNumber", Form::Text},
    {kAux, "ImageNumber", Dict::ExifAux, "ImageNumber", Form::Integer},
    {kAux, "FlashCompensation", Dict::ExifAux, "FlashCompensation", Form::Real},
    {kAux, "OwnerName", Dict::ExifAux, "OwnerName", Form::Text},
    {kAux, "Firmware", Dict::ExifAux, "Firmware", Form::Text},

    {kDc, "title", Dict::Iptc, "ObjectName", Form::Text},
    {kDc, "subject", Dict::Iptc, "Keywords", Form::TextList},
    {kDc, "description", Dict::Iptc, "Caption/Abstract", Form::Text},
    {kDc, "creator", Dict::Iptc, "By-line", Form::TextList},
    {kDc, "rights", Dict::Iptc, "CopyrightNotice", Form::Text},
    {kPhotoshop, "City", Dict::Iptc, "City", Form::Text},
    {kPhotoshop, "State", Dict::Iptc, "Province/State", Form::Text},
    {kPhotoshop, "Country", Dict::Iptc, "Country/PrimaryLocationName", Form::Text},
    {kIptcCore, "CountryCode", Dict::Iptc, "Country/PrimaryLocationCode", Form::Text},
    {kIptcCore, "Location", Dict::Iptc, "SubLocation", Form::Text},
    {kPhotoshop, "Headline", Dict::Iptc, "Headline", Form::Text},
    {kPhotoshop, "Credit", Dict::Iptc, "Credit", Form::Text},
    {kPhotoshop, "Source", Dict::Iptc, "Source", Form::Text},
    {kPhotoshop, "CaptionWriter", Dict::Iptc, "Writer/Editor", Form::Text},
    {kPhotoshop, "Instructions", Dict::Iptc, "SpecialInstructions", Form::Text},
    {kPhotoshop, "TransmissionReference", Dict::Iptc, "OriginalTransmissionReference", Form::Text},
    {kPhotoshop, "AuthorsPosition", Dict::Iptc, "By-lineTitle", Form::Text},

    {kExif, "GPSLatitude", Dict::Gps, "Latitude", Form::GpsCoordinate},
    {kExif, "GPSLongitude", Dict::Gps, "Longitude", Form::GpsCoordinate},
    {kExif, "GPSLatitudeRef", Dict::Gps, "LatitudeRef", Form::Text},
    {kExif, "GPSLongitudeRef", Dict::Gps, "LongitudeRef", Form::Text},
    {kExif, "GPSAltitude", Dict::Gps, "Altitude", Form::Real},
    {kExif, "GPSAltitudeRef", Dict::Gps, "AltitudeRef", Form::Integer},
    {kExif, "GPSTimeStamp", Dict::Gps, "TimeStamp", Form::GpsDateTime},
    {kExif, "GPSHPositioningError", Dict::Gps, "HPositioningError", Form::Real},
    {kExif, "GPSImgDirection", Dict::Gps, "ImgDirection", Form::Real},
    {kExif, "GPSImgDirectionRef", Dict::Gps, "ImgDirectionRef", Form::Text},
    {kExif, "GPSSpeed", Dict::Gps, "Speed", Form::Real},
    {kExif, "GPSSpeedRef", Dict::Gps, "SpeedRef", Form::Text},
    {kExif, "GPSTrack", Dict::Gps, "Track", Form::Real},
    {kExif, "GPSTrackRef", Dict::Gps, "TrackRef", Form::Text},
    {kExif, "GPSDestBearing", Dict::Gps, "DestBearing", Form::Real},
    {kExif, "GPSDestBearingRef", Dict::Gps, "DestBearingRef", Form::Text},
    {kExif, "GPSMapDatum", Dict::Gps, "MapDatum", Form::Text},
    {kExif, "GPSDOP", Dict::Gps, "DOP", Form::Real},
    {kExif, "GPSSatellites", Dict::Gps, "Satellites", Form::Text},
    {kExif, "GPSStatus", Dict::Gps, "Status", Form::Text},
    {kExif, "GPSMeasureMode", Dict::Gps, "MeasureMode", Form::Text},
    {kExif, "GPSDifferential", Dict::Gps, "Differential", Form::Integer},
};

// ---- The RDF walk -------------------------------------------------------------------------------------

enum class ValueKind : uint8_t { Simple, Alt, Seq, Bag, Struct };

struct Item {
    QString text;
    QString lang;
    bool isSimple = true;
};

struct Property {
    QString ns;
    QString name;
    ValueKind kind = ValueKind::Simple;
    QString text;
    std::vector<Item> items;
};

// What an open element is to the walk. Only top-level properties (children of an rdf:Description that is
// a child of rdf:RDF) are kept; struct fields and qualifiers are skipped.
enum class Frame : uint8_t { Outside, Rdf, Description, Property, Container, ContainerItem, Skipped };

struct QualifiedName {
    std::string_view ns;   // empty for a name without namespace
    std::string_view local;
};

QualifiedName split(const XML_Char* name) {
    const std::string_view all(name);
    const size_t at = all.find(kNamespaceSeparator);
    if (at == std::string_view::npos) {
        return {{}, all};
    }
    return {all.substr(0, at), all.substr(at + 1)};
}

bool isRdf(const QualifiedName& n, std::string_view local) { return n.ns == kRdf && n.local == local; }

QString toText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct Walk {
    XML_Parser parser = nullptr;
    std::vector<Frame> frames;
    std::vector<Property> properties;
    std::optional<Property> property;   // the open top-level property element
    std::optional<Item> item;   // the open rdf:li of its array
    bool refused = false;

    Frame top() const { return frames.empty() ? Frame::Outside : frames.back(); }

    void addAttributeProperties(const XML_Char** attributes) {
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
            const QualifiedName n = split(a[0]);
            if (n.ns.empty() || n.ns == kRdf || n.ns == kXml) {
                continue;
            }
            properties.push_back(
                Property{toText(n.ns), toText(n.local), ValueKind::Simple, QString::fromUtf8(a[1]), {}});
        }
    }

    void openProperty(const QualifiedName& n, const XML_Char** attributes) {
        Property p{toText(n.ns), toText(n.local), ValueKind::Simple, {}, {}};
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
            const QualifiedName an = split(a[0]);
            if (isRdf(an, "resource")) {
                p.text = QString::fromUtf8(a[1]);
            } else if (isRdf(an, "parseType")) {
                p.kind = ValueKind::Struct;
            } else if (!an.ns.empty() && an.ns != kRdf && an.ns != kXml) {
                p.kind = ValueKind::Struct;   // the shorthand struct: fields written as attributes
            }
        }
        property = std::move(p);
        frames.push_back(Frame::Property);
    }

    void start(const XML_Char* name, const XML_Char** attributes) {
        const QualifiedName n = split(name);
        switch (top()) {
        case Frame::Outside:
            frames.push_back(isRdf(n, "RDF") ? Frame::Rdf : Frame::Outside);
            return;
        case Frame::Rdf:
            if (isRdf(n, "Description")) {
                addAttributeProperties(attributes);
                frames.push_back(Frame::Description);
            } else {
                frames.push_back(Frame::Skipped);
            }
            return;
        case Frame::Description:
            if (n.ns.empty() || n.ns == kRdf) {
                frames.push_back(Frame::Skipped);
            } else {
                openProperty(n, attributes);
            }
            return;
        case Frame::Property:
            if (property->kind == ValueKind::Simple && (isRdf(n, "Alt") || isRdf(n, "Seq") || isRdf(n, "Bag"))) {
                property->kind = isRdf(n, "Alt") ? ValueKind::Alt : isRdf(n, "Seq") ? ValueKind::Seq : ValueKind::Bag;
                frames.push_back(Frame::Container);
            } else {
                property->kind = ValueKind::Struct;
                frames.push_back(Frame::Skipped);
            }
            return;
        case Frame::Container:
            if (isRdf(n, "li")) {
                Item li;
                for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
                    const QualifiedName an = split(a[0]);
                    if (an.ns == kXml && an.local == "lang") {
                        li.lang = QString::fromUtf8(a[1]);
                    } else {
                        li.isSimple = false;   // a struct item or a qualified value
                    }
                }
                item = std::move(li);
                frames.push_back(Frame::ContainerItem);
            } else {
                frames.push_back(Frame::Skipped);
            }
            return;
        case Frame::ContainerItem:
            item->isSimple = false;
            frames.push_back(Frame::Skipped);
            return;
        case Frame::Skipped:
            frames.push_back(Frame::Skipped);
            return;
        }
    }

    void end() {
        const Frame closed = top();
        frames.pop_back();
        if (closed == Frame::ContainerItem) {
            if (item->isSimple) {
                property->items.push_back(std::move(*item));
            }
            item.reset();
        } else if (closed == Frame::Property) {
            if (property->kind != ValueKind::Struct) {
                properties.push_back(std::move(*property));
            }
            property.reset();
        }
    }

    void text(const XML_Char* s, int length) {
        const Frame f = top();
        if (f == Frame::Property && property->kind == ValueKind::Simple) {
            property->text.append(QString::fromUtf8(s, length));
        } else if (f == Frame::ContainerItem) {
            item->text.append(QString::fromUtf8(s, length));
        }
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Walk*>(data)->start(name, attributes);
}
void XMLCALL onEnd(void* data, const XML_Char*) { static_cast<Walk*>(data)->end(); }
void XMLCALL onText(void* data, const XML_Char* s, int length) { static_cast<Walk*>(data)->text(s, length); }
// XMP packets carry no document type; refusing one also shuts out entity expansion bombs.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* walk = static_cast<Walk*>(data);
    walk->refused = true;
    XML_StopParser(walk->parser, XML_FALSE);
}

struct ParserDeleter {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

std::optional<std::vector<Property>> walkProperties(const PositionedReader& file) {
    if (file.size() > XmpSidecarParser::kMaxSidecarLength) {
        return std::nullopt;
    }
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreateNS(nullptr, kNamespaceSeparator));
    if (!parser) {
        return std::nullopt;
    }
    Walk walk;
    walk.parser = parser.get();
    XML_SetUserData(parser.get(), &walk);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);

    std::vector<char> buffer(kParseChunkLength);
    for (uint64_t at = 0;;) {
        const size_t n = file.readAt(at, buffer.data(), buffer.size());
        at += n;
        const bool isFinal = n == 0 || at >= file.size();
        if (XML_Parse(parser.get(), buffer.data(), static_cast<int>(n), isFinal ? XML_TRUE : XML_FALSE) !=
                XML_STATUS_OK ||
            walk.refused) {
            return std::nullopt;
        }
        if (isFinal) {
            break;
        }
    }
    return std::move(walk.properties);
}

// ---- Values -------------------------------------------------------------------------------------------

std::optional<QString> textOf(const Property& p) {
    switch (p.kind) {
    case ValueKind::Simple:
        return p.text;
    case ValueKind::Alt:
        for (const Item& i : p.items) {
            if (i.lang.compare(QLatin1String("x-default"), Qt::CaseInsensitive) == 0) {
                return i.text;
            }
        }
        [[fallthrough]];
    case ValueKind::Seq:
    case ValueKind::Bag:
        if (!p.items.empty()) {
            return p.items.front().text;
        }
        return std::nullopt;
    case ValueKind::Struct:
        return std::nullopt;
    }
    return std::nullopt;
}

QStringList textsOf(const Property& p) {
    if (p.kind == ValueKind::Simple) {
        return {p.text};
    }
    QStringList out;
    for (const Item& i : p.items) {
        out.append(i.text);
    }
    return out;
}

std::optional<qint64> integerOf(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// "a/b" (XMP rationals) or a decimal text.
std::optional<double> realOf(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qsizetype slash = t.indexOf(u'/');
    if (slash < 0) {
        const double v = t.toDouble(&ok);
        return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    bool ok2 = false;
    const double num = t.left(slash).toDouble(&ok);
    const double den = t.mid(slash + 1).toDouble(&ok2);
    if (!ok || !ok2) {
        return std::nullopt;
    }
    if (den == 0.0) {   // 0/0 stands for "unknown" in lens data; a non-zero numerator is no number
        return num == 0.0 ? std::optional<double>(0.0) : std::nullopt;
    }
    if (!std::isfinite(num / den)) {
        return std::nullopt;
    }
    return num / den;
}

// "yyyy-MM-ddTHH:mm[:ss]..." as "yyyy:MM:dd HH:mm:ss"; other texts unchanged.
QString exifFormOfDate(const QString& text) {
    if (text.size() < 16 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':') {
        return text;
    }
    const QString seconds = text.size() >= 19 && text[16] == u':' ? text.mid(17, 2) : QStringLiteral("00");
    return text.left(4) + u':' + text.mid(5, 2) + u':' + text.mid(8, 2) + u' ' + text.mid(11, 5) + u':' + seconds;
}

struct Coordinate {
    double degrees = 0;
    QString hemisphere;   // empty when the text names none
};

// The XMP GPS coordinate forms "DDD,MM,SSk" and "DDD,MM.mmk", or decimal degrees.
std::optional<Coordinate> coordinateOf(const QString& text, bool isLatitude) {
    QString body = text.trimmed();
    Coordinate c;
    if (!body.isEmpty() && QStringLiteral("NSEW").contains(body.back().toUpper())) {
        c.hemisphere = body.back().toUpper();
        body.chop(1);
    }
    const QStringList parts = body.split(u',');
    if (parts.size() > 3) {
        return std::nullopt;
    }
    double value = 0;
    double scale = 1;
    for (const QString& part : parts) {
        bool ok = false;
        const double v = part.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            return std::nullopt;
        }
        value += v / scale;
        scale *= 60;
    }
    if (value < 0 && c.hemisphere.isEmpty()) {
        c.hemisphere = isLatitude ? QStringLiteral("S") : QStringLiteral("W");
    }
    c.degrees = std::fabs(value);
    return c;
}

void put(QVariantMap& map, const QString& key, const QVariant& value, bool fallback, QSet<QString>& primaryKeys) {
    if (fallback) {
        if (!map.contains(key)) {
            map.insert(key, value);
        }
        return;
    }
    if (!primaryKeys.contains(key)) {
        primaryKeys.insert(key);
        map.insert(key, value);
    }
}

void apply(const PropertyRule& rule, const Property& p, QVariantMap& map, QSet<QString>& primaryKeys) {
    const QString key = QString::fromLatin1(rule.key);
    const auto text = textOf(p);
    switch (rule.form) {
    case Form::Text:
        if (text) {
            put(map, key, *text, rule.fallback, primaryKeys);
        }
        return;
    case Form::TextList:
        if (p.kind != ValueKind::Struct) {
            put(map, key, textsOf(p), rule.fallback, primaryKeys);
        }
        return;
    case Form::Integer:
        if (const auto v = text ? integerOf(*text) : std::nullopt) {
            put(map, key, *v, rule.fallback, primaryKeys);
        }
        return;
    case Form::Real:
        if (const auto v = text ? realOf(*text) : std::nullopt) {
            put(map, key, *v, rule.fallback, primaryKeys);
        }
        return;
    case Form::IntegerList:
    case Form::RealList: {
        QStringList texts = textsOf(p);
        if (p.kind == ValueKind::Simple && rule.form == Form::RealList) {
            texts = p.text.split(u' ', Qt::SkipEmptyParts);
        }
        QVariantList values;
        for (const QString& t : texts) {
            if (rule.form == Form::IntegerList) {
                const auto v = integerOf(t);
                if (!v) {
                    return;
                }
                values.append(*v);
            } else {
                const auto v = realOf(t);
                if (!v) {
                    return;
                }
                values.append(*v);
            }
        }
        if (p.kind != ValueKind::Struct && !values.isEmpty()) {
            put(map, key, values, rule.fallback, primaryKeys);
        }
        return;
    }
    case Form::Date:
        if (text) {
            put(map, key, exifFormOfDate(*text), rule.fallback, primaryKeys);
        }
        return;
    case Form::GpsCoordinate:
        if (const auto c = text ? coordinateOf(*text, key == QLatin1String("Latitude")) : std::nullopt) {
            put(map, key, c->degrees, rule.fallback, primaryKeys);
            if (!c->hemisphere.isEmpty()) {
                put(map, key + QStringLiteral("Ref"), c->hemisphere, true, primaryKeys);
            }
        }
        return;
    case Form::GpsDateTime: {
        if (!text) {
            return;
        }
        QDateTime when = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
        if (!when.isValid()) {
            return;
        }
        if (when.timeSpec() == Qt::LocalTime) {
            when.setTimeSpec(Qt::UTC);   // a GPS time without designator is UTC, never the host's time
        }
        when = when.toUTC();
        QString time = when.time().toString(QStringLiteral("HH:mm:ss"));
        if (const int ms = when.time().msec(); ms != 0) {
            time += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
            while (time.endsWith(u'0')) {
                time.chop(1);
            }
        }
        put(map, QStringLiteral("DateStamp"), when.date().toString(QStringLiteral("yyyy:MM:dd")), rule.fallback,
            primaryKeys);
        put(map, key, time, rule.fallback, primaryKeys);
        return;
    }
    }
}

}   // namespace

std::optional<QVariantMap> XmpSidecarParser::parsedSidecarData(const PositionedReader& file) {
    const auto properties = walkProperties(file);
    if (!properties) {
        return std::nullopt;
    }
    QVariantMap maps[std::size(kDictKeys)];
    QSet<QString> primaryKeys[std::size(kDictKeys)];
    for (const Property& p : *properties) {
        for (const PropertyRule& rule : kPropertyRules) {
            if (p.name == QLatin1String(rule.name) && p.ns == QLatin1String(rule.ns)) {
                const auto d = static_cast<size_t>(rule.dict);
                apply(rule, p, maps[d], primaryKeys[d]);
            }
        }
    }
    QVariantMap result;
    for (size_t d = 0; d < std::size(kDictKeys); ++d) {
        if (!maps[d].isEmpty()) {
            result.insert(QString::fromLatin1(kDictKeys[d]), maps[d]);
        }
    }
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}
