#include "folders/import/MyCompleteImportOperation.h"

#include "folders/import/ImportHub.h"
#include "folders/import/ImportItemWork.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/OperationQueue.h"

namespace {

MySingleFolder* realFolderOf(const MySinglePic& pic) { return singleFolderOf(mediaItem::spSingleRealFolder(pic)); }

}   // namespace

void MyCompleteImportOperation::work(bool cancelled) {
    if (!m_pic) {
        return;
    }
    MySinglePic& pic = *m_pic;
    MySingleFolder* folder = realFolderOf(pic);
    ImportItemWork& items = m_imports.itemWork();
    const bool stopped = cancelled || (folder && folder->shouldStopImport());
    if (!stopped) {
        switch (m_type) {
        case kThumbnail:
            items.buildThumbDuringImport(pic);
            return;
        case kImageValues:
            items.completeImageValuesDuringImport(pic);
            return;
        case kMovieWithPreview:
        case kMovieWithoutPreview:
            if (folder) {
                folder->completeImportForMovie(pic, m_type == kMovieWithPreview, m_imports);
            }
            return;
        default:
            items.readMovieMetaDataSecIsOpen(pic);
            return;
        }
    }
    // The cheap path: values only.
    switch (m_type) {
    case kMovieWithPreview:
    case kMovieWithoutPreview:
        if (folder) {
            folder->completeImportForMovie(pic, false, m_imports);
        }
        return;
    case kImageValues:
        items.completeImageValuesDuringImport(pic);
        return;
    case kThumbnail:
        if (folder && folder->isEXIFIgnored()) {
            return;
        }
        if (mediaItem::isMovie(pic)) {
            if (folder) {
                folder->completeImportForMovie(pic, false, m_imports);
            }
        } else {
            items.completeImageValuesDuringImport(pic);
        }
        return;
    default:
        items.readMovieMetaDataSecIsOpen(pic);
        return;
    }
}

void MyCompleteImportOperation::main(bool cancelled) {
    m_didRun.store(true);
    work(cancelled);
    if (m_pic) {
        if (MySingleFolder* folder = realFolderOf(*m_pic)) {
            folder->sendAdvanceProgressBarUnits(m_type < kMovieWithPreview ? 2 : 1);
        }
    }
}

std::shared_ptr<platform::Operation> MyCompleteImportOperation::asOperation() {
    auto operation = std::make_shared<platform::Operation>(
        [self = shared_from_this()](const platform::Operation& running) { self->main(running.isCancelled()); });
    operation->setCompletion([self = shared_from_this()] {
        if (!self->m_didRun.load()) {
            self->main(true);   // cancelled before it started
        }
    });
    return operation;
}
