#include "tools/RenameInspector.h"

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "tools/ToolAppHub.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "saving/ActionErrors.h"
#include "saving/FileNameBuilder.h"
#include "saving/RenamePhase.h"
#include "saving/RunItemSave.h"
#include "saving/RunUi.h"
#include "tools/MediaInspector.h"
#include "tools/ViewlessSavingHub.h"

#include <QtCore/QCollator>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <algorithm>
#include <map>
#include <memory>

namespace {

const QString kPath = QStringLiteral("path");
const QString kNewPath = QStringLiteral("newPath");
const QString kErrors = QStringLiteral("errors");
const QString kError = QStringLiteral("error");

bool isCompanionExtension(const QString& extension) {
    return extension.compare(u"xmp", Qt::CaseInsensitive) == 0 || extension.compare(u"aae", Qt::CaseInsensitive) == 0;
}
bool isPhoto(FileFormat format) { return fileFormat::isPairablePhoto(format); }
bool isMovieFormat(FileFormat format) { return fileFormat::hasMdtaDate(format); }

// A screen that shows nothing.
class SilentUi : public RunUi {
public:
    void setUpSaveDatesPanel(std::function<void()>) override {}
    void setUpFileOperationPanel(std::function<void()>, const QString&, int64_t) override {}
    void setSaveDatesPanelStatus(const QString&) override {}
    void setProgressValue(double) override {}
    void setProgressMaxValue(double) override {}
    void runProgressSheet(const std::function<void()>& started) override { started(); }
    void endProgressSheet() override {}
    bool runPreSaveAlert(PreSaveAlertModel&) override { return false; }
    void showErrorAlert(const ActionErrors::Alert&, std::function<void()> dismissed) override { dismissed(); }
    void showConfirmation(const ConfirmationAlert&, std::function<void(int, bool)> answered) override {
        answered(kSecondButton, false);
    }
    // The inspector runs its renames directly, never through the sheet.
    void showRenameSheetOfType(RenameSheetType) override {}
};

// Where a given file belongs: the item, and which of its files it is.
struct GivenFile {
    MySinglePic* item = nullptr;
    enum class Role : uint8_t { Own, Dependent, Sidecar } role = Role::Own;
    QString extension;
};

void group(MySingleFolder& folder, MySinglePic& master, MySinglePic& dependent, MySingleFolder::DependentKind kind) {
    folder.removeFromFullArray(&dependent);
    folder.addToDependents(&dependent, kind);
    master.setBundleDependentImage(&dependent);
    dependent.setBundleMasterImage(&master);
    dependent.setIsBundleDependentImage(true);
    MySingleFolder::makeImage(dependent, master);
}

}   // namespace

bool RenameInspector::hasError(const QVariantMap& report) {
    if (report.contains(kError)) {
        return true;
    }
    // A numbered name, a missing companion or a reported leading dot still renamed the file.
    for (const QVariant& id : report.value(kErrors).toList()) {
        const ActionErrorId value = actionErrorId::fromNumber(id.toLongLong());
        if (value != ActionErrorId::NameTaken && value != ActionErrorId::CompanionMissing &&
            value != ActionErrorId::FrontDot) {
            return true;
        }
    }
    return false;
}

