#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The help texts of the help buttons, chosen by the button's tag, and where their popover goes.
namespace HelpTexts {

// The standard width of the help text, and the wide one.
inline constexpr double kTextWidth = 260;
inline constexpr double kWideTextWidth = 520;

// The text key of a tag: "helptext_<tag>".
[[nodiscard]] QString keyForTag(int64_t tag);

// Tag 5 is composed: the format "helptext_5" gets five texts (type A, mode A, type B, type C, mode B), the folder
// type's own text first. The keys of the five, by the settings `folderType` and `folderMode`; an empty key where
// a value has no text.
[[nodiscard]] QStringList tag5ArgumentKeys(int64_t folderType, int64_t folderMode);

// The text a help button shows: its tooltip for tags up to 0, the composed text for 5, the requester's alert text
// for 1000 (none: the popover keeps its previous text), the localized "helptext_<tag>" for the others. `lookUp`
// gives a key's text.
[[nodiscard]] std::optional<QString> textForTag(int64_t tag, const QString& tooltip, int64_t folderType,
                                                int64_t folderMode, const std::optional<QString>& alertText,
                                                const std::function<QString(const QString&)>& lookUp);

enum class Edge { MinX, MaxX };
struct Placement {
    QRectF anchor;   // in the coordinates of the button's parent
    std::optional<double> textWidth;   // none: the width the previous popover set stays
    Edge edge = Edge::MinX;
};
// `button` is the button's frame, `content` the frame of its window's content, `window` the window's frame.
// `englishLocale`: the time-zone texts are English (tag 3 leaves less room for the longer texts of others).
[[nodiscard]] Placement placement(int64_t tag, const QRectF& button, const QRectF& content, const QRectF& window,
                                  bool englishLocale);

// The warning texts that name the earliest date a file field can hold, with that date in the user's short format
// (`shortDate` gets seconds since 1970); the empty text for any other key.
[[nodiscard]] QString completedHelpStringForKey(const QString& key, const std::function<QString(double)>& shortDate,
                                                const std::function<QString(const QString&)>& lookUp);

}   // namespace HelpTexts
