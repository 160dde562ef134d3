#pragma once

#include <QtCore/QAbstractTableModel>
#include <QtCore/QVariantList>

#include <optional>
#include <vector>

class TextModifications;

// The rows of the text modification popover for one tag (1 folder name, 2 file name): one row per modification of
// the tag's list, added from the four kinds, removed, edited setting by setting and reordered by dragging (a drop
// between rows moves the first dragged row there; a drop on a row is refused). Every change stores the list through
// TextModifications::saveSettings, which refers to a named template when the rows equal one. The template pop-up's
// entries and the popover's height rule live here too. Main thread.
class TextModRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kNoTemplate = -1;
    static constexpr int kChangedSettings = -3;
    static constexpr int kRowHeight = 27;
    // The record of a row: {"id": kind, "defaults": settings}.
    static constexpr int RowRole = Qt::UserRole + 1;
    inline static const QString kMimeType = QStringLiteral("application/x-horavane-textmod-rows");

    TextModRowsModel(TextModifications& modifications, QObject* parent = nullptr);

    // Loads the tag's list and answers the template pop-up's tag for it (a template's number, the changed-settings
    // tag for a list of its own, the no-template tag when nothing is stored).
    int load(int tag);
    [[nodiscard]] int tag() const { return m_tag; }
    [[nodiscard]] const QVariantList& rows() const { return m_rows; }
    [[nodiscard]] int selectedTemplateTag() const { return m_templateTag; }

    void addRow(int kind);   // the kind's place in TextModifications::uiRows(); the new row is enabled
    void removeRow(int row);
    void setSetting(int row, const QString& key, const QVariant& value);
    // Moves row `from` to the drop row `to` (0...rows): inserted at `to`, then removed from its old place.
    bool moveRowTo(int from, int to);
    // Replaces the rows by the default list (the no-template choice) or by a template's rows.
    void chooseTemplate(int templateTag);

    // The template pop-up: {name, tag} of every named template, names made unique with " (2)" ..., sorted by name.
    struct TemplateEntry {
        QString name;
        int tag = 0;
        bool operator==(const TemplateEntry&) const = default;
    };
    [[nodiscard]] std::vector<TemplateEntry> templateEntries() const;
    // Saves the rows as a new template with the name (or renames the chosen one, taking the rows shown; it keeps its
    // number, so every name part that uses it keeps it).
    void saveAsTemplate(const QString& name);
    // The name offered when saving: the chosen template's, else that of the template deleted last, else empty.
    [[nodiscard]] QString proposedTemplateName() const;
    // Deletes the chosen template; its rows stay as settings of their own.
    void deleteChosenTemplate();
    // Deletes the chosen template and goes back to the default list.
    void deleteChosenTemplateAndClear();

    // The popover's height: everything but the table, 27 points for each row (at least one) and 20; cut to the main
    // window's height, when the table needs a scroller.
    struct Height {
        int height = 0;
        bool scroller = false;
    };
    [[nodiscard]] static Height popoverHeight(int uiHeight, int tableHeight, int rows, int mainWindowHeight);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    [[nodiscard]] QStringList mimeTypes() const override { return {kMimeType}; }
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                       const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

Q_SIGNALS:
    // The rows were stored (the sheet refreshes its names).
    void stored();

private:
    void store();

    TextModifications& m_modifications;
    QVariantList m_rows;
    int m_tag = 2;
    int m_templateTag = kNoTemplate;
    QString m_lastDeletedName;
};
