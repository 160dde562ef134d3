#pragma once

#include "saving/RenameTemplate.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

// The template editor without its window (PrefRenameController's decisions): the template as ordered parts (text
// runs and tokens, each token one character wide), edits by character range, the palette of tokens the template may
// still take, the status line, the filter for pasted and dropped parts, the three token options, and an undo history
// of whole states (parts, options, selection) in which every edit, drag, paste and option change is one step.
class TemplateEditorModel {
public:
    using Part = RenameTemplate::Part;
    // The options of tokens 1, 2 and 7 (the option menus' items), a new template's first.
    static constexpr std::array<int, 3> kDefaultOptions{1, 1, 4};
    static constexpr int kMaxAddOns = 3;

    struct State {
        std::vector<Part> parts;
        std::array<int, 3> options = kDefaultOptions;
        int selectionStart = 0;
        int selectionEnd = 0;
        bool operator==(const State&) const = default;
    };
    struct PaletteEntry {
        int token = 0;
        QString labelKey;
        bool operator==(const PaletteEntry&) const = default;
    };
    enum class StatusLevel : uint8_t { None, Warning, Error };
    struct Status {
        bool canSave = true;
        QString textKey;
        StatusLevel level = StatusLevel::None;
        bool operator==(const Status&) const = default;
    };

    // --- Parts.
    // Adjacent text runs merged, empty ones dropped, at most 21 parts (the rest is cut off, as parsing stops there).
    [[nodiscard]] static std::vector<Part> normalized(const std::vector<Part>& parts);
    // The length in characters (a token counts one).
    [[nodiscard]] static int length(const std::vector<Part>& parts);
    // The parts with the characters from..to replaced by the inserted parts.
    [[nodiscard]] static std::vector<Part> replaced(const std::vector<Part>& parts, int from, int to,
                                                    const std::vector<Part>& inserted);
    // The parts of the characters from..to.
    [[nodiscard]] static std::vector<Part> slice(const std::vector<Part>& parts, int from, int to);
    // The token numbers in text order.
    [[nodiscard]] static std::vector<int> tokensInUse(const std::vector<Part>& parts);
    // The label key of each token of the parts: token 9 by its place among the template's add-ons.
    [[nodiscard]] static QString labelKeyForPart(const std::vector<Part>& parts, size_t index);

    // --- Palette and status.
    // Tokens 1 to 8, 10, then 9, without those in use (9 while it is used fewer than three times, labelled by the
    // add-on it would take).
    [[nodiscard]] static std::vector<PaletteEntry> palette(const std::vector<int>& inUse);
    // No date field, counter or source name: nothing can be saved (red); no counter and no source name: a warning.
    [[nodiscard]] static Status status(const std::vector<int>& inUse);
    // Pasted or dropped parts as they may enter the template: tokens already in use (add-ons beyond the third)
    // are left out, and text runs must pass the file-name rule (others are left out).
    [[nodiscard]] static std::vector<Part> filteredInsert(const std::vector<Part>& inserted,
                                                          const std::vector<int>& inUse);
    // Whether typed text may enter the template (the file-name text rule).
    [[nodiscard]] static bool admitsTypedText(const QString& text);

    // --- Editing with undo.
    // Opens on a template (none: a new one): no undo history.
    void open(const std::optional<RenameTemplate>& renameTemplate);
    [[nodiscard]] const State& state() const { return m_history[m_position]; }
    // One undoable step; an unchanged state adds none. The parts are normalised.
    void apply(State next);
    // Replaces a range by parts (typing, paste, drop), the caret after the inserted parts; filtered as a paste when
    // `asInsert`.
    bool replace(int from, int to, const std::vector<Part>& parts, bool asInsert);
    // Moves the characters from..to to the position (a drag inside the template) in one step.
    bool move(int from, int to, int position);
    void setOption(int which, int option);   // 0 year, 1 month, 2 counter
    [[nodiscard]] bool canUndo() const { return m_position > 0; }
    [[nodiscard]] bool canRedo() const { return m_position + 1 < m_history.size(); }
    void undo();
    void redo();
    void clearUndo();

    [[nodiscard]] RenameTemplate currentTemplate() const;

    // --- Storing. Modifying (1) replaces the selected template, or with save-as-new appends; adding (2) appends.
    // An appended template becomes the selected one. Answers the index of the stored template.
    static int store(platform::UserDefaults& defaults, int sheetType, bool saveAsNew,
                     const RenameTemplate& renameTemplate);
    // Removes the selected template; false when there is none or it is the last.
    static bool removeSelected(platform::UserDefaults& defaults);

private:
    std::vector<State> m_history{State{}};
    size_t m_position = 0;
};
