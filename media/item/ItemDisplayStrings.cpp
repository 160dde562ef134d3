// Display names of an item with its companion files, movie times as text, and the two information lines.

#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/InfoNumberFormats.h"
#include "media/item/MySinglePic.h"

#include "platform/Localized.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QLocale>

#include <cmath>

namespace {

const QString kAae = QStringLiteral("aae");
const QString kXmp = QStringLiteral("xmp");

QString text(const char* key) { return platform::localized(QLatin1String(key)); }

// The extension of a path: what follows its last dot after its last slash; empty without one.
QString extensionOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot <= slash + 1 ? QString() : path.mid(dot + 1);
}

// The default locale's digits and decimal point, without group separators: the formats below have none.
QLocale ungroupedLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

// A number with at most two fraction digits, none when they are zeros ("4.25", "1.8", "120").
QString upToTwoDecimals(double value) {
    const QLocale locale = ungroupedLocale();
    QString number = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    if (number.contains(point)) {
        while (number.endsWith(u'0')) {
            number.chop(1);
        }
        if (number.endsWith(point)) {
            number.chop(point.size());
        }
    }
    return number;
}

// The dependent handed its XMP sidecar to the item: it belongs to the whole group.
bool groupHoldsXmpSidecar(const MySinglePic& master) {
    const MySinglePic* dependent = master.bundleDependentImage();
    const QStringList extensions = dependent ? dependent->spSidecarExtensions() : QStringList();
    return !extensions.isEmpty() && extensions.first() == mediaItem::kXmpMasterMarker;
}

}   // namespace

namespace info_number_formats {

QString formatA(double value) { return ungroupedLocale().toString(value, 'f', 1); }

QString formatB(double value) { return value == 0.0 ? QStringLiteral("0") : upToTwoDecimals(std::fabs(value)); }

QString formatC(double value) {
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    return (value > 0 ? QStringLiteral("+") : QLocale().negativeSign()) + upToTwoDecimals(std::fabs(value));
}

}   // namespace info_number_formats

// --- Names ----------------------------------------------------------------------------------------------------

QString ItemDisplayStrings::spNameComplete() const {
    const QStringList extensions = m_pic.spSidecarExtensions();
    const QString name = m_pic.spDisplayName();
    if (extensions.isEmpty()) {
        return name;
    }
    if (groupHoldsXmpSidecar(m_pic)) {
        // The XMP sidecar belongs to the whole group: it and the dependent's file go in brackets.
        QString xmp;
        QString aae;
        QString other;
        for (const QString& extension : extensions) {
            const QString lower = extension.toLower();
            if (xmp.isEmpty() && lower == kXmp) {
                xmp = lower;
            } else if (aae.isEmpty() && lower == kAae) {
                aae = lower;
            } else {
                other = lower;
            }
        }
        if (!xmp.isEmpty() && !other.isEmpty()) {
            return aae.isEmpty() ? QStringLiteral("%1 (+[.%2, .%3])").arg(name, other, xmp)
                                 : QStringLiteral("%1 (+.%2, [.%3, .%4])").arg(name, aae, other, xmp);
        }
    }
    return QStringLiteral("%1 (+.%2)").arg(name, extensions.join(QStringLiteral(", .")));
}

QString ItemDisplayStrings::spNameCompleteJustMain() const {
    const QStringList extensions = m_pic.spSidecarExtensions();
    const QString name = m_pic.spDisplayName();
    if (extensions.isEmpty()) {
        return name;
    }
    if (groupHoldsXmpSidecar(m_pic)) {
        bool skippedXmp = false;
        for (const QString& extension : extensions) {
            const QString lower = extension.toLower();
            if (!skippedXmp && lower == kXmp) {
                skippedXmp = true;
            } else if (lower == kAae) {
                return QStringLiteral("%1 (+.%2)").arg(name, extension);
            }
        }
        return name;
    }
    QStringList companions;
    for (const QString& extension : extensions) {
        const QString lower = extension.toLower();
        if (lower == kXmp || lower == kAae) {
            companions.append(extension);
        }
    }
    return companions.isEmpty() ? name : QStringLiteral("%1 (+.%2)").arg(name, companions.join(QStringLiteral(", .")));
}

QString ItemDisplayStrings::spNameDependentOnly() const {
    const QString xmpPath = m_pic.spXMPPath();
    return xmpPath.isNull() ? QStringLiteral("( %1 )").arg(m_pic.spDisplayName())
                            : QStringLiteral("( %1, .%2 )").arg(m_pic.spDisplayName(), extensionOf(xmpPath));
}

QString ItemDisplayStrings::spNameDependentList() const {
    const QString xmpPath = m_pic.spXMPPath();
    return xmpPath.isNull() ? m_pic.spDisplayName()
                            : QStringLiteral("%1 (+.%2 )").arg(m_pic.spDisplayName(), extensionOf(xmpPath));
}

// --- Times and information lines -------------------------------------------------------------------------------

