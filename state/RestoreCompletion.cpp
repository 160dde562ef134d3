#include "state/RestoreCompletion.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemIntake.h"
#include "platform/Localized.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

namespace RestoreCompletion {

namespace {

using FileFormat = MySinglePic::FileFormat;

bool isQuickTimeOrMpeg4(FileFormat format) {
    return format == FileFormat::kQuickTimeMovie || format == FileFormat::kMpeg4Movie;
}

// Whether the item shows values that only a reading of its file by today's readers completes. A photo without
// location first takes the one its stored GPS bytes give (`locationChanged`).
bool showsOlderReading(MySinglePic& pic, bool& locationChanged) {
    const FileFormat format = pic.fileFormatType();
    if (isQuickTimeOrMpeg4(format)) {
        return pic.spType() == DateSource::MovieFileDate ||
               (pic.location().hasLocation() && !pic.location().hasLocationEditableData());
    }
    if (!pic.location().hasLocation() && !pic.isMovie()) {
        pic.intake().setLocationFromData();
        if (pic.location().hasLocation()) {
            locationChanged = true;
        } else if ((format == FileFormat::kRaw && QFileInfo(pic.spPath()).suffix().toLower() == QLatin1String("cr3")) ||
                   !pic.spXMPPath().isEmpty()) {
            return true;
        }
    }
    return (format == FileFormat::kJpeg || format == FileFormat::kPng) && pic.spType() == DateSource::StillFileDate;
}

QString number(int64_t n) { return QLocale().toString(qint64(n)); }

QString text(const char* key) { return platform::localized(QString::fromLatin1(key)); }

QString text(const char* key, int64_t n) { return text(key).arg(number(n)); }

}   // namespace

FullDataDecision decideFullDataLoad(const std::vector<MySingleFolder*>& folders) {
    FullDataDecision decision;
    for (MySingleFolder* folder : folders) {
        const int64_t version = folder->lastConnectedState();
        if (folder->isDisconnected() || version > kLastReloadedVersion) {
            continue;
        }
        bool joined = version < kLastReloadedVersion;
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            const int64_t format = fileFormat::number(pic->fileFormatType());
            if (!importedState::isCompleted(pic->importedState()) && format >= 5 && format <= 14) {
                pic->setFileFormatType(MySingleFolder::fileFormatTypeForMediumAtPath(pic->spPath()));
            }
            if (joined) {
                // Only the format and location fixes for the remaining items.
                if (!pic->location().hasLocation() && !pic->isMovie()) {
                    pic->intake().setLocationFromData();
                    decision.locationChanged = decision.locationChanged || pic->location().hasLocation();
                }
                continue;
            }
            joined = showsOlderReading(*pic, decision.locationChanged);
        }
        if (joined) {
            decision.folders.push_back(folder);
        }
    }
    return decision;
}

LoadSummary finishFullDataLoad(const std::vector<MySingleFolder*>& folders, int64_t session) {
    LoadSummary summary;
    for (MySingleFolder* folder : folders) {
        if (folder->isDisconnected()) {
            continue;
        }
        folder->setLastConnectedState(kCurrentFolderVersion);
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            if (pic->importStateRefreshId() != session) {
                continue;
            }
            switch (pic->wouldBenefitFromReImport()) {
            case 1:
                summary.benefit1.push_back(pic);
                break;
            case 2:
                summary.benefit2.push_back(pic);
                break;
            case 3:
                summary.benefit3.push_back(pic);
                break;
            default:
                break;
            }
            if (pic->importedState() == MySinglePic::ImportedState::RecheckAddedOffsetTimes) {
                ++summary.fixedDates;
            } else if (pic->importedState() == MySinglePic::ImportedState::RecheckAddedMovieMetadataDate) {
                ++summary.fixedMovies;
            }
            pic->setImportedState(MySinglePic::ImportedState::LateLoaded);
        }
    }
    return summary;
}

std::optional<BetterImportAlert> betterImportAlert(const LoadSummary& summary, int64_t session, bool hideAutoUpdates) {
    const int64_t reimportable = summary.reimportable();
    const int64_t fixed = summary.fixed();
    const int64_t total = summary.total();
    if (total == 0 || (reimportable == 0 && hideAutoUpdates)) {
        return std::nullopt;
    }
    const bool first = session < 2;
    BetterImportAlert alert;
    alert.message =
        total == 1 ? text(first ? "betterImport_messageText_single" : "betterImport_messageText_single_later")
                   : text(first ? "betterImport_messageText_multi" : "betterImport_messageText_multi_later", total);
    QStringList lines;
    const auto b1 = static_cast<int64_t>(summary.benefit1.size());
    const int64_t b2 = static_cast<int64_t>(summary.benefit2.size()) + summary.fixedDates;
    const int64_t b3 = static_cast<int64_t>(summary.benefit3.size()) + summary.fixedMovies;
    if (b1 != 0) {
        lines << text("betterImport_summary_benefit1", b1);
    }
    if (b2 != 0) {
        lines << text("betterImport_summary_benefit2", b2);
    }
    if (b3 != 0) {
        lines << text("betterImport_summary_benefit3", b3);
    }
    if (fixed == 0) {
        lines << QString();
    } else if (fixed == 1) {
        lines << text(total == 1 ? "betterImport_auto_fixed_all_single" : "betterImport_auto_fixed_some_single");
    } else {
        lines << text(reimportable == 0 ? "betterImport_auto_fixed_all_multi" : "betterImport_auto_fixed_some_multi",
                      fixed);
    }
    if (reimportable == 1) {
        lines << text(total == 1 ? "betterImport_reimport_all_single" : "betterImport_reimport_some_single")
              << text("betterImport_reimport_help_single");
    } else if (reimportable >= 2) {
        lines << text(fixed == 0 ? "betterImport_reimport_all_multi" : "betterImport_reimport_some_multi", reimportable)
              << text("betterImport_reimport_help_multi");
    }
    alert.informative = lines.join(QLatin1Char('\n'));
    if (reimportable != 0) {
        alert.offersReimport = true;
        alert.buttons << text("betterImport_reimport_button_later")
                      << text(reimportable == 1 ? "betterImport_reimport_button_now_single"
                                                : "betterImport_reimport_button_now_multi");
    } else {
        alert.suppressionTitle = text("betterImport_auto_fixed_suppressionTitle");
        alert.buttons << text("trayAlert_buttonConfirm");
    }
    return alert;
}

}   // namespace RestoreCompletion
