#include "saving/SavingHub.h"

#include "folders/watch/FolderWatching.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "saving/ErrorLog.h"

#include <QtCore/QSet>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

void SavingHub::startSaveRenameOfType(SaveRenameProcessType processType) {
    if (m_collection) {
        m_collection->startSaveRename(saveRenameProcessType::renamesEveryFolder(processType));
    }
}

std::vector<MySingleFolder*> SavingHub::droppedFoldersTempFix() const {
    return m_collection ? m_collection->droppedFoldersTempFix() : std::vector<MySingleFolder*>{};
}

std::vector<MySingleFolder*> SavingHub::droppedFoldersTempFixRename() const {
    return m_collection ? m_collection->droppedFoldersTempFixRename() : droppedFoldersTempFix();
}

void SavingHub::endSaveRename() {
    if (m_collection) {
        m_collection->endSaveRename();
    }
}

std::vector<MySingleFolder*> SavingHub::unsavedFolders() const {
    return m_collection ? m_collection->unsavedFolders() : std::vector<MySingleFolder*>{};
}

void SavingHub::willModifyFolders(const std::vector<MySingleFolder*>& folders) {
    if (m_collection) {
        m_collection->willModifyFolders(folders);
    } else {
        FolderWatching().willModifyFolders(folders);
    }
}

void SavingHub::didModifyFolders(const std::vector<MySingleFolder*>& folders) {
    if (m_collection) {
        m_collection->didModifyFolders(folders);
    } else {
        FolderWatching().didModifyFolders(folders);
    }
}

QString SavingHub::userDateText(platform::Date date) const {
    const auto msecs = static_cast<qint64>(date.secondsSince1970() * 1000.0);
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(msecs), QLocale::ShortFormat);
}

void SavingHub::showErrorLog(const QString& text) { ErrorLog::updateLogOnDiskWithErrorLog(text); }

int64_t SavingHub::affectedFoldersInMultiSelection() const {
    const MediaFolder* selected = selectedFolder();
    if (!selected || !selected->isCompound()) {
        return 0;
    }
    QSet<const MediaFolder*> folders;
    for (const MySinglePic* pic : previewOriginSelection()) {
        folders.insert(pic->spSingleRealFolder());
    }
    return folders.size();
}
