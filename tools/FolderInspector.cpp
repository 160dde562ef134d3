#include "tools/FolderInspector.h"

#include "tools/MediaInspector.h"
#include "tools/RegisteredSettingsHub.h"

#include "folders/DroppedItem.h"
#include "folders/FileBrowser.h"
#include "folders/FolderGrids.h"
#include "folders/FolderSidebar.h"
#include "folders/FolderTimelines.h"
#include "folders/OpenFoldersHub.h"
#include "folders/watch/FolderWatching.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/import/ImportWithoutViews.h"
#include "folders/import/UnattendedImportUi.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/ItemQueries.h"
#include "platform/DateFormatter.h"
#include "platform/TimeZone.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>

namespace {

// Nobody watches the inspection: the import goes on as an unattended one, keeping the errors it reports.
class ReportingUi : public UnattendedImportUi {
public:
    void showImportErrors(const QString& folderName, const QStringList& notImported, const QStringList& unattached,
                          const QStringList& unmatched, std::function<void()> dismissed) override {
        errors.insert(folderName, QVariantMap{{QStringLiteral("1"), notImported},
                                              {QStringLiteral("16"), unattached},
                                              {QStringLiteral("17"), unmatched}});
        dismissed();
    }
    QVariantMap errors;
};

// The inspection's import has no window, no timelines and no alerts to follow its end: the import's state is kept,
// nothing is shown.
using InspectionBookkeeping = ImportWithoutViews<ImportBookkeeping>;

// The inspection has no window: no views, alerts, searches or timelines follow its folders, nothing blocks it, and
// its folders are read once, not watched.
class InspectionPeers final : public OpenFoldersHub,
                              public FolderSidebar,
                              public FolderTimelines,
                              public FolderGrids,
                              public FolderWatching {
public:
    explicit InspectionPeers(ImportBookkeeping& bookkeeping) : m_bookkeeping(bookkeeping) {}
    [[nodiscard]] MyDroppedFolders::Peers peers() { return {*this, *this, *this, *this, *this, m_fileBrowser}; }

    // --- OpenFoldersHub.
    void deleteFolder(MySingleFolder&) override {}
    void clearUndoRedoFromFolder(MySingleFolder&) override {}
    void removeFolderFromStaticAlerts(MySingleFolder&) override {}
    void clearAllFromAllFolders() override {}
    void delayedValidateAlerts() override {}
    void validateAlerts() override {}
    void validateStaticAlertsForFolder(MySingleFolder&) override {}
    void resumeImports() override { m_bookkeeping.resumeImports(); }
    [[nodiscard]] bool isAppBlocked() const override { return false; }
    [[nodiscard]] bool isThumbDateViewActive() const override { return false; }
    void tdvAbortDateChange() override {}
    [[nodiscard]] bool isMediaInfoPopoverOpen() const override { return false; }
    void closeMediaInfoPopover() override {}
    [[nodiscard]] bool isStateChangingInProgress() const override { return false; }
    bool closeSearch() override { return false; }
    void selectFolder(MediaFolder*) override {}   // the sidebar's too
    void showTempStatus(const QString&) override {}
    [[nodiscard]] QString userDateText(platform::Date date) const override {
        static const platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return formatter.format(date, platform::TimeZone::system());
    }
    [[nodiscard]] bool isSavingLimitedToCompound() const override { return false; }
    void updateSinglePicSelectionUI() override {}
    [[nodiscard]] MySinglePic* revealTargetPic() const override { return nullptr; }

    // --- FolderSidebar.
    void deselectAllFolderRows() override {}
    [[nodiscard]] bool hasSelectedFolderRow() const override { return false; }
    void addFolderToFolderSelection(MySingleFolder&) override {}
    void refreshAfterRemovingWithout() override {}
    void rebuildAllFolders() override {}
    void reloadAllFoldersInfos() override {}

    // --- FolderTimelines.
    [[nodiscard]] int64_t fullSourceCount() const override { return 0; }
    [[nodiscard]] MySinglePic* lastFullSourceItem() const override { return nullptr; }
    void removeFolder(MySingleFolder&) override {}
    void removeAllFolders() override {}
    void clearVisibleTimelines() override {}
    void clearPreFilterStates() override {}
    [[nodiscard]] bool hasRandomSource() const override { return false; }
    void dropTrashedItemsFromRandomSource() override {}
    void endSlideshowOnlyMode() override {}
    void updateIndexValuesForFolder(MediaFolder&) override {}

    // --- FolderGrids.
    void removeFolderFromGrids(MySingleFolder&) override {}

    // --- FolderWatching.
    int32_t watchDirectory(MySingleFolder&) override { return -1; }
    void stopWatching(MySingleFolder&) override {}
    void processDeletionOfFolder(MySingleFolder&) override {}
    void processRenamingOfFolder(MySingleFolder&) override {}
    void forceRevalidateFolder(MySingleFolder&) override {}

private:
    ImportBookkeeping& m_bookkeeping;
    DesktopFileBrowser m_fileBrowser;   // never asked: the inspection reveals nothing
};

QVariantMap itemLine(const MySinglePic& pic, const QString& group) {
    QVariantMap line{{QStringLiteral("path"), mediaItem::spPath(pic)},
                     {QStringLiteral("name"), mediaItem::spName(pic)},
                     {QStringLiteral("fileFormatType"),
                      QVariant::fromValue<qint64>(fileFormat::number(mediaItem::fileFormatType(pic)))},
                     {QStringLiteral("typeString"), mediaItem::typeString(pic)},
                     {QStringLiteral("sidecars"), mediaItem::spSidecarExtensions(pic)},
                     {QStringLiteral("item"), MediaInspector::itemReport(pic)}};
    if (const MySinglePic* dependent = mediaItem::bundleDependentImage(pic)) {
        line.insert(QStringLiteral("dependent"), mediaItem::spName(*dependent));
        line.insert(QStringLiteral("group"), group);
    }
    if (const MySinglePic* master = mediaItem::bundleMasterImage(pic)) {
        line.insert(QStringLiteral("master"), mediaItem::spName(*master));
        line.insert(QStringLiteral("group"), group);
    }
    return line;
}

}   // namespace

