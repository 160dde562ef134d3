#include "state/StateController.h"
#include "platform/ExpertChange.h"

#include "state/AdditionalDataCheck.h"
#include "codecs/PropertyList.h"
#include "state/StateConversion.h"
#include "state/StateViews.h"
#include "state/WindowDataSettings.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "platform/Date.h"
#include "platform/FileMoves.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RegularFile.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcState, "horavane.state", QtWarningMsg)

namespace {

// 2016-01-02 03:04:05 UTC: the instant at which a state records the system zone's offset.
constexpr double kZoneProbeSeconds = 1451703845.0;

// User defaults that travel in the additional data under the key given (the setting's name, or another).
constexpr std::pair<const char*, const char*> kSettingsInAdditionalData[] = {
    {"searchCategory", "searchCategory"},         {"isFilterUIVisible", "mapFilter_UIVisible"},
    {"folderDisplayType", "folderDisplayType"},   {"camLensDisplayType", "camLensDisplayType"},
    {"areFiltersCombined", "areFiltersCombined"}, {"ratingFilterSelectedOption", "ratingFilterSelectedOption"},
};

}   // namespace

StateController::StateController(AppHub& hub, QString supportFolder, Peers peers)
    : m_hub(hub), m_supportFolder(std::move(supportFolder)), m_peers(std::move(peers)) {}

