#pragma once

#include "folders/import/ImportUi.h"

// The import's screen where nobody watches: the command-line tools, the benchmark, and the unattended import hub.
// Nothing is shown and nothing is asked: the first-date and movie sheets close with the settings as they stand (files
// with empty date tags take what "withEmptyExifFixDate" says), every alert answers the button it names for a run
// without a screen (ImportAlert::defaultReturnCode), no options sheet holds a drop back, and a folder's import errors
// are passed over. The application never uses it.
class UnattendedImportUi : public ImportUi {
public:
    void showFirstDateSheet(const QString&, bool, std::function<void()> closed) override { closed(); }
    void showMovieSheet(const QString&, std::function<void()> closed) override { closed(); }
    void runAlert(const ImportAlert& alert, std::function<void(int, bool)> ended) override {
        ended(alert.defaultReturnCode, false);
    }
    void showImportErrors(const QString&, const QStringList&, const QStringList&, const QStringList&,
                          std::function<void()> dismissed) override {
        dismissed();
    }
    void beep() override {}
    [[nodiscard]] bool hasImportOptionsSheet() const override { return false; }
    void showImportOptions(MyDroppedFolders&) override {}
};
