// What the Edit menu's date and location commands (shell/commands/DateCommands) work with: the date clipboard with its
// way to the windows' date fields, the thumb date view and the map, and the aligner of the selection's dates.
#include "shell/AppController.h"

#include "datetime/DateAligner.h"
#include "datetime/DateClipboard.h"
#include "datetime/SystemDatePasteboard.h"
#include "shell/fullscreen/FspInfoCopy.h"
#include "shell/window/MainWindow.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/Localized.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "map/placing/LocationPlacing.h"
#include "shell/menus/MenuItemValidation.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>

// What the date clipboard reaches in the windows: the date field in focus (the application's own or the system's),
// the thumb date view, and the map's pins after locations were removed. Locations are pasted onto the map only once
// the map takes them; until then a pasted location is ignored.
namespace {

class AppDateEntryHooks final : public DateEntryPeers {
public:
    explicit AppDateEntryHooks(AppController& app) : m_app(app) {}

    [[nodiscard]] std::optional<platform::Date> focusedPickerDate() const override {
        if (const HoraVaneDatePicker* picker = focusedPicker()) {
            if (const platform::OptionalDate value = picker->dateValue()) {
                return *value;
            }
            return std::nullopt;
        }
        if (const QDateTimeEdit* field = focusedSystemField()) {
            if (tdvShown() && field == m_app.thumbDateView()->systemPicker()) {
                return m_app.thumbDateView()->systemPickerDate();   // on the item's clock
            }
            return platform::Date::fromSecondsSince1970(double(field->dateTime().toMSecsSinceEpoch()) / 1000.0);
        }
        return std::nullopt;
    }
    bool enterDateIntoFocusedPicker(platform::Date date) override {
        if (HoraVaneDatePicker* picker = focusedPicker()) {
            picker->setDateValue(date);
            Q_EMIT picker->dateAction();
            return true;
        }
        if (QDateTimeEdit* field = focusedSystemField()) {
            if (tdvShown() && field == m_app.thumbDateView()->systemPicker()) {
                m_app.thumbDateView()->enterIntoSystemPicker(date);
            } else {
                field->setDateTime(QDateTime::fromMSecsSinceEpoch(qint64(date.secondsSince1970() * 1000.0)));
            }
            return true;
        }
        return false;
    }
    void changeDatesToDate(platform::Date date) override {
        if (!tdvShown()) {
            m_app.perform(CommandId::ChangeDates);
        }
        if (!enterDateIntoFocusedPicker(date) && tdvShown()) {
            if (HoraVaneDatePicker* picker = m_app.thumbDateView()->picker()) {
                picker->setDateValue(date);
                Q_EMIT picker->dateAction();
            }
        }
    }
    [[nodiscard]] bool isPastingLocationPossible() const override {
        const MapPlaceController* map = m_app.mapPlace();
        return map && map->isMapActive() && map->locationController().isMovingPossible() && !tdvShown();
    }
    void pasteLocation(double latitude, double longitude) override {
        if (MapPlaceController* map = m_app.mapPlace()) {
            map->pasteLocation({latitude, longitude}, platform::localized(QStringLiteral("locationMod_paste")));
        }
    }
    void moveAllToLocation(double latitude, double longitude) override {
        if (MapPlaceController* map = m_app.mapPlace()) {
            map->pasteLocationToSelection({latitude, longitude},
                                          platform::localized(QStringLiteral("locationMod_paste_selection")));
        }
    }
    [[nodiscard]] bool seemsCoordinates(const QString& text) const override {
        return mapplacing::seemsCoordinates(text);
    }
    [[nodiscard]] std::optional<std::pair<double, double>> coordinatesFromText(const QString& text) const override {
        if (const std::optional<GeoCoordinate> c = mapplacing::coordinateFromString(text)) {
            return std::pair<double, double>{c->latitude, c->longitude};
        }
        return std::nullopt;
    }
    // The information texts go on the clipboard as plain text beside the date and location the copy put there.
    void copyInfoLayer(MySinglePic& pic) override {
        SystemDatePasteboard().addString(FspInfoCopy::copyTextFor(pic, m_app.userDateFormatter()));
    }
    void copyInfoLayers() override {
        const std::vector<MySinglePic*> pics =
            m_app.timelinesController().timeline_previewOrigin().sortedAllSelectedThumbsArray();
        if (pics.empty()) {
            return;
        }
        FspInfoCopy::ManyOptions options;
        options.parent = m_app.mainWindow();
        options.done = [](const std::optional<QString>& text) {
            if (text) {
                SystemDatePasteboard().addString(*text);
            }
        };
        FspInfoCopy::copyMany(pics, m_app.userDateFormatter(), std::move(options));
    }
    void refreshMapPinsAfterLocationRemoval() override {
        if (MapPlaceController* map = m_app.mapPlace()) {
            map->locationController().refreshAfterUndoRedo({}, true);
        }
    }

private:
    [[nodiscard]] bool tdvShown() const { return m_app.thumbDateView() && m_app.thumbDateView()->isVisible(); }
    // The field in focus, or the thumb date view's while that view shows.
    [[nodiscard]] HoraVaneDatePicker* focusedPicker() const {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto* picker = qobject_cast<HoraVaneDatePicker*>(w)) {
                return picker;
            }
        }
        return tdvShown() ? m_app.thumbDateView()->picker() : nullptr;
    }
    [[nodiscard]] QDateTimeEdit* focusedSystemField() const {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto* field = qobject_cast<QDateTimeEdit*>(w)) {
                return field;
            }
        }
        return tdvShown() ? m_app.thumbDateView()->systemPicker() : nullptr;
    }

    AppController& m_app;
};

}   // namespace

DateClipboard& AppController::dateClipboard() {
    if (!m_dateClipboard) {
        m_datePasteboard = std::make_unique<SystemDatePasteboard>();
        m_dateEntryHooks = std::make_unique<AppDateEntryHooks>(*this);
        AppDateEngines& engines = dateEngines();
        m_dateClipboard =
            std::make_unique<DateClipboard>(engines.host(), *m_datePasteboard, *m_dateEntryHooks, engines.timeline(),
                                            engines.views(), engines.folderShift(), engines.singleChanges());
    }
    return *m_dateClipboard;
}

DateAligner& AppController::dateAligner() {
    if (!m_dateAligner) {
        AppDateEngines& engines = dateEngines();
        m_dateAligner =
            std::make_unique<DateAligner>(engines.host(), engines.timeline(), engines.views(), engines.singleChanges());
    }
    return *m_dateAligner;
}
