#include "shell/fullscreen/FspInfoCopy.h"

#include "shell/datetime/UserDateFormatter.h"
#include "shell/preferences/CameraNames.h"

#include "media/MediaFolder.h"
#include "media/item/DateSource.h"
#include "media/item/FileFormat.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "timeline/view/ShownDateZones.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>

#include <atomic>
#include <memory>
#include <thread>

namespace FspInfoCopy {

namespace {

const QString kMetaInfoKey = QStringLiteral("metaInfo");
const QString kPngKey = QStringLiteral("pngDict");

QString capitalizedLabel(const char* key) {
    QString label = platform::localized(QLatin1String(key));
    if (!label.isEmpty()) {
        label[0] = label.at(0).toUpper();
    }
    return label;
}

// The lens text without the camera's maker at its start.
QString lensWithoutMaker(const QString& camera, const QString& lens) {
    QString shown = lens.trimmed();
    if (shown.isEmpty() || camera == QLatin1String("-")) {
        return shown;
    }
    const QString maker = camera.section(QLatin1Char(' '), 0, 0);
    if (!maker.isEmpty() && shown.startsWith(maker + QLatin1Char(' '), Qt::CaseInsensitive)) {
        shown = shown.mid(maker.size() + 1).trimmed();
    }
    return shown;
}

}   // namespace

FspInfoText::Inputs inputsFor(MySinglePic& pic, const UserDateFormatter* formatter) {
    FspInfoText::Inputs in;
    const MediaFolder* folder = pic.spSingleRealFolder();
    in.folder = folder ? folder->sfFolder() : QString();
    in.name =
        pic.bundleMasterImage() ? pic.displayStrings().spNameDependentOnly() : pic.displayStrings().spNameComplete();
    in.info1 = pic.displayStrings().infoString1();
    const QString info2 = pic.displayStrings().infoString2();
    in.info2 = info2.isEmpty() ? QStringLiteral("-") : info2;
    const QString stored = pic.pivMakeModel();
    in.camera = stored.isEmpty() ? QStringLiteral("-") : CameraNames::displayOptimizedModelMake(stored);
    in.lens = lensWithoutMaker(in.camera, pic.changeStates().pivMakeModelLens());
    in.isMovie = pic.isMovie();
    if (in.isMovie) {
        in.title = pic.customDict().value(QStringLiteral("Title")).toString();
    } else {
        in.title = pic.customDict().value(QStringLiteral("ObjectName")).toString();
        in.description = pic.tiffDict().value(QStringLiteral("ImageDescription")).toString();
        in.comment = pic.exifDict().value(QStringLiteral("UserComment")).toString();
    }
    const QVariantMap cache = pic.tempCache();
    if (cache.contains(kMetaInfoKey)) {
        in.metaInfo = cache.value(kMetaInfoKey).toString();
    }
    in.sidecarPath = pic.spXMPPath();
    in.isPng = pic.fileFormatType() == FileFormat::kPng;
    if (cache.contains(kPngKey)) {
        in.pngEntries = cache.value(kPngKey).toMap();
    }
    in.path = pic.spPath();
    in.showsDates = !(folder && folder->isEXIFIgnored()) && formatter;
    if (!in.showsDates) {
        return in;
    }
    const MySinglePic& sort = pic.dates().sortPic();
    // The old date on the clock it was read on, the new one on the clock it is written on.
    const ShownDateZones zones = ShownDateZones::of(sort);
    const platform::OptionalDate modified = sort.dates().spDateTimeModified();
    in.newDate = modified ? formatter->stringFromDate(*modified, zones.newDates) : QString();
    in.newShortDate = modified ? formatter->shortStringFromDate(*modified, zones.newDates) : QString();
    platform::OptionalDate old;
    switch (sort.spType()) {
    case DateSource::EmptyOriginalFileDate:
    case DateSource::EmptyDigitizedFileDate:
    case DateSource::EmptyModifyFileDate:
    case DateSource::EmptyOriginalSequence:
    case DateSource::EmptyDigitizedSequence:
    case DateSource::EmptyModifySequence:
    case DateSource::EmptyMovieHeaderFileDate:
    case DateSource::EmptyMovieHeaderSequence:
        // The file held no such date: the pattern in zeros stands for it.
        in.oldIsPlaceholder = true;
        in.oldDate = modified ? formatter->nullDateStringFromDate(*modified, zones.newDates) : QString();
        return in;
    case DateSource::StillImportOption: {
        const platform::OptionalDate fileDate = sort.dates().fileCreationDateOLD()
                                                    ? sort.dates().fileCreationDateOLD()
                                                    : sort.dates().fileModificationDateOLD();
        in.oldDate =
            fileDate ? QStringLiteral("(%1)").arg(formatter->stringFromDate(*fileDate, zones.oldDates)) : QString();
        in.oldShortDate =
            fileDate ? QStringLiteral("(%1").arg(formatter->shortStringFromDate(*fileDate, zones.oldDates)) : QString();
        return in;
    }
    default:
        old = sort.dates().spDateTimeOriginal();
        break;
    }
    in.oldDate = old ? formatter->stringFromDate(*old, zones.oldDates) : QString();
    in.oldShortDate = old ? formatter->shortStringFromDate(*old, zones.oldDates) : QString();
    return in;
}

void applyFindings(MySinglePic& pic, const FspInfoText::Findings& found) {
    if (!found.metaInfo && !found.pngEntries) {
        return;
    }
    QVariantMap cache = pic.tempCache();
    if (found.metaInfo) {
        cache.insert(kMetaInfoKey, *found.metaInfo);
    }
    if (found.pngEntries) {
        cache.insert(kPngKey, *found.pngEntries);
    }
    pic.setTempCache(cache);
}

QString copyTextFor(MySinglePic& pic, const UserDateFormatter* formatter) {
    const QString oldLabel = capitalizedLabel("pivOld");
    const QString newLabel = capitalizedLabel("pivNew");
    FspInfoText::Findings found;
    QString text = FspInfoText::copyText(inputsFor(pic, formatter), found, oldLabel, newLabel);
    applyFindings(pic, found);
    if (MySinglePic* dependent = pic.bundleDependentImage()) {
        FspInfoText::Findings foundDependent;
        text += FspInfoText::kDependentSeparator +
                FspInfoText::copyText(inputsFor(*dependent, formatter), foundDependent, oldLabel, newLabel);
        applyFindings(*dependent, foundDependent);
    }
    return text;
}

ManyResult composeMany(const std::vector<std::pair<FspInfoText::Inputs, std::optional<FspInfoText::Inputs>>>& items,
                       const std::function<bool()>& aborted, const std::function<void(int64_t)>& progress) {
    const QString oldLabel = capitalizedLabel("pivOld");
    const QString newLabel = capitalizedLabel("pivNew");
    ManyResult result;
    QString joined;
    const auto count = static_cast<int64_t>(items.size());
    for (int64_t i = 0; i < count; ++i) {
        const auto& [item, dependent] = items[static_cast<size_t>(i)];
        FspInfoText::Findings found;
        QString text = FspInfoText::copyText(item, found, oldLabel, newLabel);
        if (dependent) {
            FspInfoText::Findings ignored;
            text += FspInfoText::kDependentSeparator + FspInfoText::copyText(*dependent, ignored, oldLabel, newLabel);
        }
        result.findings.push_back(found);
        joined += i == 0 ? text : FspInfoText::kItemSeparator + text;
        if (progress && FspInfoText::reportsProgressAfter(i + 1, count)) {
            progress(i + 1);
        }
        if (aborted && aborted()) {
            return result;
        }
    }
    result.text = joined;
    return result;
}

void copyMany(const std::vector<MySinglePic*>& pics, const UserDateFormatter* formatter, ManyOptions options) {
    // Everything of the items is read here, on the main thread; the thread composes from these values only.
    auto items = std::make_shared<std::vector<std::pair<FspInfoText::Inputs, std::optional<FspInfoText::Inputs>>>>();
    std::vector<std::weak_ptr<MySinglePic>> weakPics;
    for (MySinglePic* pic : pics) {
        std::optional<FspInfoText::Inputs> dependent;
        if (MySinglePic* partner = pic->bundleDependentImage()) {
            dependent = inputsFor(*partner, formatter);
        }
        items->emplace_back(inputsFor(*pic, formatter), dependent);
        weakPics.push_back(pic->weak_from_this());
    }
    auto* dialog = new QProgressDialog(platform::localized(QStringLiteral("copyInfos_progress")),
                                       platform::localized(QStringLiteral("default_cancel")), 0,
                                       static_cast<int>(pics.size()), options.parent);
    dialog->setObjectName(QStringLiteral("copyInfosProgress"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(500);
    auto aborted = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [aborted] { aborted->store(true); });
    QPointer<QProgressDialog> guard = dialog;
    std::thread([items, aborted, guard, weakPics, done = std::move(options.done)] {
        ManyResult result = composeMany(
            *items, [aborted] { return aborted->load(); },
            [guard](int64_t value) {
                QMetaObject::invokeMethod(
                    qApp,
                    [guard, value] {
                        if (guard) {
                            guard->setValue(static_cast<int>(value));
                        }
                    },
                    Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            qApp,
            [guard, weakPics, done, aborted, result = std::move(result)] {
                for (size_t i = 0; i < result.findings.size() && i < weakPics.size(); ++i) {
                    if (const std::shared_ptr<MySinglePic> pic = weakPics[i].lock()) {
                        applyFindings(*pic, result.findings[i]);
                    }
                }
                if (guard) {
                    guard->reset();
                    guard->deleteLater();
                }
                if (done) {
                    done(aborted->load() ? std::nullopt : result.text);
                }
            },
            Qt::QueuedConnection);
    }).detach();
}

}   // namespace FspInfoCopy