std::vector<QVariantMap> RenameInspector::rename(const RenameTemplate& renameTemplate, const QStringList& paths,
                                                 RunUi* ui) {
    platform::UserDefaults defaults;
    platform::RegisteredDefaults::registerAll(defaults);
    RenameTemplate::storeTemplates(defaults, {renameTemplate.toVariant()});
    defaults.setValue(QStringLiteral("templateSelectedIndex"), 0);
    ActionErrors errors;

    // Files by folder and base name; the folders ask a hub with the process's settings.
    ToolAppHub appHub(platform::UserDefaults::standard());
    std::map<QString, std::unique_ptr<MySingleFolder>> folders;
    std::map<QString, std::map<QString, QStringList>> byBase;
    QHash<QString, GivenFile> given;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.isFile()) {
            continue;
        }
        byBase[info.absolutePath()][FileNameBuilder::deletingPathExtension(info.fileName())].append(info.fileName());
    }
    for (auto& [folderPath, bases] : byBase) {
        auto& folder = folders[folderPath];
        folder = std::make_unique<MySingleFolder>(appHub, folderPath, true);
        for (auto& [base, names] : bases) {
            std::vector<MySinglePic*> media;
            QStringList companions;
            for (const QString& name : names) {
                const QString extension = FileNameBuilder::pathExtension(name);
                if (isCompanionExtension(extension)) {
                    companions.append(name);
                } else if (MySinglePic* pic = MediaFileImport::importFile(*folder, name)) {
                    media.push_back(pic);
                }
            }
            if (media.empty()) {
                continue;
            }
            MySinglePic* master = media.front();
            if (media.size() == 2) {
                MySinglePic* a = media[0];
                MySinglePic* b = media[1];
                const auto kindOf = [](const MySinglePic* x, const MySinglePic* y) {
                    return x->fileFormatType() == FileFormat::kRaw && isPhoto(y->fileFormatType());
                };
                const auto liveOf = [](const MySinglePic* x, const MySinglePic* y) {
                    return isPhoto(x->fileFormatType()) && isMovieFormat(y->fileFormatType());
                };
                if (kindOf(a, b) || kindOf(b, a)) {
                    master = kindOf(a, b) ? a : b;
                    group(*folder, *master, *(master == a ? b : a), MySingleFolder::DependentKind::RawAndJpg);
                } else if (liveOf(a, b) || liveOf(b, a)) {
                    master = liveOf(a, b) ? a : b;
                    group(*folder, *master, *(master == a ? b : a), MySingleFolder::DependentKind::LivePhoto);
                }
            }
            for (MySinglePic* pic : media) {
                const bool isDependent = pic->bundleMasterImage() != nullptr;
                given.insert(QFileInfo(pic->spPath()).absoluteFilePath(),
                             GivenFile{isDependent ? pic->bundleMasterImage() : pic,
                                       isDependent ? GivenFile::Role::Dependent : GivenFile::Role::Own,
                                       {}});
            }
            for (const QString& name : companions) {
                const QString extension = FileNameBuilder::pathExtension(name);
                master->addSidecarExtension(extension);
                given.insert(folder->sfFolderPath() + u'/' + name,
                             GivenFile{master, GivenFile::Role::Sidecar, extension});
            }
        }
    }

    // Source order: new date, then name as the file browser orders names, then folder.
    ViewlessSavingHub hub;
    QCollator collator;
    collator.setNumericMode(true);
    for (auto& [path, folder] : folders) {
        hub.folders.push_back(folder.get());
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            hub.source.push_back(pic);
        }
    }
    std::stable_sort(hub.source.begin(), hub.source.end(), [&collator](const MySinglePic* a, const MySinglePic* b) {
        const platform::OptionalDate da = a->dates().spDateTimeModified_sort();
        const platform::OptionalDate db = b->dates().spDateTimeModified_sort();
        if (da != db) {
            return da < db;
        }
        return collator.compare(a->spName(), b->spName()) < 0;
    });
    for (size_t i = 0; i < hub.source.size(); ++i) {
        hub.source[i]->setIndexInSource_full(static_cast<int64_t>(i));
    }
    for (MySingleFolder* folder : hub.folders) {
        int64_t position = 0;
        for (MySinglePic* pic : folder->sortedSfPicDetails_Full()) {
            pic->setIndexInFolder_full(position++);
        }
        folder->sfUpdatePicsFromAndTill();
    }

    SilentUi silent;
    RunItemSave itemSave(defaults, errors);
    RenamePhase({ui ? *ui : silent, hub, errors, defaults, itemSave})
        .renameThread(nullptr, SaveRenameProcessType::Rename);

    // What became of each file, and the errors of its item.
    const ActionErrors::Lists lists = errors.takeAll();
    std::vector<QVariantMap> reports;
    for (const QString& path : paths) {
        QVariantMap report{{kPath, path}};
        const auto found = given.constFind(QFileInfo(path).absoluteFilePath());
        if (found == given.cend()) {
            report.insert(kError, QStringLiteral("not taken in as a medium"));
            reports.push_back(report);
            continue;
        }
        MySinglePic* item = found->item;
        MySinglePic* dependent = item->bundleDependentImage();
        QString newPath;
        switch (found->role) {
        case GivenFile::Role::Own:
            newPath = item->spPath();
            break;
        case GivenFile::Role::Dependent:
            newPath = dependent ? dependent->spPath() : QString();
            break;
        case GivenFile::Role::Sidecar:
            for (const QString& extension : item->spSidecarExtensions()) {
                if (extension.compare(found->extension, Qt::CaseInsensitive) == 0) {
                    newPath = FileNameBuilder::deletingPathExtension(item->spPath()) + u'.' + extension;
                }
            }
            if (!QFileInfo::exists(newPath)) {
                newPath = QFileInfo(path).absoluteFilePath();   // it could not follow its item
            }
            break;
        }
        report.insert(kNewPath, newPath);
        QVariantList ids;
        for (int64_t n = 0; n < actionErrorId::count; ++n) {
            for (const ActionErrors::Entry& entry : lists[actionErrorId::fromNumber(n)]) {
                const auto* pic = std::get_if<MySinglePic*>(&entry);
                if ((pic && (*pic == item || *pic == dependent)) ||
                    (!pic &&
                     std::get<QString>(entry).startsWith(FileNameBuilder::deletingPathExtension(path) + u'.'))) {
                    ids.append(QVariant::fromValue<qint64>(n));
                }
            }
        }
        report.insert(kErrors, ids);
        reports.push_back(report);
    }
    return reports;
}
