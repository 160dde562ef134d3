#include "saving/RenamePhase.h"
#include "platform/ExpertChange.h"

#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "platform/FileMoves.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "saving/ActionErrors.h"
#include "saving/FileNameRule.h"
#include "saving/FolderAccess.h"
#include "saving/ProgressSheetModel.h"
#include "saving/RunItemSave.h"
#include "saving/RunUi.h"
#include "saving/SavingHub.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <map>

namespace {

using platform::MoveStatus;

const QString kAddOnKeys[] = {QStringLiteral("addOn1"), QStringLiteral("addOn2"), QStringLiteral("addOn3")};
const QString kAddOnTextKeys[] = {QStringLiteral("additionalText"), QStringLiteral("additionalText2"),
                                  QStringLiteral("additionalText3")};
// Attempts at a taken name found only while moving (something appeared after the names were decided).
constexpr int kMaxLateAttempts = 100;

QString lastPathComponent(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

std::vector<MySinglePic*> inSourceOrder(std::vector<MySinglePic*> pics) {
    std::stable_sort(pics.begin(), pics.end(), [](const MySinglePic* a, const MySinglePic* b) {
        return a->indexInSource_full() < b->indexInSource_full();
    });
    return pics;
}

QString numberedTargetName(const QString& finalName, int64_t counter) {
    return finalName + QStringLiteral("%1").arg(static_cast<int32_t>(counter), 6, 10, QLatin1Char('0'));
}

void postChange(ExpertChange change) {
    platform::runOnMainThread([change] { expertChange::post(change); }, false);
}

}   // namespace

// One item's way to its new name inside a folder.
struct RenamePhase::Plan {
    MySinglePic* pic = nullptr;
    QString tempName;   // the pending temporary name
    QString finalName;   // the name it is to get
    FileMoveList moves;   // own file first; only files that are there
    QStringList original;   // the old path of each file of `moves`
    QStringList current;   // where each file is now (old or temporary paths)
    std::vector<qsizetype> planned;   // the place of each file of `moves` among the item's extensions
    QString dependentOldPath;
    int64_t counterAfter = 0;
    bool failed = false;
    enum class State : uint8_t { Waiting, Visiting, Done } state = State::Waiting;
};

RenamePhase::NameSettings RenamePhase::NameSettings::read(const platform::UserDefaults& defaults) {
    NameSettings settings;
    settings.renameTemplate = RenameTemplate::selectedTemplate(defaults);
    for (size_t k = 0; k < 3; ++k) {
        const QVariant text = defaults.value(kAddOnTextKeys[k]);
        settings.addOnTexts[k] = text.isValid() ? text.toString() : QString(QLatin1String(""));
    }
    settings.counterType = defaults.integerForKey(QStringLiteral("counterType"));
    settings.frontDotSetting = defaults.integerForKey(QStringLiteral("frontDotHandlingMode"));
    settings.frontDotMode = settings.frontDotSetting == 0   ? FileNameBuilder::FrontDotMode::Keep
                            : settings.frontDotSetting == 2 ? FileNameBuilder::FrontDotMode::Report
                                                            : FileNameBuilder::FrontDotMode::Remove;
    settings.suffixVisibility = defaults.integerForKey(QStringLiteral("suffixVisibility"));
    const int64_t suffixCase = defaults.integerForKey(QStringLiteral("suffixChangeCase"));
    settings.suffixCase = suffixCase == 1   ? FileNameBuilder::SuffixCase::Upper
                          : suffixCase == 2 ? FileNameBuilder::SuffixCase::Lower
                                            : FileNameBuilder::SuffixCase::Unchanged;
    const int64_t startOption = defaults.integerForKey(QStringLiteral("renameCounterStartOption"));
    settings.counterOffset = startOption == 2 || startOption == 3
                                 ? defaults.integerForKey(QStringLiteral("renameCounterStartValue")) - 1
                                 : 0;
    settings.useNameAtImport = defaults.boolForKey(QStringLiteral("useNameAtImportAsSourceName"));
    return settings;
}

FileNameBuilder::Options RenamePhase::NameSettings::builderOptions(
    bool buildTempName, FileNameBuilder::ModifiedString modifiedString) const {
    FileNameBuilder::Options options;
    options.buildTempName = buildTempName;
    options.sheetMode = FileNameBuilder::SheetMode::Run;
    options.frontDotMode = frontDotMode;
    options.suffixVisibility = static_cast<int>(suffixVisibility);
    options.suffixCase = suffixCase;
    options.useNameAtImportAsSourceName = useNameAtImport;
    options.modifiedString = std::move(modifiedString);
    return options;
}

std::vector<int64_t> RenamePhase::counterNumbers(const std::vector<MySinglePic*>& numbering, int64_t counterType,
                                                 bool wantsCompoundAltCounter) {
    std::vector<int64_t> numbers;
    numbers.reserve(numbering.size());
    std::map<const MediaFolder*, int64_t> counted;
    int64_t position = 0;
    for (const MySinglePic* pic : numbering) {
        ++position;
        int64_t number = position;
        if (counterType != 1 || wantsCompoundAltCounter) {
            const MediaFolder* counting = pic->spSingleRealFolder();
            if (wantsCompoundAltCounter) {
                if (const MediaFolder* shown = pic->spSingleFolder(); shown && shown->isCompound()) {
                    counting = shown;
                }
            }
            number = ++counted[counting];
        }
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<MySinglePic*> RenamePhase::numberingList(const std::vector<MySinglePic*>& source,
                                                     const std::vector<MySinglePic*>& renamed,
                                                     bool countsWithinSelection) {
    if (countsWithinSelection) {
        return renamed;
    }
    QSet<const MediaFolder*> folders;
    for (const MySinglePic* pic : renamed) {
        folders.insert(pic->spSingleRealFolder());
    }
    std::vector<MySinglePic*> numbering;
    numbering.reserve(renamed.size());
    for (MySinglePic* pic : source) {
        if (folders.contains(pic->spSingleRealFolder())) {
            numbering.push_back(pic);
        }
    }
    return numbering;
}

void RenamePhase::readOptions() {
    m_sheet = m_context.hub.renameSheetOptions();
    const NameSettings settings = NameSettings::read(m_context.defaults);
    m_template = settings.renameTemplate;
    m_addOnTexts = settings.addOnTexts;
    m_counterType = settings.counterType;
    m_frontDotSetting = settings.frontDotSetting;
    m_frontDotMode = settings.frontDotMode;
    m_suffixVisibility = settings.suffixVisibility;
    m_suffixCase = settings.suffixCase;
    m_counterOffset = settings.counterOffset;
    m_useNameAtImport = settings.useNameAtImport;
}

void RenamePhase::setProgressOnMain(double value) const {
    RunUi& ui = m_context.ui;
    platform::runOnMainThread([&ui, value] { ui.setProgressValue(value); }, true);
}

void RenamePhase::progress() {
    ++m_progressCount;
    if (ProgressSheetModel::isProgressStep(m_progressCount, m_step, m_progressTotal)) {
        setProgressOnMain(static_cast<double>(m_progressCount));
    }
}

void RenamePhase::renameThread(MySingleFolder* folder, SaveRenameProcessType processType) {
    const SaveContext::Scope runContext(m_context.itemSave.context());
    RunUi& ui = m_context.ui;
    SavingHub& hub = m_context.hub;
    platform::runOnMainThread(
        [&ui] {
            ui.setSaveDatesPanelStatus(platform::localized(QStringLiteral("workPanelRename")));
            ui.setProgressValue(0.0);
        },
        true);
    readOptions();
    if (saveRenameProcessType::renamesEveryFolder(processType)) {
        folder = nullptr;
    }

    // Scope: a timeline's selection, the folder, or every rename folder.
    std::optional<std::vector<MySinglePic*>> selection;
    if (renameRestriction::isTimelineSelection(m_sheet.restrictRenameType)) {
        selection = hub.sortedAllSelectedThumbs(renameRestriction::timeline(m_sheet.restrictRenameType));
    }
    const std::vector<MySingleFolder*> snapshot = hub.droppedFoldersTempFixRename();
    if (selection) {
        m_total = static_cast<int64_t>(selection->size());
    } else if (folder) {
        m_total = std::max<int64_t>(folder->sfPics(), 0);
    } else {
        m_total = 0;
        for (const MySingleFolder* listed : snapshot) {
            m_total += std::max<int64_t>(listed->sfPics(), 0);
        }
    }
    const double maximum = 2.0 * static_cast<double>(m_total);
    platform::runOnMainThread([&ui, maximum] { ui.setProgressMaxValue(maximum); }, true);

    // Rename folders and their error counts.
    MediaFolder* selected = hub.selectedFolder();
    const bool selectedIsCompound = selected && selected->isCompound();
    std::vector<MySingleFolder*> renameFolders;
    if (selection) {
        for (MySinglePic* pic : *selection) {
            if (pic->hasRenameError() != 0) {
                if (auto* real = singleFolderOf(pic->spSingleRealFolder())) {
                    real->removeRenameError();
                }
            }
        }
        if (selectedIsCompound) {
            for (MediaFolder* member : selected->folders()) {
                if (auto* single = singleFolderOf(member)) {
                    renameFolders.push_back(single);
                }
            }
        } else if (!selection->empty()) {
            if (auto* single = singleFolderOf(selection->front()->spSingleRealFolder())) {
                renameFolders.push_back(single);
            }
        }
    } else if (folder) {
        folder->setRenameErrors(0);
        renameFolders.push_back(folder);
    } else {
        for (MySingleFolder* listed : snapshot) {
            listed->setRenameErrors(0);
            renameFolders.push_back(listed);
        }
    }

    // Without a template the phase ends before any file is touched; every item in its scope says why.
    if (!m_template) {
        for (MySingleFolder* renameFolder : renameFolders) {
            for (MySinglePic* pic : renameFolder->sfPicDetails_fullArray()) {
                if (!selection || std::find(selection->begin(), selection->end(), pic) != selection->end()) {
                    m_context.errors.addErrorID(ActionErrorId::RenameFailed, *pic);
                }
            }
        }
        return;
    }

    // The add-on texts the folders and items remember for the next rename.
    const int addOns = std::clamp(m_sheet.useAddOnsCount, 0, 3);
    for (int k = 0; k < addOns; ++k) {
        const QString& key = kAddOnKeys[k];
        const QString& text = m_addOnTexts[k];
        const bool keep = m_sheet.keepOldAddOn[k];
        if (!selection) {
            for (MySingleFolder* renameFolder : renameFolders) {
                QVariantMap remembered = renameFolder->lastRenameAddOns();
                if (!keep) {
                    remembered.insert(key, text);
                    for (MySinglePic* pic : renameFolder->sfPicDetails_fullArray()) {
                        QVariantMap own = pic->renameState().lastRenameAddOns();
                        if (own.remove(key) > 0) {
                            pic->renameState().setLastRenameAddOns(own);
                        }
                    }
                } else if (remembered.value(key).toString().isEmpty()) {
                    remembered.insert(key, text);
                }
                renameFolder->setLastRenameAddOns(remembered);
            }
        } else {
            for (MySinglePic* pic : *selection) {
                QVariantMap own = pic->renameState().lastRenameAddOns();
                if (!(keep && !own.value(key).toString().isEmpty())) {
                    own.insert(key, text);
                }
                pic->renameState().setLastRenameAddOns(own);
            }
        }
    }

    const bool restrictCounter = m_context.defaults.boolForKey(QStringLiteral("rename_restrictCounter"));
    std::vector<MySinglePic*> renamed;
    if (selection) {
        renamed = *selection;
    } else {
        for (MySingleFolder* renameFolder : renameFolders) {
            const std::vector<MySinglePic*> items = renameFolder->sfPicDetails_fullArray();
            renamed.insert(renamed.end(), items.begin(), items.end());
        }
    }
    const std::vector<MySinglePic*> numbering = numberingList(hub.sourceFull(), renamed, selection && restrictCounter);
    m_step = ProgressSheetModel::piValueForCount(m_total);
    m_progressCount = 0;
    m_progressTotal = m_total;
    nameItems(numbering, renameFolders, selection, selection ? nullptr : folder, selectedIsCompound);

    m_progressTotal = 2 * m_total;
    for (MySingleFolder* target : renameFolders) {
        renameFolder(*target);
    }
    m_template.reset();
}

std::array<QString, 3> RenamePhase::addOnsForPic(const MySinglePic& pic, const std::array<QString, 3>& texts,
                                                 const std::array<bool, 3>& keep) {
    std::array<QString, 3> addOns = texts;
    const QVariantMap own = pic.renameState().lastRenameAddOns();
    const MediaFolder* real = pic.spSingleRealFolder();
    const auto* single = singleFolderOf(real);
    const QVariantMap folders = single ? single->lastRenameAddOns() : QVariantMap();
    for (size_t k = 0; k < addOns.size(); ++k) {
        if (!keep[k]) {
            continue;
        }
        if (const QString remembered = own.value(kAddOnKeys[k]).toString(); !remembered.isEmpty()) {
            addOns[k] = remembered;
        } else if (const QString folderText = folders.value(kAddOnKeys[k]).toString(); !folderText.isEmpty()) {
            addOns[k] = folderText;
        }
    }
    return addOns;
}

void RenamePhase::nameItems(const std::vector<MySinglePic*>& numbering,
                            const std::vector<MySingleFolder*>& renameFolders,
                            const std::optional<std::vector<MySinglePic*>>& selection, MySingleFolder* scopeFolder,
                            bool selectedIsCompound) {
    QSet<const MySinglePic*> members;
    if (selection) {
        members = QSet<const MySinglePic*>(selection->begin(), selection->end());
    } else if (scopeFolder) {
        const std::vector<MySinglePic*> items = scopeFolder->sfPicDetails_fullArray();
        members = QSet<const MySinglePic*>(items.begin(), items.end());
    }
    const bool everyItem = !selection && !scopeFolder;
    QSet<const MediaFolder*> snapshot;
    if (selectedIsCompound) {
        for (const MySingleFolder* listed : m_context.hub.droppedFoldersTempFixRename()) {
            snapshot.insert(listed);
        }
    }
    NameSettings settings;
    settings.frontDotMode = m_frontDotMode;
    settings.suffixVisibility = m_suffixVisibility;
    settings.suffixCase = m_suffixCase;
    settings.useNameAtImport = m_useNameAtImport;
    const FileNameBuilder::Options options = settings.builderOptions(true, m_sheet.modifiedString);

    const std::vector<int64_t> numbers = counterNumbers(numbering, m_counterType, m_sheet.wantsCompoundAltCounter);
    for (size_t index = 0; index < numbering.size(); ++index) {
        MySinglePic* pic = numbering[index];
        const int64_t number = numbers[index];
        if (!everyItem && !members.contains(pic)) {
            continue;
        }
        if (selectedIsCompound && !snapshot.contains(pic->spSingleRealFolder())) {
            continue;
        }
        progress();
        const QString temp =
            FileNameBuilder::nameStringForPic(*pic, number + m_counterOffset, m_template,
                                              addOnsForPic(*pic, m_addOnTexts, m_sheet.keepOldAddOn), options);
        pic->setHasRenameError(0);
        pic->renameState().setCachedTarget({});
        if (pic->isInvalidDueToChangesAfterImport()) {
            pic->renameState().setCachedTargetName(FileNameBuilder::cleanedTempName(temp));
            pic->setIsInvalidDueToChangesAfterImport(false);
            pic->setIsVerifiedDuringSave(false);
            if (MediaFolder* real = pic->spSingleRealFolder()) {
                real->addRenameError();
            }
            pic->setHasRenameError(1);
            pic->renameState().setTheNewTargetBaseNameDuringRenameOnly(QString());
            continue;
        }
        // No date, or a text that cannot stand in a file name ("/", a control character, "." or "..", too long).
        if (temp.isEmpty() || !FileNameRule::isValidFileName(FileNameBuilder::cleanedTempName(temp))) {
            m_context.errors.addErrorID(ActionErrorId::RenameFailed, *pic);
            dropOut(*pic, temp);
            continue;
        }
        pic->renameState().setTheNewTargetBaseNameDuringRenameOnly(temp);
    }
    (void)renameFolders;
}

void RenamePhase::dropOut(MySinglePic& pic, const QString& tempName) const {
    const QString cleaned = FileNameBuilder::cleanedTempName(tempName);
    if (!cleaned.isEmpty()) {
        pic.renameState().setCachedTargetName(cleaned);
    }
    pic.setIsInvalidDueToChangesAfterImport(false);
    pic.setIsVerifiedDuringSave(false);
    pic.renameState().setTheNewTargetBaseNameDuringRenameOnly(QString());
}

void RenamePhase::renameFolder(MySingleFolder& folder) {
    ActionErrors& errors = m_context.errors;
    const std::vector<MySinglePic*> items = folder.sfPicDetails_fullArray();
    if (!FolderAccess::unlock(folder, &errors)) {
        for (MySinglePic* pic : items) {
            if (const QString temp = pic->renameState().theNewTargetBaseNameDuringRenameOnly(); !temp.isEmpty()) {
                errors.addErrorID(ActionErrorId::RenameFailed, *pic);
                dropOut(*pic, temp);
            }
        }
        return;
    }
    const std::vector<MySinglePic*> order = inSourceOrder(items);
    const QString folderPath = folder.sfFolderPath();

    // The checks before anything moves: the item unchanged since it was read, its companions there and writable.
    std::vector<Plan> plans;
    QSet<QString> vacated;
    std::vector<std::vector<bool>> present;
    for (MySinglePic* pic : order) {
        const QString temp = pic->renameState().theNewTargetBaseNameDuringRenameOnly();
        if (temp.isEmpty()) {
            continue;
        }
        if (!pic->isVerifiedDuringSave() && !m_context.itemSave.verify(*pic)) {
            dropOut(*pic, temp);
            continue;
        }
        const QStringList extensions = FileMovePlanner::extensionsOf(*pic);
        const QString oldBase = FileNameBuilder::deletingPathExtension(pic->spPath());
        std::vector<bool> there(static_cast<size_t>(extensions.size()), true);
        bool companionLocked = false;
        for (qsizetype i = 1; i < extensions.size(); ++i) {
            const QString companion = oldBase + u'.' + extensions[i];
            if (!platform::FileMoves::existsNoFollow(companion)) {
                errors.addErrorID(ActionErrorId::CompanionMissing, *pic, extensions[i]);
                there[static_cast<size_t>(i)] = false;
            } else if (!FolderAccess::canOpenForUpdating(companion)) {
                companionLocked = true;
                break;
            }
        }
        if (companionLocked) {
            errors.addErrorID(ActionErrorId::CompanionUnwritable, *pic);
            dropOut(*pic, temp);
            continue;
        }
        for (qsizetype i = 0; i < extensions.size(); ++i) {
            if (there[static_cast<size_t>(i)]) {
                vacated.insert(extensions[i].isEmpty() ? oldBase : oldBase + u'.' + extensions[i]);
            }
        }
        pic->setIsInvalidDueToChangesAfterImport(false);
        pic->setIsVerifiedDuringSave(false);
        Plan plan;
        plan.pic = pic;
        plan.tempName = temp;
        if (const MySinglePic* dependent = pic->bundleDependentImage()) {
            plan.dependentOldPath = dependent->spPath();
        }
        plans.push_back(std::move(plan));
        present.push_back(std::move(there));
    }

    // The new names, decided as if every renamed file had already left its old name.
    QSet<QString> planned;
    const FileMovePlanner::Exists afterMoves = [&planned, &vacated](const QString& path) {
        return planned.contains(path) || (!vacated.contains(path) && platform::FileMoves::existsNoFollow(path));
    };
    QString compareName;
    int64_t duplicates = 0;
    for (size_t p = 0; p < plans.size(); ++p) {
        Plan& plan = plans[p];
        plan.finalName = FileNameBuilder::cleanedTempName(plan.tempName);
        if (plan.finalName != compareName) {
            duplicates = 0;
        }
        compareName = plan.finalName;
        const FileMoveList all = FileMovePlanner::verifiedNamesForImage(*plan.pic, folderPath + u'/' + plan.finalName,
                                                                        duplicates, true, m_suffixCase, afterMoves);
        if (all.empty()) {
            errors.addErrorID(ActionErrorId::RenameFailed, *plan.pic);
            dropOut(*plan.pic, plan.tempName);
            plan.failed = true;
            plan.state = Plan::State::Done;
            continue;
        }
        plan.counterAfter = duplicates;
        for (size_t i = 0; i < all.size(); ++i) {
            planned.insert(all[i].newPath);
            if (present[p][i]) {
                plan.moves.push_back(all[i]);
                plan.original.append(all[i].oldPath);
                plan.planned.push_back(static_cast<qsizetype>(i));
            }
        }
        plan.current = plan.original;
    }

    // Where each renamed file is now, while it has not reached its new name.
    QHash<QString, size_t> holders;
    for (size_t p = 0; p < plans.size(); ++p) {
        for (const QString& path : plans[p].current) {
            holders.insert(path, p);
        }
    }
    const auto releasePaths = [&holders](const Plan& plan) {
        for (const QString& path : plan.current) {
            holders.remove(path);
        }
    };
    const auto fail = [&](Plan& plan, const QString& cachedName) {
        errors.addErrorID(ActionErrorId::RenameFailed, *plan.pic);
        plan.pic->renameState().setCachedTargetName(cachedName);
        plan.pic->renameState().setTheNewTargetBaseNameDuringRenameOnly(QString());
        plan.failed = true;
    };
    const auto renameRecords = [&](Plan& plan, const QStringList& paths) {
        plan.pic->setSpName(lastPathComponent(paths.front()));
        if (MySinglePic* dependent = plan.pic->bundleDependentImage(); dependent && !plan.dependentOldPath.isEmpty()) {
            const qsizetype at = plan.original.indexOf(plan.dependentOldPath);
            if (at >= 0) {
                dependent->setSpName(lastPathComponent(paths[at]));
            }
        }
    };
    // A ring of items that take each other's names: this one steps aside to its temporary name.
    const auto stepAside = [&](Plan& plan) {
        const FileMovePlanner::Exists taken = [&planned](const QString& path) {
            return planned.contains(path) || platform::FileMoves::existsNoFollow(path);
        };
        int64_t counter = 0;
        const FileMoveList temp = FileMovePlanner::verifiedNamesForImage(*plan.pic, folderPath + u'/' + plan.tempName,
                                                                         counter, true, m_suffixCase, taken);
        if (temp.empty()) {
            fail(plan, plan.finalName);
            return;
        }
        std::vector<std::pair<QString, QString>> moves;
        QStringList tempPaths;
        for (size_t k = 0; k < plan.moves.size(); ++k) {
            tempPaths.append(temp[static_cast<size_t>(plan.planned[k])].newPath);
            moves.emplace_back(plan.current[static_cast<qsizetype>(k)], tempPaths.back());
        }
        const std::vector<MoveStatus> statuses = platform::FileMoves::moveTogetherNoReplace(moves);
        if (statuses.front() != MoveStatus::Moved) {
            fail(plan, plan.finalName);
            return;
        }
        releasePaths(plan);
        for (size_t k = 0; k < statuses.size(); ++k) {
            if (statuses[k] == MoveStatus::Moved) {
                plan.current[static_cast<qsizetype>(k)] = tempPaths[static_cast<qsizetype>(k)];
            }
        }
        renameRecords(plan, plan.current);
    };
    MySinglePic* lastRenamed = nullptr;
    int64_t performed = 0;
    const auto perform = [&](Plan& plan) {
        ++performed;
        progress();
        if (plan.failed) {
            return;
        }
        std::vector<MoveStatus> statuses;
        for (int attempt = 0; attempt < kMaxLateAttempts; ++attempt) {
            std::vector<std::pair<QString, QString>> moves;
            for (size_t k = 0; k < plan.moves.size(); ++k) {
                moves.emplace_back(plan.current[static_cast<qsizetype>(k)], plan.moves[k].newPath);
            }
            statuses = platform::FileMoves::moveTogetherNoReplace(moves);
            if (statuses.front() != MoveStatus::TargetExists) {
                break;
            }
            // Something that is not renamed in this run took the name meanwhile: the next free number.
            QSet<QString> own;
            for (const FileMove& move : plan.moves) {
                own.insert(move.newPath);
            }
            const FileMovePlanner::Exists live = [&planned, &own](const QString& path) {
                return (planned.contains(path) && !own.contains(path)) || platform::FileMoves::existsNoFollow(path);
            };
            int64_t counter = std::max<int64_t>(plan.counterAfter, 2);
            const FileMoveList again = FileMovePlanner::verifiedNamesForImage(
                *plan.pic, folderPath + u'/' + plan.finalName, counter, true, m_suffixCase, live);
            if (again.empty()) {
                break;
            }
            plan.counterAfter = counter;
            for (size_t k = 0; k < plan.moves.size(); ++k) {
                plan.moves[k] = again[static_cast<size_t>(plan.planned[k])];
                planned.insert(plan.moves[k].newPath);
            }
        }
        if (statuses.front() != MoveStatus::Moved) {
            fail(plan, lastPathComponent(plan.moves.front().newPath));
            return;
        }
        releasePaths(plan);
        const QStringList extensions = FileMovePlanner::extensionsOf(*plan.pic);
        for (size_t k = 1; k < statuses.size(); ++k) {
            if (statuses[k] == MoveStatus::SourceMissing) {
                errors.addErrorID(ActionErrorId::CompanionMissing, *plan.pic, extensions.value(plan.planned[k]));
            } else if (statuses[k] != MoveStatus::Moved) {
                // A companion that could not follow is separated from its item: that is the item's error.
                errors.addErrorID(ActionErrorId::CompanionUnwritable, *plan.pic);
            }
        }
        QStringList newPaths;
        for (const FileMove& move : plan.moves) {
            newPaths.append(move.newPath);
        }
        if (plan.moves.front().numbered) {
            errors.addErrorID(ActionErrorId::NameTaken, *plan.pic);
            plan.pic->renameState().setCachedTarget({numberedTargetName(plan.finalName, plan.counterAfter), true});
        }
        renameRecords(plan, newPaths);
        addFrontDotErrorIfNeededForPic(*plan.pic);
        if (m_suffixVisibility != 0 && changeSuffixVisibility(plan.moves, m_suffixVisibility != 1)) {
            plan.pic->setIsExtensionHidden(m_suffixVisibility != 1);
        }
        updateSuffixesForImage(*plan.pic);
        plan.pic->renameState().setTheNewTargetBaseNameDuringRenameOnly(QString());
        lastRenamed = plan.pic;
    };

    // Each item moves once the items that hold its new names have moved.
    for (size_t start = 0; start < plans.size(); ++start) {
        if (plans[start].state != Plan::State::Waiting) {
            continue;
        }
        std::vector<std::pair<size_t, size_t>> stack{{start, 0}};
        plans[start].state = Plan::State::Visiting;
        while (!stack.empty()) {
            const size_t index = stack.back().first;
            const size_t next = stack.back().second;
            Plan& plan = plans[index];
            if (!plan.failed && next < plan.moves.size()) {
                ++stack.back().second;
                const auto holder = holders.constFind(plan.moves[next].newPath);
                if (holder == holders.cend() || holder.value() == index) {
                    continue;
                }
                Plan& blocking = plans[holder.value()];
                if (blocking.state == Plan::State::Visiting) {
                    stepAside(blocking);
                } else if (blocking.state == Plan::State::Waiting) {
                    blocking.state = Plan::State::Visiting;
                    stack.emplace_back(holder.value(), 0);
                }
                continue;
            }
            perform(plan);
            plan.state = Plan::State::Done;
            stack.pop_back();
        }
    }
    // Every item of the folder counts once in the second half of the progress.
    for (int64_t rest = static_cast<int64_t>(order.size()) - performed; rest > 0; --rest) {
        progress();
    }
    if (lastRenamed) {
        platform::FileMoves::syncDirectory(folderPath);
        postChange(ExpertChange::Renamed);
    }
}

void RenamePhase::updateSuffixesForImage(MySinglePic& pic) const {
    const QStringList extensions = pic.spSidecarExtensions();
    if (extensions.isEmpty()) {
        return;
    }
    QStringList corrected;
    for (const QString& extension : extensions) {
        corrected.append(extension == mediaItem::kXmpMasterMarker ? extension : correctedExtension(extension));
    }
    pic.setSpSidecarExtensions(corrected);
}

void RenamePhase::addFrontDotErrorIfNeededForPic(MySinglePic& pic) const {
    if (m_context.defaults.integerForKey(QStringLiteral("frontDotHandlingMode")) == 2 &&
        pic.spName().startsWith(u'.')) {
        m_context.errors.addErrorID(ActionErrorId::FrontDot, pic);
    }
}

bool RenamePhase::changeSuffixVisibility(const FileMoveList& moves, bool hidden) { return false; }