StateController::~StateController() {
    m_alive->store(false);
    m_cancelled.store(true);
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void StateController::run(std::function<void()> work) {
    if (m_worker.joinable()) {
        m_worker.join();   // the last run has handed over its outcome: it has ended or is about to
    }
    m_busy = true;
    m_cancelled.store(false);
    m_worker = std::thread(std::move(work));
}

void StateController::finish(const Done& done, const Outcome& outcome) {
    m_busy = false;
    if (done) {
        done(outcome);
    }
}

bool StateController::includeThumbs(bool package) const {
    if (!m_peers.defaults) {
        return true;
    }
    const QString key =
        package ? QStringLiteral("includeThumbsInStateFilesTray") : QStringLiteral("includeThumbsInStateFiles");
    return !m_peers.defaults->value(key).isValid() || m_peers.defaults->boolForKey(key);
}

QVariantMap StateController::additionalData(int popoverType) const {
    QVariantMap data = m_peers.views ? m_peers.views->interfaceData(popoverType) : QVariantMap();
    if (m_peers.defaults) {
        for (const auto& [key, setting] : kSettingsInAdditionalData) {
            const QVariant value = m_peers.defaults->value(QLatin1StringView(setting));
            if (value.isValid() && !data.contains(QLatin1StringView(key))) {
                data.insert(
                    QLatin1StringView(key),
                    key == std::string_view("isFilterUIVisible") || key == std::string_view("areFiltersCombined")
                        ? QVariant(m_peers.defaults->boolForKey(QLatin1StringView(setting)))
                        : QVariant::fromValue<qint64>(m_peers.defaults->integerForKey(QLatin1StringView(setting))));
            }
        }
    }
    const platform::TimeZone zone = platform::TimeZone::system();
    data.insert(QStringLiteral("stateVersion"), QVariant::fromValue<qint64>(AdditionalDataCheck::kStateVersion));
    data.insert(
        QStringLiteral("secondsFromGMTForDate"),
        QVariant::fromValue<qint64>(zone.secondsFromGMT(platform::Date::fromSecondsSince1970(kZoneProbeSeconds))));
    data.insert(AdditionalDataCheck::kSystemTimeZoneIdKey, zone.name());
    return data;
}

bool StateController::saveAtQuit(Done done) {
    if (m_busy) {
        return false;
    }
    StateSaver::Request request;
    request.kind = StateSaver::Kind::QuitTime;
    request.destination = m_supportFolder;
    request.folders = m_peers.openFolders ? m_peers.openFolders() : std::vector<MySingleFolder*>();
    request.additionalData = additionalData(m_peers.views ? m_peers.views->popoverTypeAtSave() : 0);
    request.includeThumbs = includeThumbs(false);
    request.cancelled = &m_cancelled;
    runSave(std::move(request), std::move(done));
    return true;
}

bool StateController::saveToPackage(const QString& packagePath, Done done) {
    if (m_busy) {
        return false;
    }
    StateSaver::Request request;
    request.kind = StateSaver::Kind::Package;
    request.destination = packagePath;
    request.folders = m_peers.openFolders ? m_peers.openFolders() : std::vector<MySingleFolder*>();
    request.additionalData = additionalData(m_peers.views ? m_peers.views->popoverTypeAtSave() : 0);
    request.includeThumbs = includeThumbs(true);
    request.cancelled = &m_cancelled;
    QVariantMap windowData;
    if (m_peers.defaults) {
        windowData = WindowDataSettings::capture(
            *m_peers.defaults, m_peers.restrictRenameType ? m_peers.restrictRenameType() : 0,
            m_peers.currentRenameTemplateData ? m_peers.currentRenameTemplateData() : QByteArray());
    }
    if (m_peers.views) {
        const QVariantMap views = m_peers.views->windowData();
        for (auto it = views.cbegin(); it != views.cend(); ++it) {
            windowData.insert(it.key(), it.value());
        }
    }
    windowData.insert(QStringLiteral("uiDataStateFileVersion"),
                      QVariant::fromValue<qint64>(WindowDataSettings::kVersion));
    request.windowsData = windowData;
    // The preview: the item the views choose (else the state's first), with its cached thumbnail (a picture is made
    // only for items shown, so without one the package gets the transparent picture); its folder names the state.
    const std::vector<MySingleFolder*> kept = StateSaver::keptFolders(request.folders);
    const MySinglePic* previewItem = m_peers.views ? m_peers.views->previewItem() : nullptr;
    if (!previewItem) {
        const std::vector<MySinglePic*> full = StateSaver::fullSource(kept);
        previewItem = full.empty() ? nullptr : full.front();
    }
    const MySingleFolder* previewFolder = nullptr;
    if (previewItem) {
        previewFolder = singleFolderOf(mediaItem::spSingleRealFolder(*previewItem));
        if (const auto entry = mediaItem::thumbs(*previewItem).thumbCacheEntry(); entry) {
            request.previewImage = entry->compressedData;
        }
    }
    request.trayPreviewData = StateSaver::trayPreviewData(kept, previewFolder);
    runSave(std::move(request), std::move(done));
    return true;
}

void StateController::runSave(StateSaver::Request request, Done done) {
    auto alive = m_alive;
    // The overlay says how far the thumbnails got: at every hundredth and at the last.
    request.progress = [this, alive](int64_t written, int64_t total) {
        const QLocale locale;
        const QString text = platform::localized(QStringLiteral("dimmProgress_saveThumbsDetails"))
                                 .arg(locale.toString(qint64(written)), locale.toString(qint64(total)));
        platform::runOnMainThreadLater([this, alive, text] {
            if (alive->load() && m_peers.progressText) {
                m_peers.progressText(text);
            }
        });
    };
    run([this, alive, request = std::move(request), done = std::move(done)] {
        Outcome outcome;
        if (request.destination.isEmpty()) {
            outcome.error = QStringLiteral("there is no support folder to keep the state in");
        } else if (auto saved = StateSaver::save(request); saved) {
            outcome.ok = true;
            if (!saved->thumbsProblem.isEmpty()) {
                outcome.notes.append(saved->thumbsProblem);
            }
        } else {
            outcome.error = saved.error();
        }
        platform::runOnMainThreadLater([this, alive, done, outcome] {
            if (alive->load()) {
                finish(done, outcome);
            }
        });
    });
}

bool StateController::restore(const StateLocations::Members& members, bool fromPackage, Done done) {
    if (m_busy || members.folders.isEmpty()) {
        return false;
    }
    startRestore(members, fromPackage, std::move(done));
    return true;
}

void StateController::startRestore(const StateLocations::Members& members, bool fromPackage, Done done,
                                   const QStringList& leftOutBefore) {
    if (m_peers.views) {
        m_peers.views->restoreBegins();
    }
    auto alive = m_alive;
    StateRestorer::Options options;
    options.cancelled = &m_cancelled;
    options.verifyFiles = m_peers.verifyFiles;
    options.verifying = [this, alive](int64_t folder, int64_t total) {
        platform::runOnMainThreadLater([this, alive, text = StateRestorer::verificationText(folder, total)] {
            if (alive->load() && m_peers.progressText) {
                m_peers.progressText(text);
            }
        });
    };
    options.readingThumbs = [this, alive](const QString& text) {
        platform::runOnMainThreadLater([this, alive, text] {
            if (alive->load() && m_peers.progressText) {
                m_peers.progressText(text);
            }
        });
    };
    run([this, alive, members, fromPackage, options, leftOutBefore, done = std::move(done)] {
        auto restored = std::make_shared<platform::Result<StateRestorer::Restored, QString>>(
            StateRestorer::restore(m_hub, members, options));
        // A state saved before version 5 is converted while its folders are still this thread's alone.
        if (*restored && StateConversion::needsConversion((*restored)->additionalData)) {
            std::vector<MySingleFolder*> folders;
            for (const auto& folder : (*restored)->folders) {
                folders.push_back(folder.get());
            }
            StateConversion::Progress progress;
            progress.folderStarted = [this, alive](int64_t index, int64_t count) {
                const QLocale locale;
                const QString text = platform::localized(QStringLiteral("import_old_states_info"))
                                         .arg(locale.toString(qint64(index) + 1), locale.toString(qint64(count)));
                platform::runOnMainThreadLater([this, alive, text] {
                    if (alive->load() && m_peers.progressText) {
                        m_peers.progressText(text);
                    }
                });
            };
            StateConversion::convertFolders(StateConversion::foldersToConvert(folders), progress, options.cancelled);
            (*restored)->converted = true;
        }
        // Everything that touches the open folders and the views happens on the main thread.
        platform::runOnMainThreadLater([this, alive, members, fromPackage, leftOutBefore, done, restored] {
            if (!alive->load()) {
                return;
            }
            Outcome outcome;
            bool keepFiles = false;
            // What of the state could not be restored: the user is told, each part with its reason.
            QStringList leftOut = leftOutBefore;
            if (*restored) {
                StateRestorer::Restored& state = **restored;
                outcome.ok = true;
                leftOut += state.failedFolders + state.problems;
                outcome.notes = leftOut;
                if (state.converted) {
                    outcome.notes.append(QStringLiteral("the state was converted from a version before 5"));
                }
                if (state.changedFiles > 0) {
                    outcome.notes.append(
                        QStringLiteral("%1 files changed since the state was saved").arg(state.changedFiles));
                }
                keepFiles = !state.failedFolders.isEmpty();
                if (m_peers.installFolders) {
                    m_peers.installFolders(std::move(state.folders));
                }
                if (m_peers.views && state.additionalData) {
                    m_peers.views->applyInterfaceData(*state.additionalData);
                }
                // Thumbnails of a version before 4 were read the old way: the tray counts the state as converted.
                if (state.thumbsVersion != 0 && state.thumbsVersion < 4) {
                    expertChange::post(ExpertChange::Converted);
                }
            } else {
                outcome.error = restored->error();
                keepFiles = true;
            }
            if (!fromPackage) {
                if (keepFiles) {
                    const QString kept = keepStateFilesForVerification(m_supportFolder, members);
                    if (m_peers.alert) {
                        m_peers.alert(QStringLiteral("stateRestore_foldersKept"),
                                      QStringList{kept} + (outcome.ok ? leftOut : QStringList{outcome.error}));
                    }
                } else if (const QStringList left = removeStateFiles(m_supportFolder, members);
                           !left.isEmpty() && m_peers.alert) {
                    m_peers.alert(left.size() == 1 ? QStringLiteral("alert_deletingImpossible_single_message")
                                                   : QStringLiteral("alert_deletingImpossible_multi_message"),
                                  left);
                } else if (!leftOut.isEmpty() && m_peers.alert) {
                    m_peers.alert(QStringLiteral("stateRestore_partsLeftOut"), leftOut);
                }
            } else if (!outcome.ok && m_peers.alert) {
                m_peers.alert(QStringLiteral("stateRestore_failed"), {outcome.error});
            } else if (!leftOut.isEmpty() && m_peers.alert) {
                m_peers.alert(QStringLiteral("stateRestore_partsLeftOut"), leftOut);
            }
            finish(done, outcome);
        });
    });
}

bool StateController::restorePackage(const QString& packagePath, Done done) {
    if (m_busy) {
        return false;
    }
    // The members are read on the worker: whatever stands in a member's place (a FIFO, a file on a volume that does
    // not answer), the main thread never waits for it.
    auto alive = m_alive;
    run([this, alive, packagePath, done = std::move(done)]() mutable {
        const StateLocations::Members members = StateLocations::packageMembers(packagePath);
        std::optional<QVariantMap> windowData;
        QStringList notes;
        if (platform::FileMoves::existsNoFollow(members.windowsData)) {
            const auto bytes = platform::readRegularFile(members.windowsData, PropertyList::kMaxBytes);
            const auto data =
                bytes ? PropertyList::fromXmlData(*bytes) : platform::Result<QVariant, QString>(bytes.error());
            if (data && data->typeId() == QMetaType::QVariantMap) {
                windowData = data->toMap();
            } else {
                notes.append(
                    QStringLiteral("the window layout was left out: %1")
                        .arg(data ? QStringLiteral("%1 holds no dictionary").arg(members.windowsData) : data.error()));
            }
        }
        QString missing;
        if (!platform::FileMoves::existsNoFollow(members.folders)) {
            missing = QStringLiteral("%1 holds no saved folders").arg(packagePath);
        }
        // Members that are absent are none; members that are there in any form are read, and refused with a reason.
        StateLocations::Members present = members;
        for (QString* optional : {&present.additionalData, &present.thumbs}) {
            if (!platform::FileMoves::existsNoFollow(*optional)) {
                optional->clear();
            }
        }
        platform::runOnMainThreadLater(
            [this, alive, packagePath, windowData, notes, missing, present, done = std::move(done)]() mutable {
                if (!alive->load()) {
                    return;
                }
                if (windowData) {
                    if (m_peers.defaults) {
                        WindowDataSettings::apply(*windowData, *m_peers.defaults);
                    }
                    if (m_peers.views) {
                        m_peers.views->applyWindowData(*windowData);
                    }
                }
                for (const QString& note : notes) {
                    qCWarning(lcState).noquote() << note;
                }
                if (!missing.isEmpty()) {
                    Outcome outcome;
                    outcome.error = missing;
                    finish(done, outcome);
                    return;
                }
                startRestore(present, true, std::move(done), notes);
            });
    });
    return true;
}

QStringList StateController::removeStateFiles(const QString& supportFolder, const StateLocations::Members& members) {
    QStringList left;
    const QString temporary = StateLocations::tempStateFolder(supportFolder);
    const bool haveFolder = QFileInfo(temporary).isDir() || QDir().mkdir(temporary);
    bool moveIntoTemporary = haveFolder;
    for (const QString& path : {members.folders, members.additionalData, members.thumbs}) {
        if (path.isEmpty() || !platform::FileMoves::existsNoFollow(path)) {
            continue;
        }
        if (moveIntoTemporary) {
            const QString target = QDir(temporary).filePath(QFileInfo(path).fileName());
            QFile::remove(target);
            if (platform::FileMoves::renameNoReplace(path, target) == platform::MoveStatus::Moved) {
                continue;
            }
            if (path == members.folders) {
                moveIntoTemporary = false;   // the folders file stays out of the temporary folder: the rest too
            }
        }
        if (!QFile::remove(path)) {
            left.append(path);
        }
    }
    if (haveFolder && !QDir(temporary).removeRecursively()) {
        qCWarning(lcState) << "the temporary state folder" << temporary << "could not be removed";
    }
    return left;
}

QString StateController::keepStateFilesForVerification(const QString& supportFolder,
                                                       const StateLocations::Members& members) {
    const QString root = StateLocations::trayRoot(supportFolder);
    if (root.isEmpty()) {
        return {};
    }
    const QString verify = QDir(root).filePath(StateLocations::kStatesToVerifyName);
    if (!QFileInfo(verify).isDir() && !QDir().mkdir(verify)) {
        return {};
    }
    QString package = QDir(verify).filePath(StateLocations::packageName(QDateTime::currentDateTime()));
    for (int n = 2; platform::FileMoves::existsNoFollow(package); ++n) {
        package =
            QDir(verify).filePath(QStringLiteral("%1 %2.%3")
                                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")))
                                      .arg(n)
                                      .arg(StateLocations::kPackageExtension));
    }
    if (!QDir().mkdir(package)) {
        return {};
    }
    const StateLocations::Members target = StateLocations::packageMembers(package);
    for (const auto& [from, to] :
         {std::pair{members.folders, target.folders}, std::pair{members.additionalData, target.additionalData},
          std::pair{members.thumbs, target.thumbs}}) {
        if (!from.isEmpty() && platform::FileMoves::existsNoFollow(from)) {
            if (platform::FileMoves::moveNoReplace(from, to) != platform::MoveStatus::Moved) {
                qCWarning(lcState) << "could not keep" << from << "in" << package;
            }
        }
    }
    platform::FileMoves::syncDirectory(package);
    platform::FileMoves::syncDirectory(verify);
    return package;
}
