#include "shell/info/MediaInfoContent.h"

#include "media/MediaFolder.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/Localized.h"
#include "saving/PreSaveAlertModel.h"
#include "shell/datetime/UserDateFormatter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace media_info {

namespace {

using platform::Date;

constexpr double kInfoRowMargin = 16.0;

bool infoIsOneOfTypes(DateSource type, std::initializer_list<int> numbers) {
    const int n = dateSource::number(type);
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

QColor infoDeviceGrey(double white) { return QColor::fromRgbF(float(white), float(white), float(white)); }
QColor infoRgbColor(double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The old and new dates compared as the rows show them: the range of the old text that keeps its own colour and
// what the new field shows.
struct InfoComparison {
    QString oldText;
    QString newText;
    qsizetype keptStart = 0;
    qsizetype keptLength = 0;
    double rightMargin = kInfoRowMargin;
};

InfoComparison compareInfoDates(Date oldDate, Date newDate, const DateTexts& texts, const ShownDateZones& zones) {
    InfoComparison c;
    const QString oldS = texts.full(oldDate, zones.oldDates);
    const QString newS = texts.full(newDate, zones.newDates);
    const qsizetype oldDateLength = texts.datePartLength(oldDate, zones.oldDates);
    const qsizetype newDateLength = texts.datePartLength(newDate, zones.newDates);
    const bool sameDate = oldS.left(oldDateLength) == newS.left(newDateLength);
    const bool sameTime = oldS.mid(oldDateLength) == newS.mid(newDateLength);
    c.oldText = oldS;
    if (sameDate) {
        // Only the time moved: the old date part keeps its colour, the new field shows the new time.
        c.keptStart = 0;
        c.keptLength = oldDateLength;
        c.newText = newS.mid(newDateLength + 3);
    } else if (sameTime) {
        // Only the day moved: the old time keeps its colour, the new field shows the new day where the old one ends.
        c.keptStart = oldDateLength + 3;
        c.keptLength = oldS.size() - c.keptStart;
        c.newText = newS.left(newDateLength);
        c.rightMargin = std::round(texts.timeWidth ? texts.timeWidth(newS.mid(newDateLength)) : 0.0) + kInfoRowMargin;
    } else {
        c.keptLength = oldS.size();
        c.newText = newS;
    }
    return c;
}

}   // namespace

TextLookup stringTable() {
    return [](const QString& key) { return platform::localized(key); };
}

QColor blended(const QColor& a, const QColor& b, double fraction) {
    const auto mix = [fraction](float x, float y) { return float(x + (y - x) * fraction); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

QColor Palette::color(Tone tone) const {
    switch (tone) {
    case Tone::Std:
        return std;
    case Tone::Dimmed:
        return dimmed;
    case Tone::Alert:
        return alert;
    case Tone::DimmedAlert:
        return dimmedAlert;
    case Tone::Adapted:
        return adapted;
    case Tone::DimmedAdapted:
        return dimmedAdapted;
    case Tone::Live:
        return live.isValid() ? live : std;
    }
    return std;
}

Palette palette(InfoDisplayMode mode, bool guest, bool dark, QColor label, QColor secondaryLabel) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor systemRed(255, 59, 48);
    const QColor orange = infoRgbColor(1.0, 0.5, 0.0);
    const QColor lightOrange = infoRgbColor(1.0, 0.78, 0.52);
    Palette p;
    if (infoDisplayMode::isDarkPanel(mode)) {
        p.std = white;
        p.dimmed = dark ? QColor(Qt::gray) : infoDeviceGrey(0.57);
        p.alert = infoRgbColor(0.822, 0.425, 0.447);
        p.dimmedAlert = infoRgbColor(0.51, 0.32, 0.33);
        p.adapted = orange;
        p.dimmedAdapted = lightOrange;
        p.categoryBackground = QColor(Qt::darkGray);
    } else {
        p.std = label;
        p.adapted = blended(orange, black, 0.35);
        p.dimmedAdapted = blended(lightOrange, black, 0.15);
        if (guest && dark) {
            p.dimmed = secondaryLabel;
            p.alert = infoRgbColor(0.99, 0.61, 0.62);
            p.dimmedAlert = infoRgbColor(0.79, 0.57, 0.57);
            p.categoryBackground = QColor(255, 255, 255, 38);
        } else if (guest) {
            p.dimmed = infoDeviceGrey(0.52);
            p.alert = systemRed;
            p.dimmedAlert = blended(systemRed, white, 0.5);
            p.categoryBackground = QColor(0, 0, 0, 38);
        } else {
            p.dimmed = dark ? secondaryLabel : infoDeviceGrey(0.52);
            p.alert = blended(infoRgbColor(0.822, 0.425, 0.447), black, 0.45);
            p.dimmedAlert = blended(infoRgbColor(0.91, 0.72, 0.73), black, 0.45);
            QColor tertiary = label;
            tertiary.setAlphaF(0.26f);
            p.categoryBackground = tertiary;
        }
    }
    return p;
}

// --- Warnings.

AlertFacts alertFactsOf(const MySinglePic& pic) {
    AlertFacts f;
    const MySinglePic* dep = mediaItem::bundleDependentImage(pic);
    f.hasBundleSaveError = mediaItem::changeStates(pic).hasBundleSaveError();
    f.renameError = mediaItem::hasRenameError(pic);
    f.stateText = mediaItem::verification(pic).bundleUnchangedStateDescription();
    f.unchangedState = mediaItem::verification(pic).bundleUnchangedState();
    f.hasDependent = dep != nullptr;
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    f.folderDisconnected = folder && folder->isDisconnected();
    f.needsNormalization = mediaItem::dates(pic).needsBundleNormalization();
    f.metaLessWith70Problem = mediaItem::changeStates(pic).isMetaLessWith70Problem();
    f.dstDivergence = mediaItem::changeStates(pic).hasBundleDstDivergence();
    f.dstAmbiguityAtImport = mediaItem::changeStates(pic).hasBundleDstAmbiguityAtImport();
    f.itemAmbiguousAtImport = mediaItem::zones(pic).isDateSourceAmbiguousAtImport();
    f.dependentAmbiguousAtImport = dep && mediaItem::zones(*dep).isDateSourceAmbiguousAtImport();
    f.itemUsesAltTime = mediaItem::zones(pic).usesAltTimeAtAmbiguityReason() != 0;
    f.dependentUsesAltTime = dep && mediaItem::zones(*dep).usesAltTimeAtAmbiguityReason() != 0;
    f.majorDateDifference = mediaItem::changeStates(pic).hasBundleMajorDateDifference();
    f.diffTimezone = mediaItem::changeStates(pic).hasBundleDiffTimezone();
    f.possWrongTimezone = mediaItem::changeStates(pic).hasBundlePossWrongTZ();
    f.minorDateDifferences = mediaItem::changeStates(pic).hasBundleMinorDateDifferencesAndThatsImportant();
    f.unsavedDueToTzc = mediaItem::zones(pic).isUnsavedDueToTZC() &&
                        mediaItem::dates(pic).singlePicModification() == 0.0 &&
                        (!folder || folder->sfDateModificationsTimeInterval() == 0.0);
    f.emptyMetaTags = mediaItem::changeStates(pic).hasEmptyMetaTagsAndThatsImportant();
    f.ignoredEmbeddedMetas = mediaItem::changeStates(pic).hasIgnoredEmbeddedMetasAndThatsImportant();
    f.preferringFileDate = mediaItem::changeStates(pic).isPreferringFileDateAndThatsImportant();
    f.dstAmbiguityAtExport = mediaItem::changeStates(pic).hasBundleDstAmbiguityAtExport();
    f.groupDivergence = dep && mediaItem::changeStates(pic).hasGroupDivergenceAndThatsImportant();
    f.groupHarmonized = mediaItem::dates(pic).isGroupHarmonized();
    return f;
}

Alerts alerts(const AlertFacts& f, const TextLookup& text, const TextLookup& helpText) {
    Alerts a;
    const auto add = [&a](const QString& alert) {
        a.texts.append(alert);
        a.any = true;
    };
    QString errorKey;
    if (f.hasBundleSaveError && f.renameError != 0) {
        errorKey = QStringLiteral("alertString_error_saveRename");
    } else if (f.hasBundleSaveError) {
        errorKey = QStringLiteral("alertString_error_save");
    } else if (f.renameError == 1) {
        errorKey = QStringLiteral("alertString_error_rename");
    } else if (f.renameError == 2) {
        errorKey = QStringLiteral("alertString_error_move");
    }
    if (!errorKey.isEmpty()) {
        add(f.stateText.isEmpty()
                ? QStringLiteral("%1. (%2)").arg(text(errorKey), text(QStringLiteral("alertString_error_link")))
                : text(errorKey) + QLatin1Char(':'));
    }
    if (!f.stateText.isEmpty()) {
        QString detail;
        if (f.unchangedState == FileState::Outdated) {
            detail = f.hasDependent ? QStringLiteral("preSaveSummary_error_11_oldVersion_group_details")
                                    : QStringLiteral("preSaveSummary_error_11_oldVersion_file_details");
        } else if (f.unchangedState == FileState::Missing) {
            detail = f.folderDisconnected ? QStringLiteral("preSaveSummary_error_10_disconnected_details")
                     : f.hasDependent     ? QStringLiteral("preSaveSummary_error_07_notFound_details")
                                          : QStringLiteral("preSaveSummary_error_05_notFound_details");
        } else {
            detail = f.hasDependent ? QStringLiteral("preSaveSummary_error_08_modifiedAfterImport_details")
                                    : QStringLiteral("preSaveSummary_error_06_modifiedAfterImport_details");
        }
        add(f.stateText + QStringLiteral("\n\n") + text(detail));
    }
    if (f.needsNormalization) {
        add(text(QStringLiteral("alertString_needsNormalization")));
    }
    if (f.metaLessWith70Problem) {
        add(helpText(QStringLiteral("filesytemDate<1970Warning")));
    }
    if (f.dstDivergence) {
        add(text(QStringLiteral("alertString_dstDivergence")));
    }
    if (f.dstAmbiguityAtImport) {
        QString alert = text(QStringLiteral("alertString_dstAmbiguityAtImport"));
        if (f.itemAmbiguousAtImport || f.dependentAmbiguousAtImport) {
            QString addition;
            if (f.itemUsesAltTime && f.dependentUsesAltTime) {
                addition = QStringLiteral("ambiguityCorrection_onMessage_bundleFull");
            } else if (f.itemUsesAltTime) {
                addition = f.hasDependent ? QStringLiteral("ambiguityCorrection_onMessage_bundleMain")
                                          : QStringLiteral("ambiguityCorrection_onMessage_std");
            } else if (f.dependentUsesAltTime) {
                addition = QStringLiteral("ambiguityCorrection_onMessage_bundleDependent");
            }
            if (!addition.isEmpty()) {
                alert += QStringLiteral("\n\n") + text(addition);
            }
        }
        add(alert);
    }
    if (f.majorDateDifference) {
        a.any = true;
        if (f.itemAmbiguousAtImport || f.dependentAmbiguousAtImport) {
            add(text(QStringLiteral("alertString_majorDateDifference_withAmbiguity")));
        } else {
            if (f.diffTimezone) {
                add(text(QStringLiteral("alertString_majorDateDifference_withInfos")));
            }
            if (f.possWrongTimezone) {
                add(text(QStringLiteral("alertString_majorDateDifference")));
            }
        }
    } else if (f.minorDateDifferences) {
        add(text(QStringLiteral("alertString_minorDateDifference")));
    }
    if (f.unsavedDueToTzc) {
        add(text(QStringLiteral("alertString_unsaved_tzc")));
    }
    if (f.emptyMetaTags) {
        add(text(QStringLiteral("alertString_emptyTags")));
    }
    if (f.ignoredEmbeddedMetas) {
        add(text(QStringLiteral("alertString_noEmbeddeds")));
    }
    if (f.preferringFileDate) {
        add(text(QStringLiteral("alertString_preferringFileDate")));
    }
    if (f.dstAmbiguityAtExport) {
        add(text(QStringLiteral("alertString_dstAmbiguityAtExport")));
    }
    if (f.hasDependent && f.groupDivergence) {
        add(text(f.groupHarmonized ? QStringLiteral("alertString_groupDivergence_on")
                                   : QStringLiteral("alertString_groupDivergence")));
    }
    return a;
}

QString alertListText(const QStringList& texts) {
    return texts.isEmpty() ? QString() : PreSaveAlertModel::alertText(texts);
}

QString alertToolTip(const QString& alertText) {
    QString tip = alertText;
    return tip.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// --- The line that names where the date came from.

TypeFacts typeFactsOf(const MySinglePic& pic) {
    TypeFacts f;
    f.type = mediaItem::spType(pic);
    f.hasTiffOld = mediaItem::dates(pic).tiffDateTimeOLD().has_value();
    f.hasExifOriginalOrDigitizedOld = mediaItem::dates(pic).exifDateTimeOriginalOLD().has_value() ||
                                      mediaItem::dates(pic).exifDateTimeDigitizedOLD().has_value();
    f.creaXmp = mediaItem::dates(pic).isCreaXmp();
    f.digiXmp = mediaItem::dates(pic).isDigiXmp();
    f.modiXmp = mediaItem::dates(pic).isModiXmp();
    f.addsExifTags = mediaItem::changeStates(pic).shouldAddExifDateTimeTags();
    if (const MediaFolder* folder = mediaItem::spSingleRealFolder(pic)) {
        f.timeZoneChange = folder->hasAnyTimeZoneChangeForPic(pic);
        f.movieHeaderCorrection = folder->isQuicktimeMVHDTimezoneCorrectionEnabled();
    }
    f.harmonizationChanged = mediaItem::changeStates(pic).isThisHarmonizationChanged();
    f.saveErrorTagAdd = mediaItem::changeStates(pic).hasSaveErrorTagAdd();
    return f;
}

TypeLine typeLine(const TypeFacts& f, const TextLookup& text) {
    TypeLine line;
    const bool movieHeader = dateSource::isMovieHeader(f.type);
    if (f.type == DateSource::AviDate) {
        line.typeKey = QStringLiteral("formatType_mov_riff");
    } else if (movieHeader) {
        line.typeKey = QStringLiteral("formatType_mov_qt_mvhd");
    } else if (f.type == DateSource::MovieMetadata) {
        line.typeKey =
            f.hasTiffOld ? QStringLiteral("formatType_mov_qt_mdta+mvhd") : QStringLiteral("formatType_mov_qt_mdta");
    } else if ((!f.creaXmp && !f.digiXmp && !f.modiXmp) || f.addsExifTags) {
        if (f.hasExifOriginalOrDigitizedOld) {
            line.typeKey = f.hasTiffOld ? QStringLiteral("formatType_std") : QStringLiteral("formatType_exif");
        } else {
            line.typeKey = f.hasTiffOld ? QStringLiteral("formatType_tiff") : QStringLiteral("formatType_exif");
        }
    } else if (!f.hasTiffOld) {
        line.typeKey = QStringLiteral("formatType_exif_xmp");
    } else if (!f.modiXmp) {
        line.typeKey = QStringLiteral("formatType_exif_xmp_tiff");
    } else {
        line.typeKey = f.hasExifOriginalOrDigitizedOld ? QStringLiteral("formatType_std_xmp")
                                                       : QStringLiteral("formatType_tiff_xmp");
    }
    if (f.timeZoneChange) {
        line.correctionKeys.append(QStringLiteral("formatType_correction_tzc_description"));
    }
    if (movieHeader && f.movieHeaderCorrection) {
        line.correctionKeys.append(QStringLiteral("formatType_correction_mov_description"));
    }
    if (f.harmonizationChanged) {
        line.correctionKeys.append(QStringLiteral("formatType_correction_group_description"));
    }
    const QString typeText = text(line.typeKey);
    line.text = typeText;
    if (!line.correctionKeys.isEmpty()) {
        QStringList corrections;
        for (const QString& key : line.correctionKeys) {
            corrections.append(text(key));
        }
        line.text = QStringLiteral("%1 %2").arg(typeText, text(QStringLiteral("formatType_correction_addon")));
        line.toolTip = typeText + QLatin1Char('\n') + corrections.join(QStringLiteral(",\n"));
    }
    line.tone = f.saveErrorTagAdd ? Tone::DimmedAlert : Tone::Std;
    return line;
}

std::pair<QString, QString> fileCreationLabel(DateSource type) {
    if (type == DateSource::TiffPreferringFileDate || type == DateSource::MoviePreferringFileDate) {
        return {QStringLiteral("pivCreationSpecial"), QStringLiteral("alertString_preferringFileDate")};
    }
    return {QStringLiteral("pivCreation"), QString()};
}

// --- Date rows.

DateTexts DateTexts::of(const UserDateFormatter& formatter, std::function<double(const QString&)> width) {
    DateTexts t;
    t.full = [&formatter](Date d, const platform::TimeZone& zone) { return formatter.stringFromDate(d, zone); };
    t.nullDigits = [&formatter](Date d, const platform::TimeZone& zone) {
        return formatter.nullDateStringFromDate(d, zone);
    };
    t.datePartLength = [&formatter](Date d, const platform::TimeZone& zone) {
        return formatter.shortStringFromDate(d, zone).size();
    };
    t.timeWidth = std::move(width);
    return t;
}

std::array<DateRowFacts, 5> dateRowFactsOf(const MySinglePic& pic, InfoDisplayMode displayMode) {
    std::array<DateRowFacts, 5> rows;
    const TagAdds tagAdd = mediaItem::changeStates(pic).shouldAddExifDateTimeTags()
                               ? mediaItem::changeStates(pic).tagAddType()
                               : TagAdds();
    const DateKinds dst =
        mediaItem::zones(pic).dstDivergenceState() | mediaItem::zones(pic).dstAmbiguityAtImportState();
    // The EXIF and TIFF rows: the tag each adds and the date kind its checks mark.
    constexpr std::array<std::pair<TagAdd, DateKind>, 3> kTagRows{{{TagAdd::DateTimeOriginal, DateKind::Original},
                                                                   {TagAdd::CreateDate, DateKind::Digitized},
                                                                   {TagAdd::ModifyDate, DateKind::Modify}}};
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    const ShownDateZones zones = ShownDateZones::of(pic);
    const std::array<std::pair<platform::OptionalDate, platform::OptionalDate>, 5> dates{{
        {mediaItem::dates(pic).exifDateTimeOriginalOLD(), mediaItem::dates(pic).exifDateTimeOriginalNEW()},
        {mediaItem::dates(pic).exifDateTimeDigitizedOLD(), mediaItem::dates(pic).exifDateTimeDigitizedNEW()},
        {mediaItem::dates(pic).tiffDateTimeOLD(), mediaItem::dates(pic).tiffDateTimeNEW()},
        {mediaItem::dates(pic).fileCreationDateOLD(), mediaItem::dates(pic).fileCreationDateNEW()},
        {mediaItem::dates(pic).fileModificationDateOLD(), mediaItem::dates(pic).fileModificationDateNEW()},
    }};
    for (int i = 0; i < 5; ++i) {
        DateRowFacts& r = rows[size_t(i)];
        r.row = i + 1;
        r.oldDate = dates[size_t(i)].first;
        r.newDate = dates[size_t(i)].second;
        r.type = mediaItem::spType(pic);
        r.ignoredEmbeddedMetas = mediaItem::changeStates(pic).hasIgnoredEmbeddedMetasAndThatsImportant();
        r.saveErrorTime = mediaItem::changeStates(pic).hasSaveErrorTime();
        r.displayMode = displayMode;
        r.zones = zones;
        if (i < 3) {
            r.addsThisTag = tagAdd.has(kTagRows[size_t(i)].first);
            r.dstMarked = dst.has(kTagRows[size_t(i)].second);
            // Asked of every new date: a new target zone alone changes the row.
            if (r.newDate) {
                if (i == 0) {
                    r.ambiguousNewDate = mediaItem::zones(pic).dstAmbiguityAtExportState().any();
                } else if (folder) {
                    r.ambiguousNewDate = mediaItem::zones(pic).hasDSTAmbiguityForDate(r.newDate, i + 1, zones.newDates);
                }
            }
        }
    }
    return rows;
}

DateRowLook dateRow(const DateRowFacts& f, const DateTexts& texts, const TextLookup& text, const TextLookup& helpText) {
    DateRowLook look;
    FieldLook& oldF = look.oldField;
    FieldLook& newF = look.newField;
    oldF.tone = Tone::Std;
    newF.tone = Tone::Live;
    const QString dash = QStringLiteral("-");
    const QString now = text(QStringLiteral("nowString"));
    const QString unchanged = text(QStringLiteral("unchangedString"));
    // Old values on the clock they were read on, new ones on the clock they are written on; the two are unchanged
    // when they read alike.
    const auto oldText = [&](Date d) { return texts.full(d, f.zones.oldDates); };
    const auto newText = [&](Date d) { return texts.full(d, f.zones.newDates); };
    const auto formatted = [&](const platform::OptionalDate& d) { return d ? newText(*d) : dash; };
    const auto readAlike = [&](const platform::OptionalDate& newDate, const platform::OptionalDate& oldDate) {
        return oldDate && newDate ? oldText(*oldDate) == newText(*newDate) : oldDate == newDate;
    };
    const auto showCompared = [&](Date oldDate, Date newDate) {
        const InfoComparison c = compareInfoDates(oldDate, newDate, texts, f.zones);
        oldF.text = c.oldText;
        oldF.tone = Tone::Dimmed;
        oldF.partStart = c.keptStart;
        oldF.partLength = c.keptLength;
        oldF.partTone = Tone::Std;
        newF.text = c.newText;
        look.newRightMargin = c.rightMargin;
        look.changed = true;
    };
    const auto showUnchanged = [&](Date oldDate) {
        newF.text = unchanged;
        newF.tone = f.saveErrorTime ? Tone::Live : Tone::Dimmed;
        oldF.text = oldText(oldDate);
    };
    bool placeholder = false;
    if (f.row <= 3) {
        if (!f.oldDate) {
            oldF.text = dash;
            newF.text = dash;
            if (f.ignoredEmbeddedMetas) {
                oldF.tone = Tone::Alert;
                newF.tone = Tone::Alert;
            }
            look.missing = true;
            return look;
        }
        placeholder = f.oldDate->isDistantPast() && (f.row != 3 || infoIsOneOfTypes(f.type, {5, 6, 19}));
        if (placeholder) {
            oldF.text = f.addsThisTag ? QStringLiteral("(-)")
                                      : (f.newDate ? texts.nullDigits(*f.newDate, f.zones.newDates) : dash);
            oldF.tone = Tone::Dimmed;
            if (f.newDate != f.oldDate) {
                newF.text = f.row == 3 && f.newDate == Date::distantFuture() ? now : formatted(f.newDate);
                look.changed = true;
            } else {
                newF.text = formatted(f.newDate);
                newF.tone = f.saveErrorTime ? Tone::Live : Tone::Dimmed;
                if (f.row != 3) {
                    oldF.text = oldText(*f.oldDate);
                }
            }
        } else if (f.row == 3 && f.newDate == Date::distantFuture()) {
            oldF.text = oldText(*f.oldDate);
            oldF.tone = Tone::Dimmed;
            newF.text = now;
            look.changed = true;
        } else if (f.newDate && !readAlike(f.newDate, f.oldDate)) {
            showCompared(*f.oldDate, *f.newDate);
        } else {
            showUnchanged(*f.oldDate);
        }
        if (look.changed && f.ambiguousNewDate) {
            newF.tone = Tone::Adapted;
        }
    } else {
        const bool newIgnored = infoIsOneOfTypes(f.type, {13, 22});
        if (newIgnored || !f.oldDate) {
            oldF.text = dash;
            newF.text = f.row == 5 || newIgnored ? dash : formatted(f.newDate);
            look.missing = true;
            return look;
        }
        if (f.row == 4 && f.type == DateSource::StillImportOption) {
            oldF.text = QStringLiteral("(%1)").arg(oldText(*f.oldDate));
            oldF.tone = Tone::Dimmed;
            oldF.toolTip = text(QStringLiteral("ignoredString"));
            newF.text = f.newDate == Date::distantFuture() ? now : formatted(f.newDate);
            look.changed = f.newDate != f.oldDate;
        } else if (!f.newDate || readAlike(f.newDate, f.oldDate)) {
            showUnchanged(*f.oldDate);
        } else if (*f.newDate == Date::distantFuture()) {
            newF.text = now;
            oldF.text = oldText(*f.oldDate);
            oldF.tone = Tone::Dimmed;
            look.changed = true;
        } else {
            showCompared(*f.oldDate, *f.newDate);
        }
    }

    // Errors and daylight-saving marks.
    if (f.saveErrorTime) {
        oldF.toolTip = text(QStringLiteral("errorString_date"));
        if (look.changed) {
            oldF.tone = Tone::DimmedAlert;
            oldF.partTone = Tone::Alert;
            newF.tone = Tone::Alert;
        } else {
            newF.toolTip = oldF.toolTip;
            oldF.tone = Tone::Alert;
            oldF.partLength = 0;
            newF.tone = Tone::DimmedAlert;
        }
    } else if (f.row <= 3 && f.dstMarked) {
        if (look.changed || placeholder) {
            oldF.tone = Tone::DimmedAdapted;
            oldF.partTone = Tone::Adapted;
        } else {
            oldF.tone = Tone::Adapted;
            oldF.partLength = 0;
        }
    }

    // File-system dates before 1970 cannot be stored.
    if (f.row >= 4) {
        const Date epoch = Date::fromSecondsSince1970(0);
        const QString warning = helpText(QStringLiteral("filesytemDate<1970Warning"));
        if (*f.oldDate < epoch) {
            if (oldF.partLength == 0) {
                oldF.tone = Tone::Alert;
            } else {
                oldF.tone = Tone::DimmedAlert;
                oldF.partTone = Tone::Alert;
            }
            oldF.toolTip = warning;
        }
        if (f.newDate && *f.newDate < epoch) {
            newF.tone = newF.text == unchanged ? Tone::DimmedAlert : Tone::Alert;
            newF.toolTip = warning;
        }
    }
    return look;
}

// --- Location button.

LocationFacts locationFactsOf(const MySinglePic& pic) {
    LocationFacts f;
    f.hasLocationExtra = mediaItem::hasBundleLocationXtra(pic);
    f.grouped = mediaItem::bundleGroupedImage(pic) != nullptr;
    f.hasOwnLocation = mediaItem::hasLocation(pic);
    f.addedLocation = mediaItem::hasAddedLocation(pic);
    const MySinglePic* master = mediaItem::bundleMasterImage(pic);
    const MySinglePic& ref = master ? *master : pic;
    f.refGroupLocationChange = mediaItem::changeStates(ref).hasGroupLocationChange();
    f.refAddedLocation = addedLocation::isAdded(mediaItem::hasAddedLocation(ref));
    f.refLinkedToTracks = mediaItem::isLinkedToFolderTracks(ref);
    f.saveErrorLocation = mediaItem::changeStates(pic).hasSaveErrorLocation();
    return f;
}

LocationLook locationLook(const LocationFacts& f, bool dark, const TextLookup& text) {
    LocationLook look;
    if (!f.hasLocationExtra) {
        return look;
    }
    look.visible = true;
    look.margin = 46.0;
    if (f.grouped && !f.hasOwnLocation) {
        look.opacity = f.addedLocation == AddedLocation::Own ? 0.35 : 1.0;
    }
    const QString changeText = text(!f.refAddedLocation   ? QStringLiteral("locationInfo_movedLocation")
                                    : f.refLinkedToTracks ? QStringLiteral("locationInfo_addedByTrackLocation")
                                                          : QStringLiteral("locationInfo_addedManuallyLocation"));
    if (f.needsOwnGroupPin) {
        look.tint = dark ? Tint::Red : Tint::RedBlended;
        const QString difference = text(QStringLiteral("locationInfo_groupDifference"));
        look.toolTip = f.refGroupLocationChange ? changeText + QStringLiteral("\n\n") + difference : difference;
    } else if (f.refGroupLocationChange) {
        look.tint = f.saveErrorLocation ? Tint::Red : (dark ? Tint::Orange : Tint::OrangeBlended);
        look.toolTip = changeText;
    } else if (f.saveErrorLocation) {
        look.tint = dark ? Tint::Red : Tint::RedBlended;
        look.toolTip = text(QStringLiteral("locationInfo_saveError"));
    }
    return look;
}

QString lensText(const QString& camera, const QString& lens) {
    QString shown = lens.trimmed();
    if (!shown.isEmpty() && camera != QLatin1String("-") && !camera.isEmpty() &&
        shown.startsWith(camera, Qt::CaseInsensitive)) {
        shown = shown.mid(camera.size()).trimmed();
    }
    return shown.isEmpty() ? QStringLiteral("-") : shown;
}

// --- Sizes.

int controlSizeForSetting(int64_t setting) {
    if (setting == 0) {
        return 2;
    }
    return setting == 1 ? 1 : 0;
}

SizeMetrics sizeMetrics(int controlSize) {
    switch (controlSize) {
    case 2:
        return {10.0, 11.0, 9.0, 10.0};
    case 1:
        return {11.0, 14.0, 11.0, 12.0};
    default:
        return {13.0, 18.0, 13.0, 14.0};
    }
}

double dateColumnWidth(int controlSize, double dateStringWidth) {
    double base = 230;
    double threshold = 200;
    if (controlSize == 2) {
        base = 148;
        threshold = 130;
    } else if (controlSize == 1) {
        base = 198;
        threshold = 170;
    }
    return base + std::max(0.0, dateStringWidth - threshold);
}

// --- Placement.

Placement place(const QRectF& anchor, const QSizeF& content, const QRectF& room, Side preferred) {
    Placement p;
    const bool vertical = preferred == Side::Below || preferred == Side::Above;
    if (vertical) {
        const QSizeF size(content.width(), content.height() + kArrowSize);
        const double roomBelow = room.bottom() - anchor.bottom();
        const double roomAbove = anchor.top() - room.top();
        Side side = preferred;
        const double wanted = size.height();
        if (side == Side::Below && roomBelow < wanted && roomAbove > roomBelow) {
            side = Side::Above;
        } else if (side == Side::Above && roomAbove < wanted && roomBelow > roomAbove) {
            side = Side::Below;
        }
        double x = anchor.center().x() - size.width() / 2;
        x = std::clamp(x, room.left(), std::max(room.left(), room.right() - size.width()));
        const double y = side == Side::Below ? anchor.bottom() : anchor.top() - size.height();
        p.frame = QRectF(QPointF(x, y), size);
        p.side = side;
        p.arrowAt = std::clamp(anchor.center().x() - x, 2 * kArrowSize,
                               std::max(2 * kArrowSize, size.width() - 2 * kArrowSize));
    } else {
        const QSizeF size(content.width() + kArrowSize, content.height());
        const double roomRight = room.right() - anchor.right();
        const double roomLeft = anchor.left() - room.left();
        Side side = preferred;
        if (side == Side::Right && roomRight < size.width() && roomLeft > roomRight) {
            side = Side::Left;
        } else if (side == Side::Left && roomLeft < size.width() && roomRight > roomLeft) {
            side = Side::Right;
        }
        double y = anchor.center().y() - size.height() / 2;
        y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() - size.height()));
        const double x = side == Side::Right ? anchor.right() : anchor.left() - size.width();
        p.frame = QRectF(QPointF(x, y), size);
        p.side = side;
        p.arrowAt = std::clamp(anchor.center().y() - y, 2 * kArrowSize,
                               std::max(2 * kArrowSize, size.height() - 2 * kArrowSize));
    }
    return p;
}

double followThreshold(bool fullscreen) { return fullscreen ? 35.0 : 7.0; }

Follow follow(const FollowFacts& f) {
    const double threshold = followThreshold(f.fullscreen);
    if (f.hasSelection && f.visibleWidth >= threshold) {
        if (f.hidden || !f.shown) {
            return f.visibleWidth > threshold ? Follow::Reopen : Follow::Nothing;
        }
        return Follow::Move;
    }
    if (f.hidden || f.thumbsSizing) {
        return Follow::Nothing;
    }
    return Follow::Hide;
}

QRectF alertAnchor(const QRectF& base, int tag) {
    QRectF r = base;
    if (tag == 7 || tag == 13 || tag == 16) {
        r.translate(-12.0, 0);
        r.setWidth(r.width() + 24.0);
    } else if (tag == 99) {
        r.translate(5.0, 0);
    } else if (tag <= 0) {
        r.translate(-17.0, 0);
    } else {
        r.translate(17.0, 0);
        r.setWidth(r.width() - 34.0);
    }
    return r;
}

// --- The whole content.

std::optional<NameMatch> nameSearchMatch(const QString& name, const QString& displayName, const QString& search,
                                         bool guest) {
    if (!guest || search.isEmpty() || !displayName.contains(search, Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    const qsizetype at = name.indexOf(search, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return std::nullopt;
    }
    return NameMatch{at, search.size()};
}

Content content(MySinglePic& shown, const ContentContext& context) {
    Content c;
    const MySinglePic* master = mediaItem::bundleMasterImage(shown);
    const QString dash = QStringLiteral("-");

    // A live move (keyboard or temporary order) whose date differs from the item's shows the new dates in the live
    // colour.
    if (context.liveMoveShown) {
        const MySinglePic& liveRef = master ? *master : std::as_const(shown);
        const platform::OptionalDate live = mediaItem::dates(liveRef).tempTimeDuringLiveModSave();
        c.liveDateDiffers = live && live != mediaItem::dates(shown).spDateTimeModified();
    }

    c.type = typeLine(typeFactsOf(shown), context.text);
    const auto [labelKey, labelTip] = fileCreationLabel(mediaItem::spType(shown));
    c.fileCreationLabel = context.text(labelKey);
    c.fileCreationLabelToolTip = labelTip.isEmpty() ? QString() : context.text(labelTip);

    c.name = master ? mediaItem::displayStrings(shown).spNameDependentOnly()
                    : mediaItem::displayStrings(shown).spNameComplete();
    const bool renameError =
        mediaItem::hasRenameError(shown) != 0 || (master && mediaItem::hasRenameError(*master) != 0);
    c.nameTone = renameError ? Tone::Alert : Tone::Std;
    c.nameToolTip = renameError ? mediaItem::verification(shown).renameErrorDescription() : c.name;
    c.nameMatch = nameSearchMatch(c.name, mediaItem::spDisplayName(shown), context.imageSearch, context.guest);

    LocationFacts location = locationFactsOf(shown);
    if (location.hasLocationExtra && context.needsOwnGroupPin) {
        location.needsOwnGroupPin = context.needsOwnGroupPin(master ? *master : std::as_const(shown));
    }
    c.location = locationLook(location, context.locationDark, context.text);

    const QString stored = mediaItem::pivMakeModel(shown);
    QString camera = stored.isEmpty() ? QString() : (context.cameraName ? context.cameraName(stored) : stored);
    c.camera = camera.isEmpty() ? dash : camera;
    c.cameraToolTip = c.camera == dash ? QString() : mediaItem::changeStates(shown).pivMakeModelWithSn();
    c.lens = lensText(c.camera, mediaItem::changeStates(shown).pivMakeModelLens());
    c.lensToolTip = c.lens == dash ? QString() : mediaItem::changeStates(shown).pivMakeModelLensWithSn();

    c.dimensions = mediaItem::displayStrings(shown).infoString1();
    const QString misc = mediaItem::displayStrings(shown).infoString2();
    c.misc = misc.isEmpty() ? dash : misc;
    c.miscToolTip = c.misc == dash ? QString() : c.misc;

    const std::array<DateRowFacts, 5> facts = dateRowFactsOf(shown, context.displayMode);
    for (size_t i = 0; i < facts.size(); ++i) {
        c.rows[i] = dateRow(facts[i], context.dates, context.text, context.helpText);
    }
    return c;
}

}   // namespace media_info
