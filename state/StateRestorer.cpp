#include "state/StateRestorer.h"

#include "state/AdditionalDataCheck.h"
#include "state/StateArchives.h"
#include "state/StateSaver.h"
#include "state/StateThumbsFile.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "platform/FileMoves.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/Localized.h"
#include "platform/OperationQueue.h"
#include "platform/PositionedReader.h"
#include "platform/RegularFile.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <map>

Q_LOGGING_CATEGORY(lcStateRestore, "horavane.state.restore", QtWarningMsg)

namespace {

using platform::Bytes;
using platform::Result;

// The file's bytes when it is a regular file no larger than the limit; else why not. Nothing is read before the
// size was checked, and nothing is waited for (a FIFO in a member's place is refused).
Result<Bytes, QString> readBounded(const QString& path, int64_t limit) {
    return platform::readRegularFile(path, limit);
}

struct DecodedFolder {
    std::shared_ptr<MySingleFolder> folder;
    std::vector<platform::ArchiveFailure> failures;
};

// Where the saved items and folders stand among the restored ones. A folder that came back with as many items as
// it was saved with keeps its items' positions (shifted by what was lost before it); the items of one that did not
// come back, or came back with another count, are lost. A lost folder whose count the root did not keep hides where
// the later items stood: they are lost too.
AdditionalDataCheck::SavedPositions savedPositionsOf(const SavedFolders& saved,
                                                     const std::map<int64_t, const MySingleFolder*>& restored) {
    AdditionalDataCheck::SavedPositions positions;
    const int64_t folderCount = std::max(saved.count, restored.empty() ? 0 : restored.rbegin()->first + 1);
    positions.folders.assign(size_t(folderCount), -1);
    int64_t restoredFolder = 0;
    for (const auto& [number, folder] : restored) {
        positions.folders[size_t(number)] = restoredFolder++;
    }
    int64_t next = 0;
    for (int64_t number = 0; number < folderCount; ++number) {
        const auto savedCount = saved.itemCounts.find(number);
        const auto folder = restored.find(number);
        const int64_t count = folder == restored.end() ? -1 : int64_t(folder->second->sfPicDetails_fullArray().size());
        if (savedCount == saved.itemCounts.end() && count < 0) {
            positions.itemsKnown = false;
            break;
        }
        const int64_t savedItems = savedCount == saved.itemCounts.end() ? count : savedCount->second;
        for (int64_t i = 0; i < savedItems; ++i) {
            positions.items.push_back(count == savedItems ? next + i : -1);
        }
        next += std::max<int64_t>(count, 0);
    }
    positions.restoredItems = 0;
    for (const auto& [number, folder] : restored) {
        positions.restoredItems += int64_t(folder->sfPicDetails_fullArray().size());
    }
    return positions;
}

}   // namespace

Result<StateRestorer::Restored, QString> StateRestorer::restoreFolders(AppHub& hub, const QString& foldersPath) {
    auto bytes = readBounded(foldersPath, kMaxFoldersFileBytes);
    if (!bytes) {
        return bytes.error();
    }
    return foldersFromData(hub, std::move(*bytes), foldersPath);
}

Result<StateRestorer::Restored, QString> StateRestorer::foldersFromData(AppHub& hub, Bytes data,
                                                                        const QString& foldersPath) {
    platform::ArchiveFailure rootFailure;
    const std::shared_ptr<SavedFolders> saved = SavedFolders::read(std::move(data), rootFailure);
    if (!saved) {
        return QStringLiteral("%1 is not a saved state's folders file: %2")
            .arg(foldersPath, describeArchiveFailure(rootFailure));
    }
    if (saved->folders.empty() && saved->lost.empty()) {
        return QStringLiteral("%1 holds no folder").arg(foldersPath);
    }
    // "folder 2: why (its path)": the number first, so that the line is found by it; the path where the root kept it.
    const auto failure = [&saved](int64_t number, const QString& why) {
        const auto path = saved->paths.find(number);
        return path == saved->paths.end() || path->second.isEmpty()
                   ? QStringLiteral("folder %1: %2").arg(number).arg(why)
                   : QStringLiteral("folder %1: %2 (%3)").arg(number).arg(why, path->second);
    };
    std::vector<std::pair<int64_t, const Bytes*>> records;
    for (const auto& [number, data] : saved->folders) {
        records.emplace_back(number, &data);   // std::map: ascending numbers
    }
    std::vector<DecodedFolder> decoded(records.size());
    {
        platform::OperationQueue queue(platform::OperationQueue::activeProcessorCount(),
                                       QStringLiteral("state.folderRestore"));
        for (size_t i = 0; i < records.size(); ++i) {
            queue.addOperation([&records, &decoded, &hub, i] {
                platform::KeyedUnarchiver unarchiver(*records[i].second, MySingleFolder::archiveClasses(hub));
                decoded[i].folder = unarchiver.decodeRootObject<MySingleFolder>();
                decoded[i].failures = unarchiver.failures();
            });
        }
        queue.waitUntilAllOperationsAreFinished();
    }
    Restored restored;
    std::map<int64_t, QString> failed;
    std::map<int64_t, const MySingleFolder*> byNumber;
    for (const int64_t number : saved->lost) {
        failed.emplace(number, failure(number, QStringLiteral("its record in the folders file is damaged")));
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const int64_t number = records[i].first;
        DecodedFolder& folder = decoded[i];
        if (!folder.folder) {
            const QString why = folder.failures.empty() ? QStringLiteral("not a folder record")
                                                        : describeArchiveFailure(folder.failures.front());
            failed.emplace(number, failure(number, why));
            continue;
        }
        for (const platform::ArchiveFailure& failure : folder.failures) {
            restored.problems.append(QStringLiteral("folder %1 (%2): %3")
                                         .arg(number)
                                         .arg(folder.folder->sfFolder(), describeArchiveFailure(failure)));
        }
        byNumber.emplace(number, folder.folder.get());
        restored.folders.push_back(std::move(folder.folder));
    }
    restored.savedPositions = savedPositionsOf(*saved, byNumber);
    for (auto& [number, text] : failed) {
        restored.failedFolders.append(std::move(text));
    }
    if (restored.folders.empty()) {
        return QStringLiteral("no folder of %1 could be read: %2")
            .arg(foldersPath, restored.failedFolders.join(QStringLiteral("; ")));
    }
    return restored;
}

