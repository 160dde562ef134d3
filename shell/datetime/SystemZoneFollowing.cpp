#include "shell/datetime/SystemZoneFollowing.h"
#include "platform/ExpertChange.h"

#include "shell/datetime/SystemTimeZoneWatcher.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/datetime/TimeZoneChangeHandler.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sheets/TimeZoneSheet.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/window/MainWindow.h"

#include "datetime/DateEngineSupport.h"
#include "datetime/SingleDateChanges.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "folders/import/ImportBookkeeping.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/TimeZone.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"

#include <QtWidgets/QMessageBox>

SystemZoneFollowing::SystemZoneFollowing(Host& host) : m_host(host) {}

SystemZoneFollowing::~SystemZoneFollowing() = default;

void SystemZoneFollowing::start() {
    m_formatter = std::make_unique<UserDateFormatter>();
    TimeZoneChangeHandler::Hooks hooks;
    hooks.abortThumbDateChange = [this] {
        if (ThumbDateView* dateView = m_host.thumbDateView(); dateView && dateView->isVisible()) {
            dateView->tdvAbortDateChange();
        }
    };
    hooks.rebuildForNewZone = [this] { rebuildForNewZone(); };
    hooks.updateEveryFileDate = [this] { return updateEveryFileDate(m_host.collection().droppedFolders()); };
    hooks.refreshAfterDateChange = [this] {
        m_host.refreshDateFilters();   // first: the source rebuilt below is filtered with the new ranges
        platform::NotificationCenter::main().post(notifications::kStaticAlertsNeedValidation);
        m_host.singleChanges().refreshAfterSingleDateChange();
        m_host.rebuildAllFolders();   // the outline's rows show the folders' first and last dates anew
    };
    hooks.showMajorChangesAlert = [this] { showMajorChangesAlert(); };
    hooks.announceChange = [] { expertChange::post(ExpertChange::TimeZones); };
    m_handler = std::make_unique<TimeZoneChangeHandler>(hooks);
    m_watcher = std::make_unique<SystemTimeZoneWatcher>();
    QObject::connect(m_watcher.get(), &SystemTimeZoneWatcher::systemTimeZoneDidChange, m_watcher.get(),
                     [this] { systemTimeZoneDidChange(); });
}

void SystemZoneFollowing::systemTimeZoneDidChange() {
    if (MySidebarController* sidebar = m_host.sidebarController()) {
        sidebar->systemTimeZoneDidChange();   // the date rows are days in the host's zone
    }
    // An open time-zone sheet reads its rows again at once (the imports it silences hold the rest back).
    if (auto* sheet = dynamic_cast<TimeZoneSheetController*>(m_host.collection().folderTimeZonePicker())) {
        sheet->tzcTimeZoneDidChange();
    }
    // While imports are silenced the rest waits until they resume.
    m_host.importBookkeeping().systemTimeZoneDidChange();
}

void SystemZoneFollowing::handleChangeAfterImports() {
    if (m_handler) {
        m_handler->systemTimeZoneDidChange();
    }
}

void SystemZoneFollowing::applicationActiveChanged(bool active) {
    if (active && m_watcher) {
        m_watcher->check();
    }
}

bool SystemZoneFollowing::isRefreshPaused() const { return m_host.importBookkeeping().isTimezoneRefreshPaused(); }

void SystemZoneFollowing::setRefreshPaused(bool paused) {
    m_host.importBookkeeping().setIsTimezoneRefreshPaused(paused);
}

int64_t SystemZoneFollowing::updateEveryFileDate(const std::vector<MySingleFolder*>& folders) {
    int64_t moved = 0;
    for (MySingleFolder* folder : folders) {
        if (folder->isEXIFIgnored()) {
            continue;
        }
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            MySinglePic* dependent = mediaItem::bundleDependentImage(*pic);
            const platform::OptionalDate before = mediaItem::dates(*pic).spDateTimeOriginal();
            const platform::OptionalDate dependentBefore =
                dependent ? mediaItem::dates(*dependent).spDateTimeOriginal() : std::nullopt;
            mediaItem::zones(*pic).updateAllDatesAfterUpdatingTimezone();   // with its dependent
            if (mediaItem::dates(*pic).spDateTimeOriginal() != before ||
                (dependent && mediaItem::dates(*dependent).spDateTimeOriginal() != dependentBefore)) {
                ++moved;
            }
        }
        folder->validateTZCUnsaved();
        folder->sfUpdatePicsFromAndTill();
    }
    return moved;
}

void SystemZoneFollowing::rebuildForNewZone() {
    platform::TimeZone::resetSystem();
    m_formatter->update();
    MyTimelinesController& timelines = m_host.timelinesController();
    for (MyTimeline* timeline : {&timelines.theTimelineView_1(), timelines.theTimelineView_2()}) {
        for (TimelineView* view : {timeline ? timeline->view() : nullptr, timeline ? timeline->gridView() : nullptr}) {
            if (view) {
                view->updateDateFormatters();
            }
        }
    }
    platform::NotificationCenter::main().post(notifications::kUserDateFormatterUpdated);
}

void SystemZoneFollowing::showMajorChangesAlert() {
    MainWindow* window = m_host.mainWindow();
    SheetManager* sheets = m_host.sheetManager();
    if (!window || !window->isVisible() || !sheets) {
        return;
    }
    const auto text = [](const char* name) { return platform::localized(QString::fromLatin1(name)); };
    auto* box = new QMessageBox(QMessageBox::Information, text("appName"),
                                text("alertString_TZC_majorChangesWarning_messageText"), QMessageBox::NoButton, window);
    box->setInformativeText(text("alertString_TZC_majorChangesWarning_infoText"));
    box->addButton(text("alertString_TZC_majorChangesWarning_defButton"), QMessageBox::AcceptRole);
    box->setObjectName(QStringLiteral("timeZoneChangeAlert"));
    sheets->beginSheet(box);
}
