#pragma once

#include "platform/AtomicValue.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>

class MySinglePic;

// The name an item is shown under with its companion files, and two short information lines about the picture or
// movie. Numbers follow the default QLocale.
class ItemDisplayStrings {
public:
    explicit ItemDisplayStrings(MySinglePic& pic) : m_pic(pic) {}
    ItemDisplayStrings(const ItemDisplayStrings&) = delete;
    ItemDisplayStrings& operator=(const ItemDisplayStrings&) = delete;

    // The display name with every companion: "IMG_1.HEIC (+.aae, [.mov, .xmp])" when the group holds the XMP
    // sidecar (the dependent lists "isXmpMaster"), else "IMG_3.JPG (+.aae, .xmp)".
    [[nodiscard]] QString spNameComplete() const;
    // The display name with its XMP and AAE companions only.
    [[nodiscard]] QString spNameCompleteJustMain() const;
    // The forms of a group's dependent in the full-screen view and in lists.
    [[nodiscard]] QString spNameDependentOnly() const;
    [[nodiscard]] QString spNameDependentList() const;
    // A movie time: "mm:ss" below an hour, else "hh:mm:ss", from the seconds rounded half away from zero.
    [[nodiscard]] static QString stringFromQTTimeInterval(double seconds);
    // Pixel size, megapixels (stills) and file size: "4,032 x 3,024   (12.2 MP)   2.2 MB".
    [[nodiscard]] QString infoString1() const;
    // Exposure values of a still ("ISO 100   4.25 mm   0 EV   ƒ/1.8   1/120"; "-" without any), or the duration
    // of a movie ("??:??" while it is 0 or unknown).
    [[nodiscard]] QString infoString2();
    // Fills infoString2Cache from the EXIF values; leaves it alone when none of the five values is there.
    void createInfoStringFromExifDictionary(const QVariantMap& exif);
    // The platform's byte count of a file size: "Zero KB", "1 byte", "999 bytes", "12 KB", "2.2 MB", "1.25 GB".
    [[nodiscard]] static QString byteCountText(uint64_t bytes);

    // The exposure line of a still as last made; empty until made.
    [[nodiscard]] QString infoString2Cache() const { return m_infoString2Cache.load(); }
    void setInfoString2Cache(QString line) { m_infoString2Cache.store(std::move(line)); }

private:
    MySinglePic& m_pic;
    platform::AtomicValue<QString> m_infoString2Cache;
};
