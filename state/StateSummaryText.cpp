#include "state/StateSummaryText.h"

#include "platform/Localized.h"

#include <algorithm>
#include <tuple>

using platform::localized;

namespace {

const QString kNewLine = QStringLiteral("\n");
const QString kSeparator = QStringLiteral(",  ");

qint64 countOf(const QVariantMap& data, const char* key) { return data.value(QLatin1StringView(key)).toLongLong(); }

QString numberText(const QLocale& locale, qint64 count) {
    return locale.toString(count);   // the decimal style, with the locale's grouping
}

// A count as words: nothing for none, the singular text for one, the plural format with the number otherwise.
QString group(const QLocale& locale, qint64 count, const char* singular, const char* plural) {
    if (count <= 0) {
        return {};
    }
    if (count == 1) {
        return localized(QLatin1StringView(singular));
    }
    return localized(QLatin1StringView(plural)).arg(numberText(locale, count));
}

class Builder {
public:
    void append(const QString& text, StateSummaryText::Style style) {
        if (text.isEmpty()) {
            return;
        }
        m_length += text.size();
        m_text.spans.push_back({text, style});
    }
    [[nodiscard]] qsizetype length() const { return m_length; }
    StateSummaryText::Text& text() { return m_text; }

private:
    StateSummaryText::Text m_text;
    qsizetype m_length = 0;
};

}   // namespace

QString StateSummaryText::Text::plainText() const {
    QString text;
    for (const Span& span : spans) {
        text += span.text;
    }
    return text;
}

QVariantMap StateSummaryText::emptyFolderData() {
    return {{QStringLiteral("altFolderName"), localized(QStringLiteral("trayDetail_empty_headline"))},
            {QStringLiteral("additionalText"), localized(QStringLiteral("trayDetail_empty_main"))},
            {QStringLiteral("folderCount"), 1}};
}

int StateSummaryText::lineSpacing(int sizeMode) { return (sizeMode - 100) / 10 + 1; }

int StateSummaryText::noteLineSpacing(int sizeMode) { return (sizeMode - 100) / 20 + 1; }

