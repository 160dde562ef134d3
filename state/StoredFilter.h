#pragma once

#include <QtCore/QVariant>

#include <optional>

// A filter predicate read from a saved state, taken apart into what the filter editor can build and nothing else:
// a compound {"compound": "AND" | "OR" | "NOT", "subpredicates": [...]} whose subpredicates are compounds or
// comparisons "KEY OP VALUE" of a media property the filters test (spName, spSingleRealFolder.sfFolder,
// pivMakeModel, filter_pivMakeModel, filter_pivMakeModelLens, filter_dateTimeModified, filter_rating,
// filter_mediaType, filter_dataSource, filter_miscState_0 to _7), with a comparison operator (==, !=, <, <=,
// >, >=, CONTAINS, BEGINSWITH, ENDSWITH, MATCHES, optionally "[cd]") and a number, a quoted text or a date
// (CAST(seconds, "NSDate")). The answer is rebuilt from the parts, so no text of the file reaches an evaluator
// unparsed. None for anything else.
class StoredFilter {
public:
    // Compounds nest a few levels in the editor; deeper is damage.
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxSubpredicates = 256;

    [[nodiscard]] static std::optional<QVariant> checked(const QVariant& stored);
    // One comparison in its rebuilt form; none when it is not one the filters make.
    [[nodiscard]] static std::optional<QString> checkedComparison(const QString& text);
};
