#include "datetime/DateClipboard.h"

#include "datetime/DateEngineSupport.h"
#include "datetime/DateViews.h"
#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"

#include <QtCore/QCborArray>
#include <QtCore/QCborStreamReader>
#include <QtCore/QCborStreamWriter>
#include <QtCore/QCborValue>

#include <cmath>

namespace {

constexpr double kMaxLatitude = 90.0;
constexpr double kMaxLongitude = 180.0;

// A CBOR number as a double (integers too); none for anything else.
std::optional<double> numberOf(const QCborValue& value) {
    if (value.isDouble()) {
        return value.toDouble();
    }
    if (value.isInteger()) {
        return static_cast<double>(value.toInteger());
    }
    return std::nullopt;
}

}   // namespace

DateClipboard::DateClipboard(DateEngineHost& app, DatePasteboard& pasteboard, DateEntryPeers& peers,
                             DateTimeline& timeline, DateViewsRefresh& views, FolderDateShift& folderShift,
                             SingleDateChanges& singleChanges)
    : m_app(app), m_pasteboard(pasteboard), m_peers(peers), m_timeline(timeline), m_views(views),
      m_folderShift(folderShift), m_singleChanges(singleChanges) {}

// --- Stored forms ------------------------------------------------------------------------------------------------

QByteArray DateClipboard::encodeDate(platform::Date date) {
    QByteArray data;
    QCborStreamWriter writer(&data);
    writer.append(QCborKnownTags::UnixTime_t);
    writer.append(date.secondsSince1970());
    return data;
}

QByteArray DateClipboard::encodeLocation(const Location& location) {
    return QCborValue(QCborArray{location.latitude, location.longitude}).toCbor();
}

std::optional<platform::Date> DateClipboard::decodeDate(const QByteArray& data) {
    // Read by the stream reader: QCborValue turns an epoch tag into a date of millisecond precision.
    QCborStreamReader reader(data);
    if (!reader.isTag() || reader.toTag() != QCborTag(QCborKnownTags::UnixTime_t) || !reader.next()) {
        return std::nullopt;
    }
    std::optional<double> seconds;
    if (reader.isDouble()) {
        seconds = reader.toDouble();
    } else if (reader.isFloat()) {
        seconds = reader.toFloat();
    } else if (reader.isInteger()) {
        seconds = static_cast<double>(reader.toInteger());
    }
    if (seconds) {
        reader.next();
    }
    const QCborError error = reader.lastError();
    if (!seconds || reader.currentOffset() != data.size() ||
        (error != QCborError::NoError && error != QCborError::EndOfFile) || !std::isfinite(*seconds)) {
        return std::nullopt;   // another value, trailing data, or not a finite number
    }
    const platform::Date date = platform::Date::fromSecondsSince1970(*seconds);
    return date_engines::isWithinRange(date) ? std::optional<platform::Date>(date) : std::nullopt;
}

std::optional<DateClipboard::Location> DateClipboard::decodeLocation(const QByteArray& data) {
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !value.isArray() || value.toArray().size() != 2) {
        return std::nullopt;
    }
    const std::optional<double> latitude = numberOf(value.toArray().at(0));
    const std::optional<double> longitude = numberOf(value.toArray().at(1));
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) ||
        std::fabs(*latitude) > kMaxLatitude || std::fabs(*longitude) > kMaxLongitude) {
        return std::nullopt;
    }
    return Location{*latitude, *longitude};
}

std::optional<platform::Date> DateClipboard::pasteDate() const {
    const std::optional<QByteArray> data = m_pasteboard.data(kDateType);
    return data ? decodeDate(*data) : std::nullopt;
}

std::optional<DateClipboard::Location> DateClipboard::pasteLocationValue() const {
    const std::optional<QByteArray> data = m_pasteboard.data(kLocationType);
    if (const std::optional<Location> location = data ? decodeLocation(*data) : std::nullopt) {
        return location;
    }
    // Otherwise the plain text, when it reads as coordinates (a damaged private location falls back to it too).
    if (const std::optional<std::pair<double, double>> c = m_peers.coordinatesFromText(m_pasteboard.string())) {
        return Location{c->first, c->second};
    }
    return std::nullopt;
}

bool DateClipboard::hasPasteDate() const { return pasteDate().has_value(); }

bool DateClipboard::hasPasteLocation() const {
    return pasteLocationValue().has_value() || m_peers.seemsCoordinates(m_pasteboard.string());
}

// --- Copy and paste ----------------------------------------------------------------------------------------------

