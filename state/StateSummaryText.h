#pragma once

#include "platform/Date.h"

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <vector>

// The summary a state row of the tray shows: name, folders, media, dates, pending changes, slideshow and the
// user's note, built from the package's summary data ("savedTrayPreviewData") as styled runs and paragraph
// ranges. The tray's delegate turns them into a text document; nothing here draws.
class StateSummaryText {
public:
    enum class Style {
        Title,   // bold, 12
        Plain,   // regular, 12
        Italic,   // italic, 12
        Note,   // italic, 12, secondary colour
    };
    struct Span {
        QString text;
        Style style = Style::Plain;
        bool operator==(const Span&) const = default;
    };
    // A paragraph style over a range of the text (in UTF-16 positions).
    struct Paragraph {
        qsizetype start = 0;
        qsizetype length = 0;
        int lineSpacing = 1;
        bool truncatesMiddle = false;   // the title's line: one line, cut in the middle
        bool wordWrap = false;   // the note
        int spaceBefore = 0;
        bool operator==(const Paragraph&) const = default;
    };
    struct Text {
        std::vector<Span> spans;
        std::vector<Paragraph> paragraphs;
        [[nodiscard]] QString plainText() const;
    };

    // 0: the whole text; 1: the title left blank (its name is being edited over it); 2: without the note.
    enum class Mode { Whole = 0, WithoutTitle = 1, WithoutNote = 2 };
    struct Options {
        Mode mode = Mode::Whole;
        int sizeMode = 100;   // the tray's row size, 100 to 200
        bool isShownFolderEmpty = false;
        QLocale locale;   // counts in its decimal style
        std::function<QString(platform::Date)> dateText;   // the user's date format
    };

    [[nodiscard]] static Text build(const QVariantMap& data, const Options& options);
    // What the row of a folder without packages summarises: a headline and a hint below it.
    [[nodiscard]] static QVariantMap emptyFolderData();

    // Line spacings for the size mode: of the text, and of the note.
    [[nodiscard]] static int lineSpacing(int sizeMode);
    [[nodiscard]] static int noteLineSpacing(int sizeMode);
};
