#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>
#include <vector>

// The information of the shown item that the overlay shows while "i" is held and the copy command puts on the
// clipboard: folder and name, pixel and file size, exposure, camera and lens, title, description and comment (from
// the file, else from its XMP sidecar), a PNG file's text entries, and the capture date old and new. Composed from
// values read on the main thread (`Inputs`): the text itself may be composed on any thread; what it reads from the
// sidecar or the PNG file comes back as `Findings` for the main thread to keep with the item.
namespace FspInfoText {

struct Inputs {
    QString folder;
    QString name;
    QString info1;   // pixel size, megapixels, file size
    QString info2;   // exposure of a still, duration of a movie; "-" when missing
    QString camera;   // "-" when missing
    QString lens;   // the lens text with the camera's maker removed; empty when none
    bool isMovie = false;
    QString title;   // the file's own: a movie's "Title", a still's "ObjectName"
    QString description;   // a still's "ImageDescription"
    QString comment;   // a still's "UserComment"
    // The sidecar's text found before ("" when it had none); otherwise the sidecar to read, if any.
    std::optional<QString> metaInfo;
    QString sidecarPath;
    // A PNG file's text entries read before; otherwise the file to read them from.
    bool isPng = false;
    std::optional<QVariantMap> pngEntries;
    QString path;
    // The dates; none when the folder was imported without reading metadata.
    bool showsDates = true;
    QString oldDate;   // the file's date, a zero pattern (placeholder) or the bracketed file-system date
    bool oldIsPlaceholder = false;
    QString newDate;
    QString oldShortDate;   // the date parts alone
    QString newShortDate;
};

// What the composition read from files, to keep with the item ("metaInfo", "pngDict").
struct Findings {
    std::optional<QString> metaInfo;
    std::optional<QVariantMap> pngEntries;
};

// The overlay's text in runs of one style each.
enum class Style { Header, Camera, Date, FaintDate, Spacer };
struct Run {
    QString text;
    Style style = Style::Header;
};

// The header's measuring line (for the overlay's width).
struct Overlay {
    std::vector<Run> runs;
    QString measuringLine;
};

[[nodiscard]] QString cleanedInfo(const QString& text);   // trimmed; empty stays empty
[[nodiscard]] QString spaceString(const QString& text);   // "|" becomes " | "
// "Title:\nDescription" (the comment when there is no description); a movie shows only its title.
[[nodiscard]] QString descriptionText(const QString& title, const QString& description, const QString& comment,
                                      bool isMovie);
// The entries sorted by key, each key capitalized, "Creation Time" left out.
[[nodiscard]] QString pngText(const QVariantMap& entries);

// The plain text the copy command puts on the clipboard.
[[nodiscard]] QString copyText(const Inputs& in, Findings& found, const QString& oldLabel, const QString& newLabel);
[[nodiscard]] Overlay overlay(const Inputs& in, Findings& found);

// The separators: an item and its dependent file, and the items of a copy of many.
inline const QString kDependentSeparator = QStringLiteral("\n----------\n\n");
inline const QString kItemSeparator = QStringLiteral("\n\n==========\n\n\n");

// The counter line: "( state )   :   3 / 120", or the counter alone.
[[nodiscard]] QString counterLine(const QString& state, const QString& counter);
// The items done at which the copy of many reports its progress: every tenth and the last.
[[nodiscard]] bool reportsProgressAfter(int64_t done, int64_t count);

}   // namespace FspInfoText
