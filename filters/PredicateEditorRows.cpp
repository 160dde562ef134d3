#include "filters/PredicateEditorRows.h"

#include <algorithm>

namespace {

using Op = PredicateOperator;
using K = PredicateKey;

bool contains(const auto& list, const auto& value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}   // namespace

std::vector<PredicateEditorRows::RowTemplate> PredicateEditorRows::templates(bool areFiltersCombined) {
    const std::vector<Op> text = {Op::Contains, Op::BeginsWith, Op::EndsWith};
    const std::vector<Op> equality = {Op::Equal, Op::NotEqual};
    std::vector<RowTemplate> rows = {
        {RowKind::FileName, {K::SpName}, text, {}},
        {RowKind::CameraAndFolder, {K::FolderName, K::PivMakeModel, K::FilterPivMakeModelLens}, text, {}},
        {RowKind::Date,
         {K::FilterDateTimeModified},
         {Op::Less, Op::Greater, Op::Equal, Op::NotEqual, Op::Matches, Op::LessOrEqual, Op::GreaterOrEqual},
         {}},
    };
    if (areFiltersCombined) {
        rows.push_back(
            {RowKind::Rating, {K::FilterRating}, {Op::Equal, Op::NotEqual, Op::Less, Op::Greater}, {1, 0, -1}});
    }
    rows.push_back({RowKind::MediaType, {K::FilterMediaType}, equality, {0, 1, 2, 3}});
    rows.push_back({RowKind::DataSource, {K::FilterDataSource}, equality, {0, 1, 8, 2, 3, 4, 5, 7, 6}});
    rows.push_back({RowKind::State, {K::FilterMiscState}, equality, {0, 1, 2, 3, 7, 4, 5, 6}});
    return rows;
}

const PredicateEditorRows::RowTemplate* PredicateEditorRows::templateFor(PredicateKey key, bool areFiltersCombined) {
    static const std::vector<RowTemplate> kCombined = templates(true);
    static const std::vector<RowTemplate> kSeparate = templates(false);
    const std::vector<RowTemplate>& all = areFiltersCombined ? kCombined : kSeparate;
    const auto it = std::find_if(all.begin(), all.end(), [key](const RowTemplate& t) { return contains(t.keys, key); });
    return it == all.end() ? nullptr : &*it;
}

bool PredicateEditorRows::Row::operator==(const Row& other) const = default;

std::optional<PredicateEditorRows::Rows> PredicateEditorRows::rowsOf(const Predicate& editor, bool areFiltersCombined) {
    Rows result;
    const Predicate* list = &editor;
    if (editor.type() == Predicate::Type::Not) {
        result.match = Match::None;
        if (editor.subpredicates().size() != 1) {
            return std::nullopt;
        }
        list = &editor.subpredicates().front();
        if (list->type() != Predicate::Type::Or && list->type() != Predicate::Type::Comparison) {
            return std::nullopt;
        }
    } else if (editor.type() == Predicate::Type::Or) {
        result.match = Match::Any;
    } else if (editor.type() != Predicate::Type::And) {
        return std::nullopt;
    }
    std::vector<const Predicate*> comparisons;
    if (list->type() == Predicate::Type::Comparison) {
        comparisons.push_back(list);
    } else {
        for (const Predicate& sub : list->subpredicates()) {
            comparisons.push_back(&sub);
        }
    }
    for (const Predicate* c : comparisons) {
        if (c->isCompound()) {
            std::optional<Rows> group = rowsOf(*c, areFiltersCombined);
            if (!group) {
                return std::nullopt;
            }
            Row row;
            row.group.push_back(std::move(*group));
            result.rows.push_back(std::move(row));
            continue;
        }
        if (c->type() != Predicate::Type::Comparison) {
            return std::nullopt;
        }
        const RowTemplate* t = templateFor(c->key(), areFiltersCombined);
        if (!t || !contains(t->operators, c->op())) {
            return std::nullopt;
        }
        const PredicateValue& v = c->value();
        const bool fits = t->kind == RowKind::Date ? v.kind == PredicateValue::Kind::Date
                          : t->constants.empty()   ? v.kind == PredicateValue::Kind::Text
                                                   : v.kind == PredicateValue::Kind::Number &&
                                                       contains(t->constants, static_cast<int>(v.number)) &&
                                                       static_cast<double>(static_cast<int>(v.number)) == v.number;
        if (!fits) {
            return std::nullopt;
        }
        result.rows.push_back({c->key(), c->op(), v, {}});
    }
    if (result.rows.empty()) {
        return std::nullopt;
    }
    return result;
}

Predicate PredicateEditorRows::predicateOf(const Rows& rows) {
    std::vector<Predicate> comparisons;
    for (const Row& row : rows.rows) {
        comparisons.push_back(row.isCompound() ? predicateOf(row.group.front())
                                               : Predicate::comparison(row.key, row.op, row.value, true, true));
    }
    switch (rows.match) {
    case Match::All:
        return Predicate::andOf(std::move(comparisons));
    case Match::Any:
        return Predicate::compound(Predicate::Type::Or, std::move(comparisons));
    case Match::None:
        return Predicate::compound(Predicate::Type::Not,
                                   {Predicate::compound(Predicate::Type::Or, std::move(comparisons))});
    }
    return Predicate::andOf(std::move(comparisons));
}

PredicateEditorRows::Row PredicateEditorRows::newRow(const RowTemplate& t, platform::Date today) {
    Row row{t.keys.front(), t.operators.front(), PredicateValue::ofText(QString()), {}};
    if (t.kind == RowKind::Date) {
        row.value = PredicateValue::ofDate(today);
    } else if (!t.constants.empty()) {
        row.value = PredicateValue::ofNumber(t.constants.front());
    }
    return row;
}

PredicateEditorRows::Row PredicateEditorRows::newCompoundRow(const RowTemplate& t, platform::Date today) {
    Row row;
    row.group.push_back({Match::All, {newRow(t, today)}});
    return row;
}

PredicateEditorRows::Rows* PredicateEditorRows::groupAt(Rows& rows, const std::vector<size_t>& path) {
    Rows* group = &rows;
    for (size_t index : path) {
        if (index >= group->rows.size() || !group->rows[index].isCompound()) {
            return nullptr;
        }
        group = &group->rows[index].group.front();
    }
    return group;
}

PredicateEditorRows::Row* PredicateEditorRows::rowAt(Rows& rows, const std::vector<size_t>& path) {
    if (path.empty()) {
        return nullptr;
    }
    Rows* group = groupAt(rows, {path.begin(), path.end() - 1});
    return group && path.back() < group->rows.size() ? &group->rows[path.back()] : nullptr;
}

bool PredicateEditorRows::removeRow(Rows& rows, const std::vector<size_t>& path) {
    std::vector<size_t> at = path;
    while (!at.empty()) {
        Rows* group = groupAt(rows, {at.begin(), at.end() - 1});
        if (!group || at.back() >= group->rows.size()) {
            return false;
        }
        if (group->rows.size() > 1) {
            group->rows.erase(group->rows.begin() + static_cast<std::ptrdiff_t>(at.back()));
            return true;
        }
        at.pop_back();   // the group's last row: the compound row that holds it goes instead
    }
    return false;
}

PredicateEditorRows::Row PredicateEditorRows::changedRow(const Row& previous, PredicateKey key, PredicateOperator op,
                                                         bool areFiltersCombined, platform::Date today) {
    const RowTemplate* t = templateFor(key, areFiltersCombined);
    if (!t) {
        return previous;
    }
    Row row = newRow(*t, today);
    row.key = key;
    row.op = contains(t->operators, op) ? op : t->operators.front();
    const RowTemplate* before = templateFor(previous.key, areFiltersCombined);
    if (before == t || (before && before->kind != RowKind::Date && t->kind != RowKind::Date &&
                        before->constants.empty() && t->constants.empty())) {
        row.value = previous.value;   // the typed text (or chosen value) stays
    }
    return row;
}
