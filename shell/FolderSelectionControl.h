#pragma once

#include "platform/NotificationCenter.h"
#include "shell/FoldersWindow.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

class AppController;
class QToolButton;

// The toolbar's folder pull-down: its title names the selected folder (or says that none is selected or none is
// open), its width follows the title (at least 75 points; never narrower while the folders window is open) and a
// press opens the folders window instead of a menu. Its observations end with it. Main thread.
class FolderSelectionControl : public QObject {
    Q_OBJECT
public:
    FolderSelectionControl(AppController& hub, QToolButton& pullDown);
    ~FolderSelectionControl() override;

    void updateFolderSelectionUI();
    void showFolderSelectionWindow();
    void closeFoldersWindow();
    [[nodiscard]] bool isFoldersWindowOpen() const { return m_window && m_window->isOpen(); }
    [[nodiscard]] FoldersWindow* foldersWindow() const { return m_window.get(); }
    [[nodiscard]] bool isFolderSelectionPossible() const { return m_isFolderSelectionPossible; }
    // A temporary status in the folders window's tooltip; dropped while the window is closed.
    void showTempStatus(const QString& status);

private:
    [[nodiscard]] QString titleForSelection() const;
    [[nodiscard]] double widestTitle() const;
    void resizeTo(double width);

    AppController& m_hub;
    QPointer<QToolButton> m_pullDown;
    std::unique_ptr<FoldersWindow> m_window;
    std::vector<platform::ObserverToken> m_tokens;
    bool m_isFolderSelectionPossible = false;
    bool m_widthUpdateMissing = false;
};
