#pragma once

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <array>
#include <cstdint>
#include <optional>

namespace platform {
class UserDefaults;
}

// The temporary import options of a drop: what the options sheet edits before the drop is expanded (import type,
// edit mode of the new folders, subfolders, grouping, file-system dates, a date sequence, a file-name filter and a
// zone for the new folders). The open-folders collection keeps one set for the life of the process: the first
// showing takes its values from the keys held at that drop and the settings, later showings keep the user's last
// choices. Everything here is display-free; the sheet is a thin view over it.
struct ImportOptions {
    // The three sections the sheet can open and close: the zone, the date sequence and the filter.
    enum Section { ZoneSection = 0, SequenceSection = 1, FilterSection = 2 };
    using Sections = std::array<bool, 3>;

    int32_t folderType = 0;   // 0, 1, or 2 (express: metadata ignored)
    int32_t editMode = 0;   // 0 folder mode, 1 media changed one by one
    bool addSubfolders = false;
    bool correctDates = false;
    bool groupFiles = true;
    bool dateSequenceEnabled = false;
    bool filterEnabled = false;
    bool adaptedTZ = false;
    // The zone chosen in the sheet's zone pop-up (none: nothing chosen) and its alternative target mode.
    std::optional<QString> zoneValue;
    bool altTargetMode = false;

    // The values of a first showing: the import type and edit mode of the keys held at the drop (as a drop
    // without the sheet would take them), subfolders, file dates and grouping from the settings, no date
    // sequence, no filter, no zone.
    [[nodiscard]] static ImportOptions initial(const platform::UserDefaults& defaults, bool shift, bool command,
                                               bool control);
    // Before the first showing the filter text gets its default when it is missing or empty.
    static void prepareFilterDefault(platform::UserDefaults& defaults);
    static inline const QString kDefaultFilterValues = QStringLiteral(" .mov, .mp4, .avi");

    // A new import type: the express type cannot take a zone, so the zone option goes off.
    void setFolderType(int32_t type);
    // The zone option (and its section) can be switched on: not for the express type.
    [[nodiscard]] bool isZoneOptionEnabled() const { return folderType != 2; }
    // The section states that mirror the options.
    [[nodiscard]] Sections optionSections() const { return {adaptedTZ, dateSequenceEnabled, filterEnabled}; }

    // The import request of the confirmed sheet: its 14 keys. The date sequence and the filter come from the
    // settings they were edited in; the zone is null for the express type, with the option off, or with no zone.
    [[nodiscard]] QVariantMap request(const platform::UserDefaults& defaults, bool addToShelf) const;
};

// The first-date sheet's choices for files whose date tags are empty, as the collection keeps them for that sheet:
// option A (the files take their creation dates), option B (a date sequence: "withEmptyExifFixDate" 3), and the box
// that stops the question for later folders, which is hidden while option B is chosen.
struct EmptyTagImportOptions {
    static constexpr int64_t kDateSequence = 3;

    bool optionA = true;
    bool optionB = false;
    bool skipBoxHidden = false;

    // A choice of the sheet (its tag): the setting takes it and the skip box follows.
    void updateWithEmptyExifFixDate(platform::UserDefaults& defaults, int64_t tag);
    // The sheet opens: the choices follow the setting; choices that already match stay as they are.
    void updateEmptyTagImportOptions(const platform::UserDefaults& defaults);
};

// What the sheet shows about a date sequence that cannot work as asked: the sequence gives media new dates one by
// one, so it needs folders in one-by-one mode that read metadata.
struct ImportOptionsWarnings {
    bool typeWarning = false;   // the import type cell is red, with its tooltip key
    bool modeWarning = false;   // the edit mode cell is red, with its tooltip key
    QString typeTooltipKey;
    QString modeTooltipKey;
    // "" hidden, "alert" when an option is the cause, else "alertB" (open partial folders are the cause).
    QString alertImage;
    // The summary: the localized format filled with its two localized parts.
    QString summaryFormatKey;
    QString summaryFirstKey;
    QStringList summarySecondKeys;

    // The warnings for these options. `partialInFolderMode` / `partialIgnoresMetadata`: an open folder opened from
    // single files is in folder mode / ignores metadata; both count only when the drop holds single media files.
    [[nodiscard]] static ImportOptionsWarnings of(const ImportOptions& options, bool dropHoldsSingleFiles,
                                                  bool partialInFolderMode, bool partialIgnoresMetadata);
    // The summary text, localized.
    [[nodiscard]] QString summary() const;
};

// The sheet's layout without widgets.
namespace importsheet {

// Below this usable height of the main window the sheet is compact: its sections are opened by disclosure buttons
// and at most one of them is open at a time.
inline constexpr double kCompactHeight = 900.0;
[[nodiscard]] inline bool isCompact(double usableHeight) { return usableHeight < kCompactHeight; }

// The sections of a compact sheet as it is shown: of three open, the first stays; of two, the last closes.
[[nodiscard]] ImportOptions::Sections compactSections(ImportOptions::Sections open);
// In a compact sheet the section `opened` became visible: the other open one to close (the first found), if any.
[[nodiscard]] std::optional<int> sectionToCloseAfterOpening(int opened, const ImportOptions::Sections& open);

// The width of the rows and the sheet's new frame after the date picker took its size: the button after the
// picker moves to picker end + 5, the rows are at least 350 wide and 15 past the button, the sheet 54 wider than
// the rows but never narrower than in its design, and it grows or shrinks by an even amount about its centre.
struct SheetWidth {
    double buttonX = 0;
    double rowWidth = 0;
    double sheetWidth = 0;
    double sheetX = 0;
};
[[nodiscard]] SheetWidth sheetWidth(double pickerX, double pickerWidth, double buttonWidth, double defaultWidth,
                                    double currentX, double currentWidth);

// The subfolder option's title for the depth setting: the plain title below 2, else the depth format filled in.
[[nodiscard]] QString addSubfoldersLabel(int64_t depth);

}   // namespace importsheet
