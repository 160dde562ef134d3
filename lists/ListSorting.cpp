#include "lists/ListSorting.h"

#include "lists/ListRowRecord.h"

#include "media/item/MySinglePic.h"

#include "platform/LocalizedStandardCompare.h"

#include <QtCore/QHash>

#include <unordered_map>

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
    return f == Field::Name || f == Field::Folder || f == Field::Model || f == Field::Make ||
           f == Field::LensModel || f == Field::LensMake || f == Field::MediaTypeString;
}

// A row's value of a field: a number, or a text; `present` false for a missing one.
struct SortValue {
    bool present = false;
    double number = 0.0;
    const QString* text = nullptr;
};

SortValue listSortNumber(const std::optional<double>& v) { return v ? SortValue{true, *v, nullptr} : SortValue{}; }

SortValue listSortDate(const platform::OptionalDate& d) {
    return d ? SortValue{true, d->secondsSince1970(), nullptr} : SortValue{};
}

SortValue listSortText(const std::optional<QString>& t) { return t ? SortValue{true, 0.0, &*t} : SortValue{}; }

SortValue valueOf(const ListRowRecord& r, Field f) {
    switch (f) {
    case Field::Idx: return {true, static_cast<double>(r.idx), nullptr};
    case Field::Alert: return {true, static_cast<double>(r.alert), nullptr};
    case Field::Dot: return {true, static_cast<double>(r.dot), nullptr};
    case Field::Thumb: return {true, r.pic ? static_cast<double>(r.pic->thumbOrientationType()) : 0.0, nullptr};
    case Field::Name: return {true, 0.0, &r.name};
    case Field::Folder: return listSortText(r.folder);
    case Field::Rating: return r.rating ? SortValue{true, static_cast<double>(*r.rating), nullptr} : SortValue{};
    case Field::OldSort: return listSortDate(r.old_sort);
    case Field::NewSort: return listSortDate(r.new_sort);
    case Field::DataSourceSort: return r.dataSource ? SortValue{true, 0.0, &r.dataSourceSort} : SortValue{};
    case Field::Location: return r.location ? SortValue{true, 1.0, nullptr} : SortValue{};
    case Field::Model: return listSortText(r.model);
    case Field::Make: return listSortText(r.make);
    case Field::LensModel: return listSortText(r.lensModel);
    case Field::LensMake: return listSortText(r.lensMake);
    case Field::FNumber: return listSortNumber(r.fNumber);
    case Field::Iso: return listSortNumber(r.iso);
    case Field::FocalLength: return listSortNumber(r.focalLength);
    case Field::ExposureBias: return listSortNumber(r.exposureBias);
    case Field::DigiZoom: return listSortNumber(r.digiZoom);
    case Field::ExposureTime: return listSortNumber(r.exposureTime);
    case Field::FileSize:
        return r.fileSize ? SortValue{true, static_cast<double>(*r.fileSize), nullptr} : SortValue{};
    case Field::MediaSize: return listSortNumber(r.mediaSize);
    case Field::Duration: return listSortNumber(r.duration);
    case Field::MediaType:
        return r.mediaType ? SortValue{true, static_cast<double>(*r.mediaType), nullptr} : SortValue{};
    case Field::MediaTypeString: return listSortText(r.mediaTypeString);
    }
    return {};
}

// A row with the sort key of the chain's one localized text field, computed once per distinct text.
struct SortEntry {
    ListRowRecord* row;
    const std::string* key;
};

} // namespace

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
    case Field::Duration: return {{*field, false, true}, {*field, a}, idxUp};
    case Field::OldSort:
    case Field::NewSort:
    case Field::Name:
    case Field::FileSize: return {{*field, a}, {Field::Idx, a}};
    default: return {{*field, a}, idxUp};
    }
}

void sortRows(std::vector<ListRowRecord*>& rows, const std::vector<Step>& steps) {
    // The localized key of each distinct text, made once: camera and lens names repeat over many rows.
    const auto textStep = std::find_if(steps.cbegin(), steps.cend(),
                                       [](const Step& s) { return isLocalizedText(s.field) && !s.presence; });
    struct TextHash {
        size_t operator()(const QString& t) const { return qHash(t); }
    };
    std::unordered_map<QString, std::string, TextHash> keys;   // nodes stay put: the entries point at them
    std::vector<SortEntry> entries;
    entries.reserve(rows.size());
    for (ListRowRecord* row : rows) {
        const std::string* key = nullptr;
        if (textStep != steps.cend()) {
            const SortValue v = valueOf(*row, textStep->field);
            if (v.present) {
                auto found = keys.find(*v.text);
                if (found == keys.end()) {
                    found = keys.emplace(*v.text, platform::localizedStandardSortKey(*v.text)).first;
                }
                key = &found->second;
            }
        }
        entries.push_back({row, key});
    }
    const auto compare = [&steps](const SortEntry& x, const SortEntry& y) {
        for (const Step& s : steps) {
            const SortValue a = valueOf(*x.row, s.field);
            const SortValue b = valueOf(*y.row, s.field);
            int c = 0;
            if (s.presence || a.present != b.present) {
                c = static_cast<int>(a.present) - static_cast<int>(b.present);
            } else if (!a.present) {
                c = 0;
            } else if (isLocalizedText(s.field)) {
                c = x.key && y.key ? x.key->compare(*y.key) : 0;
            } else if (a.text) {
                c = a.text->compare(*b.text);
            } else {
                c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
            }
            if (c != 0) {
                return s.ascending ? c < 0 : c > 0;
            }
        }
        return false;
    };
    std::stable_sort(entries.begin(), entries.end(), compare);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = entries[i].row;
    }
}

bool needsSpecialOrder(const std::optional<ListSortDescriptor>& first) {
    if (!first) {
        return false;
    }
    return first->key != QLatin1String("idx") || !first->ascending;
}

} // namespace list_sorting
