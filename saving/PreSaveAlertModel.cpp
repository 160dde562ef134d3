#include "saving/PreSaveAlertModel.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/DateFormatter.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/RenameSheetLayout.h"
#include "saving/SelectionSummary.h"

#include <QtCore/QCollator>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <algorithm>

namespace {

using Key = ItemNewDates::PreSaveErrorKey;
using Piece = PreSaveAlertModel::Piece;
using Style = PreSaveAlertModel::Style;

const QString kMvhd1904Warning = QStringLiteral("mvhdDate<1904Warning");
const QString kFilesystem1970Warning = QStringLiteral("filesytemDate<1970Warning");
const QString kNotFound = QStringLiteral("error_05_notFound");
const QString kDisconnectedDetails = QStringLiteral("preSaveSummary_error_10_disconnected_details");
// 1904-01-01 00:00:00 UTC, the movie header's epoch, and the start of 1970.
constexpr double k1904 = -2082844800.0;
constexpr double k1970 = 0.0;
// Movie dates this close after the epoch stand for a movie header that holds no date.
constexpr double kEpochTolerance = 1.0;
// Stamp lengths of a movie's metadata date.
constexpr int kMdtaShort = 20;
constexpr int kMdtaZoned = 25;
constexpr int kMdtaLong = 24;

QCollator fileBrowserOrder() {
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

const platform::DateFormatter& resultsDateFormatter() {
    static const platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return formatter;
}

QString standardLabel() {
    return QStringLiteral("%1 (!)").arg(platform::localized(QStringLiteral("tzc_ui_details_datesourceStd")));
}

// The label of a date's source line: the standard one where the field is the item's date source.
QString labelFor(const MySinglePic& member, int kind) {
    const DateSource type = mediaItem::spType(member);
    // The texts name each date source by its number.
    const auto imageType = [](DateSource s) {
        return platform::localized(QStringLiteral("imageType_%1").arg(dateSource::number(s)));
    };
    switch (kind) {
    case 1:
        return standardLabel();
    case 2:
        if (type == DateSource::EmptyDigitizedSequence || type == DateSource::EmptyDigitizedFileDate) {
            return imageType(type);
        }
        return type == DateSource::ExifDigitized ? standardLabel() : imageType(DateSource::ExifDigitized);
    default:
        if (type == DateSource::EmptyModifyFileDate || type == DateSource::EmptyModifySequence) {
            return imageType(type);
        }
        if (type == DateSource::MovieHeaderCreation || type == DateSource::EmptyMovieHeaderFileDate ||
            type == DateSource::EmptyMovieHeaderSequence) {
            return imageType(DateSource::MovieHeaderModification);
        }
        return type == DateSource::TiffModify || type == DateSource::MovieHeaderModification
                   ? standardLabel()
                   : imageType(DateSource::TiffModify);
    }
}

// A group partner's label names the partner's file: "<label>, [.<ext>]".
QString modifiedTypeString(const QString& label, const MySinglePic& member) {
    if (!mediaItem::bundleMasterImage(member)) {
        return label;
    }
    const QString name = mediaItem::spName(member);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? QStringLiteral("%1, [.%2]").arg(label, name.mid(dot + 1)) : label;
}

void addDateDetails(std::vector<Piece>& text, const QString& label) {
    text.push_back({u'\n' + platform::localized(QStringLiteral("tzc_ui_details_mainPositioning")).arg(label) + u'\n',
                    Style::NonDate});
}

QString formatted(platform::Date date, const platform::TimeZone& zone) {
    return resultsDateFormatter().format(date, zone);
}

}   // namespace

PreSaveAlertModel::PreSaveAlertModel(Errors errors, SaveRenameProcessType processType)
    : m_errors(std::move(errors)), m_processType(processType) {
    QSet<const MySinglePic*> all;
    for (auto it = m_errors.cbegin(); it != m_errors.cend(); ++it) {
        m_problemCount += it.value().size();
        all.unite(it.value());
    }
    m_rows.assign(all.begin(), all.end());
    std::sort(m_rows.begin(), m_rows.end(), [](const MySinglePic* a, const MySinglePic* b) {
        return mediaItem::indexInSource_full(*a) != mediaItem::indexInSource_full(*b)
                   ? mediaItem::indexInSource_full(*a) < mediaItem::indexInSource_full(*b)
                   : a < b;
    });
}

QStringList PreSaveAlertModel::errorsForPic(const MySinglePic& pic) const {
    const MySinglePic* partner =
        mediaItem::bundleDependentImage(pic) ? mediaItem::bundleDependentImage(pic) : mediaItem::bundleMasterImage(pic);
    QStringList keys;
    for (auto it = m_errors.cbegin(); it != m_errors.cend(); ++it) {
        if (it.value().contains(&pic) || (partner && it.value().contains(partner))) {
            keys.append(it.key());
        }
    }
    const QCollator collator = fileBrowserOrder();
    std::sort(keys.begin(), keys.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return keys;
}

QString PreSaveAlertModel::problemsText(const MySinglePic& pic) const {
    QStringList texts;
    for (const QString& key : errorsForPic(pic)) {
        texts.append(tableTextForKey(key));
    }
    return texts.join(QStringLiteral(",  "));
}

QString PreSaveAlertModel::tableTextForKey(const QString& key) {
    const QString tableKey = QStringLiteral("preSaveSummary_") + key;
    return key == Key::kPre1904 || key == Key::kPre1970 ? completedHelpStringForKey(tableKey)
                                                        : platform::localized(tableKey);
}

QString PreSaveAlertModel::completedHelpStringForKey(const QString& key) {
    const bool is1904 = key.contains(u"1904");
    const QDate limit = is1904 ? QDate(1904, 1, 1) : QDate(1970, 1, 1);
    const QString text = platform::localized(key);
    return text.contains(u"%1") ? text.arg(QLocale().toString(limit, QLocale::ShortFormat)) : text;
}

QString PreSaveAlertModel::headline() const {
    const bool single = m_problemCount == 1;
    if (m_processType == SaveRenameProcessType::Rename) {
        return platform::localized(single ? QStringLiteral("preRenameSummary_header_single")
                                          : QStringLiteral("preRenameSummary_header_multi"));
    }
    return platform::localized(single ? QStringLiteral("preSaveSummary_header_single")
                                      : QStringLiteral("preSaveSummary_header_multi"));
}

QString PreSaveAlertModel::subline() const {
    return platform::localized(m_processType == SaveRenameProcessType::Rename
                                   ? QStringLiteral("preRenameSummary_header_subline")
                                   : QStringLiteral("preSaveSummary_header_subline"));
}

QString PreSaveAlertModel::confirmButtonTitle() const {
    switch (m_processType) {
    case SaveRenameProcessType::Save:
        return platform::localized(QStringLiteral("preSaveSummary_submit_save"));
    case SaveRenameProcessType::Rename:
        return platform::localized(QStringLiteral("preRenameSummary_submit_rename"));
    case SaveRenameProcessType::SaveThenRename:
    case SaveRenameProcessType::SaveThenRenameAll:
        return platform::localized(QStringLiteral("preSaveSummary_submit_save&renamne"));
    }
    return {};
}

PreSaveAlertModel::Details PreSaveAlertModel::detailsForPic(const MySinglePic& pic) const {
    Details details;
    const QStringList keys = errorsForPic(pic);
    std::vector<Piece>& text = details.text;
    const Piece margin{QStringLiteral(" \n"), Style::MarginLine};
    text.push_back(margin);
    text.push_back(margin);
    details.hasDateError = std::any_of(keys.begin(), keys.end(), [](const QString& key) {
        return key == Key::kAmbiguousStamp || key == Key::kPre1904 || key == Key::kPre1970 ||
               key == Key::kLivePhotoDriftingApart;
    });
    if (details.hasDateError) {
        text.push_back({platform::localized(QStringLiteral("preSave_ui_details_mainTitle")), Style::NonDate});
    }
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    const platform::TimeZone zone = mediaItem::targetTimeZone(pic);
    std::vector<const MySinglePic*> members{&pic};
    if (const MySinglePic* dependent = mediaItem::bundleDependentImage(pic)) {
        members.push_back(dependent);
    }
    for (const QString& key : keys) {
        text.push_back(margin);
        if (key == Key::kAmbiguousStamp) {
            for (const MySinglePic* member : members) {
                const std::pair<platform::OptionalDate, int> dates[] = {
                    {mediaItem::dates(*member).exifDateTimeOriginalNEW(), 1},
                    {mediaItem::dates(*member).exifDateTimeDigitizedNEW(), 2},
                    {mediaItem::dates(*member).tiffDateTimeNEW(), 3}};
                for (const auto& [date, kind] : dates) {
                    if (date && mediaItem::zones(*member).hasDSTAmbiguityForDate(date, kind, zone, false)) {
                        text.push_back({formatted(*date, zone), Style::Error});
                        addDateDetails(text, modifiedTypeString(labelFor(*member, kind), *member));
                    }
                }
            }
            details.explanations.append(platform::localized(QStringLiteral("alertString_dstAmbiguityAtExport")));
        } else if (key == Key::kPre1904) {
            for (const MySinglePic* member : members) {
                if (!mediaItem::isMovie(*member)) {
                    continue;
                }
                const std::pair<platform::OptionalDate, int> dates[] = {
                    {mediaItem::dates(*member).exifDateTimeOriginalNEW(), 1},
                    {mediaItem::dates(*member).tiffDateTimeNEW(), 3}};
                for (const auto& [date, kind] : dates) {
                    if (date && date->secondsSince1970() - k1904 < kEpochTolerance) {
                        text.push_back({formatted(*date, zone), Style::Error});
                        addDateDetails(text, modifiedTypeString(labelFor(*member, kind), *member));
                    }
                }
            }
            details.explanations.append(completedHelpStringForKey(kMvhd1904Warning));
        } else if (key == Key::kPre1970) {
            for (const MySinglePic* member : members) {
                if (const platform::OptionalDate created = mediaItem::dates(*member).fileCreationDateNEW();
                    created && created->secondsSince1970() < k1970) {
                    const bool isDateSource = mediaItem::spType(*member) == DateSource::StillFileDate ||
                                              mediaItem::spType(*member) == DateSource::StillImportOption;
                    text.push_back({formatted(*created, zone), isDateSource ? Style::Error : Style::Warning});
                    const QString label = isDateSource ? standardLabel()
                                                       : QStringLiteral("%1 (%2)").arg(
                                                             platform::localized(QStringLiteral("pivFilesystem")),
                                                             platform::localized(QStringLiteral("pivCreation")));
                    addDateDetails(text, modifiedTypeString(label, *member));
                }
                if (const platform::OptionalDate modified = mediaItem::dates(*member).fileModificationDateNEW();
                    modified && modified->secondsSince1970() < k1970) {
                    text.push_back({formatted(*modified, zone), Style::Warning});
                    addDateDetails(text, modifiedTypeString(QStringLiteral("%1 (%2)").arg(
                                                                platform::localized(QStringLiteral("pivFilesystem")),
                                                                platform::localized(QStringLiteral("pivModific"))),
                                                            *member));
                }
            }
            details.explanations.append(completedHelpStringForKey(kFilesystem1970Warning));
        } else if (key == Key::kLivePhotoDriftingApart) {
            if (const auto photo =
                    TimestampCodecs::exifDataFromDate(mediaItem::dates(pic).exifDateTimeOriginalNEW(), zone)) {
                if (const auto date = TimestampCodecs::dateFromExifData(*photo, zone)) {
                    text.push_back({formatted(*date, zone), Style::Warning});
                    addDateDetails(text, standardLabel());
                }
            }
            if (const MySinglePic* movie = mediaItem::bundleDependentImage(pic)) {
                const qsizetype length = mediaItem::qTMetaDateData(*movie).size();
                const int stampLength =
                    length == kMdtaShort || length == kMdtaZoned ? static_cast<int>(length) : kMdtaLong;
                if (const auto stamp = TimestampCodecs::mdtaDataOfLength(
                        stampLength, mediaItem::dates(*movie).exifDateTimeOriginalNEW(), zone)) {
                    if (const auto date = TimestampCodecs::dateFromMDTATimeStamp(QString::fromLatin1(*stamp), zone)) {
                        text.push_back({formatted(*date, zone), Style::Warning});
                        const QString name = mediaItem::spName(*movie);
                        addDateDetails(text, platform::localized(QStringLiteral("tzc_ui_details_livePhotoMovWith"))
                                                 .arg(name.mid(name.lastIndexOf(u'.') + 1)));
                    }
                }
            }
            details.explanations.append(
                platform::localized(QStringLiteral("preSaveSummary_error_04_livePhotoDriftingApart_details")));
        } else {
            text.push_back({mediaItem::verification(pic).bundleUnchangedStateDescription(), Style::Error});
            const bool disconnected = key == kNotFound && folder && folder->isDisconnected();
            details.explanations.append(platform::localized(
                disconnected ? kDisconnectedDetails : QStringLiteral("preSaveSummary_%1_details").arg(key)));
        }
    }
    return details;
}

QString PreSaveAlertModel::alertText(const QStringList& explanations) {
    if (explanations.size() == 1) {
        return explanations.front();
    }
    QStringList bullets;
    for (const QString& explanation : explanations) {
        bullets.append(QStringLiteral("\u2022\t") + explanation);
    }
    return bullets.join(QStringLiteral("\n\n"));
}

std::optional<PreSaveAlertModel::Selection> PreSaveAlertModel::selectionAfterAbort(
    const std::vector<MySinglePic*>& selectedRows, const std::vector<MySinglePic*>& visibleOfSelectedFolder,
    EditMode editMode, const std::vector<MySinglePic*>& filteredSource) {
    if (selectedRows.empty()) {
        return std::nullopt;
    }
    const QSet<MySinglePic*> visible(visibleOfSelectedFolder.begin(), visibleOfSelectedFolder.end());
    std::vector<MySinglePic*> shown;
    for (MySinglePic* pic : selectedRows) {
        if (visible.contains(pic)) {
            shown.push_back(pic);
        }
    }
    Selection selection;
    if (shown.size() >= 2 && editMode == EditMode::SingleItem) {
        selection.multiSelection = shown;
        selection.main = shown.front();
        return selection;
    }
    if (!shown.empty()) {
        selection.main = shown.front();
        return selection;
    }
    const QSet<MySinglePic*> rows(selectedRows.begin(), selectedRows.end());
    for (MySinglePic* pic : filteredSource) {
        if (rows.contains(pic)) {
            selection.main = pic;
            return selection;
        }
    }
    return std::nullopt;
}

int PreSaveAlertModel::SizeStep::clamped(int64_t step) {
    return static_cast<int>(std::clamp<int64_t>(step, kMin, kMax));
}

PreSaveAlertModel::DetailsChoice PreSaveAlertModel::detailsChoice(int livePreviewIndex, bool livePreviewRunning,
                                                                  const std::vector<int>& selectedRows) {
    using Kind = DetailsChoice::Kind;
    if (livePreviewRunning) {
        return livePreviewIndex >= 0 ? DetailsChoice{Kind::Single, livePreviewIndex}
                                     : DetailsChoice{Kind::LivePreviewNone};
    }
    if (selectedRows.size() == 1) {
        return {Kind::Single, selectedRows.front()};
    }
    return {selectedRows.empty() ? Kind::None : Kind::Multi};
}

std::vector<PreSaveAlertModel::Piece> PreSaveAlertModel::summaryDetails(DetailsChoice::Kind kind,
                                                                        const std::vector<const MySinglePic*>& selected,
                                                                        int uclpType) {
    using Kind = DetailsChoice::Kind;
    std::vector<Piece> pieces;
    if (kind == Kind::LivePreviewNone) {
        pieces.push_back({platform::localized(QStringLiteral("tzc_ui_infoTextLivePreviewNone")), Style::Dark});
        return pieces;
    }
    if (kind == Kind::Multi) {
        pieces.push_back(
            {SelectionSummary::summaryStringFor(selected, QStringLiteral("tzc_ui_infoTextMulti")), Style::Dark});
    } else if (kind == Kind::None) {
        pieces.push_back({platform::localized(QStringLiteral("tzc_ui_infoTextNone")), Style::Dark});
    } else {
        return pieces;
    }
    pieces.push_back(
        {platform::localized(QStringLiteral("tzc_ui_infoTextLivePreviewStatus_%1").arg(uclpType == 1 ? 1 : 0)),
         Style::NonDate});
    return pieces;
}

bool PreSaveAlertModel::LivePreview::update(bool wanted, int rowUnderPointer) {
    if (m_paused) {
        return false;
    }
    if (!wanted) {
        if (!m_running) {
            return false;
        }
        m_running = false;
        m_index = -2;
        return true;
    }
    const bool started = !m_running;
    m_running = true;
    const int index = std::max(-1, rowUnderPointer);
    const bool moved = index != m_index;
    m_index = index;
    return started || moved;
}

bool PreSaveAlertModel::contextMenuShown(int clickedRow, const std::vector<int>& selectedRows) {
    return clickedRow >= 0 && std::find(selectedRows.begin(), selectedRows.end(), clickedRow) == selectedRows.end();
}

QSize PreSaveAlertModel::standardSize(const platform::UserDefaults& defaults, bool fullScreen, QSize minSize,
                                      QSize defaultSize) {
    std::optional<QSize> stored;
    if (fullScreen) {
        stored = RenameSheetLayout::sizeFromString(defaults.stringForKey(QStringLiteral("psaSheetSizeFS")));
    }
    if (!stored) {
        stored = RenameSheetLayout::sizeFromString(defaults.stringForKey(QStringLiteral("psaSheetSizeStd")));
    }
    return stored ? stored->expandedTo(minSize) : defaultSize;
}

void PreSaveAlertModel::saveWindowSize(platform::UserDefaults& defaults, bool fullScreen, QSize size) {
    defaults.setValue(fullScreen ? QStringLiteral("psaSheetSizeFS") : QStringLiteral("psaSheetSizeStd"),
                      RenameSheetLayout::stringFromSize(size));
}
