// The unchanged-file verification of a media item: the file must be exactly as it was read before anything is
// written at a recorded offset. Also the combined state of a group and the pre-save keys and texts for it.

#include "media/item/ItemVerification.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/RecordedFields.h"

#include "media/MediaFolder.h"
#include "platform/Localized.h"
#include "platform/PositionedReader.h"

#include <QtCore/QFileInfo>
#include <QtCore/QVariantList>

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>

namespace {

using Key = MySinglePic::AttributeKey;
using FileState = MySinglePic::FileState;
using platform::Bytes;
using platform::Date;
using platform::OptionalDate;
using platform::PositionedReader;

uint64_t offsetOf(const QVariant& value) { return value.toULongLong(); }

// The recorded bytes of a field equal the file's bytes at its offset (followed by a zero byte when appendZero). Absent
// recorded data never matches. The file's bytes are compared where they are read, without a copy.
bool matches(const PositionedReader& file, uint64_t offset, uint64_t length, const QVariant& recorded,
             bool appendZero = false) {
    if (!recorded.isValid()) {
        return false;
    }
    const QByteArray expected = recorded.toByteArray();
    if (!platform::fitsIn(offset, length, file.size()) ||
        static_cast<uint64_t>(expected.size()) != length + (appendZero ? 1 : 0) ||
        (appendZero && expected.back() != '\0')) {
        return false;
    }
    return file.matchesAt(offset, QByteArrayView(expected).first(static_cast<qsizetype>(length)));
}

// The keys of each GPS part under the location attribute: "<name>_Offset" and "<name>_Data", made once.
struct GpsPartKeys {
    QString offset;
    QString data;
    uint64_t length;
};

const std::array<GpsPartKeys, 7>& gpsPartKeys() {
    static const std::array<GpsPartKeys, 7> kKeys = [] {
        std::array<GpsPartKeys, 7> keys;
        static_assert(std::tuple_size_v<std::decay_t<decltype(RecordedFields::gpsParts())>> == 7);
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto& [name, length] = RecordedFields::gpsParts()[i];
            keys[i] = {name + QLatin1String("_Offset"), name + QLatin1String("_Data"), static_cast<uint64_t>(length)};
        }
        return keys;
    }();
    return kKeys;
}

OptionalDate dateOf(const QVariant& value) {
    return value.canConvert<Date>() ? OptionalDate(value.value<Date>()) : std::nullopt;
}

// Both known and strictly less than one second apart, or one of them unknown (not compared).
bool withinOneSecond(OptionalDate a, OptionalDate b) {
    if (!a || !b) {
        return true;
    }
    const double apart = a->timeIntervalSince(*b);
    return apart > -1.0 && apart < 1.0;
}

bool isBefore1970(OptionalDate date) { return date && date->secondsSince1970() < 0.0; }
bool isEpoch(OptionalDate date) { return date && date->secondsSince1970() == 0.0; }

QString pathExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= slash + 1 ? QString() : name.mid(dot + 1);
}

bool allSidecarsExist(const MySinglePic& pic) {
    const QStringList sidecars = pic.spSidecarPaths();
    return std::all_of(sidecars.cbegin(), sidecars.cend(), [](const QString& path) { return QFileInfo::exists(path); });
}

}   // namespace

MySinglePic::FileState ItemVerification::updatedUnchangedFileState() {
    // The application's own writes stamp the folder; a check made since then still holds.
    if (const OptionalDate checked = lastCheckedAt()) {
        const MediaFolder* folder = m_pic.spSingleRealFolder();
        const OptionalDate localChange = folder ? folder->lastLocalChange() : std::nullopt;
        if (!localChange || *checked >= *localChange) {
            return fileUnchangedState();
        }
    }
    setLastCheckedAt(Date::now());
    if (fileUnchangedState() == FileState::Outdated) {
        return FileState::Outdated;
    }
    const QString path = m_pic.spPath();
    // A file that opens exists: only one that does not is looked for. Only the recorded fields are read.
    const auto file = PositionedReader::open(path, recordedFieldsSpan());
    if (!file && !QFileInfo::exists(path)) {
        return FileState::Missing;
    }
    if (!allSidecarsExist(m_pic)) {
        return FileState::ContentChanged;
    }
    if (!file) {
        return FileState::CannotOpen;
    }
    const auto state = fileUnchangedStateAtHandle(*file);
    if (state == FileState::Unchanged && m_pic.wouldBenefitFromReImport() != 0) {
        return FileState::Outdated;
    }
    return state;
}

