#include "state/StateSaver.h"

#include "codecs/PropertyList.h"
#include "state/StagedFile.h"
#include "state/StateArchives.h"
#include "state/StateLocations.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemKeys.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "codecs/ThumbImageCodec.h"
#include "platform/FileMoves.h"
#include "platform/KeyedArchiver.h"
#include "platform/OperationQueue.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtGui/QImage>

#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcStateSave, "horavane.state.save", QtWarningMsg)

namespace {

using platform::Bytes;
using platform::Result;

QString folderLabel(const MySingleFolder& folder) {
    return folder.sfFolderPath().isEmpty() ? folder.sfFolder() : folder.sfFolderPath();
}

// The thumbnails file beside the other members, written whole or reported; the offsets of its records.
struct WrittenThumbs {
    std::optional<StagedFile> file;
    std::vector<int64_t> offsets;
    int64_t count = 0;
    QString problem;
};

WrittenThumbs writeThumbs(const QString& target, const std::vector<StateThumbsFile::Record>& records,
                          const StateSaver::Request& request) {
    WrittenThumbs written;
    auto file = StagedFile::create(target);
    if (!file) {
        written.problem = file.error();
        return written;
    }
    const int64_t total = int64_t(records.size());
    std::optional<std::vector<int64_t>> offsets =
        StateThumbsFile::write(*file, records, request.cancelled, [&request, total](int64_t n) {
            if (request.progress) {
                request.progress(n, total);
            }
        });
    if (!offsets) {
        written.problem = file->finish().error();
        return written;
    }
    if (auto finished = file->finish(); !finished) {
        written.problem = finished.error();
        return written;
    }
    written.offsets = std::move(*offsets);
    written.count = int64_t(written.offsets.size());
    written.file = std::move(*file);
    return written;
}

// The record offsets sorted into the tray's skimming lists: [all, keepers], [all, "0", excluded] or [all].
QVariantList thumbsLocations(const std::vector<StateThumbsFile::Record>& records, const std::vector<int64_t>& offsets,
                             const std::vector<MySinglePic*>& source) {
    QVariantList all;
    QVariantList keepers;
    QVariantList excluded;
    for (size_t i = 0; i < offsets.size() && i < records.size(); ++i) {
        const MySinglePic* pic = source[size_t(records[i].index)];
        // A movie whose current position has its own thumbnail is skimmed through its positions only.
        if (records[i].seconds == 0.0 && mediaItem::isMovie(*pic) &&
            mediaItem::movPositionThumbs(*pic).contains(mediaItem::currentMovPosKey(*pic)) &&
            mediaItem::movPositions(*pic).contains(mediaItem::currentMovPosKey(*pic))) {
            continue;
        }
        const QVariant offset = QVariant::fromValue<qint64>(offsets[i]);
        all.append(offset);
        if (mediaItem::isKeeper(*pic)) {
            keepers.append(offset);
        } else if (mediaItem::isRejected(*pic)) {
            excluded.append(offset);
        }
    }
    if (!keepers.isEmpty()) {
        return {all, keepers};
    }
    if (!excluded.isEmpty()) {
        return {all, QStringLiteral("0"), excluded};
    }
    return {all};
}

bool removeTree(const QString& path) { return QDir(path).removeRecursively(); }

Result<StateSaver::Outcome, QString> savePackage(const StateSaver::Request& request, const Bytes& folders,
                                                 const Bytes& additional,
                                                 const std::vector<StateThumbsFile::Record>& records,
                                                 const std::vector<MySinglePic*>& source, StateSaver::Outcome outcome) {
    const QFileInfo package(request.destination);
    const QString parent = package.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        return QStringLiteral("the folder %1 does not exist").arg(parent);
    }
    if (platform::FileMoves::existsNoFollow(package.absoluteFilePath())) {
        return QStringLiteral("%1 exists already; it was left as it is").arg(package.absoluteFilePath());
    }
    // The package is assembled in a hidden folder beside it and renamed when it is whole.
    const QString staging = QDir(parent).filePath(StagedFile::stagedName(package.fileName()));
    if (!QDir().mkdir(staging)) {
        return QStringLiteral("cannot create a folder in %1").arg(parent);
    }
    QFile::setPermissions(staging, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const StateLocations::Members members = StateLocations::packageMembers(staging);
    auto fail = [&staging](const QString& why) -> Result<StateSaver::Outcome, QString> {
        removeTree(staging);
        return why;
    };
    auto write = [](const QString& path, const Bytes& bytes) {
        auto file = StagedFile::create(path);
        if (!file) {
            return Result<bool, QString>(file.error());
        }
        file->write(bytes);
        if (auto finished = file->finish(); !finished) {
            return finished;
        }
        return file->commit(StagedFile::Replace::No);
    };
    for (const auto& [path, value] : {std::pair{members.windowsData, QVariant(request.windowsData)},
                                      std::pair{members.trayPreviewData, QVariant(request.trayPreviewData)}}) {
        auto xml = PropertyList::xmlData(value);
        if (!xml) {
            return fail(xml.error());
        }
        if (auto written = write(path, *xml); !written) {
            return fail(written.error());
        }
    }
    const Bytes preview = request.previewImage.isEmpty() ? StateSaver::emptyPreviewImage() : request.previewImage;
    for (const auto& [path, bytes] : {std::pair{members.previewImage, &preview}, std::pair{members.folders, &folders},
                                      std::pair{members.additionalData, &additional}}) {
        if (auto written = write(path, *bytes); !written) {
            return fail(written.error());
        }
    }
    if (!records.empty()) {
        WrittenThumbs thumbs = writeThumbs(members.thumbs, records, request);
        if (thumbs.file) {
            auto committed = thumbs.file->commit(StagedFile::Replace::No);
            auto xml = PropertyList::xmlData(thumbsLocations(records, thumbs.offsets, source));
            if (committed && xml) {
                if (auto written = write(members.thumbsLocations, *xml); !written) {
                    qCWarning(lcStateSave) << "the thumbnails' skimming lists were not written:" << written.error();
                }
            }
            if (committed) {
                outcome.thumbsSaved = thumbs.count;
            } else {
                thumbs.problem = committed.error();
            }
        }
        if (!thumbs.problem.isEmpty()) {
            QFile::remove(members.thumbs);
            outcome.thumbsProblem = thumbs.problem;
        }
    }
    if (auto synced = StagedFile::syncFolder(staging); !synced) {
        return fail(synced.error());
    }
    switch (platform::FileMoves::renameNoReplace(staging, package.absoluteFilePath())) {
    case platform::MoveStatus::Moved:
        break;
    case platform::MoveStatus::TargetExists:
        return fail(QStringLiteral("%1 exists already; it was left as it is").arg(package.absoluteFilePath()));
    default:
        return fail(QStringLiteral("cannot name the package %1").arg(package.absoluteFilePath()));
    }
    if (auto synced = StagedFile::syncFolder(parent); !synced) {
        return synced.error();
    }
    return outcome;
}

Result<StateSaver::Outcome, QString> saveQuitTime(const StateSaver::Request& request, const Bytes& folders,
                                                  const Bytes& additional,
                                                  const std::vector<StateThumbsFile::Record>& records,
                                                  StateSaver::Outcome outcome) {
    const StateLocations::Members members = StateLocations::quitTimeMembers(request.destination);
    for (const QString& member : {members.folders, members.additionalData, members.thumbs}) {
        StagedFile::removeLeftovers(member);
    }
    auto stage = [](const QString& path, const Bytes& bytes) -> Result<StagedFile, QString> {
        auto file = StagedFile::create(path);
        if (!file) {
            return file.error();
        }
        file->write(bytes);
        if (auto finished = file->finish(); !finished) {
            return finished.error();
        }
        return std::move(*file);
    };
    auto foldersFile = stage(members.folders, folders);
    if (!foldersFile) {
        return foldersFile.error();
    }
    auto additionalFile = stage(members.additionalData, additional);
    if (!additionalFile) {
        return additionalFile.error();
    }
    WrittenThumbs thumbs;
    if (!records.empty()) {
        thumbs = writeThumbs(members.thumbs, records, request);
    }
    // The companions first; a thumbnails file an interrupted save left is not this state's.
    if (thumbs.file) {
        if (auto committed = thumbs.file->commit(StagedFile::Replace::Yes); committed) {
            outcome.thumbsSaved = thumbs.count;
        } else {
            thumbs.problem = committed.error();
        }
    }
    if (outcome.thumbsSaved == 0 && platform::FileMoves::existsNoFollow(members.thumbs) &&
        !QFile::remove(members.thumbs)) {
        return QStringLiteral("cannot remove %1 of an earlier save").arg(members.thumbs);
    }
    if (!thumbs.problem.isEmpty()) {
        outcome.thumbsProblem = thumbs.problem;
    }
    if (auto committed = additionalFile->commit(StagedFile::Replace::Yes); !committed) {
        return committed.error();
    }
    if (auto synced = StagedFile::syncFolder(request.destination); !synced) {
        return synced.error();
    }
    // The folders file makes the state visible to the next start: it comes last, and never replaces one.
    if (auto committed = foldersFile->commit(StagedFile::Replace::No); !committed) {
        return committed.error();
    }
    if (auto synced = StagedFile::syncFolder(request.destination); !synced) {
        return synced.error();
    }
    return outcome;
}

}   // namespace

