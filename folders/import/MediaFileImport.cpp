#include "folders/import/MediaFileImport.h"

#include "folders/import/FolderLoad.h"
#include "folders/import/UnattendedImportHub.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "platform/PositionedReader.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

MySinglePic* MediaFileImport::importFile(MySingleFolder& folder, const QString& name) {
    // The open the load reads through: its status call says the path is a regular file; only a path that does not
    // open is looked at further.
    const QString path = QDir(folder.sfFolderPath()).filePath(name);
    const platform::SharedFileOpen opened(path, path);
    if (!opened.reader() && !QFileInfo(path).isFile()) {
        return nullptr;
    }
    // Nobody is asked and nothing is counted.
    UnattendedImportHub unattended;
    return FolderLoad(folder, unattended).importSingleFile(name);
}

QVariantMap MediaFileImport::datesDataForPic(MySinglePic& pic) {
    const QString path = pic.spPath();
    const std::optional<platform::PositionedReader> file = platform::PositionedReader::open(path);
    const QVariantMap record = file ? FolderLoad::datesDataAt(*file, path, pic.fileFormatType()) : QVariantMap();
    const auto header = record.constFind(QStringLiteral("tiffHeaderStartOffset"));
    pic.setTiffHeaderStartOffset(header == record.cend() ? MySinglePic::kNoTiffHeader
                                                         : static_cast<uint32_t>(std::min<quint64>(
                                                               header->toULongLong(), MySinglePic::kNoTiffHeader)));
    if (const auto cr3 = record.constFind(MySinglePic::AttributeKey::kCr3XmpOffset); cr3 != record.cend()) {
        pic.record().setPicAttribute(*cr3, MySinglePic::AttributeKey::kCr3XmpOffset);
    }
    return record;
}

QVariantMap MediaFileImport::movieDictForMov(const MySinglePic& pic) {
    return MySingleFolderDataReader::quicktimeHeaderDataForMovieFileAtPath(pic.spPath(), true).value_or(QVariantMap());
}
