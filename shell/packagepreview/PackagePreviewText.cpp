#include "shell/packagepreview/PackagePreviewText.h"

#include "platform/DateFormatter.h"
#include "platform/Localized.h"

#include <QtCore/QTextBoundaryFinder>

#include <tuple>

using platform::localized;

namespace {

const QString kPreviewLineBreak = QStringLiteral("\n");
const QString kPreviewSeparator = QStringLiteral(",  ");

// A count as words: the singular text for one, the plural format with the count in the locale's decimal style.
QString previewCountText(const QLocale& locale, qint64 count, const char* singular, const char* plural) {
    if (count <= 0) {
        return {};
    }
    if (count == 1) {
        return localized(QLatin1StringView(singular));
    }
    return localized(QLatin1StringView(plural)).arg(locale.toString(count));
}

QString previewMediaLine(const PackageReader::Summary& s, const QLocale& locale) {
    if (s.images == 0 && s.rawPlusJpgs == 0 && s.livePhotos == 0 && s.movies == 0) {
        return {};
    }
    QString line = kPreviewLineBreak;
    const std::tuple<qint64, const char*, const char*> kinds[] = {
        {s.images, "trayDetail_photo", "trayDetail_photos"},
        {s.rawPlusJpgs, "trayDetail_rawJpg", "trayDetail_rawJpgs"},
        {s.livePhotos, "trayDetail_livePhoto", "trayDetail_livePhotos"},
        {s.movies, "trayDetail_movie", "trayDetail_movies"},
    };
    for (const auto& [count, singular, plural] : kinds) {
        if (count == 0) {
            continue;
        }
        if (line.size() > kPreviewLineBreak.size()) {
            line += kPreviewSeparator;
        }
        line += previewCountText(locale, count, singular, plural);
    }
    if (s.keepers != 0 || s.rejects != 0) {
        if (line.size() > kPreviewLineBreak.size()) {
            line += QStringLiteral("  ");
        }
        line += u'(';
        line += previewCountText(locale, s.keepers, "trayDetail_keeper", "trayDetail_keepers");
        if (s.keepers != 0 && s.rejects != 0) {
            line += kPreviewSeparator;
        }
        line += previewCountText(locale, s.rejects, "trayDetail_reject", "trayDetail_rejects");
        line += u')';
    }
    return line;
}

}   // namespace

QString PackagePreviewText::Text::plainText() const {
    QString text;
    for (const Span& span : spans) {
        text += span.text;
    }
    return text;
}

std::vector<PackagePreviewText::Line> PackagePreviewText::lines(const Text& text) {
    std::vector<Line> out(1);
    for (const Span& span : text.spans) {
        const QStringList parts = span.text.split(kPreviewLineBreak);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                out.emplace_back();
            }
            if (!parts[i].isEmpty()) {
                out.back().push_back({parts[i], span.style});
            }
        }
    }
    return out;
}

PackagePreviewText::Line PackagePreviewText::elidedInTheMiddle(const Line& line, double width, const Measure& measure) {
    double total = 0.0;
    for (const Span& span : line) {
        total += measure(span.text, span.style);
    }
    if (total <= width || line.empty()) {
        return line;
    }
    // The line as grapheme clusters with their widths, so that a cut never splits a character.
    struct Piece {
        QString text;
        Style style;
        double width;
    };
    std::vector<Piece> pieces;
    for (const Span& span : line) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, span.text);
        qsizetype from = 0;
        for (qsizetype to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
            const QString piece = span.text.mid(from, to - from);
            pieces.push_back({piece, span.style, measure(piece, span.style)});
            from = to;
        }
    }
    if (pieces.empty()) {
        return line;
    }
    const QString ellipsis(QChar(0x2026));
    const auto ellipsisWidth = [&](Style style) { return measure(ellipsis, style); };
    // The room on each side of the ellipsis: half of what is left each, the right side taking what the left did
    // not use, and the left then what the right did not.
    const double room = width - ellipsisWidth(line.front().style);
    size_t left = 0;
    size_t right = pieces.size();   // pieces[right, end) are kept
    double leftWidth = 0.0;
    double rightWidth = 0.0;
    while (left < right && leftWidth + pieces[left].width <= room / 2.0) {
        leftWidth += pieces[left++].width;
    }
    while (right > left && leftWidth + rightWidth + pieces[right - 1].width <= room) {
        rightWidth += pieces[--right].width;
    }
    while (left < right && leftWidth + rightWidth + pieces[left].width <= room) {
        leftWidth += pieces[left++].width;
    }
    Line out;
    const auto append = [&out](const QString& text, Style style) {
        if (!out.empty() && out.back().style == style) {
            out.back().text += text;
        } else {
            out.push_back({text, style});
        }
    };
    for (size_t i = 0; i < left; ++i) {
        append(pieces[i].text, pieces[i].style);
    }
    append(ellipsis, left > 0 ? pieces[left - 1].style : pieces[left].style);
    for (size_t i = right; i < pieces.size(); ++i) {
        append(pieces[i].text, pieces[i].style);
    }
    return out;
}