QString ItemDisplayStrings::stringFromQTTimeInterval(double seconds) {
    // Beyond this a count of seconds has no meaning as a movie time; it would also not fit the integers below.
    constexpr double kLargestSeconds = 1e12;
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLargestSeconds) {
        return QStringLiteral("??:??");
    }
    const auto s = static_cast<int64_t>(std::round(seconds));   // half away from zero
    const int64_t hours = s / 3600;
    const int64_t minutes = s / 60 % 60;
    const int64_t rest = s % 60;
    if (s > -3600 && s < 3600) {
        return QString::asprintf("%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(rest));
    }
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(minutes),
                             static_cast<long long>(rest));
}

QString ItemDisplayStrings::byteCountText(uint64_t bytes) {
    const QLocale locale;
    if (bytes == 0) {
        return text("byteCount_zero");
    }
    if (bytes < 1000) {
        return text(bytes == 1 ? "byteCount_byte" : "byteCount_bytes").arg(locale.toString(qulonglong(bytes)));
    }
    // Decimal units as file browsers count them; more digits for the larger units.
    struct Unit {
        const char* key;
        double size;
        int decimals;
    };
    constexpr Unit kUnits[] = {
        {"byteCount_KB", 1e3, 0}, {"byteCount_MB", 1e6, 1}, {"byteCount_GB", 1e9, 2}, {"byteCount_TB", 1e12, 2}};
    const Unit* unit = &kUnits[0];
    for (const Unit& candidate : kUnits) {
        if (double(bytes) >= candidate.size) {
            unit = &candidate;
        }
    }
    return text(unit->key).arg(locale.toString(double(bytes) / unit->size, 'f', unit->decimals));
}

QString ItemDisplayStrings::infoString1() const {
    const int32_t w = m_pic.pivImageWidth();
    const int32_t h = m_pic.pivImageHeight();
    const double duration = m_pic.movDuration();
    const QString size =
        byteCountText(m_pic.record().picAttributeForKey(MySinglePic::AttributeKey::kFileSize).toULongLong());
    if (w <= 0 && h <= 0 && duration <= 0) {
        return size;
    }
    const QLocale locale;
    if (duration < 0) {
        const double megapixels = double(int64_t(w) * int64_t(h)) / 1000000.0;
        return text("infoString1_still")
            .arg(locale.toString(w), locale.toString(h), info_number_formats::formatA(megapixels), size);
    }
    return text("infoString1_movie").arg(locale.toString(w), locale.toString(h), size);
}

QString ItemDisplayStrings::infoString2() {
    const double duration = m_pic.movDuration();
    if (duration < 0) {
        if (infoString2Cache().isEmpty()) {
            if (const QVariantMap exif = m_pic.exifDict(); !exif.isEmpty()) {
                createInfoStringFromExifDictionary(exif);
            }
            if (infoString2Cache().isEmpty()) {
                setInfoString2Cache(QStringLiteral("-"));
            }
        }
        return infoString2Cache();
    }
    if (duration == 0 || !std::isfinite(duration)) {
        return QStringLiteral("??:??");
    }
    return stringFromQTTimeInterval(duration);
}

void ItemDisplayStrings::createInfoStringFromExifDictionary(const QVariantMap& exif) {
    const QVariant fNumber = exif.value(QStringLiteral("FNumber"));
    const QVariant isoRatings = exif.value(QStringLiteral("ISOSpeedRatings"));
    const QVariant focalLength = exif.value(QStringLiteral("FocalLength"));
    const QVariant bias = exif.value(QStringLiteral("ExposureBiasValue"));
    const QVariant exposure = exif.value(QStringLiteral("ExposureTime"));
    if (!fNumber.isValid() && !isoRatings.isValid() && !focalLength.isValid() && !bias.isValid() &&
        !exposure.isValid()) {
        return;
    }
    std::optional<int64_t> iso;
    if (isoRatings.isValid()) {
        if (const QVariantList ratings = isoRatings.toList(); !ratings.isEmpty()) {
            iso = ratings.first().toLongLong();
        }
    } else if (const int64_t speed = exif.value(QStringLiteral("ISOSpeed")).toLongLong(); speed != 0) {
        iso = speed;
    }
    QString line;
    if (iso && *iso > 0) {
        line += text("infoString2_iso").arg(QLocale().toString(qlonglong(*iso)));
    }
    if (focalLength.isValid()) {
        line += text("infoString2_focalLength").arg(info_number_formats::formatB(focalLength.toDouble()));
    }
    if (bias.isValid()) {
        line += text("infoString2_exposureBias").arg(info_number_formats::formatC(bias.toDouble()));
    }
    if (fNumber.isValid()) {
        line += text("infoString2_fNumber").arg(info_number_formats::formatB(fNumber.toDouble()));
    }
    if (exposure.isValid()) {
        const double t = exposure.toDouble();
        line += t > 0 && t < 0.50001
                    ? text("infoString2_exposureTime").arg(info_number_formats::formatB(std::floor(1.0 / t + 0.5)))
                    : info_number_formats::formatB(t);
    } else if (line.size() >= 4) {
        line.chop(3);   // the spaces after the last part
    }
    setInfoString2Cache(line);
}
