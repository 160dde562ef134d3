#pragma once

#include "platform/NotificationCenter.h"
#include "shell/sidebar/FoldersWindow.h"
#include "sidebar/FolderIcons.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QIcon>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>

#include <memory>
#include <set>
#include <vector>

class DaysTextField;
class FolderDateShift;
class MediaFolder;
class MyDroppedFolders;
class MySingleFolder;
class QComboBox;
class QWidget;

// The toolbar's folder pull-down: its title names the selected folder (or says that none is selected or none is
// open), its width follows the title (at least 75 points; never narrower while the folders window is open) and a
// press opens the folders window instead of a menu. Its observations end with it. Main thread.
class FolderSelectionControl : public QObject {
    Q_OBJECT
public:
    // The open folders and their selection, which the pull-down shows and changes.
    class Host {
    public:
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;
        [[nodiscard]] virtual QIcon folderIcon(const MySingleFolder& folder, sidebar::FolderIconType type) const = 0;
        // The folder search's text, marked in the titles.
        [[nodiscard]] virtual const QString& activeSearchStringFolders() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual bool isFocusScrollingUseful() const = 0;
        // The folder shift the shift fields step.
        [[nodiscard]] virtual FolderDateShift& folderShift() const = 0;
        // The folders window's choices, by the folders' positions in the open-folders list.
        virtual bool proposeFolderSelection(const std::set<int>& positions) = 0;
        virtual void selectAllFolders() = 0;
        virtual void deselectAllFolders() = 0;
        virtual void chooseFolderFromFoldersWindow(int position, bool alternate) = 0;
        virtual void focusFirstMediumOfFolder(int position) = 0;

    protected:
        ~Host() = default;
    };

    // The application tells it when its blocking changes (updateFolderSelectionUI).
    FolderSelectionControl(Host& host, QToolButton& pullDown);
    ~FolderSelectionControl() override;

    void updateFolderSelectionUI();
    void showFolderSelectionWindow();
    void closeFoldersWindow();
    [[nodiscard]] bool isFoldersWindowOpen() const { return m_window && m_window->isOpen(); }
    [[nodiscard]] FoldersWindow* foldersWindow() const { return m_window.get(); }
    [[nodiscard]] bool isFolderSelectionPossible() const { return m_isFolderSelectionPossible; }
    // A temporary status in the folders window's tooltip; dropped while the window is closed.
    void showTempStatus(const QString& status);
    // The import's mirror on the pull-down (folderProgressIndicator): a progress indicator at its left and, as its
    // title, the number of folders still to import; off, the folder's title comes back.
    void setImportProgress(bool shown, int64_t value, int64_t maximum, int64_t count);
    [[nodiscard]] bool isShowingImportProgress() const { return m_folderProgressIndicator; }
    [[nodiscard]] QProgressBar* importIndicator() const { return m_importIndicator; }
    // The title while importing: 26 spaces (room for the indicator) and the count.
    [[nodiscard]] static QString importStatusTitle(int64_t count);

    // Marks the hub's folder search text in the title (clears the mark without one).
    void updateSearchStringHighlighting();
    // The edit-mode toolbar item acts as the folder's edit-mode button with the folder's icon, or (while the
    // folders window is open) as its close control.
    void updateToFolderImage();
    void updateToCloseImage();
    // The selected folder's icon for the edit-mode item; none without a selected folder.
    [[nodiscard]] QIcon folderImageForToolbar() const;

    // The shift fields beside the pull-down (direction, days, hours, minutes, seconds): shown while the selected
    // folder is shifted as a whole and reads its metadata; each choice is one step of the folder's shift. Made when
    // first shown or asked for.
    [[nodiscard]] QWidget* shiftFields();
    [[nodiscard]] bool hasMadeShiftFields() const { return m_shiftGroup != nullptr; }
    void refreshShiftFields();

private:
    void buildShiftFields();
    void applyShiftFields(bool fromDays);
    [[nodiscard]] QString titleForSelection() const;
    [[nodiscard]] double widestTitle() const;
    void resizeTo(double width);

    Host& m_hub;
    QPointer<QToolButton> m_pullDown;
    std::unique_ptr<FoldersWindow> m_window;
    std::vector<platform::ObserverToken> m_tokens;
    bool m_isFolderSelectionPossible = false;
    bool m_widthUpdateMissing = false;
    bool m_folderProgressIndicator = false;
    QWidget* m_shiftGroup = nullptr;   // in the pull-down's group, beside it
    QComboBox* m_direction = nullptr;
    DaysTextField* m_days = nullptr;
    QComboBox* m_hours = nullptr;
    QComboBox* m_minutes = nullptr;
    QComboBox* m_seconds = nullptr;
    bool m_fillingShiftFields = false;
    int64_t m_importCount = 0;
    QPointer<QProgressBar> m_importIndicator;
};