PackagePreviewText::Text PackagePreviewText::noSummary() {
    return {{{localized(QStringLiteral("packagePreview_noSummary")), Style::Secondary}}};
}

PackagePreviewText::Text PackagePreviewText::build(const std::optional<PackageReader::Summary>& summary,
                                                   const QLocale& locale, const platform::TimeZone& zone) {
    Text out;
    const auto add = [&out](const QString& text, Style style) {
        if (!text.isEmpty()) {
            out.spans.push_back({text, style});
        }
    };
    if (!summary) {
        return out;
    }
    const PackageReader::Summary& s = *summary;
    const bool hasAltName = s.altFolderName && !s.altFolderName->isEmpty();
    add(hasAltName ? *s.altFolderName : s.activeFolderName.value_or(QString()), Style::Title);

    if (s.folderCount == 2) {
        add(hasAltName ? localized(QStringLiteral("trayDetail_folders")).arg(2)
                       : localized(QStringLiteral("trayDetail_moreFolder")),
            Style::Plain);
    } else if (s.folderCount > 2) {
        add(hasAltName ? localized(QStringLiteral("trayDetail_folders")).arg(s.folderCount)
                       : localized(QStringLiteral("trayDetail_moreFolders")).arg(s.folderCount - 1),
            Style::Plain);
    }

    add(previewMediaLine(s, locale), Style::Italic);

    if (s.fromDate && s.toDate) {
        // Digits with colons in the host's zone, whatever the user's locale.
        const platform::DateFormatter formatter(QStringLiteral("yyyy:MM:dd' 'HH:mm:ss"));
        add(localized(QStringLiteral("trayDetail_fromTill"))
                .arg(formatter.format(*s.fromDate, zone), formatter.format(*s.toDate, zone)),
            Style::Italic);
    }

    if (s.unsavedChanges == 1) {
        add(localized(QStringLiteral("trayDetail_unsavedChange")), Style::Italic);
    } else if (s.unsavedChanges > 1) {
        add(localized(QStringLiteral("trayDetail_unsavedChanges")).arg(s.unsavedChanges), Style::Italic);
    }

    // A state of no folders is no slideshow; a rescued working state never counts as one.
    if (!s.isUndeletedState && s.folderCount > 0) {
        if (s.slideshowFolderCount == s.folderCount) {
            add(localized(QStringLiteral("trayDetail_asSlideshow")), Style::Italic);
        } else if (s.slideshowFolderCount > 0) {
            add(localized(QStringLiteral("trayDetail_partlySlideshow")), Style::Italic);
        }
    }

    if (s.additionalText) {
        add(*s.additionalText, Style::Italic);
    } else if (s.isUndeletedState) {
        add(localized(QStringLiteral("trayAlert_restoredLauchStateInfo")), Style::Italic);
    }
    if (s.additionalInfos) {
        add(QStringLiteral("\n(%1)").arg(*s.additionalInfos), Style::Secondary);
    }
    return out;
}
