// The times of a Live Photo pair: when the still was taken, to the millisecond, and when its movie starts. The
// folder links consecutive Live Photos whose movies overlap by them.

#include "media/item/ItemLivePhotoTimes.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemDates.h"

#include "media/MediaFolder.h"
#include "media/readers/TimestampCodecs.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace {

using Key = MySinglePic::AttributeKey;
using platform::OptionalDate;

const QString kSubsecTimeOriginal = QStringLiteral("SubsecTimeOriginal");
const QString kDateTimeOriginal = QStringLiteral("DateTimeOriginal");
const QString kDateTimeDigitized = QStringLiteral("DateTimeDigitized");
const QString kCustomRendered = QStringLiteral("CustomRendered");
const QString kDateTime = QStringLiteral("DateTime");
const QString kModel = QStringLiteral("Model");

// Values of usesSimplerLPExactTime_cached.
constexpr int64_t kSimplerUnknown = 0;
constexpr int64_t kSimplerYes = 1;
constexpr int64_t kSimplerNo = -1;
// From the iPhone 13 on, a Live Photo is sorted by its movie's own date.
constexpr int kFirstSimplerModelNumber = 13;

bool isEXIFIgnoredFor(const MySinglePic& pic) {
    const MediaFolder* folder = pic.spSingleRealFolder();
    return folder && folder->isEXIFIgnored();
}

// The still's date in a folder that ignores metadata: the EXIF or TIFF text as UTC; none without one.
OptionalDate dateOfTextsIgnoringMetadata(const MySinglePic& pic) {
    const QVariantMap exif = pic.exifDict();
    for (const QString& key : {kDateTimeOriginal, kDateTimeDigitized}) {
        if (const QVariant text = exif.value(key); text.isValid()) {
            return TimestampCodecs::utcDateFromEXIFTimeStamp(text.toString());
        }
    }
    if (const QVariant text = pic.tiffDict().value(kDateTime); text.isValid()) {
        return TimestampCodecs::utcDateFromEXIFTimeStamp(text.toString());
    }
    return std::nullopt;
}

// The still's date from its recorded fields: with the field's offset time, else as UTC. The TIFF date does not
// count where it gave way to the file creation date (type 4); without any field, the item date.
OptionalDate dateOfRecordedFields(const MySinglePic& pic) {
    struct Field {
        const QString& date;
        const QString& offsetTime;
        bool isTiff;
    };
    const Field fields[] = {
        {Key::kExifDateTimeOriginalData, Key::kExifOffsetTimeOriginalData, false},
        {Key::kExifDateTimeDigitizedData, Key::kExifOffsetTimeDigitizedData, false},
        {Key::kTIFFDateTimeData, Key::kTIFFOffsetTimeData, true},
    };
    for (const Field& field : fields) {
        if (field.isTiff && pic.spType() == DateSource::TiffPreferringFileDate) {
            break;
        }
        const MySinglePic::RecordedStamp stamp = pic.record().recordedStamp(field.date, field.offsetTime);
        if (stamp.date.isNull()) {
            continue;
        }
        return !stamp.offsetTime.isNull() ? TimestampCodecs::dateFromExifData(stamp.date, stamp.offsetTime)
                                          : TimestampCodecs::utcDateFromExifData(stamp.date);
    }
    return pic.dates().spDateTimeOriginal();
}

}   // namespace

bool MySinglePic::isLivePhotoUUIDValidated() const {
    const MySinglePic* movie = bundleDependentImage();
    const QString own = UUID();
    return movie && !own.isEmpty() && own == movie->UUID();
}

int64_t ItemLivePhotoTimes::customRendered() const { return m_pic.exifDict().value(kCustomRendered).toLongLong(); }

bool ItemLivePhotoTimes::hasSubSeconds() const {
    const QVariantMap exif = m_pic.exifDict();
    return exif.contains(kSubsecTimeOriginal) && (!isEXIFIgnoredFor(m_pic) || exif.contains(kDateTimeOriginal));
}

double ItemLivePhotoTimes::subSeconds() const {
    // The digits are a decimal fraction of the second: "5" is 0.5 s, "05" 0.05 s, "123" 0.123 s. Digits after the
    // ninth say nothing a date can hold; anything but digits (and padding spaces) gives no sub-seconds.
    constexpr qsizetype kMaxDigits = 9;
    const QString digits = m_pic.exifDict().value(kSubsecTimeOriginal).toString().trimmed();
    if (digits.isEmpty() || std::any_of(digits.cbegin(), digits.cend(), [](QChar c) { return c < u'0' || c > u'9'; })) {
        return 0.0;
    }
    const QString kept = digits.left(kMaxDigits);
    return kept.toDouble() / std::pow(10.0, double(kept.size()));
}

bool ItemLivePhotoTimes::usesSimplerLPExactTime() {
    MediaFolder* folder = m_pic.spSingleRealFolder();
    if (!folder || !folder->sortFolderLPsByMov()) {
        return false;
    }
    if (const int64_t cached = usesSimplerLPExactTime_cached(); cached != kSimplerUnknown) {
        return cached == kSimplerYes;
    }
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    if (!dependent || !dependent->isMovie()) {
        setUsesSimplerLPExactTime_cached(kSimplerNo);
        return false;
    }
    const QVariantMap tiff = m_pic.tiffDict();
    if (tiff.isEmpty()) {
        return false;   // asked again once the still's values are loaded
    }
    const QStringList words = tiff.value(kModel).toString().split(u' ');
    const bool simpler = words.size() >= 2 && words.at(1).toInt() >= kFirstSimplerModelNumber;
    setUsesSimplerLPExactTime_cached(simpler ? kSimplerYes : kSimplerNo);
    return simpler;
}

OptionalDate ItemLivePhotoTimes::livePhotoExactTime() {
    if (const OptionalDate cached = livePhotoExactTimeCached()) {
        return cached;
    }
    if (usesSimplerLPExactTime()) {
        const MySinglePic* movie = m_pic.bundleDependentImage();
        const OptionalDate creation = movie->slideshowMovCreationDateJustForLPComps();
        return creation ? creation : movie->dates().spDateTimeOriginal();
    }
    const OptionalDate base =
        isEXIFIgnoredFor(m_pic) ? dateOfTextsIgnoringMetadata(m_pic) : dateOfRecordedFields(m_pic);
    if (!base) {
        return std::nullopt;
    }
    const platform::Date exact = base->addingTimeInterval(subSeconds());
    setLivePhotoExactTimeCached(exact);
    return exact;
}

OptionalDate ItemLivePhotoTimes::livePhotoStartTime() {
    const OptionalDate exact = livePhotoExactTime();
    if (!exact || usesSimplerLPExactTime()) {
        return exact;
    }
    const MySinglePic* movie = m_pic.bundleDependentImage();
    return exact->addingTimeInterval(movie ? -movie->livePhotoStillImageTime().seconds() : 0.0);
}
