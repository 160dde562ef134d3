#include "previews/PreviewTileTexts.h"

#include "media/MediaFolder.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "timeline/drawing/TimelineColors.h"

#include <algorithm>

namespace tile_texts {

using platform::Date;

namespace {

QColor textsRgb(double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
}

const QColor kSystemRed = textsRgb(1.0, 0.231, 0.188);
const QColor kSystemOrange = textsRgb(1.0, 0.584, 0.0);
const QColor kOrange = textsRgb(1.0, 0.5, 0.0);

bool textsIsOneOf(DateSource type, std::initializer_list<int> numbers) {
    const int n = dateSource::number(type);
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

// The comparison of an old and a new date: the old text with the part kept in the field's colour (the rest
// dimmed), and the part of the new text that is left out because it equals the old one.
struct TextsComparison {
    QString oldText;
    QString newText;
    qsizetype oldStart = 0;
    qsizetype oldLength = 0;
    qsizetype newStart = 0;
    qsizetype newLength = 0;
};

TextsComparison textsCompare(Date oldDate, Date newDate, const Context& c, const ShownDateZones& zones) {
    TextsComparison r;
    r.oldText = c.format(oldDate, zones.oldDates);
    r.newText = c.format(newDate, zones.newDates);
    const qsizetype oldDateLength = c.datePartLength ? c.datePartLength(oldDate, zones.oldDates) : 0;
    const qsizetype newDateLength = c.datePartLength ? c.datePartLength(newDate, zones.newDates) : 0;
    const bool sameDate = r.oldText.left(oldDateLength) == r.newText.left(newDateLength);
    const bool sameTime = r.oldText.mid(oldDateLength + 3) == r.newText.mid(newDateLength + 3);
    if (sameDate && !sameTime) {
        r.oldLength = oldDateLength;
        r.newLength = newDateLength + 3;
    } else if (sameTime && !sameDate) {
        r.oldStart = oldDateLength + 3;
        r.oldLength = r.oldText.size() - r.oldStart;
        r.newStart = newDateLength;
        r.newLength = r.newText.size() - newDateLength;
    } else {
        r.oldLength = r.oldText.size();
    }
    return r;
}

void textsShowCompared(Texts& t, const TextsComparison& r) {
    t.dateOld.text = r.oldText;
    t.dateOld.colorize(Tone::CompareDimmed, Tone::Normal, r.oldStart, r.oldLength);
    // The whole old text kept: it is all in the field's colour.
    if (r.oldStart == 0 && r.oldLength == r.oldText.size()) {
        t.dateOld.tone = Tone::Normal;
    }
    t.dateNew.text = r.newText;
    t.dateNew.leaveOutStart = r.newStart;
    t.dateNew.leaveOutLength = r.newLength;
}

void textsSetNew(NewDateField& field, const QString& text) {
    field.text = text;
    field.leaveOutStart = 0;
    field.leaveOutLength = 0;
}

}   // namespace

// --- Colours --------------------------------------------------------------------------------------------------------

QColor Palette::color(Tone tone) const {
    switch (tone) {
    case Tone::Normal:
        return normal;
    case Tone::Dimmed:
        return dimmed;
    case Tone::CompareDimmed:
        return compareDimmed;
    case Tone::Error:
        return error;
    case Tone::LightError:
        return lightError;
    case Tone::Warning:
        return warning;
    case Tone::ZoneWarning:
        return zoneWarning;
    case Tone::Live:
        return live;
    case Tone::Label:
        return label;
    case Tone::Clear:
        return QColor(0, 0, 0, 0);
    }
    return normal;
}

Palette palette(bool dark, bool gridFront, QColor label, QColor secondaryLabel) {
    Palette p;
    p.normal = label;
    p.label = label;
    p.dimmed = dark ? secondaryLabel : TimelineColors::white(0.5);
    if (gridFront) {
        p.compareDimmed = dark ? TimelineColors::white(2.0 / 3.0) : TimelineColors::white(0.5);
    } else {
        p.compareDimmed = dark ? secondaryLabel : TimelineColors::white(0.79);
    }
    p.error = dark ? textsRgb(0.99, 0.61, 0.62) : kSystemRed;
    p.lightError = dark ? textsRgb(0.79, 0.57, 0.57) : TimelineColors::blended(kSystemRed, Qt::white, 0.5);
    p.warning = kOrange;
    p.zoneWarning = dark ? textsRgb(1.0, 0.78, 0.52) : TimelineColors::blended(kOrange, Qt::white, 0.25);
    p.live = dark ? textsRgb(0.98, 0.76, 0.12) : TimelineColors::blended(kSystemOrange, Qt::black, 0.25);
    return p;
}

// --- Fields ---------------------------------------------------------------------------------------------------------

void Field::colorize(Tone full, Tone part, qsizetype start, qsizetype length) {
    tone = full;
    partStart = 0;
    partLength = 0;
    if (length > 0 && (start != 0 || length != text.size())) {
        partStart = start;
        partLength = length;
        partTone = part;
    }
}

QString NewDateField::shownText() const {
    if (leaveOutLength <= 0) {
        return text;
    }
    QString shown = text;
    return shown.remove(leaveOutStart, leaveOutLength);
}

// --- Facts ----------------------------------------------------------------------------------------------------------

Facts factsOf(const MySinglePic& pic) {
    const MySinglePic& sort = mediaItem::dates(pic).sortPic();
    Facts f;
    f.type = mediaItem::spType(sort);
    f.oldDate = mediaItem::dates(sort).spDateTimeOriginal();
    f.newDate = mediaItem::dates(sort).spDateTimeModified();
    f.fileCreationOld = mediaItem::dates(sort).fileCreationDateOLD();
    f.fileModificationOld = mediaItem::dates(sort).fileModificationDateOLD();
    f.name = mediaItem::displayStrings(pic).spNameComplete();
    f.displayName = mediaItem::spDisplayName(pic);
    f.renameError = mediaItem::hasRenameError(pic);
    if (f.renameError != 0) {
        f.renameErrorDescription = mediaItem::verification(pic).renameErrorDescription();
    }
    f.creaXmp = mediaItem::dates(sort).isCreaXmp();
    f.digiXmp = mediaItem::dates(sort).isDigiXmp();
    f.modiXmp = mediaItem::dates(sort).isModiXmp();
    f.addsExifTags = mediaItem::changeStates(sort).shouldAddExifDateTimeTags();
    f.tagAddType = mediaItem::changeStates(sort).tagAddType();
    f.hasExifOriginalOld = mediaItem::dates(sort).exifDateTimeOriginalOLD().has_value();
    if (const MediaFolder* folder = mediaItem::spSingleRealFolder(sort)) {
        f.timeZoneChange = folder->hasAnyTimeZoneChangeForPic(sort);
    }
    f.movieHeaderCorrection = mediaItem::zones(sort).isAffectedByQtTimezoneCorrection();
    f.harmonizationChanged = mediaItem::changeStates(sort).isThisHarmonizationChanged();
    f.saveErrorTagAdd = mediaItem::changeStates(sort).hasSaveErrorTagAdd();
    f.saveErrorTime = mediaItem::changeStates(sort).hasSaveErrorTime();
    f.dstDivergence = mediaItem::zones(sort).dstDivergenceState();
    f.dstAmbiguityAtImport = mediaItem::zones(sort).dstAmbiguityAtImportState();
    f.dstAmbiguityAtExport = mediaItem::zones(sort).dstAmbiguityAtExportState();
    f.indexInSourceFull = mediaItem::indexInSource_full(pic);
    f.liveMarkerSet = mediaItem::dates(pic).tempTimeDuringLiveMod().has_value();
    f.liveDate = mediaItem::dates(pic).tempTimeDuringLiveModSave();
    f.sortNewDate = mediaItem::dates(pic).spDateTimeModified_sort();
    f.zones = ShownDateZones::of(sort);
    return f;
}

bool isDateSourceMarked(DateSource type, DateKinds s) {
    if (s.none()) {
        return false;
    }
    switch (type) {
    case DateSource::ExifOriginal:
    case DateSource::MovieHeaderCreation:
        return s.has(DateKind::Original);
    case DateSource::ExifDigitized:
        return s.has(DateKind::Digitized);
    case DateSource::TiffModify:
    case DateSource::TiffPreferringFileDate:
    case DateSource::MovieHeaderModification:
    case DateSource::MoviePreferringFileDate:
        return s.has(DateKind::Modify);
    case DateSource::AviDate:
        return true;
    default:
        return false;
    }
}

QString dateSourceKey(const Facts& f) {
    const int t = dateSource::number(f.type);
    const bool fromXmp = (t == 1 && f.creaXmp) || (t == 2 && f.digiXmp) || (t == 3 && f.modiXmp);
    if (fromXmp) {
        return (f.addsExifTags ? QStringLiteral("imageType_%1x_add") : QStringLiteral("imageType_%1x")).arg(t);
    }
    if (f.addsExifTags && (f.tagAddType.has(TagAdd::DateTimeOriginal) || !f.hasExifOriginalOld)) {
        return QStringLiteral("imageType_%1_add").arg(t);
    }
    return QStringLiteral("imageType_%1").arg(t);
}

// --- The texts ------------------------------------------------------------------------------------------------------

Texts textsFor(const Facts* facts, const Context& c, int displaySize) {
    Texts t;
    const auto L = [&c](const char* key) { return c.text ? c.text(QLatin1String(key)) : QString(); };
    const bool dimmedByOrder = c.hasTempSource && facts && !c.isActiveTile && !facts->liveMarkerSet;
    const bool dimmedByMove = c.liveMoveEnabled && !c.liveMoveAffectsItem;
    if (dimmedByOrder || dimmedByMove) {
        t.tileOpacity = 0.5;
        t.movieBarOpacity = 0.65;
    }
    if (!facts) {
        t.boxOpacity = 0.3;
        if (displaySize == 1) {
            t.filename.text = L("previewLabel_filename");
            t.dateSource.text = L("previewLabel_dateSource");
            t.dateOld.text = L("previewLabel_dateOld");
            t.dateNew.text = L("previewLabel_dateNew");
            for (Field* field : {&t.filename, &t.dateSource, &t.dateOld, static_cast<Field*>(&t.dateNew)}) {
                field->tone = Tone::Label;
            }
        }
        return t;
    }
    const Facts& f = *facts;
    t.empty = false;
    t.boxOpacity = 1.0;
    const int type = dateSource::number(f.type);

    // The live move's colour of the new date.
    Tone newTone = Tone::Normal;
    if (c.liveMoveInProgress && c.liveMoveCoversItem && f.liveDate && f.liveDate != f.sortNewDate) {
        newTone = Tone::Live;
    }

    // The name, with the search text marked.
    t.filename.text = f.name;
    t.filename.tone = f.renameError != 0 ? Tone::Error : Tone::Normal;
    t.filename.toolTip = f.renameError != 0 ? f.renameErrorDescription : f.name;
    if (!c.searchText.isEmpty() && f.displayName.contains(c.searchText, Qt::CaseInsensitive)) {
        const qsizetype at = f.name.indexOf(c.searchText, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            t.filename.markStart = at;
            t.filename.markLength = c.searchText.size();
        }
    }

    // Where the date came from, with a note of the corrections that apply.
    const QString source = c.text ? c.text(dateSourceKey(f)) : QString();
    QStringList notes;
    if (f.timeZoneChange) {
        notes.append(L("formatType_correction_tzc_description"));
    }
    if (f.movieHeaderCorrection) {
        notes.append(L("formatType_correction_mov_description"));
    }
    if (f.harmonizationChanged) {
        notes.append(L("formatType_correction_group_description"));
    }
    QString shown = source;
    QString tip;
    if (!notes.isEmpty()) {
        shown = QStringLiteral("%1 %2").arg(source, L("formatType_correction_addon"));
        tip = source + QLatin1Char('\n') + notes.join(QStringLiteral(",\n"));
    } else if (type == 18 || type == 4) {
        tip = L("alertString_preferringFileDate");
    }
    const bool ignored = type == 13 || type == 22;
    t.dateSource.tone = ignored ? Tone::Dimmed : Tone::Normal;
    if (ignored) {
        const QString index = c.number ? c.number(f.indexInSourceFull + 1) : QString::number(f.indexInSourceFull + 1);
        shown = QStringLiteral("%1 ( # %2 )").arg(shown, index);
    } else if (f.saveErrorTagAdd) {
        t.dateSource.tone = Tone::Error;
        tip = L("errorString_date");
    }
    t.dateSource.text = shown;
    t.dateSource.toolTip = tip.isEmpty() ? shown : tip;

    // The dates by the group of their source.
    if (f.saveErrorTime) {
        newTone = Tone::Error;
    }
    const bool liveTime = c.hasTempSource && f.liveMarkerSet && f.liveDate.has_value();
    qsizetype oldStart = 0;
    qsizetype oldLength = 0;
    bool realOld = false;
    bool zone = false;
    platform::OptionalDate rememberedOld;
    platform::OptionalDate rememberedNew;
    const QString unchanged = L("unchangedString");
    const bool sourceMarked =
        isDateSourceMarked(f.type, f.dstDivergence) || isDateSourceMarked(f.type, f.dstAmbiguityAtImport);
    // Old dates on the clock they were read on, new ones on the clock they are written on; the two are unchanged
    // when they read alike.
    const auto oldText = [&](Date d) { return c.format(d, f.zones.oldDates); };
    const auto newText = [&](Date d) { return c.format(d, f.zones.newDates); };
    const auto readAlike = [&](const platform::OptionalDate& oldDate, const platform::OptionalDate& newDate) {
        return oldDate && newDate ? oldText(*oldDate) == newText(*newDate) : oldDate == newDate;
    };
    if (textsIsOneOf(f.type, {5, 6, 7, 8, 9, 10, 19, 20})) {
        t.dateOld.tone = Tone::Dimmed;
        t.dateNew.tone = newTone;
        t.dateOld.text = f.newDate && c.nullDigits ? c.nullDigits(*f.newDate, f.zones.newDates) : QString();
        textsSetNew(t.dateNew, f.newDate ? newText(*f.newDate) : QString());
        if (f.dstAmbiguityAtExport.any()) {
            t.dateNew.colorize(Tone::Warning, Tone::Warning, 0, 0);
        }
        rememberedNew = f.newDate;
    } else if (ignored) {
        const QString dash = QStringLiteral(" \u23AF");
        t.dateOld.text = dash;
        t.dateOld.tone = Tone::Dimmed;
        textsSetNew(t.dateNew, dash);
        t.dateNew.tone = Tone::Dimmed;
        realOld = true;
    } else if (type == 12) {
        t.dateOld.tone = Tone::Dimmed;
        t.dateNew.tone = newTone;
        const platform::OptionalDate fileDate = f.fileCreationOld ? f.fileCreationOld : f.fileModificationOld;
        t.dateOld.text = QStringLiteral("(%1)").arg(fileDate ? oldText(*fileDate) : QString());
        t.dateOld.toolTip = L("ignoredString");
        textsSetNew(t.dateNew, f.newDate ? newText(*f.newDate) : QString());
        realOld = true;
        rememberedNew = f.newDate;
    } else if (readAlike(f.oldDate, f.newDate)) {
        t.dateNew.tone = Tone::Dimmed;
        textsSetNew(t.dateNew, unchanged);
        zone = sourceMarked;
        t.dateOld.tone = zone ? Tone::Warning : Tone::Normal;
        t.dateOld.text = f.oldDate ? oldText(*f.oldDate) : QString();
        realOld = true;
        rememberedOld = f.oldDate;
        rememberedNew = f.newDate;
    } else {
        t.dateOld.tone = Tone::Normal;
        t.dateNew.tone = newTone;
        if (!liveTime && f.oldDate && f.newDate) {
            const TextsComparison r = textsCompare(*f.oldDate, *f.newDate, c, f.zones);
            textsShowCompared(t, r);
            oldStart = r.oldStart;
            oldLength = r.oldLength;
            if (sourceMarked) {
                t.dateOld.colorize(Tone::ZoneWarning, Tone::Warning, oldStart, oldLength);
                zone = true;
            }
            if (f.dstAmbiguityAtExport.any()) {
                t.dateNew.colorize(Tone::Warning, Tone::Warning, 0, 0);
            }
        } else {
            t.dateOld.text = f.oldDate ? oldText(*f.oldDate) : QString();
            zone = sourceMarked;
        }
        realOld = true;
        rememberedOld = f.oldDate;
        rememberedNew = f.newDate;
    }

    // A live move shows its date in place of the new one.
    if (liveTime) {
        const Date lt = *f.liveDate;
        if (f.newDate != lt) {
            t.dateNew.colorize(Tone::Live, Tone::Live, 0, 0);
        }
        if (!rememberedOld) {
            textsSetNew(t.dateNew, newText(lt));
        } else if (readAlike(rememberedOld, lt)) {
            textsSetNew(t.dateNew, unchanged);
        } else {
            const TextsComparison r = textsCompare(*rememberedOld, lt, c, f.zones);
            textsShowCompared(t, r);
            oldStart = r.oldStart;
            oldLength = r.oldLength;
        }
        rememberedNew = lt;
    }

    if (zone) {
        if (liveTime) {
            if (oldLength > 0) {
                t.dateOld.colorize(Tone::ZoneWarning, Tone::Warning, oldStart, oldLength);
            } else {
                t.dateOld.colorize(Tone::Warning, Tone::Warning, 0, 0);
            }
        }
        return t;
    }

    // Save errors of the date, and file-system dates before 1970 that cannot be stored.
    const Date epoch = Date::fromSecondsSince1970(0);
    QString errorTip;
    bool strong = false;
    bool handled = false;
    const auto markOld = [&] {
        if (oldLength <= 0) {
            t.dateOld.colorize(realOld ? Tone::Error : Tone::LightError, Tone::Error, 0, 0);
        } else {
            t.dateOld.colorize(Tone::LightError, Tone::Error, oldStart, oldLength);
        }
        t.dateOld.toolTip = errorTip;
    };
    if (f.saveErrorTime) {
        errorTip = L("errorString_date");
        markOld();
        handled = true;
    } else if (textsIsOneOf(f.type, {4, 11, 15, 16, 18})) {
        errorTip = c.helpText ? c.helpText(QStringLiteral("filesytemDate<1970Warning")) : QString();
        strong = true;
        if (rememberedOld && *rememberedOld < epoch) {
            markOld();
        }
        handled = true;
    }
    if (handled && rememberedNew && (f.saveErrorTime || *rememberedNew < epoch)) {
        if (t.dateNew.text == unchanged) {
            t.dateNew.colorize(Tone::LightError, Tone::LightError, 0, 0);
        } else if (strong) {
            t.dateNew.colorize(Tone::Error, Tone::Error, 0, 0);
        }
        t.dateNew.toolTip = errorTip;
    }
    return t;
}

// --- The tile's look ------------------------------------------------------------------------------------------------

Look lookFor(const LookInput& in) {
    Look look;
    if (!in.hasItem) {
        look.borderWidth = 1;
        look.borderColor = in.emptyBorderColor;
        return look;
    }
    const QColor f = in.folderColor.isValid() ? in.folderColor : TimelineColors::white(0.5);
    const QColor inner = TimelineColors::blended(f, Qt::black, in.dark ? in.darkBlend : 0.15);
    look.borderWidth = in.passiveBorder;
    look.isMultiSelected = in.inMultiSelection;
    look.isSelection = in.inSelection;
    look.isMainSelection = in.inSelection && in.isMain;
    look.innerColor = inner;
    if (in.isActiveTile && !in.isMain) {
        look.borderColor =
            in.monoFolderColors ? TimelineColors::white(in.dark ? 0.25 : 0.55, 0.5) : TimelineColors::white(0.5, 0.5);
    } else if (in.monoFolderColors && in.inSelection) {
        look.borderColor = in.dark ? TimelineColors::white(1.0 / 3.0) : TimelineColors::white(0.5);
    } else if (in.dark) {
        look.borderColor = inner;
    } else {
        look.borderColor = f;
        look.borderColor.setAlphaF(0.5F);
    }
    look.shadowOpacity = 0.3;
    return look;
}

// --- Display sizes --------------------------------------------------------------------------------------------------

SizeThresholds thresholds(double dateWidthLarge, double dateWidthHuge, double captionWidth) {
    const float l = static_cast<float>(captionWidth) - 1.0F;
    return {static_cast<float>(dateWidthLarge) + l + 40.0F + 7.0F,
            static_cast<float>(dateWidthHuge) + l + 40.0F + 7.0F + 55.0F};
}

int displaySizeFor(double w, const SizeThresholds& t, int current) {
    if (w > t.huge) {
        return 3;
    }
    if (w > t.large) {
        if (current == 1) {
            return 2;
        }
        if (current == 3 && w - 1 >= t.large) {
            return 2;
        }
        return current;
    }
    return 1;
}

double fontPointSize(int displaySize, bool hasItem) {
    if (displaySize == 1) {
        return hasItem ? 10 : 9;
    }
    return displaySize == 2 ? 10 : 11;
}

BoxFrames boxFrames(int displaySize, double boxWidth, double captionWidth) {
    // The box's set-up: four rows of 15 points, 17 apart, one column 6 points in from either side; the captions stand
    // in the same column, so that the values move right by the captions' width and a gap.
    constexpr double kRowTop = 2;
    constexpr double kRowStep = 17;
    constexpr double kRowHeight = 15;
    constexpr double kColumnX = 6;
    const double columnWidth = std::max(0.0, boxWidth - 2 * kColumnX);
    const double l = captionWidth - 1;
    const double d = l + 11;
    BoxFrames frames;
    frames.captionsShown = displaySize >= 2;
    for (int row = 0; row < 4; ++row) {
        const double y = kRowTop + row * kRowStep;
        QRectF value(kColumnX, y, columnWidth, kRowHeight);
        QRectF caption(kColumnX, y, row <= SourceRow ? captionWidth : l, kRowHeight);
        if (displaySize >= 2) {
            value = QRectF(kColumnX + d, y, std::max(0.0, columnWidth - d), kRowHeight);
            if (row == SourceRow) {
                caption.adjust(0, 0, 0, 1);
            }
        }
        if (displaySize >= 3) {
            value.adjust(0, -1, 0, 1);
        }
        frames.values[static_cast<size_t>(row)] = value;
        frames.captions[static_cast<size_t>(row)] = caption;
    }
    return frames;
}

}   // namespace tile_texts
