#include "lists/ListSorting.h"

#include "lists/ListRowRecord.h"

#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"

#include "platform/LocalizedStandardCompare.h"

#include <QtCore/QHash>

#include <algorithm>
#include <string>

namespace list_sorting {

namespace {

struct KeyField {
    const char* key;
    Field field;
};
// clang-format off
constexpr KeyField kListSortKeyFields[] = {
    {"idx", Field::Idx}, {"thumb", Field::Thumb}, {"name", Field::Name}, {"folder", Field::Folder},
    {"rating", Field::Rating}, {"old", Field::OldSort}, {"new", Field::NewSort},
    {"dataSourceSort", Field::DataSourceSort}, {"location", Field::Location}, {"model", Field::Model},
    {"make", Field::Make}, {"lensModel", Field::LensModel}, {"lensMake", Field::LensMake},
    {"fNumber", Field::FNumber}, {"iso", Field::Iso}, {"focalLength", Field::FocalLength},
    {"exposureBias", Field::ExposureBias}, {"digiZoom", Field::DigiZoom}, {"exposureTime", Field::ExposureTime},
    {"fileSize", Field::FileSize}, {"mediaSize", Field::MediaSize}, {"duration", Field::Duration},
    {"mediaType", Field::MediaType},
};
// clang-format on

std::optional<Field> fieldForKey(const QString& key) {
    for (const KeyField& kf : kListSortKeyFields) {
        if (key == QLatin1String(kf.key)) {
            return kf.field;
        }
    }
    return std::nullopt;
}

bool isLocalizedText(Field f) {
    return f == Field::Name || f == Field::Folder || f == Field::Model || f == Field::Make || f == Field::LensModel ||
           f == Field::LensMake || f == Field::MediaTypeString;
}

// A row's value of a field: a number, or a text; `present` false for a missing one.
struct SortValue {
    bool present = false;
    double number = 0.0;
    const QString* text = nullptr;
};

SortValue listSortNumber(const ListNumber& v) { return v ? SortValue{true, *v, nullptr} : SortValue{}; }

SortValue listSortDate(const platform::OptionalDate& d) {
    return d ? SortValue{true, d->secondsSince1970(), nullptr} : SortValue{};
}

SortValue listSortText(const ListText& t) { return t ? SortValue{true, 0.0, t.address()} : SortValue{}; }

SortValue valueOf(const ListRowRecord& r, Field f) {
    switch (f) {
    case Field::Idx:
        return {true, static_cast<double>(r.idx), nullptr};
    case Field::Alert:
        return {true, static_cast<double>(r.alert), nullptr};
    case Field::Dot:
        return {true, static_cast<double>(r.dot), nullptr};
    case Field::Thumb:
        return {true, r.pic ? static_cast<double>(mediaItem::changeStates(*r.pic).thumbOrientationType()) : 0.0,
                nullptr};
    case Field::Name:
        return {true, 0.0, &r.name};
    case Field::Folder:
        return listSortText(r.folder);
    case Field::Rating:
        return r.rating ? SortValue{true, static_cast<double>(*r.rating), nullptr} : SortValue{};
    case Field::OldSort:
        return listSortDate(r.old_sort);
    case Field::NewSort:
        return listSortDate(r.new_sort);
    case Field::DataSourceSort:
        return r.dataSource && r.dataSourceSort ? listSortText(r.dataSourceSort) : SortValue{};
    case Field::Location:
        return r.location ? SortValue{true, 1.0, nullptr} : SortValue{};
    case Field::Model:
        return listSortText(r.model);
    case Field::Make:
        return listSortText(r.make);
    case Field::LensModel:
        return listSortText(r.lensModel);
    case Field::LensMake:
        return listSortText(r.lensMake);
    case Field::FNumber:
        return listSortNumber(r.fNumber);
    case Field::Iso:
        return listSortNumber(r.iso);
    case Field::FocalLength:
        return listSortNumber(r.focalLength);
    case Field::ExposureBias:
        return listSortNumber(r.exposureBias);
    case Field::DigiZoom:
        return listSortNumber(r.digiZoom);
    case Field::ExposureTime:
        return listSortNumber(r.exposureTime);
    case Field::FileSize:
        return r.fileSize ? SortValue{true, static_cast<double>(*r.fileSize), nullptr} : SortValue{};
    case Field::MediaSize:
        return listSortNumber(r.mediaSize);
    case Field::Duration:
        return listSortNumber(r.duration);
    case Field::MediaType:
        return r.mediaType ? SortValue{true, static_cast<double>(*r.mediaType), nullptr} : SortValue{};
    case Field::MediaTypeString:
        return listSortText(r.mediaTypeString);
    }
    return {};
}

bool isTextField(Field f) { return isLocalizedText(f) || f == Field::DataSourceSort; }

// The rank of every row's text among the distinct texts of the rows (equal texts share one), in the file browser's
// order for names and camera texts, else by the characters; -1 for a row without a text. Camera and lens names
// repeat over many rows: each distinct text is keyed once.
std::vector<double> textRanks(const std::vector<ListRowRecord*>& rows, Field field) {
    QHash<QString, int> distinct;
    std::vector<const QString*> texts;
    std::vector<int> textOfRow(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const SortValue v = valueOf(*rows[i], field);
        if (!v.present) {
            continue;
        }
        auto found = distinct.constFind(*v.text);
        if (found == distinct.constEnd()) {
            found = distinct.insert(*v.text, static_cast<int>(texts.size()));
            texts.push_back(v.text);
        }
        textOfRow[i] = *found;
    }
    std::vector<std::string> keys;
    if (isLocalizedText(field)) {
        keys.reserve(texts.size());
        for (const QString* text : texts) {
            keys.push_back(platform::localizedStandardSortKey(*text));
        }
    }
    const auto compareTexts = [&](int a, int b) {
        return isLocalizedText(field) ? keys[size_t(a)].compare(keys[size_t(b)])
                                      : texts[size_t(a)]->compare(*texts[size_t(b)]);
    };
    std::vector<int> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return compareTexts(a, b) < 0; });
    std::vector<double> rankOfText(texts.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compareTexts(order[i - 1], order[i]) != 0) {
            ++rank;
        }
        rankOfText[size_t(order[i])] = rank;
    }
    std::vector<double> ranks(rows.size(), -1.0);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (textOfRow[i] >= 0) {
            ranks[i] = rankOfText[size_t(textOfRow[i])];
        }
    }
    return ranks;
}

}   // namespace

