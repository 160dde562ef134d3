#pragma once

#include "sidebar/SidebarDrop.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTableView>

#include <functional>

// A table that takes files and folders dragged from outside and hands them to the import: the drag is judged by the
// sidebar's drop rule (a file, or a folder that is neither a package nor already open in full), a frame shows while
// an accepted drag hovers, and a drop opens the paths. Base of the selection list's table, which may draw its own
// feedback (showExternalDraggingFeedback / hideExternalDraggingFeedback are virtual).
class MyImportEnabledTableView : public QTableView {
    Q_OBJECT
public:
    struct Hooks {
        std::function<sidebar::SidebarDropContext()> context;
        std::function<void()> rememberFocus;   // the drag starts: the window's focus is remembered and cleared
        std::function<void()> restoreFocus;   // the drag ends without a drop
        std::function<void()> forgetFocus;   // dropped
        std::function<bool(const QStringList& paths)> open;   // true when something went to the import
        std::function<void()> focusAfterDrop;   // the main timeline by default; the selection list takes it itself
    };

    explicit MyImportEnabledTableView(QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    [[nodiscard]] bool isPotentialFileDropTarget() const { return m_isPotentialFileDropTarget; }
    [[nodiscard]] bool isShowingExternalDraggingFeedback() const { return m_feedback != nullptr; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    virtual void showExternalDraggingFeedback();
    virtual void hideExternalDraggingFeedback();

private:
    Hooks m_hooks;
    bool m_isPotentialFileDropTarget = false;
    QPointer<QWidget> m_feedback;
};
