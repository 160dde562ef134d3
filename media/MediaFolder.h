#pragma once

#include "media/EditMode.h"
#include "media/RawJpgPairs.h"
#include "platform/CivilTime.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

class AppHub;
class MyCompoundFolder;
class MySingleFolder;
class MySinglePic;
struct ZoneProvider;

// What a media item needs of the folder that holds it. A single folder and a compound folder (several
// selected folders acting as one) both answer it; the item never owns its folder.
//
// Items ask from the import, save and render threads as well as from the main thread: every answer must
// be callable from any thread. Every kind answers every member itself: nothing here stands in for a kind that
// forgot one.
class MediaFolder {
public:
    virtual ~MediaFolder() = default;

    // The application as the folder and its items see it, given to the folder when it was made.
    [[nodiscard]] virtual AppHub& appHub() const = 0;

    // The folder's current path; the empty string when none is known.
    [[nodiscard]] virtual QString sfFolderPath() const = 0;
    // The folder's display name.
    [[nodiscard]] virtual QString sfFolder() const = 0;

    [[nodiscard]] virtual bool isCompound() const = 0;
    // The folder as the kind it is: a single folder answers itself to the first and none to the second, a compound
    // folder the other way round.
    [[nodiscard]] virtual MySingleFolder* asSingleFolder() = 0;
    [[nodiscard]] virtual const MySingleFolder* asSingleFolder() const = 0;
    [[nodiscard]] virtual MyCompoundFolder* asCompoundFolder() = 0;
    [[nodiscard]] virtual const MyCompoundFolder* asCompoundFolder() const = 0;
    // The member folders; a single folder answers itself alone.
    [[nodiscard]] virtual std::vector<MediaFolder*> folders() = 0;

    // The import modifier of the drop that opened the folder; 3 or more: metadata ignored (express).
    [[nodiscard]] virtual int32_t modifyImportBecauseOfCommand() const = 0;
    // The folder's opening order number.
    [[nodiscard]] virtual int64_t folderSortGeneral() const = 0;
    // Movie header times are local wall-clock times of the folder's source zone.
    [[nodiscard]] virtual bool isQuicktimeMVHDTimezoneCorrectionEnabled() const = 0;
    // The zone in which the item's local stamps were taken.
    [[nodiscard]] virtual platform::TimeZone sourceTimeZoneForPic(const MySinglePic& pic) const = 0;

    // The running counter with which the items number themselves while the shown source is rebuilt.
    [[nodiscard]] virtual int64_t imageCounter() const = 0;
    virtual void setImageCounter(int64_t counter) = 0;

    // --- Edit mode, shift and import options.

    // 1: the folder-wide shift applies to every item; 2: each item carries its own shift.
    [[nodiscard]] virtual EditMode sfEditMode() const = 0;
    // The folder-wide shift in seconds, negative when backwards; 0 for none.
    [[nodiscard]] virtual double sfDateModificationsTimeInterval() const = 0;
    // The folder was imported with its files' metadata ignored.
    [[nodiscard]] virtual bool isEXIFIgnored() const = 0;
    // 1 to 4: the edit mode, plus 2 when the metadata is ignored (the folders' group in the sidebar).
    [[nodiscard]] int64_t folderSortMode() const;
    // Movies are dated by their QuickTime metadata creation date.
    [[nodiscard]] virtual bool isQuicktimeMDTADateEnabled() const = 0;
    // How RAW+JPEG pairs share a date: not at all, beyond 300 s apart or beyond 1 s apart. The item's date rules
    // read it.
    [[nodiscard]] virtual RawJpgHarmonizing rawJpgHarmonizing() = 0;
    // Live Photos sort by their movie.
    [[nodiscard]] virtual bool sortFolderLPsByMov() = 0;
    // The folder cannot be reached.
    [[nodiscard]] virtual bool isDisconnected() const = 0;
    // The folder's path while it can be reached; none otherwise. Linux has no security scope to open: reaching the
    // folder is all there is to check, and the folder that tells a failure notes it as it does so.
    [[nodiscard]] virtual std::optional<QString> unlockedSecUrl() const = 0;
    // The folder is this one, or a member of this compound folder.
    [[nodiscard]] bool isOrContains(const MediaFolder* folder);
    // The item lies in this folder, or in a member of this compound folder.
    [[nodiscard]] bool holdsPic(const MySinglePic* pic);
    // Which file of a RAW+JPEG pair is shown.
    [[nodiscard]] virtual RawJpgDisplay rawJpgDisplay() = 0;
    // The instant of the application's own last write into the folder; none before the first.
    [[nodiscard]] virtual platform::OptionalDate lastLocalChange() const = 0;
    // The number of member folders; 0 for a single folder.
    [[nodiscard]] virtual int64_t compoundFoldersCount() const = 0;
    // The colour's place in the folder palette; the largest integer when the palette has no such colour.
    [[nodiscard]] virtual int64_t cacheableColorIndex() const = 0;