std::vector<Step> effectiveSteps(const std::optional<ListSortDescriptor>& first) {
    if (!first) {
        return {{Field::Idx, true}};
    }
    const QString& k = first->key;
    const bool a = first->ascending;
    const Step idxUp{Field::Idx, true};
    if (k == QLatin1String("idx")) {
        return {{Field::Idx, a}};
    }
    if (k == QLatin1String("state")) {
        return {{Field::Alert, a}, {Field::Dot, a}, idxUp};
    }
    if (k == QLatin1String("mediaType")) {
        return {{Field::MediaType, false}, {Field::MediaTypeString, a}, idxUp};
    }
    const std::optional<Field> field = fieldForKey(k);
    if (!field) {
        return {idxUp};
    }
    switch (*field) {
    case Field::Model:
    case Field::Make:
    case Field::LensModel:
    case Field::LensMake:
    case Field::FNumber:
    case Field::Iso:
    case Field::FocalLength:
    case Field::ExposureBias:
    case Field::DigiZoom:
    case Field::ExposureTime:
    case Field::MediaSize:
    case Field::Duration:
        return {{*field, false, true}, {*field, a}, idxUp};
    case Field::OldSort:
    case Field::NewSort:
    case Field::Name:
    case Field::FileSize:
        return {{*field, a}, {Field::Idx, a}};
    default:
        return {{*field, a}, idxUp};
    }
}

void sortRows(std::vector<ListRowRecord*>& rows, const std::vector<Step>& steps) {
    // Every step's value of every row is taken once into one flat table (texts as their ranks), so that the
    // comparisons read numbers side by side instead of the rows themselves.
    const size_t n = rows.size();
    const size_t k = steps.size();
    std::vector<double> values(n * k, 0.0);
    std::vector<uint8_t> present(n * k, 0);
    for (size_t s = 0; s < k; ++s) {
        const Step& step = steps[s];
        std::vector<double> ranks;
        if (isTextField(step.field) && !step.presence) {
            ranks = textRanks(rows, step.field);
        }
        for (size_t i = 0; i < n; ++i) {
            const SortValue v = valueOf(*rows[i], step.field);
            present[i * k + s] = v.present ? 1 : 0;
            values[i * k + s] = ranks.empty() ? v.number : ranks[i];
        }
    }
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        order[i] = static_cast<uint32_t>(i);
    }
    const auto compare = [&](uint32_t x, uint32_t y) {
        const size_t ox = size_t(x) * k;
        const size_t oy = size_t(y) * k;
        for (size_t s = 0; s < k; ++s) {
            const Step& step = steps[s];
            const bool pa = present[ox + s] != 0;
            const bool pb = present[oy + s] != 0;
            int c = 0;
            if (step.presence || pa != pb) {
                c = static_cast<int>(pa) - static_cast<int>(pb);
            } else if (pa) {
                const double a = values[ox + s];
                const double b = values[oy + s];
                c = a < b ? -1 : a > b ? 1 : 0;
            }
            if (c != 0) {
                return step.ascending ? c < 0 : c > 0;
            }
        }
        return false;
    };
    std::stable_sort(order.begin(), order.end(), compare);
    std::vector<ListRowRecord*> sorted(n);
    for (size_t i = 0; i < n; ++i) {
        sorted[i] = rows[order[i]];
    }
    rows = std::move(sorted);
}

bool needsSpecialOrder(const std::optional<ListSortDescriptor>& first) {
    if (!first) {
        return false;
    }
    return first->key != QLatin1String("idx") || !first->ascending;
}

}   // namespace list_sorting
