#include "saving/FileNameBuilder.h"

#include "media/MediaFolder.h"
#include "media/item/ItemRenameState.h"
#include "media/item/ItemKeys.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemDates.h"

#include <cstdlib>

namespace {

// Length of the date text's fixed fields ("yyyy-MM-ddTHH:mm:ss").
constexpr qsizetype kDateFieldsLength = 19;
// The token values: index = token number - 1; the second and third add-ons follow the ten tokens.
constexpr int kValueCount = 12;
constexpr int kAddOn1Index = 8;
constexpr int kAddOn2Index = 10;
constexpr int kAddOn3Index = 11;
constexpr int kAddOnTag = 8;
// Front-dot removal leaves names shorter than this alone ("." and ".a" stay).
constexpr qsizetype kMinLengthForDotRemoval = 3;

const QString kDistantPastText = QStringLiteral("0000-00-00 00:00:00 +0000");

QString lastPathComponent(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// Removes leading dots while the text keeps at least kMinLengthForDotRemoval characters before the removal.
void removeFrontDots(QString& text) {
    while (text.size() >= kMinLengthForDotRemoval && text.startsWith(u'.')) {
        text.remove(0, 1);
    }
}

// The colours the sheet draws tags in: the date fields share one, folder and file name another.
int colourGroup(int tag) {
    if (tag >= 0 && tag <= 5) {
        return 0;
    }
    if (tag == 7 || tag == 9) {
        return 7;
    }
    return tag;
}

// The companions' extensions after the name: the partner's "+.EXT", the sidecars' "[.ext, ...]".
QString companionRest(const MySinglePic& pic) {
    QStringList sidecars = mediaItem::spSidecarExtensions(pic);
    sidecars.removeAll(mediaItem::kXmpMasterMarker);
    QString partner;
    if (const MySinglePic* dependent = mediaItem::bundleDependentImage(pic)) {
        partner = FileNameBuilder::pathExtension(mediaItem::spName(*dependent));
        const qsizetype at = sidecars.indexOf(partner);
        if (at >= 0) {
            sidecars.removeAt(at);
        }
    }
    QStringList parts;
    if (!partner.isEmpty()) {
        parts.append(QStringLiteral("+.") + partner);
    }
    if (!sidecars.isEmpty()) {
        parts.append(QStringLiteral("[.") + sidecars.join(QStringLiteral(", .")) + u']');
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
}

}   // namespace

struct FileNameBuilder::Values {
    std::array<QString, kValueCount> tokens;
};

QString FileNameBuilder::AttributedName::text() const {
    QString joined;
    for (const Span& span : spans) {
        joined += span.text;
    }
    return joined;
}

QString FileNameBuilder::pathExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > slash + 1 ? name.mid(dot + 1) : QString();
}

QString FileNameBuilder::deletingPathExtension(const QString& name) {
    const QString extension = pathExtension(name);
    return extension.isEmpty() && !name.endsWith(u'.') ? name : name.left(name.size() - extension.size() - 1);
}

QString FileNameBuilder::correctedExtension(const QString& extension, SuffixCase suffixCase) {
    switch (suffixCase) {
    case SuffixCase::Upper:
        return extension.toUpper();
    case SuffixCase::Lower:
        return extension.toLower();
    case SuffixCase::Unchanged:
        break;
    }
    return extension;
}

QString FileNameBuilder::cleanedTempName(const QString& name) {
    const QString extension = pathExtension(name);
    const QString base = deletingPathExtension(name);
    if (base.isEmpty()) {
        return name;
    }
    return extension.isEmpty() ? base.chopped(1) : base.chopped(1) + u'.' + extension;
}

std::optional<QString> FileNameBuilder::dateTextForPic(const MySinglePic& pic) {
    const platform::OptionalDate date = mediaItem::dates(pic).spDateTimeModified_sort();
    if (!date) {
        return std::nullopt;
    }
    if (date->isDistantPast()) {
        return kDistantPastText;
    }
    const platform::TimeZone zone = mediaItem::targetTimeZone(pic);
    const platform::CivilDateTime local = zone.localFromDate(*date);
    const int offset = zone.secondsFromGMT(*date);
    const int absolute = std::abs(offset);
    // The calendar's era year, as the date pattern "yyyy" writes it: 1 BC is year 1.
    const int year = local.year <= 0 ? 1 - local.year : local.year;
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d%c%02d%02d", year, local.month, local.day, local.hour,
                             local.minute, local.second, offset < 0 ? '-' : '+', absolute / 3600, absolute % 3600 / 60);
}

