#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <mutex>
#include <optional>

namespace platform {
class UserDefaults;
}

// The text modifications that the folder name (tag 1) and the file name (tag 2) pass before they enter a new file
// name: an ordered list of rows, each of one kind ("CharCount", "UpToString", "ReplaceWith", "ChangeCase") with its
// settings, applied in order. Each tag's list is kept in the setting "modAtRenameSettings_<tag>_7": a keyed archive
// of a number (the key of a named template; -1 for none) or of a list of its own. Named templates are the setting
// "textModTemplates_7": a list of {"key": decimal text, "name", "rows"}. This is the model of the text modification
// popover's controller (MyTextModUIController).
//
// Row record: {"id": kind, "defaults": settings}. Settings: "isEnabled"; "type" (0 remove, other keep; for
// UpToString 0 keeps the occurrence with the far side), "direction" (0 from the start, 1 from the end), "value"
// (count, occurrence, search text or case), "value2" (search text or replacement), "value3" (occurrence of a
// replacement, 0 every one).
//
// Threads: the name builder applies the lists on the rename thread and on the main thread; the popover, the only
// writer of the templates, is closed while a run works. The template list has its own lock all the same.
class TextModifications {
public:
    static constexpr int kFolderTag = 1;
    static constexpr int kFileTag = 2;

    explicit TextModifications(platform::UserDefaults& defaults);

    // The row kinds with their default settings, in the add-row menu's order.
    [[nodiscard]] static QVariantList uiRows();
    // One row of each kind, each disabled: a list that changes nothing.
    [[nodiscard]] static QVariantList defaultSource();
    [[nodiscard]] static QString keyForTag(int tag);

    // The tag's list: the template its setting names, its own list, or the default list.
    [[nodiscard]] QVariantList settingsForTag(int tag) const;
    // The text after every row of the tag's list (read afresh each call); an empty text is returned unchanged.
    [[nodiscard]] QString modifiedStringFromString(const QString& text, int tag) const;
    // The text after one row.
    [[nodiscard]] static QString modifiedStringFromString(const QString& text, const QVariantMap& row);

    // UTF-16 index after n composed characters from the start, or before n from the end; none where the text is too
    // short (removing all characters, or more, gives the empty text; keeping as many, or more, keeps the text).
    [[nodiscard]] static std::optional<qsizetype> correctedIndexForStepsFromLeft(qint64 steps, const QString& text);
    [[nodiscard]] static std::optional<qsizetype> correctedIndexForStepsFromRight(qint64 steps, const QString& text);

    // --- Templates.
    // Loads "textModTemplates_7" and numbers the templates (updateTemplateIDIfNec).
    void loadTemplates();
    [[nodiscard]] QVariantList allSources() const;
    [[nodiscard]] int64_t templateID() const;
    // When numbers were freed by deletions, the templates are numbered 1, 2 ... again in the order of their keys
    // compared as text and stored; the tags' references follow their templates to the new numbers, and a reference
    // to a template that no longer exists becomes -1 (the default list).
    void updateTemplateIDIfNec();
    // Appends a template under the next number and stores the list; answers its key.
    QString addTemplate(const QString& name, const QVariantList& rows);
    // Removes the template with that key and stores the list.
    void removeTemplate(const QString& key);
    // Gives the template with that key a new name and rows; its key, which the tags refer to, stays. Stores the list.
    void replaceTemplate(const QString& key, const QString& name, const QVariantList& rows);
    // The stored name of the template with that key (empty when there is none).
    [[nodiscard]] QString templateName(const QString& key) const;

    // Stores a tag's setting: a template key (number) or a list of its own.
    void storeSettingsForTag(int tag, const QVariant& keyOrList);
    // Stores the list shown for a tag: when it equals some template's rows, that template is referred to and its key
    // answered; otherwise the list itself is stored. Posts "textModSettingsChanged" either way.
    std::optional<QString> saveSettings(const QVariantList& currentSource, int tag);

private:
    void storeTemplatesLocked();

    platform::UserDefaults& m_defaults;
    mutable std::mutex m_mutex;
    QVariantList m_allSources;
    int64_t m_templateID = 0;
};