std::vector<MySingleFolder*> StateSaver::keptFolders(const std::vector<MySingleFolder*>& folders) {
    std::vector<MySingleFolder*> kept;
    for (MySingleFolder* folder : folders) {
        if (folder && folder->sfPics() >= 0) {
            kept.push_back(folder);
        }
    }
    return kept;
}

std::vector<MySinglePic*> StateSaver::fullSource(const std::vector<MySingleFolder*>& folders) {
    std::vector<MySinglePic*> source;
    for (const MySingleFolder* folder : folders) {
        const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
        source.insert(source.end(), pics.begin(), pics.end());
    }
    return source;
}

Result<Bytes, QString> StateSaver::foldersArchive(const std::vector<MySingleFolder*>& folders) {
    std::vector<std::optional<Result<Bytes, platform::ArchiveFailure>>> archives(folders.size());
    {
        platform::OperationQueue queue(platform::OperationQueue::activeProcessorCount(),
                                       QStringLiteral("state.folderArchives"));
        for (size_t i = 0; i < folders.size(); ++i) {
            queue.addOperation(
                [&archives, &folders, i] { archives[i] = platform::KeyedArchiver::archivedData(*folders[i]); });
        }
        queue.waitUntilAllOperationsAreFinished();
    }
    SavedFolders saved;
    for (size_t i = 0; i < folders.size(); ++i) {
        const auto& archive = archives[i];
        if (!archive || !*archive) {
            return QStringLiteral("the folder %1 could not be archived: %2")
                .arg(folderLabel(*folders[i]),
                     archive ? describeArchiveFailure(archive->error()) : QStringLiteral("not archived"));
        }
        saved.folders.emplace(int64_t(i), **archive);
        saved.paths.emplace(int64_t(i), folderLabel(*folders[i]));
        saved.itemCounts.emplace(int64_t(i), int64_t(folders[i]->sfPicDetails_fullArray().size()));
    }
    auto data = platform::KeyedArchiver::archivedData(saved);
    if (!data) {
        return QStringLiteral("the folders could not be archived: %1").arg(describeArchiveFailure(data.error()));
    }
    return *data;
}