void StateRestorer::renumberSessions(const std::vector<std::shared_ptr<MySingleFolder>>& folders) {
    for (const auto& folder : folders) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            pic->setSessionUniqueId(MySinglePic::nextSessionUniqueId());
            if (MySinglePic* dependent = pic->bundleDependentImage()) {
                dependent->setSessionUniqueId(MySinglePic::nextSessionUniqueId());
            }
        }
    }
}

QString StateRestorer::verificationText(int64_t folder, int64_t total) {
    const QLocale locale;
    return platform::localized(QStringLiteral("dimmProgress_verifyFileChanged"))
        .arg(locale.toString(qint64(std::min(folder, total))), locale.toString(qint64(total)));
}

QString StateRestorer::thumbsText(int64_t read, int64_t total) {
    if (total <= 0) {
        return platform::localized(QStringLiteral("dimmProgress_loadThumbs"));
    }
    const QLocale locale;
    return platform::localized(QStringLiteral("dimmProgress_loadThumbsDetails"))
        .arg(locale.toString(qint64(std::min(read, total))), locale.toString(qint64(total)));
}

int64_t StateRestorer::verifyUnchangedFiles(const std::vector<std::shared_ptr<MySingleFolder>>& folders,
                                            const std::function<void(int64_t folder, int64_t total)>& verifying) {
    int64_t changed = 0;
    const auto total = static_cast<int64_t>(folders.size());
    int64_t number = 0;
    for (const auto& folder : folders) {
        ++number;
        if (verifying && (number % 5 == 0 || number == total)) {
            verifying(number, total);
        }
        const bool wasConnected = !folder->isDisconnected();
        if (!folder->unlockedSecUrl()) {
            continue;
        }
        const platform::OptionalDate remembered = folder->lastKnownModDateTime();
        folder->rememberModDateTimeIsOpen(true);
        const platform::OptionalDate now = folder->lastKnownModDateTime();
        const platform::OptionalDate lastFullCheck = folder->lastFullCheckOn_TEMP();
        const bool unchanged = wasConnected && ((!lastFullCheck && remembered && remembered == now) ||
                                                (lastFullCheck && now && *lastFullCheck >= *now));
        if (unchanged) {
            continue;
        }
        if (const auto states = folder->picsUnchangedFilesStatesNeedsOpen()) {
            for (const auto& [state, pics] : *states) {
                changed += int64_t(pics.size());
            }
        }
    }
    return changed;
}

void StateRestorer::readAdditionalData(const QString& path, Restored& restored) {
    if (path.isEmpty() || !platform::FileMoves::existsNoFollow(path)) {
        return;   // a state without additional data
    }
    auto bytes = readBounded(path, kMaxAdditionalDataBytes);
    if (!bytes) {
        restored.problems.append(bytes.error());
        return;
    }
    auto saved = platform::KeyedUnarchiver::unarchivedObject<SavedAdditionalData>(
        std::move(*bytes), SavedAdditionalData::archiveClasses());
    if (!saved) {
        restored.problems.append(
            QStringLiteral("%1 could not be read: %2").arg(path, describeArchiveFailure(saved.error())));
        return;
    }
    AdditionalDataCheck::Checked checked =
        AdditionalDataCheck::checked((*saved)->additionalData, restored.savedPositions);
    for (const QString& dropped : checked.dropped) {
        restored.problems.append(QStringLiteral("additional data: %1").arg(dropped));
    }
    restored.additionalData = std::move(checked.data);
}

