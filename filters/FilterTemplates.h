#pragma once

#include "filters/Predicate.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>
#include <vector>

// A named, saved predicate of the filter editor. Its key is a decimal integer ("1", "2" ...), also the tag of its
// menu entries; the name may be empty; the predicate is in the editor's form.
struct FilterTemplate {
    QString key;
    QString name;
    Predicate predicate;
};

// The filter templates as the user default "filterTemplates" keeps them: a list of {"key", "name", "predicate"}
// with the predicate in its stored form. Reading is strict: an entry whose key is no positive number, whose name is
// no text or whose predicate does not parse is left out; a value that is no list gives no templates.
class FilterTemplates {
public:
    // The templates listed in the pop-up and the menus: the name shown and the key.
    struct Listed {
        QString name;
        QString key;
        bool operator==(const Listed&) const = default;
    };

    // Reads the stored value and numbers it as at start-up: the highest key becomes templateID(); when that is not
    // the number of templates, the templates are sorted by key as text and given the keys "1" to "n". Returns YES
    // when the templates changed and should be stored again.
    bool load(const QVariant& stored);
    [[nodiscard]] QVariant stored() const;

    [[nodiscard]] const std::vector<FilterTemplate>& all() const { return m_templates; }
    [[nodiscard]] int64_t templateID() const { return m_templateID; }
    [[nodiscard]] const FilterTemplate* find(const QString& key) const;
    [[nodiscard]] const FilterTemplate* find(int64_t tag) const { return find(QString::number(tag)); }
    // The first template whose predicate prints as the given one.
    [[nodiscard]] const FilterTemplate* matching(const Predicate& predicate) const;

    // A new template under the next key; the templates stay sorted by name. Returns its key.
    QString addNew(const QString& name, const Predicate& predicate);
    // The template of the key replaced by one with this name and predicate (added when there was none).
    void replace(const QString& key, const QString& name, const Predicate& predicate);
    // Removes the template of the key; its name, none when there was none.
    std::optional<QString> remove(const QString& key);

    // The listed templates: sorted by key as text, without those testing the rating while the rating filter is
    // separate, empty names shown as `unnamed`, a repeated name followed by " (2)", " (3)" ..., in the file
    // browser's order of the names.
    [[nodiscard]] std::vector<Listed> listed(bool areFiltersCombined, const QString& unnamed) const;

    // The key after (or before) the current one among the listed keys, wrapping around; with no current key the
    // first (or the last). None without listed keys.
    [[nodiscard]] static std::optional<QString> stepped(const std::vector<Listed>& listed, const QString& current,
                                                        bool forward);

private:
    void sortByName();

    std::vector<FilterTemplate> m_templates;
    int64_t m_templateID = 0;
};
