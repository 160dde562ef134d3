#include "state/StateConversion.h"

#include "folders/MySingleFolder.h"
#include "media/images/ImageSource.h"
#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"
#include "media/item/ItemIntake.h"
#include "media/readers/MySingleFolderDataReader.h"

#include <algorithm>

namespace {

// Movies dated from their header's creation or modification date (16 to 18) or their metadata date (21).
bool isPossibleGroupMovieType(DateSource type) {
    return dateSource::isMovieHeaderDated(type) || dateSource::hasMdtaDate(type);
}

}   // namespace

bool StateConversion::needsConversion(const std::optional<QVariantMap>& additionalData) {
    if (!additionalData) {
        return false;
    }
    const QVariant version = additionalData->value(QStringLiteral("stateVersion"));
    return version.typeId() != QMetaType::LongLong || version.toLongLong() < kFirstCurrentStateVersion;
}

std::vector<MySingleFolder*> StateConversion::foldersToConvert(const std::vector<MySingleFolder*>& folders) {
    std::vector<MySingleFolder*> list;
    std::copy_if(folders.begin(), folders.end(), std::back_inserter(list),
                 [](const MySingleFolder* folder) { return folder && !folder->isEXIFIgnored(); });
    return list;
}

int64_t StateConversion::progressStep(int64_t count) { return count < 10 ? 1 : std::min<int64_t>(count / 10, 25); }

void StateConversion::convertFolders(const std::vector<MySingleFolder*>& folders, const Progress& progress,
                                     const std::atomic<bool>* cancelled) {
    for (size_t i = 0; i < folders.size(); ++i) {
        if (cancelled && cancelled->load()) {
            return;
        }
        if (progress.folderStarted) {
            progress.folderStarted(int64_t(i), int64_t(folders.size()));
        }
        convertFolder(*folders[i], progress.itemsDone);
    }
}

void StateConversion::convertFolder(MySingleFolder& folder, const std::function<void(int64_t)>& itemsDone) {
    const std::optional<QString> reachable = folder.unlockedSecUrl();
    if (folder.isMovieImportSheetDone()) {
        folder.setIsQuicktimeMVHDTimezoneCorrectionEnabled(!folder.isQuicktimeMVHDTimezoneCorrectionEnabled());
    }
    const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
    const int64_t step = progressStep(int64_t(pics.size()));
    int64_t number = 0;
    for (MySinglePic* pic : pics) {
        ++number;
        if (reachable) {
            const QString path = pic->spPath();
            pic->setFileFormatType(MySingleFolder::fileFormatTypeForMediumAtPath(path));
            if (pic->isMovie()) {
                pic->movie().readMovieMetaDataSecIsOpen();
                if (isPossibleGroupMovieType(pic->spType())) {
                    pic->setIsPossibleBundlePic(true);
                }
            } else if (const auto source = ImageSource::open(path, pic->fileFormatType()); source) {
                if (pic->fileFormatType() == FileFormat::kUnsupported) {
                    FileFormat format = FileFormat::kUnsupported;
                    if (const std::optional<QString> type = MySingleFolder::typeStringForImageAtPath(path, format)) {
                        pic->setTypeString(*type);
                        pic->setFileFormatType(format);
                    }
                }
                if (pic->isRaw()) {
                    pic->setIsPossibleBundlePic(true);
                }
                if (const auto dates = MySingleFolderDataReader::savereadDatesAtPath(path, pic->fileFormatType())) {
                    pic->intake().setGPXAttributesFromTheDatesData(*dates);
                }
                pic->imageValues().lateCompleteImageValuesWithImageSource(*source);
            }
        }
        pic->convertPre5stateInfos();
        if (itemsDone && (number % step == 0 || number == int64_t(pics.size()))) {
            itemsDone(number);
        }
    }
    folder.countDecodedPics();
}