std::optional<FileNameBuilder::Values> FileNameBuilder::values(const MySinglePic& pic, int64_t counter,
                                                               const std::optional<RenameTemplate>& renameTemplate,
                                                               const std::array<QString, 3>& addOns,
                                                               const Options& options, bool forDisplay) {
    const std::optional<QString> date = dateTextForPic(pic);
    if (!date || date->size() < kDateFieldsLength) {
        return std::nullopt;
    }
    const int yearOption = renameTemplate ? renameTemplate->yearOption() : 0;
    const int monthOption = renameTemplate ? renameTemplate->monthOption() : 0;
    const int counterOption = renameTemplate ? renameTemplate->counterOption() : 0;

    QString month;
    if (monthOption != 0) {
        month = date->mid(5, 2);
    } else {
        const int number = date->mid(5, 2).toInt();
        month = number >= 10 && number <= 12 ? QString(QChar(u'A' + (number - 10))) : QString::number(number);
    }
    const QString counterText = QString::number(counter).rightJustified(counterOption + 1, u'0');

    QString source;
    if (options.useNameAtImportAsSourceName) {
        source = mediaItem::spNameAtImport(pic);
    } else {
        source = mediaItem::renameState(pic).hasCachedTargetName() ? mediaItem::renameState(pic).cleanCachedTargetName()
                                                                   : mediaItem::spName(pic);
    }
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    QString folderName = folder ? lastPathComponent(folder->sfFolderPath()) : QString();
    QString base = source.isNull() ? QString() : deletingPathExtension(source);
    std::array<QString, 3> addOnTexts = addOns;
    if (options.sheetMode == SheetMode::Run) {
        if (options.modifiedString) {
            if (!folderName.isNull()) {
                folderName = options.modifiedString(folderName, 1);
            }
            if (!base.isNull()) {
                base = options.modifiedString(base, 2);
            }
        }
    } else {
        for (size_t k = 0; k < addOnTexts.size(); ++k) {
            if (addOnTexts[k].isEmpty()) {
                addOnTexts[k] = u'<' + options.addOnPlaceholders[k] + u'>';
            }
        }
    }
    if (folderName.isNull() || base.isNull() ||
        std::any_of(addOnTexts.begin(), addOnTexts.end(), [](const QString& text) { return text.isNull(); })) {
        return std::nullopt;
    }
    if (forDisplay) {
        folderName.replace(u':', u'/');
        base.replace(u':', u'/');
    }
    Values values;
    values.tokens = {yearOption != 0 ? date->left(4) : date->mid(2, 2),
                     month,
                     date->mid(8, 2),
                     date->mid(11, 2),
                     date->mid(14, 2),
                     date->mid(17, 2),
                     counterText,
                     folderName,
                     addOnTexts[0],
                     base,
                     addOnTexts[1],
                     addOnTexts[2]};
    return values;
}

QString FileNameBuilder::nameStringForPic(const MySinglePic& pic, int64_t counter,
                                          const std::optional<RenameTemplate>& renameTemplate,
                                          const std::array<QString, 3>& addOns, const Options& options) {
    const std::optional<Values> values = FileNameBuilder::values(pic, counter, renameTemplate, addOns, options, false);
    if (!values) {
        return {};
    }
    QString name;
    int addOnsSeen = 0;
    for (const RenameTemplate::Part& part :
         renameTemplate ? renameTemplate->parts() : std::vector<RenameTemplate::Part>{}) {
        if (part.isText) {
            name += part.textId;
            continue;
        }
        int index = part.tokenNumber() - 1;
        if (index == kAddOn1Index) {
            index = addOnsSeen == 0 ? kAddOn1Index : (addOnsSeen == 1 ? kAddOn2Index : kAddOn3Index);
            ++addOnsSeen;
        }
        if (index >= 0 && index < kValueCount) {
            name += values->tokens[index];
        }
    }
    if (name.isEmpty()) {
        name = u'_';
    }
    // Leading dots go before the temporary character is added, so that the temporary name stands for the very
    // name the sheet shows.
    if (options.frontDotMode == FrontDotMode::Remove) {
        removeFrontDots(name);
    }
    if (options.buildTempName) {
        name += u'_';
    }
    if (const QString extension = pathExtension(mediaItem::spName(pic)); !extension.isEmpty()) {
        name += u'.' + correctedExtension(extension, options.suffixCase);
    }
    return name;
}