StateSummaryText::Text StateSummaryText::build(const QVariantMap& data, const Options& options) {
    const int sizeMode = std::clamp(options.sizeMode, 100, 200);
    const int l1 = lineSpacing(sizeMode);
    const int l2 = noteLineSpacing(sizeMode);
    const QLocale& locale = options.locale;
    Builder out;

    // Title.
    const QString alt = data.value(QStringLiteral("altFolderName")).toString();
    const QString name = !alt.isEmpty() ? alt : data.value(QStringLiteral("activeFolderName")).toString();
    const QString title = options.mode == Mode::WithoutTitle || name.isEmpty() ? QStringLiteral(" ") : name;
    out.append(title, Style::Title);
    const qsizetype titleLength = title.size();

    // Folders.
    const qint64 folders = countOf(data, "folderCount");
    if (folders >= 2) {
        if (!alt.isEmpty()) {
            out.append(localized(QStringLiteral("trayDetail_folders")).arg(numberText(locale, folders)), Style::Plain);
        } else if (folders == 2) {
            out.append(localized(QStringLiteral("trayDetail_moreFolder")), Style::Plain);
        } else {
            out.append(localized(QStringLiteral("trayDetail_moreFolders")).arg(numberText(locale, folders - 1)),
                       Style::Plain);
        }
    }

    // Media.
    const qint64 images = countOf(data, "images");
    const qint64 rawPlusJpgs = countOf(data, "rawPlusJpgs");
    const qint64 livePhotos = countOf(data, "livePhotos");
    const qint64 movies = countOf(data, "movies");
    const bool hasMedia = images != 0 || movies != 0 || livePhotos != 0 || rawPlusJpgs != 0;
    if (!hasMedia) {
        if (folders != 0 && !options.isShownFolderEmpty) {
            out.append(localized(QStringLiteral("trayDetail_noMedia")), Style::Italic);
        }
    } else {
        QString media = kNewLine;
        media += group(locale, images, "trayDetail_photo", "trayDetail_photos");
        const std::tuple<qint64, const char*, const char*> more[] = {
            {rawPlusJpgs, "trayDetail_rawJpg", "trayDetail_rawJpgs"},
            {livePhotos, "trayDetail_livePhoto", "trayDetail_livePhotos"},
            {movies, "trayDetail_movie", "trayDetail_movies"},
        };
        for (const auto& [count, singular, plural] : more) {
            if (count != 0 && media.size() > kNewLine.size()) {
                media += kSeparator;
            }
            media += group(locale, count, singular, plural);
        }
        const qint64 keepers = countOf(data, "keepers");
        const qint64 rejects = countOf(data, "rejects");
        if (keepers != 0 || rejects != 0) {
            if (media.size() > kNewLine.size()) {
                media += QStringLiteral("  ");
            }
            media += u'(';
            media += group(locale, keepers, "trayDetail_keeper", "trayDetail_keepers");
            if (keepers != 0 && rejects != 0) {
                media += kSeparator;
            }
            media += group(locale, rejects, "trayDetail_reject", "trayDetail_rejects");
            media += u')';
        }
        out.append(media, Style::Italic);
    }

    // Dates.
    const QVariant from = data.value(QStringLiteral("fromDate"));
    if (from.metaType() == QMetaType::fromType<platform::Date>()) {
        const QVariant to = data.value(QStringLiteral("toDate"));
        const auto text = [&](const QVariant& value) {
            return value.metaType() == QMetaType::fromType<platform::Date>() && options.dateText
                       ? options.dateText(value.value<platform::Date>())
                       : QString();
        };
        out.append(localized(QStringLiteral("trayDetail_fromTill")).arg(text(from), text(to)), Style::Italic);
    }

    // Pending changes.
    const qint64 unsaved = countOf(data, "unsavedChanges");
    if (unsaved == 1) {
        out.append(localized(QStringLiteral("trayDetail_unsavedChange")), Style::Italic);
    } else if (unsaved != 0) {
        out.append(localized(QStringLiteral("trayDetail_unsavedChanges")).arg(numberText(locale, unsaved)),
                   Style::Italic);
    }

    // Slideshow: a rescued working state never counts as one.
    const bool undeleted = data.contains(QStringLiteral("isUndeletedState"));
    if (hasMedia) {
        const qint64 slideshows = undeleted ? -1 : countOf(data, "slideshowFolderCount");
        if (folders == slideshows) {
            out.append(localized(QStringLiteral("trayDetail_asSlideshow")), Style::Italic);
        } else if (slideshows > 0) {
            out.append(localized(QStringLiteral("trayDetail_partlySlideshow")), Style::Italic);
        }
    }

    // Paragraphs: the title's line, then everything after it.
    auto& paragraphs = out.text().paragraphs;
    if (out.length() >= titleLength + 2) {
        paragraphs.push_back({0, titleLength, l1, true, false, 0});
        paragraphs.push_back({titleLength + 1, out.length() - titleLength - 1, l1, false, false, 0});
    } else {
        paragraphs.push_back({0, titleLength, l1, false, false, 0});
    }

    // Note lines.
    if (data.contains(QStringLiteral("additionalText"))) {
        out.append(data.value(QStringLiteral("additionalText")).toString(), Style::Italic);
    } else if (undeleted) {
        out.append(localized(QStringLiteral("trayAlert_restoredLauchStateInfo")), Style::Italic);
    }
    const QString note = data.value(QStringLiteral("additionalInfos")).toString();
    if (options.mode != Mode::WithoutNote && !note.isEmpty()) {
        const QString line = QStringLiteral("\n( %1 )").arg(note);
        paragraphs.push_back({out.length(), line.size(), l2, false, true, 5});
        out.append(line, Style::Note);
    }
    return std::move(out.text());
}