    // --- Time zones.

    // The zone in which the item's dates are shown and its new local stamps written.
    [[nodiscard]] virtual platform::TimeZone targetTimeZoneForPic(const MySinglePic& pic) const = 0;
    // The same, with the item's source zone when the caller already has it.
    [[nodiscard]] virtual platform::TimeZone targetTimeZoneForPic(
        const MySinglePic& pic, const std::optional<platform::TimeZone>& knownSourceZone) const = 0;
    // The folder's source zone for items without a zone of their own; none when it follows the system zone.
    [[nodiscard]] virtual std::optional<platform::TimeZone> changedSourceTimeZoneForAllPics() const = 0;
    // The item's source or target zone differs from the system zone.
    [[nodiscard]] virtual bool hasAnyTimeZoneChangeForPic(const MySinglePic& pic) const = 0;
    // Sets the item's isUnsavedDueToTZC from the folder's zone maps (asked for items that are not dependents).
    virtual void validateTZCUnsavedForPic(MySinglePic& pic) const = 0;
    // The same with the maps of a provider (a folder's, or the time-zone sheet's working copies); the folder's
    // own maps for none.
    virtual void validateTZCUnsavedForPic(MySinglePic& pic, const ZoneProvider* provider) const = 0;
    // After the item was saved with these zones: its zone entries follow the file. True when the zones differ.
    virtual bool updateSourceTimeZoneFromTargetTimeZoneForPic(const MySinglePic& pic,
                                                              const platform::TimeZone& sourceZone,
                                                              const platform::TimeZone& targetZone) = 0;

    // --- Counters.

    // The item's own shift turned from 0 to another value, or back.
    virtual void addSinglePicModeImage(MySinglePic& pic) = 0;
    virtual void removeSinglePicModeImage(MySinglePic& pic) = 0;
    virtual void addRenameError() = 0;

    // --- GPS tracks and late loading.

    // GPS tracks are linked to the folder (linkedTracksKeys is not empty).
    [[nodiscard]] virtual bool hasLinkedTracks() const = 0;
    // The still reader's and the movie reader's results for the item's file, read again; empty when nothing was
    // read. The still reading records the item's TIFF header start and "cr3XmpOffset" as the import does.
    [[nodiscard]] virtual QVariantMap datesDataForPic(MySinglePic& pic) const = 0;
    [[nodiscard]] virtual QVariantMap movieDictForMov(const MySinglePic& pic) const = 0;

    // --- Grouping.

