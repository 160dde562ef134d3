#pragma once

#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "platform/Date.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

class DateEngineHost;
class DateTimeline;
class DateViewsRefresh;
class MySinglePic;

// The general clipboard as the date commands use it: private types of the application beside plain text. The
// shell's implementation is SystemDatePasteboard (QClipboard); tests use their own.
class DatePasteboard {
public:
    virtual ~DatePasteboard() = default;
    virtual void clearContents() = 0;
    virtual void setData(const QString& type, const QByteArray& data) = 0;
    [[nodiscard]] virtual std::optional<QByteArray> data(const QString& type) const = 0;
    // Adds the plain text without clearing the other types.
    virtual void addString(const QString& text) = 0;
    [[nodiscard]] virtual QString string() const = 0;
};

// What the clipboard commands reach beyond the engines: the focused date picker, the thumb date view, the location
// controller and the information texts. The application implements it.
class DateEntryPeers {
public:
    virtual ~DateEntryPeers() = default;
    // The key window's focused date picker (the application's or the system one), or the thumb date view's picker
    // while that view is active: its value; none without such a picker.
    [[nodiscard]] virtual std::optional<platform::Date> focusedPickerDate() const = 0;
    // Sets that picker's value and sends its action as if the user had entered the date; false without a picker.
    virtual bool enterDateIntoFocusedPicker(platform::Date date) = 0;
    // Opens the thumb date view for the selection if needed and puts the date into it (the previews follow).
    virtual void changeDatesToDate(platform::Date date) = 0;
    // The map accepts a pasted location (pins movable, map visible, thumb date view closed); paste at the map's
    // target, or move every selected item there; the plain text looks like coordinates.
    [[nodiscard]] virtual bool isPastingLocationPossible() const = 0;
    virtual void pasteLocation(double latitude, double longitude) = 0;
    virtual void moveAllToLocation(double latitude, double longitude) = 0;
    [[nodiscard]] virtual bool seemsCoordinates(const QString& text) const = 0;
    // The latitude and longitude a plain text means, when seemsCoordinates() accepts it.
    [[nodiscard]] virtual std::optional<std::pair<double, double>> coordinatesFromText(const QString& text) const = 0;
    // The information text of the main item (added as plain text), or of every selected item behind a progress sheet.
    virtual void copyInfoLayer(MySinglePic& pic) = 0;
    virtual void copyInfoLayers() = 0;
    // The map shows the selected folder's pins again after locations were removed.
    virtual void refreshMapPinsAfterLocationRemoval() = 0;
};

// The Edit and date commands that are not aligning: copying the date and location of what has the focus, pasting a
// date or a location, and removing own date shifts and added locations. The clipboard's date and location come
// from other programs too; they are read defensively and ignored unless they are a finite date within the supported
// range, or a finite latitude within -90 to 90 and longitude within -180 to 180. Main thread.
class DateClipboard {
public:
    // The private types, named after the application.
    static inline const QString kDateType = QStringLiteral("application/x-org.horavane.PasteboardDateData");
    static inline const QString kLocationType = QStringLiteral("application/x-org.horavane.PasteboardLocationData");

    struct Location {
        double latitude = 0.0;
        double longitude = 0.0;
        bool operator==(const Location&) const = default;
    };

    DateClipboard(DateEngineHost& app, DatePasteboard& pasteboard, DateEntryPeers& peers, DateTimeline& timeline,
                  DateViewsRefresh& views, FolderDateShift& folderShift, SingleDateChanges& singleChanges);

    // alternate: the menu's alternate item (the texts of every selected item).
    void copy(bool alternate = false);
    void paste();
    void pasteToSelection();
    [[nodiscard]] bool hasPasteDate() const;
    [[nodiscard]] bool hasPasteLocation() const;

    // Own shifts back to the dates as read: the main item (the rest of the multi-selection comes back into the
    // selection on undo), the multi-selection, or every item of the selected folder (folder mode: the folder's shift).
    void removeDate();
    void removeSelectedDates();
    void removeAllDates();
    // Added or moved locations (not those of a track link); false only for no items.
    bool removeLocationsFrom(const std::vector<MySinglePic*>& pics, const QString& actionKey);
    void removeSelectedLocations();
    void removeAllLocations();

    // The stored forms: a CBOR epoch date (tag 1) and a CBOR array [latitude, longitude].
    [[nodiscard]] static QByteArray encodeDate(platform::Date date);
    [[nodiscard]] static QByteArray encodeLocation(const Location& location);
    [[nodiscard]] static std::optional<platform::Date> decodeDate(const QByteArray& data);
    [[nodiscard]] static std::optional<Location> decodeLocation(const QByteArray& data);

private:
    [[nodiscard]] std::optional<platform::Date> pasteDate() const;
    [[nodiscard]] std::optional<Location> pasteLocationValue() const;

    DateEngineHost& m_app;
    DatePasteboard& m_pasteboard;
    DateEntryPeers& m_peers;
    DateTimeline& m_timeline;
    DateViewsRefresh& m_views;
    FolderDateShift& m_folderShift;
    SingleDateChanges& m_singleChanges;
};
