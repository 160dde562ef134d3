#pragma once

#include "saving/FileNameBuilder.h"
#include "saving/TemplateEditorModel.h"

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QTextObjectInterface>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTextEdit>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

// Tokens on the clipboard and in drags: the parts of a template, written as a QDataStream of (isText, textId).
namespace TemplateParts {
inline const QString kMimeType = QStringLiteral("application/x-horavane-rename-parts");
[[nodiscard]] QMimeData* mimeData(const std::vector<RenameTemplate::Part>& parts);
[[nodiscard]] std::vector<RenameTemplate::Part> fromMimeData(const QMimeData& data);
// The drawn token: a capsule in the token's colour with its label, and a chevron for the tokens with options.
[[nodiscard]] QImage tokenImage(const QString& label, int token, bool active, bool dark, const QFont& font);
}   // namespace TemplateParts

// The template view: the model's parts as text with tokens drawn inline. Every edit (typing, deleting, pasting,
// dropping, dragging a token inside the view, an option of a token's menu) goes through the model as one undoable
// step, and the view is rebuilt from the model afterwards. Return saves.
class QMenu;

class TemplateTextEdit : public QTextEdit, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int kTokenObject = QTextFormat::UserObject + 7;
    static constexpr int kTokenProperty = QTextFormat::UserProperty + 7;

    explicit TemplateTextEdit(TemplateEditorModel& model, QWidget* parent = nullptr);

    // Shows the model's state (parts and selection).
    void rebuild();
    void setOnChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    void setOnReturn(std::function<void()> onReturn) { m_return = std::move(onReturn); }
    // The menu of a token's options (tokens 1, 2 and 7); none for others.
    [[nodiscard]] static QStringList optionTitles(int token);
    // A click at this viewport point opens the option menu of the token under it (its right 16 points).
    [[nodiscard]] std::optional<int> chevronTokenAt(const QPoint& point) const;
    // The view's context menu: cut, copy and paste only, each an edit of the template (the caller owns the menu).
    [[nodiscard]] QMenu* createEditMenu();
    // Drags are taken only from the palette and from the view itself, and only as template parts.
    [[nodiscard]] bool acceptsDrag(const QDropEvent& event) const;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void dropEvent(QDropEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void edited();
    void syncSelection();
    void replaceSelection(const std::vector<RenameTemplate::Part>& parts, bool asInsert);
    [[nodiscard]] std::pair<int, int> selection() const;
    [[nodiscard]] QString labelFor(size_t partIndex) const;

    TemplateEditorModel& m_model;
    std::function<void()> m_changed;
    std::function<void()> m_return;
    bool m_rebuilding = false;
};

// The template editor as a sheet: the palette of tokens that may still be added (drag them, or click to insert at
// the caret), the template view, the status line and the save, save-as-new and cancel buttons.
class TemplateEditorSheet : public QDialog {
    Q_OBJECT
public:
    // sheetType 1: modify the selected template; 2: a new one.
    TemplateEditorSheet(platform::UserDefaults& defaults, int sheetType, QWidget* parent = nullptr);

    [[nodiscard]] TemplateEditorModel& model() { return m_model; }
    [[nodiscard]] TemplateTextEdit* templateView() const { return m_view; }
    [[nodiscard]] QLabel* statusLabel() const { return m_status; }
    [[nodiscard]] QPushButton* saveButton() const { return m_save; }
    // Every edit: the current template, for the sheet's sample names.
    void setOnEdited(std::function<void(const RenameTemplate&)> edited) { m_edited = std::move(edited); }
    // Saves (tag 1: as a new template) and accepts.
    void save(bool asNew);
    // The sample names of the edited template (up to eight listed items), shown under the status line.
    void setSampleNames(const std::vector<FileNameBuilder::AttributedName>& names);
    // Inserts a palette token at the caret.
    void insertToken(int token);
    void refresh();

private:
    platform::UserDefaults& m_defaults;
    int m_sheetType;
    TemplateEditorModel m_model;
    TemplateTextEdit* m_view = nullptr;
    QWidget* m_palette = nullptr;
    QHBoxLayout* m_paletteLayout = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_samples = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveAsNew = nullptr;
    std::function<void(const RenameTemplate&)> m_edited;
};