void StateRestorer::readThumbs(const QString& path, const Options& options, Restored& restored) {
    if (path.isEmpty() || !options.applyThumbs || !platform::FileMoves::existsNoFollow(path)) {
        return;   // a state without thumbnails
    }
    const auto file = platform::PositionedReader::openMember(path);
    if (!file) {
        restored.problems.append(QStringLiteral("the thumbnails were left out: %1").arg(file.error()));
        return;
    }
    std::vector<MySingleFolder*> folders;
    for (const auto& folder : restored.folders) {
        folders.push_back(folder.get());
    }
    const std::vector<MySinglePic*> source = StateSaver::fullSource(folders);
    std::optional<int64_t> versionOneCount;
    if (restored.additionalData) {
        const QVariant count = restored.additionalData->value(QStringLiteral("savedThumbsCount"));
        if (count.typeId() == QMetaType::LongLong && count.toLongLong() >= 0) {
            versionOneCount = count.toLongLong();
        }
    }
    int64_t applied = 0;
    int64_t leftOut = 0;
    const AdditionalDataCheck::SavedPositions& positions = restored.savedPositions;
    const std::optional<StateThumbsFile::Header> header = StateThumbsFile::read(
        *file, positions.savedItemBound(), versionOneCount,
        [&source, &applied, &leftOut, &positions](StateThumbsFile::Record&& record) {
            const std::optional<int64_t> index = positions.item(record.index);
            if (!index) {
                ++leftOut;
                return true;
            }
            MySinglePic& pic = *source[size_t(*index)];
            if (record.seconds == 0.0) {
                pic.thumbs().setSpThumbFromCompressedData(record.data);
                ++applied;
            } else if (std::isfinite(record.seconds) && record.seconds > 0.0) {
                MySinglePic::MovPositionThumbs thumbs = pic.movPositionThumbs();
                thumbs.insert(mediaItem::movPositionKey(record.seconds), record.data);
                pic.setMovPositionThumbs(std::move(thumbs));
                ++applied;
            }
            return true;
        },
        options.cancelled,
        [&options](int64_t read, int64_t count) {
            if (options.readingThumbs && (read > 0 || count <= 0)) {
                options.readingThumbs(thumbsText(read, count));
            }
        });
    if (options.readingThumbs) {
        options.readingThumbs(platform::localized(QStringLiteral("dimmProgress_restoreFolder")));
    }
    if (!header) {
        restored.problems.append(QStringLiteral("the thumbnails were left out: %1 is not a thumbnails file").arg(path));
        return;
    }
    restored.thumbsVersion = header->version;
    restored.thumbsApplied = applied;
    restored.thumbsLeftOut = leftOut;
    if (leftOut > 0) {
        restored.problems.append(
            QStringLiteral("%1 thumbnails of items that did not come back were left out").arg(leftOut));
    }
    using End = StateThumbsFile::End;
    if (header->end == End::CutShort || header->end == End::Damaged) {
        restored.problems.append(
            QStringLiteral("the thumbnails file %1 %2 at byte %3: %4 thumbnails were read, the rest left out")
                .arg(path, header->end == End::CutShort ? QStringLiteral("is cut short") : QStringLiteral("is damaged"))
                .arg(header->endOffset)
                .arg(header->records));
    } else if (header->end == End::Complete && header->version > 1 && header->records < header->count) {
        // Cut at a record's end, or after its head: nothing in the file is damaged, but the count it was written
        // for says what is missing.
        restored.problems.append(
            QStringLiteral("the thumbnails file %1 ends after %2 of its %3 thumbnails: the rest were left out")
                .arg(path)
                .arg(header->records)
                .arg(header->count));
    }
}

Result<StateRestorer::Restored, QString> StateRestorer::restore(AppHub& hub, const StateLocations::Members& members,
                                                                const Options& options) {
    auto restored = restoreFolders(hub, members.folders);
    if (!restored) {
        return restored;
    }
    renumberSessions(restored->folders);
    // Items and folders are named by their saved positions: once a record or an item is missing, the others moved,
    // and the additional data and the thumbnails reach them through where each stands now.
    readAdditionalData(members.additionalData, *restored);
    readThumbs(members.thumbs, options, *restored);
    if (options.verifyFiles) {
        restored->changedFiles = verifyUnchangedFiles(restored->folders, options.verifying);
    }
    for (const QString& problem : restored->problems) {
        qCWarning(lcStateRestore).noquote() << problem;
    }
    return restored;
}