FileNameBuilder::AttributedName FileNameBuilder::attributedNameStringForPic(
    const MySinglePic& pic, int64_t counter, const std::optional<RenameTemplate>& renameTemplate,
    const std::array<QString, 3>& addOns, const Options& options) {
    AttributedName result;
    const std::optional<Values> values = FileNameBuilder::values(pic, counter, renameTemplate, addOns, options, true);
    if (!values) {
        return result;
    }
    const bool isMenu = options.sheetMode == SheetMode::TemplateMenu;
    std::optional<int> lastGroup;
    bool lastHalf = false;
    const auto add = [&](const QString& text, int tag, Span::Style style) {
        const int group = tag == -1 ? -1 : colourGroup(tag);
        const bool half = tag != -1 && lastGroup == group && !lastHalf;
        lastGroup = group;
        lastHalf = half;
        result.spans.push_back(Span{text, tag, style, half, false});
    };
    const bool isFileDated = mediaItem::spType(pic) == DateSource::StillMetadataIgnored ||
                             mediaItem::spType(pic) == DateSource::MovieMetadataIgnored;
    int addOnsSeen = 0;
    for (const RenameTemplate::Part& part :
         renameTemplate ? renameTemplate->parts() : std::vector<RenameTemplate::Part>{}) {
        if (part.isText) {
            add(part.textId, -1, isMenu ? Span::Style::MenuToken : Span::Style::Token);
            continue;
        }
        const int number = part.tokenNumber();
        if (number == 0) {
            add(QString(), -1, isMenu ? Span::Style::MenuToken : Span::Style::Token);
            continue;
        }
        int index = number - 1;
        if (index == kAddOn1Index) {
            index = addOnsSeen == 0 ? kAddOn1Index : (addOnsSeen == 1 ? kAddOn2Index : kAddOn3Index);
            ++addOnsSeen;
        }
        if (index < 0 || index >= kValueCount) {
            continue;
        }
        const int tag =
            number == RenameTemplate::kAddOn ? kAddOnTag : (number <= RenameTemplate::kTokenKinds ? number - 1 : -1);
        Span::Style style = Span::Style::Token;
        if (isMenu) {
            style = Span::Style::MenuToken;
        } else if (number < RenameTemplate::kCounter && isFileDated) {
            style = Span::Style::FileDateToken;
        }
        add(values->tokens[index], tag, style);
    }
    if (result.text().isEmpty()) {
        result.spans = {Span{QStringLiteral("_"), -1, Span::Style::Token, false, false}};
        result.isEmptyName = true;
    }
    if (const QString extension = pathExtension(mediaItem::spName(pic)); !extension.isEmpty()) {
        const QString text = u'.' + correctedExtension(extension, options.suffixCase);
        add(text, -1,
            options.suffixVisibility == 2 ? Span::Style::Extension
                                          : (isMenu ? Span::Style::MenuToken : Span::Style::Token));
    }
    // Leading dots.
    if (result.text().size() >= kMinLengthForDotRemoval && result.text().startsWith(u'.')) {
        if (options.frontDotMode == FrontDotMode::Remove && !isMenu) {
            QString whole = result.text();
            for (Span& span : result.spans) {
                while (!span.text.isEmpty() && whole.size() >= kMinLengthForDotRemoval && whole.startsWith(u'.')) {
                    span.text.remove(0, 1);
                    whole.remove(0, 1);
                }
                if (!span.text.isEmpty()) {
                    break;
                }
            }
        } else if (options.frontDotMode == FrontDotMode::Report) {
            for (Span& span : result.spans) {
                if (!span.text.isEmpty()) {
                    span.redFirstCharacter = true;
                    break;
                }
            }
        }
    }
    if (options.sheetMode == SheetMode::Run) {
        if (const QString rest = companionRest(pic); !rest.isEmpty()) {
            const QString cased = options.suffixCase == SuffixCase::Upper   ? rest.toUpper()
                                  : options.suffixCase == SuffixCase::Lower ? rest.toLower()
                                                                            : rest;
            result.spans.push_back(Span{cased, -1, Span::Style::CompanionRest, false, false});
        }
    }
    return result;
}