MySinglePic::FileState ItemVerification::fileUnchangedStateAtHandle(const PositionedReader& file) const {
    // Every caller verifies a handle it has just opened: the size and dates the open took are the file's now, and
    // no second status call is made. (A reader of bytes in memory has none, and never compares as unchanged.)
    const std::optional<platform::FileTimes>& times = file.fileTimes();
    // Taken before the comparisons: a record changed meanwhile leaves a mark that no longer matches it.
    const uint64_t record = m_pic.record().version();
    // Only a check that finds the file unchanged leaves its mark: an earlier one does not outlive a later change.
    file.setCheckMark(0);
    // The one rule for a missing sidecar, whoever verifies: the group's content is no longer as read.
    if (!allSidecarsExist(m_pic)) {
        return FileState::ContentChanged;
    }
    if (!areTheFileAttributesUnchanged(times)) {
        return FileState::SizeOrFileDatesChanged;
    }
    if (!m_pic.isMetadataIgnored() &&
        (!areXmpInfosUnchangedAtHandle(file) || !areRecordedFieldsUnchangedAtHandle(file))) {
        return FileState::ContentChanged;
    }
    file.setCheckMark(record);
    return FileState::Unchanged;
}

bool ItemVerification::isFoundUnchangedAt(const PositionedReader& file) const {
    const uint64_t mark = file.checkMark();
    // The sidecars are not read through the open: whether they are still there is asked again.
    return mark != 0 && mark == m_pic.record().version() && allSidecarsExist(m_pic);
}

PositionedReader::Span ItemVerification::recordedFieldsSpan() const {
    return RecordedFields::spanIn(m_pic.record().attributes());
}

bool ItemVerification::areTheFileAttributesUnchanged(const std::optional<platform::FileTimes>& current) const {
    if (!current) {
        return false;
    }
    const QVariant storedSize = m_pic.record().picAttributeForKey(Key::kFileSize);
    const bool sameSize = storedSize.isValid() && storedSize.toULongLong() == current->size;
    const OptionalDate storedCreation = dateOf(m_pic.record().picAttributeForKey(Key::kFileCreationDate));
    const OptionalDate storedModification = dateOf(m_pic.record().picAttributeForKey(Key::kFileModificationDate));
    const bool modificationKept = withinOneSecond(storedModification, current->modification);
    if (sameSize && modificationKept && withinOneSecond(storedCreation, current->creation)) {
        return true;
    }
    // Volumes that cannot store dates before 1970 report the epoch instead.
    const bool clampedCreation = isBefore1970(storedCreation) && isEpoch(current->creation);
    const bool clampedModification = isBefore1970(storedModification) && isEpoch(current->modification);
    return sameSize && clampedCreation && (clampedModification || modificationKept);
}

bool ItemVerification::areXmpInfosUnchangedAtHandle(const PositionedReader& file) const {
    const QVariantMap records = m_pic.record().picAttributeForKey(Key::kXmpDateInfos).toMap();
    for (const QVariant& value : records) {
        const QVariantMap record = value.toMap();
        const QVariant data = record.value(QStringLiteral("data"));
        const uint64_t length = static_cast<uint64_t>(data.toByteArray().size());
        if (!matches(file, offsetOf(record.value(QStringLiteral("offset"))), length, data)) {
            return false;
        }
    }
    return true;
}

bool ItemVerification::areRecordedFieldsUnchangedAtHandle(const PositionedReader& file) const {
    const RecordedAttributes attributes = m_pic.record().attributes();
    const DateSource type = m_pic.spType();

    if (dateSource::isStillReadingMetadata(type)) {
        bool unchanged = true;
        for (const RecordedFields::ExifDate& row : RecordedFields::exifDates()) {
            const uint64_t at = offsetOf(attributes.value(row.dateOffsetKey));
            if (at == 0) {
                continue;   // an offset time without its date is never compared
            }
            // The stamp is recorded with its zero byte; the file's own terminator is never compared.
            unchanged = matches(file, at, RecordedFields::kExifStampLength, attributes.value(row.dateDataKey), true) &&
                        unchanged;
            if (const uint64_t offsetTimeAt = offsetOf(attributes.value(row.offsetTimeOffsetKey)); offsetTimeAt != 0) {
                unchanged = matches(file, offsetTimeAt, RecordedFields::kOffsetTimeLength,
                                    attributes.value(row.offsetTimeDataKey)) &&
                            unchanged;
            }
        }
        for (const RecordedFields::GpsStamp& gps : RecordedFields::gpsStamps()) {
            const QVariantMap stamp = attributes.value(gps.key).toMap();
            if (const uint64_t at = offsetOf(stamp.value(RecordedFields::kGpsStampOffsetKey)); at != 0) {
                unchanged = matches(file, at, static_cast<uint64_t>(gps.length),
                                    stamp.value(RecordedFields::kGpsStampDataKey)) &&
                            unchanged;
            }
        }
        if (!unchanged) {
            return false;
        }
        const QVariantMap location = attributes.value(Key::kGPSLocation).toMap();
        for (const GpsPartKeys& part : gpsPartKeys()) {
            const uint64_t at = offsetOf(location.value(part.offset));
            if (at != 0 && !matches(file, at, part.length, location.value(part.data))) {
                return false;
            }
        }
        return true;
    }

    if (dateSource::isMovieWithDateFields(type)) {
        for (const RecordedFields::MovieStamp& stamp : RecordedFields::movieStamps()) {
            const uint64_t at = offsetOf(attributes.value(stamp.offsetKey));
            const auto length = static_cast<uint64_t>(RecordedFields::lengthOf(stamp, attributes));
            if (at != 0 && !matches(file, at, length, attributes.value(stamp.dataKey))) {
                return false;
            }
        }
        for (const QVariant& value : attributes.value(Key::kQtLocations).toList()) {
            const QVariantMap record = value.toMap();
            const std::pair<const char*, const char*> parts[] = {{"offset", "data"},
                                                                 {"HAccuracyOffset", "HAccuracyData"}};
            for (const auto& [offsetName, dataName] : parts) {
                const uint64_t at = offsetOf(record.value(QLatin1String(offsetName)));
                const QVariant data = record.value(QLatin1String(dataName));
                if (at != 0 && !matches(file, at, static_cast<uint64_t>(data.toByteArray().size()), data)) {
                    return false;
                }
            }
        }
    }
    return true;
}

