#include "shell/AppController.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/fullscreen/FspInfoCopy.h"
#include "shell/info/MediaInfoView.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/lists/SelectionListModel.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sheets/TimeZoneSheet.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "lists/ListColumns.h"
#include "lists/MySelectionListController.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/DateFormatter.h"
#include "platform/Localized.h"
#include "platform/TimeZone.h"
#include "previews/PreviewsBarController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/TimelineDateFormatters.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDateTimeEdit>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// The system's zone is read again when the test's zone goes.
struct ZonesReset {
    ~ZonesReset() { platform::TimeZone::resetSystem(); }
};

// The computer in Berlin, before the application reads its zone.
struct ZonesInBerlin {
    testing_support::ScopedEnv tz{"TZ", "Europe/Berlin"};
    ZonesInBerlin() { platform::TimeZone::resetSystem(); }
};

platform::TimeZone zonesNamed(const char* name) { return *platform::TimeZone::named(QLatin1String(name)); }

// What a view shows of a changed date beside the old one: the time when the days agree, the day when the times
// agree, else the whole new date.
QString zonesChangedPart(const UserDateFormatter& f, platform::Date oldDate, const platform::TimeZone& oldZone,
                         platform::Date newDate, const platform::TimeZone& newZone) {
    const QString oldText = f.stringFromDate(oldDate, oldZone);
    const QString newText = f.stringFromDate(newDate, newZone);
    const QString oldDay = f.shortStringFromDate(oldDate, oldZone);
    const QString newDay = f.shortStringFromDate(newDate, newZone);
    if (oldDay == newDay) {
        return newText.mid(newDay.size() + 3);
    }
    if (oldText.mid(oldDay.size()) == newText.mid(newDay.size())) {
        return newDay;
    }
    return newText;
}

// The application over copies of real JPEGs, its window shown, the folder selected.
struct ZonesApp {
    ZonesReset reset;
    ZonesInBerlin berlin;
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;

    bool open(const QStringList& relativePaths) {
        return launchedOverCopies(controller, dir.path(), relativePaths) &&
               waitUntil([&] { return !controller.isAppBlocked(); }, 20000);
    }
    // The strip's time label of the item (empty when it has none).
    QString timeLabel(const MySinglePic* item) {
        MyTimelineView* strip = controller.mainTimelineStrip();
        strip->repaint();
        const std::vector<MySinglePic*> shown = strip->timeline().source_filtered();
        for (const auto& label : strip->lastScene().labels) {
            if (!label.isDate && label.index >= 0 && static_cast<size_t>(label.index) < shown.size() &&
                shown[static_cast<size_t>(label.index)] == item) {
                return label.text;
            }
        }
        return {};
    }
    // The list's cell of the item in a column, the list shown in the main view for the reading.
    QString listCell(const MySinglePic* item, list_columns::Col col) {
        MainNavigator& navigator = controller.mainWindowController()->navigator();
        navigator.toggleMainNavi(MainNavigation::kList, MainNavigator::Source::Control);
        auto* place = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
        QString text;
        if (place && waitUntil([&] { return place->controller().rowCount() > 0; }, 20000)) {
            MySelectionListController& list = place->controller();
            list.refreshSourceIfVisible();
            for (int row = 0; row < list.rowCount(); ++row) {
                if (list.rowAt(row)->pic == item) {
                    SelectionListModel* model = place->table()->listModel();
                    text = model->data(model->index(row, static_cast<int>(col)), Qt::DisplayRole).toString();
                }
            }
        }
        navigator.toggleMainNavi(MainNavigation::kTimelines, MainNavigator::Source::Control);
        return text;
    }
    // The previews bar's tile of the selected item.
    const PreviewTile* tile(const MySinglePic* item) {
        PreviewsBarController& bar = controller.previewsBar()->controller();
        bar.repositionLayers();
        for (const PreviewTile& t : bar.tiles()) {
            if (t.pic == item) {
                return &t;
            }
        }
        return nullptr;
    }
};

}   // namespace

