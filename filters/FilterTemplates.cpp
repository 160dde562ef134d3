#include "filters/FilterTemplates.h"

#include "filters/PredicateForms.h"
#include "platform/LocalizedStandardCompare.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <algorithm>

namespace {

std::optional<FilterTemplate> templateFromStored(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = stored.toMap();
    const QVariant key = map.value(QStringLiteral("key"));
    const QVariant name = map.value(QStringLiteral("name"));
    if (key.typeId() != QMetaType::QString || (name.isValid() && name.typeId() != QMetaType::QString)) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = key.toString().toLongLong(&ok);
    if (!ok || number <= 0 || QString::number(number) != key.toString()) {
        return std::nullopt;
    }
    std::optional<Predicate> predicate = Predicate::fromTree(map.value(QStringLiteral("predicate")));
    if (!predicate) {
        return std::nullopt;
    }
    return FilterTemplate{key.toString(), name.toString(), PredicateForms::editorValue(*predicate)};
}

}   // namespace

bool FilterTemplates::load(const QVariant& stored) {
    m_templates.clear();
    m_templateID = 0;
    // Templates are few; a list longer than this is not one the editor made.
    constexpr qsizetype kMaxTemplates = 10000;
    if (stored.typeId() == QMetaType::QVariantList && stored.toList().size() <= kMaxTemplates) {
        for (const QVariant& entry : stored.toList()) {
            if (std::optional<FilterTemplate> t = templateFromStored(entry); t && !find(t->key)) {
                m_templates.push_back(std::move(*t));
            }
        }
    }
    for (const FilterTemplate& t : m_templates) {
        m_templateID = std::max<int64_t>(m_templateID, t.key.toLongLong());
    }
    if (m_templateID == static_cast<int64_t>(m_templates.size())) {
        return false;
    }
    std::stable_sort(m_templates.begin(), m_templates.end(),
                     [](const FilterTemplate& a, const FilterTemplate& b) { return a.key < b.key; });
    for (size_t i = 0; i < m_templates.size(); ++i) {
        m_templates[i].key = QString::number(i + 1);
    }
    m_templateID = static_cast<int64_t>(m_templates.size());
    return true;
}

QVariant FilterTemplates::stored() const {
    QVariantList list;
    for (const FilterTemplate& t : m_templates) {
        list.append(
            QVariantMap{{QStringLiteral("key"), t.key},
                        {QStringLiteral("name"), t.name},
                        {QStringLiteral("predicate"),
                         t.predicate.isCompound() ? t.predicate.toTree() : Predicate::andOf({t.predicate}).toTree()}});
    }
    return list;
}

const FilterTemplate* FilterTemplates::find(const QString& key) const {
    const auto it =
        std::find_if(m_templates.begin(), m_templates.end(), [&key](const FilterTemplate& t) { return t.key == key; });
    return it == m_templates.end() ? nullptr : &*it;
}

const FilterTemplate* FilterTemplates::matching(const Predicate& predicate) const {
    const QString format = predicate.format();
    const auto it = std::find_if(m_templates.begin(), m_templates.end(),
                                 [&format](const FilterTemplate& t) { return t.predicate.format() == format; });
    return it == m_templates.end() ? nullptr : &*it;
}

void FilterTemplates::sortByName() {
    std::stable_sort(m_templates.begin(), m_templates.end(),
                     [](const FilterTemplate& a, const FilterTemplate& b) { return a.name < b.name; });
}

QString FilterTemplates::addNew(const QString& name, const Predicate& predicate) {
    ++m_templateID;
    const QString key = QString::number(m_templateID);
    m_templates.push_back({key, name, predicate});
    sortByName();
    return key;
}

void FilterTemplates::replace(const QString& key, const QString& name, const Predicate& predicate) {
    remove(key);
    m_templates.push_back({key, name, predicate});
    m_templateID = std::max<int64_t>(m_templateID, key.toLongLong());
    sortByName();
}

std::optional<QString> FilterTemplates::remove(const QString& key) {
    const auto it =
        std::find_if(m_templates.begin(), m_templates.end(), [&key](const FilterTemplate& t) { return t.key == key; });
    if (it == m_templates.end()) {
        return std::nullopt;
    }
    QString name = it->name;
    m_templates.erase(it);
    return name;
}

std::vector<FilterTemplates::Listed> FilterTemplates::listed(bool areFiltersCombined, const QString& unnamed) const {
    std::vector<const FilterTemplate*> byKey;
    for (const FilterTemplate& t : m_templates) {
        byKey.push_back(&t);
    }
    std::stable_sort(byKey.begin(), byKey.end(),
                     [](const FilterTemplate* a, const FilterTemplate* b) { return a->key < b->key; });
    std::vector<Listed> result;
    for (const FilterTemplate* t : byKey) {
        if (!areFiltersCombined && PredicateForms::doesIncludeRating(t->predicate)) {
            continue;   // the editor has no rating row then
        }
        const QString base = t->name.isEmpty() ? unnamed : t->name;
        const auto taken = [&result](const QString& name) {
            return std::any_of(result.begin(), result.end(), [&name](const Listed& l) { return l.name == name; });
        };
        QString name = base;
        for (int n = 2; taken(name); ++n) {
            name = QStringLiteral("%1 (%2)").arg(base).arg(n);
        }
        result.push_back({name, t->key});
    }
    std::stable_sort(result.begin(), result.end(), [](const Listed& a, const Listed& b) {
        return platform::localizedStandardCompare(a.name, b.name) < 0;
    });
    return result;
}

std::optional<QString> FilterTemplates::stepped(const std::vector<Listed>& listed, const QString& current,
                                                bool forward) {
    if (listed.empty()) {
        return std::nullopt;
    }
    const auto it =
        std::find_if(listed.begin(), listed.end(), [&current](const Listed& l) { return l.key == current; });
    if (it == listed.end()) {
        return forward ? listed.front().key : listed.back().key;
    }
    const auto index = static_cast<size_t>(it - listed.begin());
    if (forward) {
        return listed[(index + 1) % listed.size()].key;
    }
    return listed[(index + listed.size() - 1) % listed.size()].key;
}
