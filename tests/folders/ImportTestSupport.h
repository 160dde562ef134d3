#pragma once

#include "folders/import/ImportBookkeeping.h"
#include "folders/import/ImportItemWork.h"
#include "folders/import/ImportUi.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "platform/RegisteredDefaults.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/folders/import/BookkeepingWithoutViews.h"
#include "tests/support/WaitUntil.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace import_testing {

// Processes the main thread's events until the condition holds (or a generous time passed); true when it held.
inline bool runUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    if (!testing_support::waitUntil(condition, timeoutMs)) {
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// exiftool's FileType and the format the import gives such a file (unsupported: no medium, a sidecar); none for a
// file type this table does not know.
inline std::optional<FileFormat> formatForFileType(const QString& fileType) {
    using F = FileFormat;
    static const QHash<QString, FileFormat> table{{"JPEG", F::kJpeg},
                                                  {"HEIC", F::kHeif},
                                                  {"HEIF", F::kHeif},
                                                  {"TIFF", F::kTiff},
                                                  {"DNG", F::kRaw},
                                                  {"CR2", F::kRaw},
                                                  {"CR3", F::kRaw},
                                                  {"NEF", F::kRaw},
                                                  {"ARW", F::kRaw},
                                                  {"PEF", F::kRaw},
                                                  {"RW2", F::kRaw},
                                                  {"IIQ", F::kRaw},
                                                  {"PNG", F::kPng},
                                                  {"GIF", F::kGif},
                                                  {"PICT", F::kPict},
                                                  {"WEBP", F::kWebP},
                                                  {"Extended WEBP", F::kWebP},
                                                  {"AVIF", F::kAvif},
                                                  {"MOV", F::kQuickTimeMovie},
                                                  {"MP4", F::kMpeg4Movie},
                                                  {"AVI", F::kOtherMovie},
                                                  {"XMP", F::kUnsupported}};
    const auto found = table.constFind(fileType);
    return found == table.cend() ? std::nullopt : std::optional<FileFormat>(*found);
}

// Loads the folder on a thread of its own, as the analysis thread does, while this (main) thread takes what the load
// hands to it.
inline void loadFolder(MySingleFolder& folder, ImportHub& imports) {
    std::atomic<bool> done{false};
    std::thread load([&folder, &imports, &done] {
        folder.updatePicData(imports);
        done.store(true);
    });
    runUntil([&done] { return done.load(); });
    load.join();
    QCoreApplication::processEvents();
}

inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// The application's hub for media code with the registered settings in memory; installed for its lifetime.
class SettingsHub : public folder_testing::RecordingHub {
public:
    SettingsHub() { platform::RegisteredDefaults::registerAll(defaults); }
};

// Sheets and alerts as a test answers them: the first-date sheet writes the chosen empty-tag option and closes at
// once, or stays open until the test closes it; alerts answer the code queued for them, else their default.
class ScriptedUi : public ImportUi {
public:
    void showFirstDateSheet(const QString& folderName, bool dateSequence, std::function<void()> closed) override {
        ++firstDateSheets;
        sheetFolders.append(folderName);
        if (holdSheets) {
            heldSheet = std::move(closed);
            return;
        }
        if (onSheet) {
            onSheet();
        }
        closed();
    }
    void showMovieSheet(const QString& folderName, std::function<void()> closed) override {
        ++movieSheets;
        closed();
    }
    void runAlert(const ImportAlert& alert, std::function<void(int, bool)> ended) override {
        alerts.append(alert.messageKey);
        const int code = answers.isEmpty() ? alert.defaultReturnCode : answers.takeFirst();
        ended(code, false);
    }
    void showImportErrors(const QString& folderName, const QStringList& notImported, const QStringList& unattached,
                          const QStringList& unmatched, std::function<void()> dismissed) override {
        errorAlerts.append(folderName);
        notImportedFiles += notImported;
        unattachedSidecars += unattached;
        unmatchedSidecars += unmatched;
        dismissed();
    }
    void beep() override { ++beeps; }
    // The import options sheet, when the test gives the screen one: `onOptions` edits the options, then the sheet
    // is confirmed (or held open until the test confirms it).
    bool hasImportOptionsSheet() const override { return hasOptionsSheet; }
    void showImportOptions(MyDroppedFolders& collection) override {
        ++optionsSheets;
        if (onOptions) {
            onOptions(collection);
        }
        if (!holdOptions) {
            collection.closeTemporaryImportOptions();
        }
    }
    // Closes a sheet that was held open.
    void closeHeldSheet() {
        if (heldSheet) {
            std::exchange(heldSheet, {})();
        }
    }

    bool holdSheets = false;
    std::function<void()> onSheet;
    std::function<void()> heldSheet;
    int firstDateSheets = 0;
    int movieSheets = 0;
    QStringList sheetFolders;
    QList<int> answers;
    QStringList alerts;
    QStringList errorAlerts;
    QStringList unattachedSidecars;
    QStringList unmatchedSidecars;
    QStringList notImportedFiles;
    int beeps = 0;
    bool hasOptionsSheet = false;
    bool holdOptions = false;
    std::function<void(MyDroppedFolders&)> onOptions;
    int optionsSheets = 0;
};

// The bookkeeping with a scripted screen, the import's hub of the collection or load it is given to. Its item work is
// the media code's own unless a StandInItemWork takes its place.
class TestBookkeeping : public BookkeepingWithoutViews {
public:
    explicit TestBookkeeping(platform::UserDefaults& defaults) : BookkeepingWithoutViews(defaults, ui) {}
    ImportItemWork& itemWork() override { return work ? *work : ImportBookkeeping::itemWork(); }
    void importStarted() override {
        ++runsStarted;
        overlappingRuns += isImportInProgress() ? 1 : 0;   // a run started before the previous one ended
        ImportBookkeeping::importStarted();
    }
    void importEnded() override {
        ++runsEnded;
        ImportBookkeeping::importEnded();
    }
    ScriptedUi ui;
    ImportItemWork* work = nullptr;
    int runsStarted = 0;
    int runsEnded = 0;
    int overlappingRuns = 0;
};

// What the completion finds in the files, as the test decides it: camera texts and Live Photo identifiers by file
// name; everything else as the built-in work leaves it, or (readsFiles) as the built-in work reads it from the files
// before the test's values replace what it read. The bookkeeping's item work for its lifetime.
class StandInItemWork : public ImportItemWork {
public:
    explicit StandInItemWork(TestBookkeeping& bookkeeping) : m_bookkeeping(bookkeeping) { bookkeeping.work = this; }
    ~StandInItemWork() override { m_bookkeeping.work = nullptr; }
    void buildThumbDuringImport(MySinglePic& pic) override {
        if (readsFiles) {
            ImportItemWork::buildThumbDuringImport(pic);
        }
        complete(pic);
    }
    void completeImageValuesDuringImport(MySinglePic& pic) override {
        if (readsFiles) {
            ImportItemWork::completeImageValuesDuringImport(pic);
        }
        complete(pic);
    }
    void readMovieMetaDataSecIsOpen(MySinglePic& pic) override {
        if (readsFiles) {
            ImportItemWork::readMovieMetaDataSecIsOpen(pic);
        }
        complete(pic);
    }
    QImage moviePreviewFrame(MySinglePic& pic) override {
        QImage frame = readsFiles ? ImportItemWork::moviePreviewFrame(pic) : QImage();
        complete(pic);
        return frame;
    }

    QHash<QString, QString> cameras;
    QHash<QString, QString> identifiers;
    bool readsFiles = false;
    std::atomic<int> completions{0};

private:
    TestBookkeeping& m_bookkeeping;
    void complete(MySinglePic& pic) {
        ++completions;
        if (const auto camera = cameras.constFind(pic.spName()); camera != cameras.cend()) {
            pic.setPivMakeModel(*camera);
        }
        if (const auto identifier = identifiers.constFind(pic.spName()); identifier != identifiers.cend()) {
            pic.setUUID(*identifier);
        }
    }
};

// The progress a folder's load reports: the bar's maximum, the units advanced, and whether it was cleared.
class ProgressRecorder {
public:
    explicit ProgressRecorder(const MySingleFolder& folder) {
        const void* object = static_cast<const MediaFolder*>(&folder);
        platform::NotificationCenter& center = platform::NotificationCenter::main();
        m_tokens.push_back(
            center.observe(notifications::kSetupProgressBar, [this, object](const platform::Notification& n) {
                if (n.object == object) {
                    maximum = n.userInfo.value(QStringLiteral("maximum")).toLongLong();
                }
            }));
        m_tokens.push_back(
            center.observe(notifications::kAdvanceProgressBar, [this, object](const platform::Notification& n) {
                if (n.object == object) {
                    units += n.userInfo.value(QStringLiteral("units")).toLongLong();
                }
            }));
        m_tokens.push_back(
            center.observe(notifications::kClearProgressBar, [this, object](const platform::Notification& n) {
                if (n.object == object) {
                    ++clears;
                }
            }));
    }
    int64_t maximum = -1;
    int64_t units = 0;
    int clears = 0;

private:
    std::vector<platform::ObserverToken> m_tokens;
};

}   // namespace import_testing
