#pragma once

#include <QtCore/QString>

class MySinglePic;

// The filter predicate the shown source is built with: which items pass, and the text form it is remembered by
// (the filter editor's format). The filter controller implements it; tests pass small predicates.
class SourceFilter {
public:
    virtual ~SourceFilter() = default;
    [[nodiscard]] virtual bool evaluate(const MySinglePic& pic) const = 0;
    [[nodiscard]] virtual QString predicateFormat() const = 0;
};