    // Two items may form a pair: at most 300 s apart, or about an hour apart when the UTC wall-clock times of both
    // lie at the edges of a daylight-saving hour. The same rule in every folder, so it is answered here for items.
    [[nodiscard]] static bool isBundlingAllowedForUtcDates(platform::Date a, platform::Date b) {
        constexpr double kPairWindow = 300.0;
        constexpr double kDaylightSavingStep = 3600.0;
        const double apart = std::fabs(a.timeIntervalSince(b));
        if (apart <= kPairWindow) {
            return true;
        }
        if (apart - kDaylightSavingStep > kPairWindow) {
            return false;
        }
        return isDstExceptionForUtcDate(a, b);
    }
    // The UTC times of the two dates lie before 06:00 at the two ends of an hour (hh:59 and hh:00 of the same hour,
    // or two hours apart). Dates without a four-digit year have no exception.
    [[nodiscard]] static bool isDstExceptionForUtcDate(platform::Date a, platform::Date b) {
        constexpr double kFirstStampSecond = -30610224000.0;   // 1000-01-01 00:00:00 UTC
        constexpr double kEndStampSecond = 253402300800.0;   // 10000-01-01 00:00:00 UTC
        const auto wallClock = [](platform::Date date) -> std::optional<platform::CivilDateTime> {
            const double whole = std::floor(date.secondsSince1970());
            if (!(whole >= kFirstStampSecond && whole < kEndStampSecond)) {
                return std::nullopt;
            }
            return platform::civil::civilFromSeconds(static_cast<int64_t>(whole));
        };
        const std::optional<platform::CivilDateTime> wallA = wallClock(a);
        const std::optional<platform::CivilDateTime> wallB = wallClock(b);
        if (!wallA || !wallB || wallA->hour > 5) {
            return false;
        }
        const int hourA = wallA->hour;
        const int minuteA = wallA->minute;
        const int hourB = wallB->hour;
        const int minuteB = wallB->minute;
        if (hourA == hourB && ((minuteA == 59 && minuteB == 0) || (minuteA == 0 && minuteB == 59))) {
            return true;
        }
        if (hourB == hourA + 2 && minuteA == 59 && minuteB == 0) {
            return true;
        }
        return hourA == hourB + 2 && minuteA == 0 && minuteB == 59;
    }

    // --- Names.
    // Camera make and model as one text: both trimmed; "-" when both are empty; the one that is not empty; the
    // model alone when it already begins with the make (compared word-capitalised); else "make model".
    [[nodiscard]] static QString completeMakerModelString(const QString& maker, const QString& model);

    // The target name of a group partner: the given name with the extension of the partner's file name; with
    // a counter, the last 6 characters of the given name (its counter add-on) follow. The same rule in every
    // folder, so it is answered here for items as well as folders.
    [[nodiscard]] static QString adaptedTargetName(const QString& targetName, const QString& partnerName,
                                                   bool hasCounter) {
        const auto extensionOf = [](const QString& name) -> QString {
            const qsizetype slash = name.lastIndexOf(u'/');
            const qsizetype dot = name.lastIndexOf(u'.');
            return dot <= slash + 1 ? QString() : name.mid(dot + 1);   // ".xmp" alone has no extension
        };
        const QString extension = extensionOf(targetName);
        QString adapted = extension.isEmpty() ? targetName : targetName.left(targetName.size() - extension.size() - 1);
        if (const QString partnerExtension = extensionOf(partnerName); !partnerExtension.isEmpty()) {
            adapted += u'.' + partnerExtension;
        }
        if (hasCounter) {
            adapted += targetName.right(6);
        }
        return adapted;
    }
};

// The same for a folder that may be none: none then.
[[nodiscard]] inline MySingleFolder* singleFolderOf(MediaFolder* folder) {
    return folder ? folder->asSingleFolder() : nullptr;
}
[[nodiscard]] inline const MySingleFolder* singleFolderOf(const MediaFolder* folder) {
    return folder ? folder->asSingleFolder() : nullptr;
}
[[nodiscard]] inline MyCompoundFolder* compoundFolderOf(MediaFolder* folder) {
    return folder ? folder->asCompoundFolder() : nullptr;
}
[[nodiscard]] inline const MyCompoundFolder* compoundFolderOf(const MediaFolder* folder) {
    return folder ? folder->asCompoundFolder() : nullptr;
}