// The time-zone sheet names Asia/Tokyo as the folder's zone (the computer's zone is Berlin), then the folder is
// shifted by an hour: every view shows the new dates in Tokyo, the old ones on the clock they were read on (Berlin,
// the folder's source zone); the information popover's new column shows the pending value, never "unchanged". One
// picture without an offset time and one with.
TEST(ViewsDateZones, EveryViewShowsTheNewDatesInTheChosenZone) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ZonesApp app;
    ASSERT_TRUE(app.open({QStringLiteral("jpeg/DSCN0010.jpg"), QStringLiteral("jpeg/Google.jpg")}));
    AppController& controller = app.controller;
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    const UserDateFormatter& formatter = *controller.userDateFormatter();
    const platform::TimeZone berlin = zonesNamed("Europe/Berlin");
    const platform::TimeZone tokyo = zonesNamed("Asia/Tokyo");
    ASSERT_EQ(platform::TimeZone::system().name(), berlin.name());
    const TimelineDateFormatters stripFormatters;
    const QString unchanged = platform::localized(QStringLiteral("unchangedString"));
    MyPicInfoController& info = *controller.picInfoController();

    ASSERT_TRUE(choseFolderTargetZone(controller, QStringLiteral("Asia/Tokyo")));

    struct Step {
        const char* name;
        double shift;
    };
    for (const Step step : {Step{"Asia/Tokyo chosen", 0.0}, Step{"and an hour later", 3600.0}}) {
        if (step.shift != 0.0) {
            auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
            ASSERT_NE(bar, nullptr);
            bar->hours()->setCurrentIndex(1);
            Q_EMIT bar->hours()->activated(1);
            ASSERT_EQ(folder->sfDateModificationsTimeInterval(), step.shift);
        }
        for (const QString name : {QStringLiteral("DSCN0010.jpg"), QStringLiteral("Google.jpg")}) {
            const std::string what = std::string(step.name) + ", " + name.toStdString();
            MySinglePic* pic = shownPicNamed(controller, name);
            ASSERT_NE(pic, nullptr) << what;
            ASSERT_EQ(pic->targetTimeZone().name(), tokyo.name()) << what;
            const platform::Date oldDate = *pic->dates().spDateTimeOriginal();
            const platform::Date newDate = *pic->dates().spDateTimeModified();
            ASSERT_EQ(newDate.timeIntervalSince(oldDate), step.shift) << what;
            const QString oldText = formatter.stringFromDate(oldDate, berlin);
            const QString newText = formatter.stringFromDate(newDate, tokyo);
            const QString newPart = zonesChangedPart(formatter, oldDate, berlin, newDate, tokyo);
            ASSERT_NE(newText, formatter.stringFromDate(newDate, berlin)) << what;

            selectShownPic(controller, pic);
            if (!info.isBivVisible()) {
                controller.perform(CommandId::ShowPicInfos);
            }
            ASSERT_TRUE(waitUntil([&] { return info.isBivVisible() && info.view()->nameText() == name; }, 5000))
                << what;
            ASSERT_TRUE(waitUntil([&] { return app.tile(pic) != nullptr; }, 10000)) << what;
            const PreviewTile& tile = *app.tile(pic);
            const FspInfoText::Inputs fullScreen = FspInfoCopy::inputsFor(*pic, &formatter);

            controller.perform(CommandId::ChangeDates);
            ThumbDateView* dateView = controller.thumbDateView();
            ASSERT_TRUE(dateView && dateView->isVisible() && dateView->picker()) << what;
            const HoraVaneDatePickerModel& picker = dateView->picker()->model();
            const QString pickerText = picker.display().text;
            const QString pickerExpected = platform::DateFormatter(picker.dateFormat()).format(newDate, tokyo);
            // The system's field in its place, and back.
            app.environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
            ASSERT_NE(dateView->systemPicker(), nullptr) << what;
            const QString fieldText = dateView->systemPicker()->text();
            const platform::Date fieldDate = dateView->systemPickerDate();
            app.environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), false);
            ASSERT_NE(dateView->picker(), nullptr) << what;
            EXPECT_EQ(*dateView->picker()->dateValue(), newDate) << what;
            EXPECT_EQ(fieldDate, newDate) << what;
            dateView->tdvAbortDateChange();
            ASSERT_TRUE(waitUntil([&] { return !dateView->isVisible(); })) << what;

            struct Shown {
                const char* view;
                QString text;
                QString expected;
            };
            const Shown shown[] = {
                // The label may break its line before the day period.
                {"strip's time label", app.timeLabel(pic).simplified(),
                 stripFormatters.dateFormatter(4).format(newDate, tokyo).simplified()},
                {"previews tile, new", tile.texts.dateNew.text, newText},
                {"previews tile, new as shown", tile.texts.dateNew.shownText(), newPart},
                {"previews tile, old", tile.texts.dateOld.text, oldText},
                {"list, New Date", app.listCell(pic, list_columns::Col::New), newText},
                {"list, Old Date", app.listCell(pic, list_columns::Col::Old), oldText},
                {"information, new", info.view()->rowTexts(1).second, newPart},
                {"information, old", info.view()->rowTexts(1).first, oldText},
                {"full-screen information, new", fullScreen.newDate, newText},
                {"full-screen information, old", fullScreen.oldDate, oldText},
                {"thumb date view", pickerText, pickerExpected},
                {"thumb date view, system field", fieldText,
                 platform::DateFormatter(QStringLiteral("yyyy-MM-dd HH:mm:ss")).format(newDate, tokyo)},
            };
            for (const Shown& s : shown) {
                EXPECT_EQ(s.text, s.expected) << what << ": " << s.view;
                EXPECT_NE(s.text, unchanged) << what << ": " << s.view;
            }
        }
    }
}
