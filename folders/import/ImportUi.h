#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class MyDroppedFolders;

// An alert of the import or of the folder dialogues: texts already localized, with the keys they came from.
struct ImportAlert {
    // Return codes: the first, second and third button.
    static constexpr int kFirstButton = 1000;
    static constexpr int kSecondButton = 1001;
    static constexpr int kThirdButton = 1002;

    QString messageKey;
    QString messageText;
    QString informativeText;
    // Keys and titles of the buttons, in order (return codes 1000, 1001, 1002).
    QStringList buttonKeys;
    QStringList buttonTitles;
    bool showsSuppressionButton = false;
    // The return code of a button shown but not enabled (a disconnected folder cannot be saved); none: all enabled.
    std::optional<int> disabledButton;
    // Application-modal rather than a sheet on the main window.
    bool isApplicationModal = false;
    // The answer of a run that has nobody to ask (a tool): the button that goes on without trying anything again.
    int defaultReturnCode = kFirstButton;
};

// The sheets and alerts of the import and of opening and closing folders, as the screen shows them. The shell's
// windows implement it; a run without a screen (a tool, a benchmark, a test) implements it explicitly and says what it
// answers in each place. Every call comes on the main thread, and every answer must come there too, now or later.
class ImportUi {
public:
    virtual ~ImportUi() = default;

    // The first-date sheet (dates for files whose date tags are empty) for the folder; its choices go into the
    // settings ("withEmptyExifFixDate", "prefFixDateDate", "prefFixDateStepValue", ...). `dateSequence`: the drop
    // gives a date sequence, so the sheet's date is not offered. `closed` runs when the user closes it.
    virtual void showFirstDateSheet(const QString& folderName, bool dateSequence, std::function<void()> closed) = 0;
    // The movie sheet: how QuickTime movie dates are read ("isMDTADateEnabled", "isMVHDTimezoneCorrectionEnabled").
    virtual void showMovieSheet(const QString& folderName, std::function<void()> closed) = 0;
    // An alert; `ended` gets the return code and whether the suppression box was ticked.
    virtual void runAlert(const ImportAlert& alert, std::function<void(int returnCode, bool suppressed)> ended) = 0;
    // What a folder's import could not take: the files it could not read (error id 1: each path with what
    // happened), and the sidecar files it could not attach (error ids 16 and 17, with their paths).
    virtual void showImportErrors(const QString& folderName, const QStringList& notImported,
                                  const QStringList& unattached, const QStringList& unmatched,
                                  std::function<void()> dismissed) = 0;
    virtual void beep() = 0;
    // The import options sheet over the collection's temporary options (tempImportOptions()): a screen that has
    // one shows it for the waiting drop and, when the user confirms it, calls closeTemporaryImportOptions(). A screen
    // without one lets every drop go on with the keys held.
    [[nodiscard]] virtual bool hasImportOptionsSheet() const = 0;
    virtual void showImportOptions(MyDroppedFolders& collection) = 0;
};