Result<Bytes, QString> StateSaver::additionalDataArchive(const QVariantMap& data) {
    SavedAdditionalData saved;
    saved.additionalData = data;
    auto archive = platform::KeyedArchiver::archivedData(saved);
    if (!archive) {
        return QStringLiteral("the additional data could not be archived: %1")
            .arg(describeArchiveFailure(archive.error()));
    }
    return *archive;
}

std::vector<StateThumbsFile::Record> StateSaver::thumbRecords(const std::vector<MySinglePic*>& source) {
    std::vector<StateThumbsFile::Record> records;
    for (size_t index = 0; index < source.size(); ++index) {
        const MySinglePic& pic = *source[index];
        if (!mediaItem::isMovedToTrash(pic) && !mediaItem::thumbs(pic).isThumbSuppressed()) {
            if (const auto entry = mediaItem::thumbs(pic).thumbCacheEntry();
                entry && !entry->compressedData.isEmpty()) {
                records.push_back({int64_t(index), entry->compressedData, 0.0});
            }
        }
        const auto positionThumbs = mediaItem::movPositionThumbs(pic);
        if (positionThumbs.isEmpty()) {
            continue;
        }
        std::vector<double> seconds;
        const QVariantMap positions = mediaItem::movPositions(pic);
        for (const QVariant& position : positions) {
            const QVariant value = position.toMap().value(QStringLiteral("seconds"));
            if (value.canConvert<double>()) {
                seconds.push_back(value.toDouble());
            }
        }
        std::sort(seconds.begin(), seconds.end());
        for (const double at : seconds) {
            const QByteArray data = positionThumbs.value(mediaItem::movPositionKey(at));
            if (!data.isEmpty()) {
                records.push_back({int64_t(index), data, at});
            }
        }
    }
    return records;
}

