#pragma once

#include <QtCore/QVariant>

#include <optional>

// A filter predicate read from a saved state, taken apart into what the filter editor can build and nothing else:
// a compound {"compound": "AND" | "OR" | "NOT", "subpredicates": [...]} whose subpredicates are compounds or
// comparisons "KEY OP VALUE" as the filters' predicate reader takes them (filters/Predicate.h: the keys of its
// list only, the editor's state row "filter_miscState" included, operators and values of the key's kind). The
// answer is printed again from what was read, so no text of the file reaches an evaluator unparsed. None for
// anything else.
class StoredFilter {
public:
    // Compounds nest a few levels in the editor; deeper is damage.
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxSubpredicates = 256;

    [[nodiscard]] static std::optional<QVariant> checked(const QVariant& stored);
    // One comparison in its rebuilt form; none when it is not one the filters make.
    [[nodiscard]] static std::optional<QString> checkedComparison(const QString& text);
};