MySinglePic::FileState ItemVerification::updatedBundleUnchangedState() {
    setFileUnchangedState(updatedUnchangedFileState());
    if (MySinglePic* dependent = m_pic.bundleDependentImage()) {
        dependent->verification().setFileUnchangedState(dependent->verification().updatedUnchangedFileState());
    }
    return bundleUnchangedState();
}

MySinglePic::FileState ItemVerification::bundleUnchangedState() const {
    const auto own = fileUnchangedState();
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    if (!dependent) {
        return own;
    }
    const auto other = dependent->verification().fileUnchangedState();
    if (own == other && (own == FileState::Unchanged || own == FileState::Missing || own == FileState::Outdated)) {
        return own;
    }
    if ((own == FileState::Outdated && other == FileState::Unchanged) ||
        (own == FileState::Unchanged && other == FileState::Outdated)) {
        return FileState::Outdated;
    }
    // One missing member, and any member that cannot be opened or changed, make the group changed.
    return FileState::ContentChanged;
}

QSet<QString> ItemVerification::checkFileUnchangedStateForSaveRenameErrors() const {
    const bool group = m_pic.bundleDependentImage() != nullptr;
    const auto state = group ? bundleUnchangedState() : fileUnchangedState();
    if (state == FileState::Missing) {
        return {group ? QStringLiteral("error_07_notFound") : QStringLiteral("error_05_notFound")};
    }
    if (state == FileState::Outdated) {
        return {group ? QStringLiteral("error_11_oldVersion_group") : QStringLiteral("error_11_oldVersion_file")};
    }
    if (fileState::isChangedOnDisk(state)) {
        return {group ? QStringLiteral("error_08_modifiedAfterImport")
                      : QStringLiteral("error_06_modifiedAfterImport")};
    }
    return {};
}

QString ItemVerification::bundleUnchangedStateDescription() const {
    const auto state = bundleUnchangedState();
    const MySinglePic* dependent = m_pic.bundleDependentImage();
    if (state == FileState::Unchanged) {
        return {};
    }
    if (state == FileState::Missing) {
        const MediaFolder* folder = m_pic.spSingleRealFolder();
        if (folder && folder->isDisconnected()) {
            return platform::localized(QStringLiteral("preSaveSummary_error_10_disconnected"));
        }
        return platform::localized(dependent ? QStringLiteral("preSaveSummary_error_07_notFound")
                                             : QStringLiteral("preSaveSummary_error_05_notFound"));
    }
    if (state == FileState::Outdated) {
        return platform::localized(dependent ? QStringLiteral("preSaveSummary_error_11_oldVersion_group")
                                             : QStringLiteral("preSaveSummary_error_11_oldVersion_file"));
    }
    if (!dependent) {
        return platform::localized(QStringLiteral("preSaveSummary_error_06_modifiedAfterImport"));
    }
    // The group text introduces a list: its last character becomes a colon, then one detail per member.
    QString text = platform::localized(QStringLiteral("preSaveSummary_error_08_modifiedAfterImport"));
    if (!text.isEmpty()) {
        text.back() = u':';
    }
    const std::pair<const MySinglePic*, bool> details[] = {
        {&m_pic, true}, {dependent, true}, {&m_pic, false}, {dependent, false}};
    for (const auto& [member, missing] : details) {
        const auto memberState = member->verification().fileUnchangedState();
        if (missing ? memberState == FileState::Missing : memberState >= FileState::CannotOpen) {
            const QString format =
                platform::localized(missing ? QStringLiteral("preSaveSummary_error_groupDetail_notFound")
                                            : QStringLiteral("preSaveSummary_error_groupDetail_modifiedAfterImport"));
            text = format.arg(text, pathExtension(member->spName()));
        }
    }
    return text;
}

QString ItemVerification::renameErrorDescription() const {
    QString name = m_pic.renameState().cleanCachedTargetName();
    if (const MySinglePic* master = m_pic.bundleMasterImage()) {
        name = MediaFolder::adaptedTargetName(master->renameState().cleanCachedTargetName(), m_pic.spName(), false);
    }
    return QStringLiteral("%1 : %2").arg(platform::localized(QStringLiteral("errorString_filename")), name);
}

bool ItemVerification::isFileUnmoved() const { return QFileInfo::exists(m_pic.spPath()); }
