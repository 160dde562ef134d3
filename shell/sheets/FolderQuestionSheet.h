#pragma once

#include <QtWidgets/QDialog>

class QPushButton;
class QVBoxLayout;

// A sheet that asks how one folder's import goes on while the import waits for it (the first-date sheet, the movie
// sheet): its message, the folder's name, the asking sheet's controls, OK. Its controls write their settings as they
// are used, so it has no cancel: Escape and the close button end it with the choices shown, as OK does. Only quitting
// ends it otherwise (rejected), and then nobody answered.
class FolderQuestionSheet : public QDialog {
    Q_OBJECT
public:
    [[nodiscard]] QPushButton* commitButton() const { return m_commit; }
    void reject() override { accept(); }

protected:
    // `names`: the object names of the sheet, its folder-name line and its OK button; `titleKey`, `messageKey`: the
    // string table's title and message.
    struct Names {
        const char* sheet;
        const char* folderName;
        const char* commit;
    };
    FolderQuestionSheet(const Names& names, const char* titleKey, const char* messageKey, const QString& folderName,
                        QWidget* parent);
    // Where the asking sheet puts its controls: between the folder's name and OK.
    [[nodiscard]] QVBoxLayout* controls() const { return m_controls; }

private:
    QVBoxLayout* m_controls = nullptr;
    QPushButton* m_commit = nullptr;
};
