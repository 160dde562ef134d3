#pragma once

#include "saving/RenameTemplate.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MySinglePic;

// The name builder: a media item, a rename template, a counter value, three add-on texts and the options give a new
// file name. The rename run asks for plain names; the save and rename sheet asks for the same names as spans, each
// part of the name marked with the template token it came from, which the sheet colours.
//
// The date fields come from the item's sort date (spDateTimeModified_sort) in its target zone, read from the text
// "yyyy-MM-ddTHH:mm:ss+hhmm" by position; the distant past (a date field that was empty) gives zeros. An item
// without any date has no name: a made-up date never reaches a file name.
//
// Pure and thread-safe: the rename run builds names on its thread, the sheet on the main thread.
class FileNameBuilder {
public:
    // What the name is for: the run and the sheet's live names; the sheet's sample list; the template menu.
    enum class SheetMode : uint8_t { Run = 0, SampleList = 1, TemplateMenu = 2 };
    // Leading dots of a name: kept; removed (while the name has at least 3 characters); kept and reported.
    enum class FrontDotMode : uint8_t { Keep = 0, Remove = 1, Report = 2 };
    // The extension's case: unchanged, upper, lower (the settings' values 0, 1, 2; others count as unchanged).
    enum class SuffixCase : uint8_t { Unchanged = 0, Upper = 1, Lower = 2 };

    // The text modifications of the sheet (modifiedString:forTag:): tag 1 the folder name, tag 2 the file name.
    using ModifiedString = std::function<QString(const QString& text, int tag)>;

    struct Options {
        bool buildTempName = false;   // "_" follows the base name: the rename run's temporary name
        SheetMode sheetMode = SheetMode::Run;
        FrontDotMode frontDotMode = FrontDotMode::Remove;
        int suffixVisibility = 0;   // display only: 2 draws the extension dimmed
        SuffixCase suffixCase = SuffixCase::Unchanged;
        // The name at import is the source name ("useNameAtImportAsSourceName"); else the name a failed rename
        // meant to give, else the present name.
        bool useNameAtImportAsSourceName = true;
        ModifiedString modifiedString;   // none: the names are not modified
        // The labels shown for empty add-ons in the sample list and the template menu ("<label>").
        std::array<QString, 3> addOnPlaceholders;
    };

    // One part of a name for display: the text, the tag of its token (token number - 1; add-ons all 8; -1 for
    // literal text and the extension), and how the sheet draws it.
    struct Span {
        enum class Style : uint8_t {
            Token,   // the token's colour
            FileDateToken,   // a date field of an item dated by its file date: dark red text
            MenuToken,   // in the template menu
            Extension,   // the extension, dimmed when the extension is hidden
            CompanionRest,   // the companions' extensions after the name, light grey
        };
        QString text;
        int tag = -1;
        Style style = Style::Token;
        bool halfStrength = false;   // a neighbour of the same colour drew at full strength
        bool redFirstCharacter = false;   // a leading dot that the run will report
        bool operator==(const Span&) const = default;
    };
    struct AttributedName {
        std::vector<Span> spans;
        bool isEmptyName = false;   // nothing came out: "_" in red
        [[nodiscard]] QString text() const;
    };

    // The plain name with the item's extension; empty when a value it needs is missing (no date, no source name).
    [[nodiscard]] static QString nameStringForPic(const MySinglePic& pic, int64_t counter,
                                                  const std::optional<RenameTemplate>& renameTemplate,
                                                  const std::array<QString, 3>& addOns, const Options& options);
    // The same as spans for display; no spans when a value is missing.
    [[nodiscard]] static AttributedName attributedNameStringForPic(const MySinglePic& pic, int64_t counter,
                                                                   const std::optional<RenameTemplate>& renameTemplate,
                                                                   const std::array<QString, 3>& addOns,
                                                                   const Options& options);

    // The name the temporary name stands for: the base name loses its last character, the extension stays
    // ("ab1.jpg" gives "ab.jpg", "name7" gives "name"). A name whose base is empty is answered unchanged.
    [[nodiscard]] static QString cleanedTempName(const QString& name);
    // The extension of a file name ("" for none; a name that starts with its only dot has none).
    [[nodiscard]] static QString pathExtension(const QString& name);
    [[nodiscard]] static QString deletingPathExtension(const QString& name);
    [[nodiscard]] static QString correctedExtension(const QString& extension, SuffixCase suffixCase);
    // The date text of the item, none when it has no date.
    [[nodiscard]] static std::optional<QString> dateTextForPic(const MySinglePic& pic);

private:
    struct Values;
    [[nodiscard]] static std::optional<Values> values(const MySinglePic& pic, int64_t counter,
                                                      const std::optional<RenameTemplate>& renameTemplate,
                                                      const std::array<QString, 3>& addOns, const Options& options,
                                                      bool forDisplay);
};