void DateClipboard::copy(bool alternate) {
    std::optional<platform::Date> date = m_peers.focusedPickerDate();
    std::optional<Location> location;
    MySinglePic* main = nullptr;
    if (!date) {
        main = m_timeline.picSelection();
        if (!main) {
            return;
        }
        const MediaFolder* folder = main->spSingleRealFolder();
        if (!(folder && folder->isEXIFIgnored())) {
            date = main->dates().spDateTimeModified_sort();
        }
        if (const std::optional<MySinglePic::Coordinate> position = main->location().position()) {
            location = Location{position->latitude, position->longitude};
        }
    }
    m_pasteboard.clearContents();
    if (date) {
        m_pasteboard.setData(kDateType, encodeDate(*date));
    }
    if (location) {
        m_pasteboard.setData(kLocationType, encodeLocation(*location));
    }
    if (main) {
        if (alternate) {
            m_peers.copyInfoLayers();
        } else {
            m_peers.copyInfoLayer(*main);
        }
    }
}

void DateClipboard::paste() {
    if (m_peers.isPastingLocationPossible()) {
        // While the map accepts a location, a pasted date is ignored.
        if (const std::optional<Location> location = pasteLocationValue()) {
            m_peers.pasteLocation(location->latitude, location->longitude);
        }
        return;
    }
    const std::optional<platform::Date> date = pasteDate();
    if (!date) {
        return;
    }
    if (!m_peers.enterDateIntoFocusedPicker(*date)) {
        m_peers.changeDatesToDate(*date);
    }
}

void DateClipboard::pasteToSelection() {
    if (!m_peers.isPastingLocationPossible()) {
        return;
    }
    if (const std::optional<Location> location = pasteLocationValue()) {
        m_peers.moveAllToLocation(location->latitude, location->longitude);
    }
}

// --- Removing dates ----------------------------------------------------------------------------------------------

namespace {

// The record that gives the item its date as read back; 0 for an item without own shift.
DateDifferenceInfo removalRecord(MySinglePic* pic) {
    const platform::OptionalDate shifted = pic->dates().singlePicModeDate();
    const platform::OptionalDate read = pic->dates().spDateTimeOriginal();
    return {pic, shifted && read ? read->timeIntervalSince(*shifted) : 0.0};
}

void nameStep(platform::UndoManager* undo, const QString& key) {
    if (undo) {
        undo->setActionName(platform::localized(key));
    }
}

}   // namespace

void DateClipboard::removeDate() {
    MySinglePic* main = m_timeline.picSelection();
    if (!main || !main->dates().singlePicModeDate()) {
        return;
    }
    std::vector<DateDifferenceInfo> records{removalRecord(main)};
    for (MySinglePic* pic : m_timeline.sortedSelectedThumbsArray()) {
        if (pic != main) {
            records.push_back({pic, 0.0});
        }
    }
    m_singleChanges.updateThumbValues(records, main);
    nameStep(m_app.uManager(), QStringLiteral("menu_removeDate_single"));
    m_singleChanges.updateSeveralThingsAfterDragInSingleMode();
}

void DateClipboard::removeSelectedDates() {
    const std::vector<MySinglePic*> multi = m_timeline.sortedSelectedThumbsArray();
    if (multi.empty()) {
        removeDate();
        return;
    }
    std::vector<DateDifferenceInfo> records;
    for (MySinglePic* pic : multi) {
        records.push_back(removalRecord(pic));
    }
    m_singleChanges.updateThumbValues(records, m_timeline.picSelection());
    nameStep(m_app.uManager(), QStringLiteral("menu_removeDate_selection"));
    m_singleChanges.updateSeveralThingsAfterDragInSingleMode();
}

void DateClipboard::removeAllDates() {
    MediaFolder* selected = m_app.selectedFolder();
    if (!selected) {
        return;
    }
    if (selected->sfEditMode() == EditMode::Folder) {
        m_folderShift.dateValuesReset(FolderDateShift::Sender::Hub);
    } else {
        m_singleChanges.dateValuesResetSingleMode();
    }
}

// --- Removing locations ------------------------------------------------------------------------------------------

bool DateClipboard::removeLocationsFrom(const std::vector<MySinglePic*>& pics, const QString& actionKey) {
    if (pics.empty()) {
        return false;
    }
    MySinglePic* main = m_timeline.picSelection();
    platform::UndoManager* undo = m_app.uManager();
    if (undo) {
        undo->beginUndoGrouping();
    }
    for (MySinglePic* pic : pics) {
        if (pic->changeStates().hasGroupLocationChangeExcludingTrackLink()) {
            pic->location().removeLocationChange(std::nullopt, pic == main);
        }
    }
    if (undo) {
        undo->setActionName(platform::localized(actionKey));
        undo->endUndoGrouping();
    }
    for (MySingleFolder* folder : date_engines::realFolders(m_app.selectedFolder())) {
        folder->refreshLocationMovedImages();
    }
    m_singleChanges.updateSeveralThingsAfterDragInSingleMode();
    if (m_views.isMapVisible()) {
        m_peers.refreshMapPinsAfterLocationRemoval();
    }
    return true;
}

void DateClipboard::removeSelectedLocations() {
    removeLocationsFrom(m_timeline.allSelectedThumbs(), QStringLiteral("removeLocationChange_selection"));
}

void DateClipboard::removeAllLocations() {
    removeLocationsFrom(date_engines::folderPics(m_app.selectedFolder()), QStringLiteral("removeLocationChange_all"));
}
