#pragma once

#include "quicklook/PackageReader.h"

#include "platform/TimeZone.h"

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

// The text of a package's preview below its picture: the state's name, its folders, its media by kind with their
// ratings, the date range, unsaved changes, the slideshow line and the notes, built from the package's summary.
// This is the file browser's summary, not the tray's (state/StateSummaryText): no "no media" line, no blank
// title, dates as digits with colons whatever the locale, the user's note as "(note)". Nothing here draws.
class PackagePreviewText {
public:
    enum class Style {
        Title,   // bold
        Plain,   // regular
        Italic,   // italic
        Secondary,   // italic, in the secondary text colour
    };
    struct Span {
        QString text;
        Style style = Style::Plain;
        bool operator==(const Span&) const = default;
    };
    struct Text {
        std::vector<Span> spans;
        [[nodiscard]] QString plainText() const;
    };
    // One line of the text: its spans in order, none holding a line break (an empty line has none).
    using Line = std::vector<Span>;
    // A run's width in its style, in whatever unit the caller lays out in.
    using Measure = std::function<double(const QString& text, Style style)>;

    // The text cut at its line breaks.
    [[nodiscard]] static std::vector<Line> lines(const Text& text);
    // The line as shown in `width`: unchanged when it fits, otherwise cut in the middle, an ellipsis in the style of
    // the text before the cut standing for what was left out. Grapheme clusters are never split.
    [[nodiscard]] static Line elidedInTheMiddle(const Line& line, double width, const Measure& measure);

    // The line shown in place of a summary when there is neither a summary nor a picture.
    [[nodiscard]] static Text noSummary();

    // Without a summary (missing, unreadable or damaged) there is no text: no count is guessed.
    [[nodiscard]] static Text build(const std::optional<PackageReader::Summary>& summary, const QLocale& locale,
                                    const platform::TimeZone& zone);
};