QVariantMap StateSaver::trayPreviewData(const std::vector<MySingleFolder*>& folders,
                                        const MySingleFolder* activeFolder) {
    QVariantMap data;
    data.insert(QStringLiteral("folderCount"), QVariant::fromValue<quint64>(folders.size()));
    const MySingleFolder* named = activeFolder ? activeFolder : (folders.empty() ? nullptr : folders.front());
    data.insert(QStringLiteral("activeFolderName"), named ? named->sfFolder() : QString());
    int64_t slideshows = 0;
    int64_t images = 0;
    int64_t movies = 0;
    int64_t keepers = 0;
    int64_t rejects = 0;
    int64_t livePhotos = 0;
    int64_t rawPlusJpgs = 0;
    int64_t unsaved = 0;
    std::optional<platform::Date> from;
    std::optional<platform::Date> to;
    bool lastCounts = false;
    for (const MySingleFolder* folder : folders) {
        slideshows += folder->isEXIFIgnored() ? 1 : 0;
        livePhotos += int64_t(folder->bundleDependentsLivePhotos().size());
        rawPlusJpgs += int64_t(folder->bundleDependentsRawAndJPG().size());
        for (const MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            if (mediaItem::isMovie(*pic)) {
                ++movies;
            } else if (!mediaItem::bundleDependentImage(*pic)) {
                ++images;
            }
            keepers += mediaItem::isKeeper(*pic) ? 1 : 0;
            rejects += mediaItem::isRejected(*pic) && !mediaItem::isKeeper(*pic) ? 1 : 0;
            unsaved += mediaItem::changeStates(*pic).isUnsaved() ? 1 : 0;
            // The range of the state's source, which is sorted by these dates: the earliest date of a folder
            // whose metadata counts, and the latest date of all, which counts only when its folder's does. The
            // folders' own arrays are not in date order, so their first and last items are not the range.
            const std::optional<platform::Date> sort = mediaItem::dates(*pic).spDateTimeModified_sort();
            if (!sort) {
                continue;
            }
            if (!folder->isEXIFIgnored() && (!from || *sort < *from)) {
                from = sort;
            }
            if (!to || !(*sort < *to)) {
                to = sort;
                lastCounts = !folder->isEXIFIgnored();
            }
        }
    }
    const std::pair<const char*, int64_t> counts[] = {
        {"slideshowFolderCount", slideshows},
        {"images", images},
        {"movies", movies},
        {"keepers", keepers},
        {"rejects", rejects},
        {"livePhotos", livePhotos},
        {"rawPlusJpgs", rawPlusJpgs},
        {"unsavedChanges", unsaved},
    };
    for (const auto& [key, count] : counts) {
        if (count != 0) {
            data.insert(QLatin1StringView(key), QVariant::fromValue<qint64>(count));
        }
    }
    if (from && to && lastCounts) {
        data.insert(QStringLiteral("fromDate"), QVariant::fromValue(*from));
        data.insert(QStringLiteral("toDate"), QVariant::fromValue(*to));
    }
    return data;
}

Bytes StateSaver::emptyPreviewImage() {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return ThumbImageCodec::tiffData(image);
}

Result<StateSaver::Outcome, QString> StateSaver::save(const Request& request) {
    Outcome outcome;
    const std::vector<MySingleFolder*> kept = keptFolders(request.folders);
    if (request.destination.isEmpty()) {
        return QStringLiteral("there is no folder to save the state in");
    }
    if (request.kind == Kind::QuitTime &&
        platform::FileMoves::existsNoFollow(StateLocations::quitTimeMembers(request.destination).folders)) {
        return QStringLiteral("a saved state waits in %1 already; it was left as it is").arg(request.destination);
    }
    if (kept.empty()) {
        if (request.kind == Kind::Package) {
            return QStringLiteral("no open folder has been read yet: there is nothing to store");
        }
        outcome.nothingToSave = true;
        return outcome;
    }
    auto folders = foldersArchive(kept);
    if (!folders) {
        return folders.error();
    }
    outcome.foldersSaved = int64_t(kept.size());
    const std::vector<MySinglePic*> source = fullSource(kept);
    std::vector<StateThumbsFile::Record> records;
    if (request.includeThumbs) {
        records = thumbRecords(source);
    }
    auto additional = additionalDataArchive(request.additionalData);
    if (!additional) {
        return additional.error();
    }
    if (request.kind == Kind::Package) {
        return savePackage(request, *folders, *additional, records, source, outcome);
    }
    return saveQuitTime(request, *folders, *additional, records, outcome);
}