std::vector<QVariantMap> FolderInspector::importFolders(
    const QStringList& paths, const std::function<void(MyDroppedFolders&, const QVariantMap& importErrors)>& use) {
    std::vector<QVariantMap> errors;
    std::vector<DroppedItem> items;
    for (const QString& path : paths) {
        const QString folderPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        std::optional<DroppedItem> item = MyDroppedFolders::pathAndBookmarkFromAccessable(folderPath);
        if (!item || !item->bookmarkData || !QFileInfo(folderPath).isReadable()) {
            const QFileInfo info(folderPath);
            const QString why = !info.exists()  ? QStringLiteral("does not exist")
                                : !info.isDir() ? QStringLiteral("is not a folder")
                                                : QStringLiteral("cannot be read: permission denied");
            errors.push_back({{QStringLiteral("path"), path}, {QStringLiteral("error"), why}});
            continue;
        }
        items.push_back(std::move(*item));
    }
    if (items.empty()) {
        return errors;
    }
    RegisteredSettingsHub settings;
    ReportingUi ui;
    InspectionBookkeeping bookkeeping(settings.userDefaults(), ui);
    {
        InspectionPeers peers(bookkeeping);
        MyDroppedFolders collection(settings, bookkeeping, peers.peers());
        QEventLoop loop;
        bool started = false;
        collection.processDroppedFolders(items);
        // The import ends when the thread has run and nothing is left in import.
        while (collection.analyseThreadIsRunning() || bookkeeping.isImportInProgress() || bookkeeping.isImporting() ||
               !started) {
            started = true;
            loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        }
        use(collection, ui.errors);
    }
    return errors;
}

std::vector<QVariantMap> FolderInspector::importFolder(const QString& path) {
    std::vector<QVariantMap> lines;
    std::vector<QVariantMap> errors =
        importFolders({path}, [&lines](MyDroppedFolders& collection, const QVariantMap& importErrors) {
            for (MySingleFolder* folder : collection.droppedFolders()) {
                std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
                for (MySinglePic* pic : pics) {
                    const bool livePhoto = mediaItem::bundleDependentImage(*pic) &&
                                           mediaItem::isMovie(*(mediaItem::bundleDependentImage(*pic)));
                    const QString group = livePhoto ? QStringLiteral("livePhoto") : QStringLiteral("rawJpg");
                    lines.push_back(itemLine(*pic, group));
                    if (const MySinglePic* dependent = mediaItem::bundleDependentImage(*pic)) {
                        lines.push_back(itemLine(*dependent, group));
                    }
                }
                if (importErrors.contains(folder->sfFolder())) {
                    lines.push_back({{QStringLiteral("path"), folder->sfFolderPath()},
                                     {QStringLiteral("importErrors"), importErrors.value(folder->sfFolder())}});
                }
            }
        });
    return errors.empty() ? lines : errors;
}
