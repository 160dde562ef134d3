#pragma once

#include "filters/Predicate.h"

#include <optional>
#include <vector>

// The filter editor's rows without their widgets: which keys, operators and values each kind of row offers, and the
// editor's predicate taken apart into rows and put together again. The editor holds one compound: all of the rows
// (AND), any of them (OR) or none of them (NOT of OR); every row compares ignoring case and diacritics ([cd]). A row
// may itself be such a compound, with rows of its own (to any depth the format admits).
class PredicateEditorRows {
public:
    enum class RowKind : uint8_t { FileName, CameraAndFolder, Date, Rating, MediaType, DataSource, State };
    enum class Match : uint8_t { All, Any, None };
    struct Rows;

    struct RowTemplate {
        RowKind kind;
        std::vector<PredicateKey> keys;
        std::vector<PredicateOperator> operators;   // in menu order
        std::vector<int> constants;   // the values offered; empty for text and date rows
    };
    struct Row {
        PredicateKey key = PredicateKey::SpName;
        PredicateOperator op = PredicateOperator::Contains;
        PredicateValue value = PredicateValue::ofText(QString());
        // A compound row holds its match and rows here (one group, never empty) in place of a comparison.
        std::vector<Rows> group;
        [[nodiscard]] bool isCompound() const { return !group.empty(); }
        bool operator==(const Row& other) const;
    };
    struct Rows {
        Match match = Match::All;
        std::vector<Row> rows;
        bool operator==(const Rows&) const = default;
    };

    // The kinds of rows in the editor's order; the rating row only while the rating test is part of the editor.
    [[nodiscard]] static std::vector<RowTemplate> templates(bool areFiltersCombined);
    [[nodiscard]] static const RowTemplate* templateFor(PredicateKey key, bool areFiltersCombined);

    // The rows of an editor predicate; none when it holds anything the rows cannot show (a nested compound, a key,
    // operator or value no row offers).
    [[nodiscard]] static std::optional<Rows> rowsOf(const Predicate& editor, bool areFiltersCombined);
    [[nodiscard]] static Predicate predicateOf(const Rows& rows);
    // The first row of a template: its first key and operator, an empty text, the first constant, or the date.
    [[nodiscard]] static Row newRow(const RowTemplate& rowTemplate, platform::Date today);
    // A compound row: all of one such first row.
    [[nodiscard]] static Row newCompoundRow(const RowTemplate& rowTemplate, platform::Date today);
    // The group a path of row indexes leads to (empty: the editor's own), and the row at a path; none when the path
    // leads nowhere (or, for a group, ends at a comparison row).
    [[nodiscard]] static Rows* groupAt(Rows& rows, const std::vector<size_t>& path);
    [[nodiscard]] static Row* rowAt(Rows& rows, const std::vector<size_t>& path);
    // The row at the path goes; a compound row left without rows goes with its last one. The editor's own group
    // keeps its last row (false: nothing removed).
    static bool removeRow(Rows& rows, const std::vector<size_t>& path);
    // A row whose key or operator changed keeps its value when the new row takes a value of that kind; else it
    // gets the new row's first value.
    [[nodiscard]] static Row changedRow(const Row& previous, PredicateKey key, PredicateOperator op,
                                        bool areFiltersCombined, platform::Date today);
};
