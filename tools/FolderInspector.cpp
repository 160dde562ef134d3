#include "tools/FolderInspector.h"

#include "tools/MediaInspector.h"
#include "tools/RegisteredSettingsHub.h"

#include "folders/DroppedItem.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/import/UnattendedImportUi.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"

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
class InspectionBookkeeping final : public ImportBookkeeping {
public:
    InspectionBookkeeping(platform::UserDefaults& defaults, ImportUi& ui) : ImportBookkeeping(defaults, ui) {}
    void leaveFullScreenViews() override {}
    [[nodiscard]] bool isPreviewOriginTimelineShelf() const override { return false; }
    void importFinishedWithRelatedDeps(const std::vector<MySinglePic*>&, const std::vector<MySinglePic*>&) override {}
    void validateStaticAlertsForFolder(MySingleFolder&) override {}
    void validateAlerts() override {}
    void setDocumentEdited(bool) override {}
    void refreshAfterImportOf(MySingleFolder&) override {}
    void loadMissingAllValuesOnDependentMovie(MySinglePic&) override {}
    void finishedReimport(MySingleFolder&, const std::vector<MySinglePic*>&) override {}
    [[nodiscard]] bool hasShelfTimeline() const override { return false; }
    [[nodiscard]] bool isOnShelf(const MySinglePic&) const override { return false; }
    [[nodiscard]] bool isInSourceWithoutShelfs(const MySinglePic&) const override { return false; }
};

QVariantMap itemLine(const MySinglePic& pic, const QString& group) {
    QVariantMap line{
        {QStringLiteral("path"), pic.spPath()},
        {QStringLiteral("name"), pic.spName()},
        {QStringLiteral("fileFormatType"), QVariant::fromValue<qint64>(fileFormat::number(pic.fileFormatType()))},
        {QStringLiteral("typeString"), pic.typeString()},
        {QStringLiteral("sidecars"), pic.spSidecarExtensions()},
        {QStringLiteral("item"), MediaInspector::itemReport(pic)}};
    if (const MySinglePic* dependent = pic.bundleDependentImage()) {
        line.insert(QStringLiteral("dependent"), dependent->spName());
        line.insert(QStringLiteral("group"), group);
    }
    if (const MySinglePic* master = pic.bundleMasterImage()) {
        line.insert(QStringLiteral("master"), master->spName());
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
        MyDroppedFolders collection(settings, bookkeeping);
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
                    const bool livePhoto = pic->bundleDependentImage() && pic->bundleDependentImage()->isMovie();
                    const QString group = livePhoto ? QStringLiteral("livePhoto") : QStringLiteral("rawJpg");
                    lines.push_back(itemLine(*pic, group));
                    if (const MySinglePic* dependent = pic->bundleDependentImage()) {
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
