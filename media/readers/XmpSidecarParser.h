#pragma once

#include "platform/PositionedReader.h"

#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

// Reads the properties of an XMP sidecar from its XML (RDF with namespaces resolved, in attribute and
// element form, rdf:Alt/Seq/Bag values) into the property maps that image decoders answer for a still:
// "exifDict", "exifAuxDict", "tiffDict", "iptcDict" and "gpsDict", keyed by the decoders' property names
// ("ImageDescription", "UserComment", "ObjectName", "Latitude" ...). Texts are QString, lists QStringList,
// whole numbers qint64, rationals and reals double, number lists QVariantList. Thread-safe.
class XmpSidecarParser {
public:
    // Real sidecars hold a few hundred KiB at most (history, embedded previews); the cap bounds the work a
    // crafted or wrong file can cause.
    static constexpr uint64_t kMaxSidecarLength = 64 * 1024 * 1024;

    // The maps that hold at least one property, or none when the XML is not well formed, holds a document
    // type declaration, is longer than kMaxSidecarLength, or holds no property that is mapped.
    static std::optional<QVariantMap> parsedSidecarData(const platform::PositionedReader& file);
};
